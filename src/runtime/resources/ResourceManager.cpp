#include "runtime/resources/ResourceManager.h"

#include <string.h>
#include <unistd.h>

#include "runtime/resources/ResourceManagerCursor.h"
#include "runtime/resources/ResourceManagerSound.h"
#include "runtime/core/RuntimeMain.h"
#include "support/records/ByteOrder.h"
#include "support/records/Hook.h"
#include "support/report/FailureReport.h"
#include "support/streams/PlantedLinks.h"
#include "support/strings/TextEncoding.h"

namespace {

QN_HOOK(DatabaseResourceMaker, gDatabaseMaker, "SetDatabaseResourceMaker");
QN_HOOK(PictureResourceMaker, gPictureMaker, "SetPictureResourceMaker");
QN_HOOK(CursorResourceMaker, gCursorMaker, "SetCursorResourceMaker");
QN_HOOK(SoundResourceMaker, gSoundMaker, "SetSoundResourceMaker");

// Whether the file at path may be read, looked up as the sound will open it
// (PlantedLinks.h): no link another user planted on the way followed.
bool Readable(const char* path) {
  PlantedLinkFreePlace place;
  return ReachWithoutPlantedLinks(path, LastLink::kFollow, &place, true) && place.Exists() &&
         MayAccess(place.entry, R_OK);
}

}  // namespace

void SetDatabaseResourceMaker(DatabaseResourceMaker maker) { gDatabaseMaker.Set(maker); }
void SetPictureResourceMaker(PictureResourceMaker maker) { gPictureMaker.Set(maker); }
void SetCursorResourceMaker(CursorResourceMaker maker) { gCursorMaker.Set(maker); }
void SetSoundResourceMaker(SoundResourceMaker maker) { gSoundMaker.Set(maker); }

void ResourceManager::Add(uint32_t type, uint16_t id, const uint8_t* data, uint32_t size,
                          uint32_t fileOffset) {
  mRows.push_back(ResourceRow{type, id, data, size, fileOffset});
}

ResourceRow ResourceManager::Find(uint32_t type, uint16_t id) const {
  for (const ResourceRow& row : mRows)
    if (row.type == type && row.id == id) return row;
  return ResourceRow{};
}

ResourceRow ResourceManager::GetIndexed(int32_t index) const {
  if (index < 0 || index >= GetCount()) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "ResourceManagerCommon", __LINE__,
                         "index < GetCount()", nullptr);
    return ResourceRow{};
  }
  return mRows[(size_t)index];
}

// A u32 length and that many bytes naming the engine, then a u32 length and
// the database's contents; both must lie inside the resource.
RuntimeObject* ResourceManagerElf::GetDatabase(uint16_t id) {
  ResourceRow row = Find(kResourceDatabase, id);
  if (!row.data || !gDatabaseMaker || row.size < 4) return nullptr;
  uint32_t nameLength = LoadLittle32(row.data);
  if (nameLength > row.size - 4 || row.size - 4 - nameLength < 4) return nullptr;
  const uint8_t* contents = row.data + 4 + nameLength;
  uint32_t length = LoadLittle32(contents);
  if (length > row.size - 8 - nameLength) return nullptr;
  string engine(row.data + 4, (int32_t)nameLength, kEncodingASCII);
  return gDatabaseMaker(engine, contents + 4, length);
}

RuntimeObject* ResourceManagerElf::GetBitmap(uint16_t id) {
  ResourceRow row = Find(kResourceBitmap, id);
  if (!row.data || !gPictureMaker) return nullptr;
  return gPictureMaker(row.data, row.size);
}

string ResourceManagerElf::GetTextFile(uint16_t id) {
  ResourceRow row = Find(kResourceText, id);
  if (!row.data) return string();
  return string(row.data, (int32_t)row.size, GetSystemEncoding());
}

RuntimeObject* ResourceManagerElf::GetCursor(uint16_t id) {
  ResourceRow row = Find(kResourceCursor, id);
  CursorBits bits;
  if (!row.data || !gCursorMaker || !DecodeCursorResource(row.data, row.size, &bits))
    return nullptr;
  void* cursor = MakeGdkCursor(bits);
  return cursor ? gCursorMaker(cursor, id) : nullptr;
}

RuntimeObject* ResourceManagerElf::GetSound(uint16_t id) {
  ResourceRow row = Find(kResourceSound, id);
  if (!row.data || !gSoundMaker) return nullptr;
  std::string path = WriteResourceToTemporaryFile(row.data, row.size);
  if (!path.empty()) return gSoundMaker(path.c_str(), 0);
  // No temporary file: the sound plays from the executable itself.
  // Started through a search of PATH, the first argument is a bare name that
  // does not name the program in the working directory; the kernel still
  // knows the executable.
  const char* executable = RuntimeArgument(0);
  if (!executable || !strchr(executable, '/') || !Readable(executable))
    executable = "/proc/self/exe";
  if (!row.fileOffset) return nullptr;
  return gSoundMaker(executable, row.fileOffset);
}

ResourceManagerElf* TheResourceManager() {
  static ResourceManagerElf* manager = new ResourceManagerElf;  // lives until exit
  return manager;
}

extern "C" RuntimeObject* RuntimeGetBitmapFromResourceManager(uint16_t id) {
  return TheResourceManager()->GetBitmap(id);
}

extern "C" RuntimeObject* RuntimeGetCursorFromResourceManager(uint16_t id) {
  return TheResourceManager()->GetCursor(id);
}

extern "C" RuntimeObject* RuntimeGetSoundFromResourceManager(uint16_t id) {
  return TheResourceManager()->GetSound(id);
}

extern "C" stringStorage* RuntimeGetTextFileFromResourceManager(uint16_t id) {
  return TheResourceManager()->GetTextFile(id).ExtractStringStorage();
}
