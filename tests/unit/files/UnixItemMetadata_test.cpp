// What Unix items tell about files: permissions, owner and group, dates in
// any time zone, kind and type.
#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>

#include "FilesTestSupport.h"
#include "builtins/dates/DateImp.h"
#include "files/types/FileTypeRegistry.h"

namespace {

// Runs body with TZ set to zone, then restores the zone.
template <typename F>
void InZone(const char* zone, F body) {
  const char* before = getenv("TZ");
  // The value is copied because setenv below may invalidate the pointer from getenv. The pointer
  // itself is still tested afterwards, so an unset TZ is unset again rather than left as an empty
  // string.
  std::string saved = before ? before : "";
  setenv("TZ", zone, 1);
  tzset();
  body();
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // The C library caches the zone, so restoring the variable alone could leave later tests
  // converting dates in the old zone.
  tzset();
}

// Seconds for the given wall-clock fields, in the unit that the items' date getters and setters
// use. No zone is passed in; the zone matters only when an item converts the value to or from a
// file time.
double DateOf(int year, int month, int day, int hour, int minute, int second) {
  std::unique_ptr<DateImp> date(DateImpCreate());
  date->SetField(kDateYear, year);
  date->SetField(kDateMonth, month);
  date->SetField(kDateDay, day);
  date->SetField(kDateHour, hour);
  date->SetField(kDateMinute, minute);
  date->SetField(kDateSecond, second);
  return date->GetTotalSeconds();
}

TEST(UnixItemMetadata, PermissionsRoundTrip) {
  TempTree tree;
  WriteFile(tree.Path("f"), "x");
  auto item = Item(tree.Path("f"));
  // The list goes beyond the 0777 bits: 04711 carries set-user-ID and 01777 the sticky bit. Mode 0
  // works too, since an owner may change and examine a file that grants no access.
  for (int32_t mode : {0644, 0600, 0755, 04711, 01777, 0}) {
    EXPECT_TRUE(item->SetPermissions(mode)) << mode;
    EXPECT_EQ(item->GetPermissions(), mode) << mode;
  }
  auto missing = Item(tree.Path("missing"));
  EXPECT_FALSE(missing->SetPermissions(0644));
  EXPECT_EQ(missing->lastError, ENOENT);
  // Cleared by hand so that the next check proves the getter itself records nothing: a missing
  // file answers 0 without an error, whereas GetCreationDate reports ENOENT for one.
  missing->lastError = 0;
  EXPECT_EQ(missing->GetPermissions(), 0);
  EXPECT_EQ(missing->lastError, 0);
}

TEST(UnixItemMetadata, OwnerAndGroupByName) {
  TempTree tree;
  WriteFile(tree.Path("f"), "x");
  auto item = Item(tree.Path("f"));
  struct passwd* user = getpwuid(getuid());
  struct group* group = getgrgid(getgid());
  ASSERT_NE(user, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Text(item->GetOwner()), user->pw_name);
  EXPECT_EQ(Text(item->GetGroup()), group->gr_name);
  // Giving a file the owner and group it already has needs no privilege, so this holds for
  // ordinary users as well as root.
  EXPECT_TRUE(item->SetOwner(Str(user->pw_name)));
  EXPECT_TRUE(item->SetGroup(Str(group->gr_name)));
  // Failures are results the property setters can only report through
  // LastErrorCode: no such name, or the system's refusal.
  EXPECT_FALSE(item->SetOwner(Str("no such user here")));
  EXPECT_EQ(item->lastError, EINVAL);
  item->lastError = 0;
  EXPECT_FALSE(item->SetGroup(Str("no such group here")));
  EXPECT_EQ(item->lastError, EINVAL);
  // Root may give files away, so the refusal can be expected only from other users. EPERM is the
  // system's answer; EINVAL above means the name was not found.
  if (geteuid() != 0) {
    item->lastError = 0;
    EXPECT_FALSE(item->SetOwner(Str("root")));
    EXPECT_EQ(item->lastError, EPERM);
  }
  auto missing = Item(tree.Path("missing"));
  EXPECT_EQ(missing->GetOwner().Length(), 0);
  EXPECT_EQ(missing->GetGroup().Length(), 0);
}

TEST(UnixItemMetadata, AModificationDateReadsBackAsSetInEveryZone) {
  TempTree tree;
  WriteFile(tree.Path("f"), "x");
  auto item = Item(tree.Path("f"));
  // Kolkata is half an hour off the full hour, and Lord Howe shifts by only thirty minutes in
  // summer, so code that assumes whole hours fails here.
  for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"}) {
    InZone(zone, [&] {
      // Winter and summer dates (the zone's offset differs between them).
      for (double date : {DateOf(2001, 2, 3, 4, 5, 6), DateOf(2019, 7, 14, 23, 59, 58),
                          DateOf(1999, 12, 31, 12, 0, 0)}) {
        // A failed ASSERT returns from the lambda only, so InZone still restores TZ and the loop
        // goes on to the next zone.
        ASSERT_TRUE(item->SetModificationDate(date)) << zone;
        EXPECT_EQ(item->GetModificationDate(), date) << zone;
      }
      // The file's time is the moment of those wall-clock fields in the
      // zone.
      ASSERT_TRUE(item->SetModificationDate(DateOf(2001, 2, 3, 4, 5, 6)));
      struct tm fields = {};
      // struct tm counts years from 1900 and months from 0, so 101 and 1 mean February 2001.
      fields.tm_year = 101;
      fields.tm_mon = 1;
      fields.tm_mday = 3;
      fields.tm_hour = 4;
      fields.tm_min = 5;
      fields.tm_sec = 6;
      // A negative value makes mktime work out for itself whether summer time applies; 0 would
      // shift the result by the summer offset in Lord Howe, where February is summer.
      fields.tm_isdst = -1;
      struct stat info;
      stat(tree.Path("f").c_str(), &info);
      EXPECT_EQ(info.st_mtime, mktime(&fields)) << zone;
    });
  }
  // A file's date in one zone is the same moment in another.
  struct stat info;
  stat(tree.Path("f").c_str(), &info);
  // The file still holds the time set in the last zone: 04:05:06 on 3 February at UTC+11, which is
  // 17:05:06 UTC on the 2nd. New York reads that as 12:05:06.
  double newYork = 0, utc = 0;
  InZone("America/New_York", [&] { newYork = item->GetModificationDate(); });
  InZone("UTC", [&] { utc = item->GetModificationDate(); });
  EXPECT_EQ(utc - newYork, 5 * 3600);

  auto missing = Item(tree.Path("missing"));
  EXPECT_FALSE(missing->SetModificationDate(DateOf(2001, 1, 1, 0, 0, 0)));
  EXPECT_EQ(missing->lastError, ENOENT);
  missing->lastError = 0;
  EXPECT_EQ(missing->GetCreationDate(), 0.0);
  EXPECT_EQ(missing->lastError, ENOENT);
  EXPECT_EQ(missing->GetLength(), 0);
}

TEST(UnixItemMetadata, NowIsNow) {
  TempTree tree;
  WriteFile(tree.Path("f"), "x");
  std::unique_ptr<DateImp> now(DateImpCreate());
  double created = Item(tree.Path("f"))->GetCreationDate();
  // The tolerance covers the time between writing the file and reading the clock, yet is far too
  // small to hide an offset between zones.
  EXPECT_NEAR(created, now->GetTotalSeconds(), 5);
}

TEST(UnixItemMetadata, KindsAndTypes) {
  TempTree tree;
  WriteFile(tree.Path("notes.txt"), "x");
  mkdir(tree.Path("dir").c_str(), 0755);
  auto file = Item(tree.Path("notes.txt"));
  auto dir = Item(tree.Path("dir"));
  auto missing = Item(tree.Path("missing"));
  EXPECT_TRUE(file->Exists());
  EXPECT_FALSE(file->IsDirectory());
  EXPECT_FALSE(file->IsAlias());
  EXPECT_TRUE(dir->IsDirectory());
  EXPECT_FALSE(missing->Exists());
  EXPECT_FALSE(missing->IsDirectory());
  // "No such file" is their answer, not a failure left for LastErrorCode.
  EXPECT_EQ(0, missing->lastError);
  EXPECT_TRUE(file->IsReadable());
  EXPECT_TRUE(file->IsWriteable());
  EXPECT_FALSE(file->IsLocked());
  // What this system cannot set is no success; asking for what holds is.
  EXPECT_TRUE(file->SetLocked(false));
  EXPECT_EQ(0, file->lastError);
  EXPECT_FALSE(file->SetLocked(true));
  EXPECT_EQ(EOPNOTSUPP, file->lastError);
  file->lastError = 0;
  EXPECT_TRUE(file->SetCreationDate(file->GetCreationDate()));
  EXPECT_EQ(0, file->lastError);
  // One day (86400 seconds) earlier differs from the current date, so this is a real change and is
  // refused.
  EXPECT_FALSE(file->SetCreationDate(file->GetCreationDate() - 86400.0));
  EXPECT_EQ(EOPNOTSUPP, file->lastError);
  file->lastError = 0;
  EXPECT_FALSE(file->SaveAsJPEG(nullptr));
  EXPECT_EQ(EOPNOTSUPP, file->lastError);
  EXPECT_EQ(ReadFile(tree.Path("notes.txt")), "x");
  // A missing file is reported as such, before the question of whether the system supports the
  // change.
  EXPECT_FALSE(missing->SetCreationDate(0.0));
  EXPECT_EQ(ENOENT, missing->lastError);
  missing->lastError = 0;
  // Length: cut and grown in place; a missing file is not made.
  WriteFile(tree.Path("cut"), "abcdef");
  auto cut = Item(tree.Path("cut"));
  EXPECT_TRUE(cut->SetLength(2));
  EXPECT_EQ(ReadFile(tree.Path("cut")), "ab");
  EXPECT_TRUE(cut->SetLength(4));
  // The explicit length keeps the two zero bytes that growing the file added; without it the
  // string would end at "ab".
  EXPECT_EQ(ReadFile(tree.Path("cut")), std::string("ab\0\0", 4));
  EXPECT_FALSE(missing->SetLength(1));
  EXPECT_EQ(ENOENT, missing->lastError);
  EXPECT_FALSE(PathExists(tree.Path("missing")));
  // No such file was made: visibility comes from the name alone.
  EXPECT_TRUE(Item(tree.Path(".hidden"))->IsVisible() == false);

  // The list outlives this test, so it is emptied before and after, to keep types registered
  // elsewhere from matching and this one from leaking out.
  FileTypeList().clear();
  RuntimeRegisterFileType(Str("Text").Storage(), Str("ttxt").Storage(), Str("TEXT").Storage(),
                          Str(".txt;.text").Storage());
  // "notes.txt" matches the first entry of the semicolon-separated extension list, and the answer
  // is the type's name. A folder has no type.
  EXPECT_EQ(Text(file->GetType()), "Text");
  EXPECT_EQ(dir->GetType().Length(), 0);
  FileTypeList().clear();
}

}  // namespace
