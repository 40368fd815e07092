// The directory of the application image's resources, addressed by a
// four-character type and a 16-bit id, and the getters that turn a resource
// into the object the dialect uses.
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// Four-character resource types, as their characters read big-endian.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
  return (uint32_t)(uint8_t)code[0] << 24 | (uint32_t)(uint8_t)code[1] << 16 |
         (uint32_t)(uint8_t)code[2] << 8 | (uint8_t)code[3];
}
constexpr uint32_t kResourceSound = FourCharCode("WAVE");
constexpr uint32_t kResourceBitmap = FourCharCode("BMP ");  // with its trailing blank
constexpr uint32_t kResourceText = FourCharCode("TEXT");
constexpr uint32_t kResourceCursor = FourCharCode("CURS");
constexpr uint32_t kResourceDatabase = FourCharCode("DBAS");
constexpr uint32_t kResourceVersion = FourCharCode("VERS");
constexpr uint32_t kResourcePlugin = FourCharCode("QNPl");

// One resource. A row of zeros (null data) stands for "no such resource".
struct ResourceRow {
  uint32_t type;
  uint16_t id;
  const uint8_t* data;  // not owned: inside the image's blocks, which live until exit
  uint32_t size;
  uint32_t fileOffset;  // of the data in the executable; 0 when unknown
};

class ResourceManager {
 public:
  virtual ~ResourceManager() {}

  void Add(uint32_t type, uint16_t id, const uint8_t* data, uint32_t size, uint32_t fileOffset);
  int32_t GetCount() const { return (int32_t)mRows.size(); }
  // The first row added with this type and id; a row of zeros when none.
  ResourceRow Find(uint32_t type, uint16_t id) const;
  // The row at index; out of range is reported and gives a row of zeros.
  ResourceRow GetIndexed(int32_t index) const;

  // Typed getters. Objects come with one reference, the caller's; null when
  // the resource is missing, too short or cannot be decoded.
  virtual RuntimeObject* GetDatabase(uint16_t id) = 0;
  virtual RuntimeObject* GetBitmap(uint16_t id) = 0;
  virtual string GetTextFile(uint16_t id) = 0;
  virtual RuntimeObject* GetCursor(uint16_t id) = 0;
  // No resource kind stands behind this slot on this platform.
  virtual RuntimeObject* GetNothing(uint16_t id) { return nullptr; }
  virtual RuntimeObject* GetSound(uint16_t id) = 0;

 private:
  std::vector<ResourceRow> mRows;
};

// The resources of the executable's own image.
class ResourceManagerElf : public ResourceManager {
 public:
  RuntimeObject* GetDatabase(uint16_t id) override;
  RuntimeObject* GetBitmap(uint16_t id) override;
  string GetTextFile(uint16_t id) override;
  RuntimeObject* GetCursor(uint16_t id) override;
  RuntimeObject* GetSound(uint16_t id) override;
};

// The process-wide instance, made on first use and kept until exit.
ResourceManagerElf* TheResourceManager();

// The value classes behind the typed getters live in the layers above this
// one; each registers the routine that makes its object from a resource.
// Until one is registered, its getter answers null.
typedef RuntimeObject* (*DatabaseResourceMaker)(const string& engine, const uint8_t* bytes,
                                                uint32_t length);
typedef RuntimeObject* (*PictureResourceMaker)(const uint8_t* bmp, uint32_t size);
// cursor is a GdkCursor*, whose reference the maker takes over.
typedef RuntimeObject* (*CursorResourceMaker)(void* cursor, uint16_t id);
// The sound's data lies in the file at path from offset on.
typedef RuntimeObject* (*SoundResourceMaker)(const char* path, uint32_t offset);
void SetDatabaseResourceMaker(DatabaseResourceMaker maker);
void SetPictureResourceMaker(PictureResourceMaker maker);
void SetCursorResourceMaker(CursorResourceMaker maker);
void SetSoundResourceMaker(SoundResourceMaker maker);

// Entry points for compiled code. Objects and the text come with one
// reference, the caller's.
extern "C" {
RuntimeObject* RuntimeGetBitmapFromResourceManager(uint16_t id);
RuntimeObject* RuntimeGetCursorFromResourceManager(uint16_t id);
RuntimeObject* RuntimeGetSoundFromResourceManager(uint16_t id);
stringStorage* RuntimeGetTextFileFromResourceManager(uint16_t id);
}
