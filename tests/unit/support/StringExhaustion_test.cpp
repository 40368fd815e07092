// Strings ask for a null return when their text buffer cannot be had: the
// test switch of the allocator makes that happen on purpose.
#include <gtest/gtest.h>

#include "support/memory/Memory.h"
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

namespace {

TEST(StringExhaustion, ANewTextWithoutMemoryIsEmpty) {
  FailAllocationAfter(1);
  string s("some text");
  EXPECT_EQ(nullptr, s.Storage());
  EXPECT_EQ(0, s.Length());
  EXPECT_STREQ("", s.CString());
  string after("some text");  // the next allocation is served again
  EXPECT_EQ(9, after.Length());
}

TEST(StringExhaustion, ASharedTextThatCannotBeCopiedIsLeftAsItWas) {
  string a("shared");
  string b(a);
  FailAllocationAfter(1);
  // Writing into a shared record needs a private copy; without one the
  // write goes to a scratch byte, never into the text that b shares.
  *a.MutableChar(0) = 'X';
  EXPECT_STREQ("shared", a.CString());
  EXPECT_STREQ("shared", b.CString());
  EXPECT_EQ(a.Storage(), b.Storage());

  uint32_t encoding = a.Storage()->mEncoding;
  FailAllocationAfter(1);
  a.SetEncoding(kEncodingUTF16);
  EXPECT_EQ(encoding, a.Storage()->mEncoding);
  EXPECT_EQ(encoding, b.Storage()->mEncoding);
  EXPECT_STREQ("shared", a.CString());
}

}  // namespace
