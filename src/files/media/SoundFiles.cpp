#include "files/media/SoundFiles.h"

#include "files/imp/FolderItemImp.h"
#include "files/media/FileMagic.h"

namespace {

SoundFromItemMaker gMaker = nullptr;

}  // namespace

void RegisterSoundFromItemMaker(SoundFromItemMaker maker) { gMaker = maker; }

bool FileLooksLikeSound(FolderItemImp& item) {
  std::string start = FileFirstBytes(item.GetPath(), 4);
  return start == "RIFF" || start == "FORM";
}

RuntimeObject* SoundFromFile(FolderItemImp& item) {
  if (!gMaker || !FileLooksLikeSound(item)) return nullptr;
  FolderItemImp* source = item.Clone();
  return source ? gMaker(source) : nullptr;
}
