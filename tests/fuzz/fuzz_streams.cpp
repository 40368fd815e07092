// Byte streams: the typed reads (8, 16, 32 bits, doubles, Pascal strings,
// the variable-length integer, strings with a count, file-type lists, lines)
// over any bytes, with scrambling and byte swapping switched at any point;
// and the same values written and read back. A read never moves past the
// end nor claims bytes it did not get; a failed string read allocates
// nothing for its count; every value written comes back as it was, with or
// without scrambling and swapping; the variable-length integer takes at
// most five bytes and reads back as itself.
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "support/streams/FileStreams.h"
#include "support/streams/FileTypeList.h"
#include "support/streams/MemoryMechanisms.h"

namespace {

// Turns each fuzz input into one of three checks of the stream code, and Generate writes inputs in
// the same field order that the checks read them. Run draws a choice of three: Reads walks a list
// of operation bytes over arbitrary content, RoundTrip writes a list of values into a FileHandle
// and reads it back, and VarInts tests a single integer. Op serves the first two, as the operation
// to perform and as the kind of value written. The byte-swapping switches sit on the stream
// itself, so they affect every later read or write until switched again.
enum Op {
  kRead8,
  kRead16,
  kRead32,
  kReadDouble,
  kReadPString,
  kReadVarInt,
  kReadVarInt16,
  kReadString,
  kReadBytes,
  kReadFileTypes,
  kScramble,
  kSwap,
  kSeek,
  kOpCount
};

// A position equal to the length is valid: it is the end of the stream, where an empty stream also
// stands.
void CheckPosition(RandomAccessMechanism* m, const char* after) {
  int32_t p = m->GetPosition(), n = m->GetLength();
  FUZZ_CHECK(p >= 0 && p <= n, std::string("position outside the stream after ") + after);
}

// Reads over the input's bytes, as a file or a memory block hands them.
void Reads(fuzz::Reader& r) {
  // The content comes first with its own length and everything after it is operations, so Generate
  // has to write them in this order.
  std::string bytes = r.Text(2048);
  std::string ops = r.Rest();
  FilePtr stream;
  FilePtrSetRange(&stream, bytes.data(), (int32_t)bytes.size());
  StreamReader reader = {&stream};
  // The unsigned type matters: bytes from 0x80 up would be negative as signed chars, and the
  // remainder and shifts below would pick wrong cases. The remainder by kOpCount (13) selects the
  // operation, while the quotient or single bits give its argument. Byte 128, for example, is 11
  // modulo 13, so kSwap, with bit 0x80 turning swapping on and bit 0x40 leaving doubles alone.
  for (unsigned char op : ops) {
    int32_t before = stream.GetPosition();
    int32_t left = stream.GetLength() - before;
    bool ok = true;
    const char* name = "?";
    switch (op % kOpCount) {
      case kRead8: { uint8_t v; ok = StreamRead8(&reader, &v); name = "Read8"; break; }
      case kRead16: { int16_t v; ok = StreamRead16(&reader, &v); name = "Read16"; break; }
      case kRead32: { int32_t v; ok = StreamRead32(&reader, &v); name = "Read32"; break; }
      case kReadDouble: {
        double v;
        ok = RandomAccessMechanismReadDouble(&stream, &v);
        name = "ReadDouble";
        break;
      }
      case kReadPString: {
        string s;
        ok = RandomAccessMechanismReadPString(&stream, &s);
        FUZZ_CHECK(s.Length() <= 255, "a Pascal string longer than 255");
        name = "ReadPString";
        break;
      }
      case kReadVarInt: {
        int32_t v;
        ok = StreamReadVarInt(&reader, &v);
        FUZZ_CHECK(stream.GetPosition() - before <= 5, "a variable-length integer took more bytes");
        name = "ReadVarInt";
        break;
      }
      case kReadVarInt16: { int16_t v; ok = StreamReadVarInt16(&reader, &v); name = "VarInt16"; break; }
      case kReadString: {
        string s;
        ok = StreamReadString(&reader, &s);
        if (ok) FUZZ_CHECK(s.Length() <= left, "a string longer than the bytes it came from");
        name = "ReadString";
        break;
      }
      case kReadBytes: {
        char buffer[64];
        // A byte divided by 13 is at most 19, so the buffer of 64 is never overrun. Byte 8 asks
        // for 0 bytes and byte 255 for 19.
        int32_t n = (int32_t)(op / kOpCount) % 65;
        ok = StreamReadBytes(&reader, buffer, n);
        name = "ReadBytes";
        break;
      }
      case kReadFileTypes: {
        ok = StreamReadFileTypeList(&reader);
        // The reader is given no list to fill, so the shared one is emptied here to keep entries
        // from piling up over reads and runs.
        FileTypeList().clear();
        name = "ReadFileTypeList";
        break;
      }
      // This case and the next two use continue, not break: they read no value, and a seek may
      // rightly go backwards, which the check after the switch would report.
      case kScramble: StreamReaderSetScramble(&reader, op & 0x80); continue;
      case kSwap:
        if (op & 0x80) stream.SwapBytesOn(); else stream.SwapBytesOff();
        stream.swapDoubles = op & 0x40;
        continue;
      case kSeek:
        // Scales the high four bits, 0 to 15, to a position that cannot pass the end. With 15
        // bytes, byte 246 gives 15 * 16 / 16 = 15, the end itself; with 100 bytes it gives 15 *
        // 101 / 16 = 94.
        stream.SetPosition((int32_t)(op >> 4) * (stream.GetLength() + 1) / 16);
        CheckPosition(&stream, "SetPosition");
        continue;
    }
    CheckPosition(&stream, name);
    FUZZ_CHECK(stream.GetPosition() >= before, std::string(name) + " moved backwards");
    // With nothing left, a read that needs at least one byte must fail. The three exempted kinds
    // may succeed there; kReadBytes, for one, can ask for zero bytes.
    if (left == 0) FUZZ_CHECK(!ok || op % kOpCount == kReadBytes || op % kOpCount == kReadString ||
                                  op % kOpCount == kReadFileTypes,
                              std::string(name) + " succeeded at the end");
    fuzz::Feature(op % kOpCount, (uint32_t)ok + 2 * (uint32_t)(left > 8));
  }
  // Lines over the same bytes: every byte ends up in a line or its end.
  FilePtr lines;
  FilePtrSetRange(&lines, bytes.data(), (int32_t)bytes.size());
  LineReader lr;
  LineReaderInit(&lr, kEncodingUTF8);
  lr.mechanism = &lines;
  size_t total = 0, count = 0;
  // The count bound ends the loop even if the reader never reports its end: 3 bytes allow at most
  // 4 lines.
  while (!LineReaderAtEnd(&lr) && count <= bytes.size()) {
    string line = LineReaderReadLine(&lr);
    total += (size_t)line.Length();
    count++;
  }
  FUZZ_CHECK(count <= bytes.size() + 1 && total <= bytes.size(), "lines made up bytes");
  fuzz::Feature(100, (uint32_t)(count < 8 ? count : 8));
}

// Values written, then read back the same way.
void RoundTrip(fuzz::Reader& r) {
  // One step of the script, replayed in the same order for writing and for reading. All payload
  // fields are drawn whatever the kind, so each step has the same layout in the input and only the
  // field its kind needs is used.
  struct Value {
    Op op;
    int32_t i;
    double d;
    std::string s;
  };
  std::vector<Value> values;
  int n = 1 + r.Byte() % 24;
  for (int k = 0; k < n; k++) {
    Value v;
    v.op = (Op)(r.Byte() % kOpCount);
    v.i = r.I32();
    v.d = r.Double();
    v.s = r.Text(300);
    values.push_back(v);
  }
  FileHandle out;
  StreamWriter writer = {&out};
  for (const Value& v : values) {
    switch (v.op) {
      case kRead8: StreamWrite8(&writer, (uint8_t)v.i); break;
      case kRead16: StreamWrite16(&writer, (int16_t)v.i); break;
      case kRead32: StreamWrite32(&writer, v.i); break;
      case kReadDouble: RandomAccessMechanismWriteDouble(&out, v.d); break;
      case kReadPString:
        RandomAccessMechanismWritePString(&out, string(v.s.data(), (int32_t)v.s.size()));
        break;
      case kReadVarInt: StreamWriteVarInt(&writer, v.i); break;
      case kReadString: StreamWriteString(&writer, string(v.s.data(), (int32_t)v.s.size())); break;
      case kScramble: StreamWriterSetScramble(&writer, v.i & 1); break;
      case kSwap:
        if (v.i & 1) out.SwapBytesOn(); else out.SwapBytesOff();
        out.swapDoubles = v.i & 2;
        break;
      // The remaining kinds write nothing, and the reading loop skips the same ones. A kind
      // handled in only one of the two switches would put every later read out of step.
      default: break;
    }
  }
  FUZZ_CHECK(!out.failed, "writing into memory failed");
  out.SetPosition(0);
  // The script may have ended with swapping on. Reading must start from the plain state writing
  // started from, and then meets each switch at the same place in the list.
  out.SwapBytesOff();
  out.swapDoubles = false;
  StreamReader reader = {&out};
  StreamReaderSetScramble(&reader, false);
  for (const Value& v : values) {
    bool ok = true, same = true;
    switch (v.op) {
      case kRead8: { uint8_t x; ok = StreamRead8(&reader, &x); same = x == (uint8_t)v.i; break; }
      case kRead16: { int16_t x; ok = StreamRead16(&reader, &x); same = x == (int16_t)v.i; break; }
      case kRead32: { int32_t x; ok = StreamRead32(&reader, &x); same = x == v.i; break; }
      case kReadDouble: {
        double x;
        ok = RandomAccessMechanismReadDouble(&out, &x);
        // Compares bits, not values: a NaN is unequal to itself, and 0.0 equals -0.0 although
        // their bytes differ.
        same = memcmp(&x, &v.d, sizeof x) == 0;
        break;
      }
      case kReadPString: {
        string x;
        ok = RandomAccessMechanismReadPString(&out, &x);
        // A Pascal string keeps its length in one byte, so a text of 300 bytes is expected back as
        // its first 255.
        same = std::string(x.CString(), (size_t)x.Length()) == v.s.substr(0, 255);
        break;
      }
      case kReadVarInt: { int32_t x; ok = StreamReadVarInt(&reader, &x); same = x == v.i; break; }
      case kReadString: {
        string x;
        ok = StreamReadString(&reader, &x);
        same = std::string(x.CString(), (size_t)x.Length()) == v.s;
        break;
      }
      case kScramble: StreamReaderSetScramble(&reader, v.i & 1); continue;
      case kSwap:
        if (v.i & 1) out.SwapBytesOn(); else out.SwapBytesOff();
        out.swapDoubles = v.i & 2;
        continue;
      default: continue;
    }
    FUZZ_CHECK(ok && same, "a value written (kind " + std::to_string(v.op) + ") read back " +
                               (ok ? "changed" : "failed"));
  }
  // Catches a reader that returned the right values but took fewer bytes than the writer produced.
  FUZZ_CHECK(out.AtEnd(), "bytes left after reading back");
  fuzz::Feature(200, (uint32_t)n);
}

void VarInts(fuzz::Reader& r) {
  int32_t v = r.I32();
  // Makes values with few significant bits, where the encoded length is likely to change. The low
  // byte is sign-extended and shifted by 0 to 30: 0xFF becomes -1, and shifted by 8 gives -256.
  // The shift is done unsigned because overflow in a signed left shift may be undefined.
  if (r.Bool()) v = (int32_t)((uint32_t)(int32_t)(int8_t)(v & 0xFF) << (r.Byte() % 31));
  uint8_t bytes[5];
  int32_t n = EncodeVarInt(v, bytes);
  FUZZ_CHECK(n >= 1 && n <= 5, "EncodeVarInt wrote " + std::to_string(n) + " bytes");
  FilePtr in;
  FilePtrSetRange(&in, bytes, n);
  int32_t back = 0;
  FUZZ_CHECK(RandomAccessMechanismReadVarInt(&in, &back) && back == v,
             "the variable-length integer " + std::to_string(v) + " read back as " +
                 std::to_string(back));
  FUZZ_CHECK(in.AtEnd(), "a variable-length integer left bytes");
  fuzz::Feature(300, (uint32_t)n);
}

void Run(fuzz::Reader& r) {
  switch (r.Choice(3)) {
    case 0: Reads(r); break;
    case 1: RoundTrip(r); break;
    case 2: VarInts(r); break;
  }
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  uint32_t kind = random.Below(3);
  w.Choice(3, kind);
  if (kind == 0) {
    // Bytes that are mostly well-formed values, then the reads.
    FileHandle h;
    StreamWriter writer = {&h};
    int n = (int)random.Below(12);
    for (int i = 0; i < n; i++) {
      switch (random.Below(5)) {
        // Shifting a random number right by 0 to 31 spreads the values over all magnitudes;
        // without it nearly all would be large.
        case 0: StreamWriteVarInt(&writer, (int32_t)random.Next() >> random.Below(32)); break;
        case 1: StreamWriteString(&writer, string("text\nline\r\n")); break;
        case 2: StreamWrite32(&writer, (int32_t)random.Next()); break;
        case 3: StreamWrite8(&writer, (uint8_t)random.Below(256)); break;
        // Gives -5 to 34, small enough that a later read may take it for a plausible count, or for
        // a negative one.
        default: StreamWriteVarInt(&writer, (int32_t)random.Below(40) - 5); break;
      }
    }
    h.SetPosition(0);
    std::vector<char> all((size_t)h.GetLength());
    int32_t got = 0;
    if (!all.empty()) h.Read(all.data(), (int32_t)all.size(), &got);
    w.Text(std::string(all.data(), (size_t)got));
    int ops = (int)random.Below(24);
    for (int i = 0; i < ops; i++) w.Byte((uint8_t)random.Below(256));
  } else if (kind == 1) {
    int n = 1 + (int)random.Below(10);
    // RoundTrip adds 1 to this byte, so 10 values are written as 9.
    w.Byte((uint8_t)(n - 1));
    for (int i = 0; i < n; i++) {
      w.Byte((uint8_t)random.Below(kOpCount));
      w.I32((int32_t)random.Next() >> random.Below(32));
      w.Double((double)(int32_t)random.Next() / (1 + random.Below(1000)));
      std::string s;
      // Mostly short texts, but now and then one beyond 255 bytes, which the Pascal string has to
      // cut.
      int len = (int)random.Below(random.OneIn(8) ? 300 : 12);
      for (int k = 0; k < len; k++) s += (char)random.Below(256);
      w.Text(s);
    }
  } else {
    w.I32((int32_t)random.Next());
    w.Bool(random.OneIn(2));
    w.Byte((uint8_t)random.Below(31));
  }
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_streams";
  h.generate = Generate;
  h.run = Run;
  fuzz::Writer overlong;
  overlong.Choice(3, 0);
  // Six bytes, one more than a variable-length integer may take; the string read then starts from
  // whatever is left.
  overlong.Text(std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6));
  overlong.Raw(std::string(1, (char)kReadVarInt) + std::string(1, (char)kReadString));
  fuzz::Writer hugeCount;
  hugeCount.Choice(3, 0);
  // The literal is split before "abc" because those letters are hexadecimal digits and would
  // otherwise become part of the \x07 escape.
  hugeCount.Text(std::string("\xBF\xFF\xFF\xFF\x07" "abc", 8));
  hugeCount.Raw(std::string(1, (char)kReadString) + std::string(1, (char)kReadFileTypes));
  // A swapped double whose swapped form is a signalling NaN pattern.
  fuzz::Writer swapped;
  swapped.Choice(3, 1);
  swapped.Byte(1);
  for (Op op : {kSwap, kReadDouble}) {
    swapped.Byte(op);
    // The value 3 sets both bits that kSwap looks at, so bytes and doubles are both swapped when
    // the second step writes its double.
    swapped.I32(3);
    // The double is given as two 32-bit halves so that the exact pattern reaches the input without
    // passing through a floating-point value, which may alter a signalling NaN.
    swapped.U32(0xDFA3F47Fu);
    swapped.U32(0xC149C3A5u);
    swapped.Text("");
  }
  h.seeds = {overlong.Bytes(), hugeCount.Bytes(), swapped.Bytes()};
  return fuzz::Main(argc, argv, h);
}
