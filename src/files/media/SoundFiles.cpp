/*
 * Tells a sound file by its first four bytes and ties a new Sound object to it without reading any
 * samples. SoundFromFile clones the caller's item, wraps the clone in a SoundSource and hands that
 * to the sound, which can later ask it for the path.
 */
#include "files/media/SoundFiles.h"

#include <memory>
#include <string>

#include "files/imp/FolderItemImp.h"
#include "files/media/FileMagic.h"
#include "graphics/sound/Sound.h"
#include "graphics/sound/SoundSource.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// A sound's file as a FolderItem names it: the sound owns the item and asks
// it for its path when it loads.
class FolderItemSoundSource : public SoundSource {
 public:
  explicit FolderItemSoundSource(FolderItemImp* item) : mItem(item) {}
  // Each source deletes its own item, so a copy needs an item of its own; null when the item
  // cannot be cloned.
  SoundSource* Clone() const override {
    FolderItemImp* copy = mItem->Clone();
    return copy ? new FolderItemSoundSource(copy) : nullptr;
  }
  std::string NativePath() const override {
    string path = mItem->GetPath();
    return std::string(path.CString(), (size_t)path.Length());
  }

 private:
  std::unique_ptr<FolderItemImp> mItem;
};

}  // namespace

bool FileLooksLikeSound(FolderItemImp& item) {
  std::string start = FileFirstBytes(item.GetPath(), 4);
  return start == "RIFF" || start == "FORM";
}

RuntimeObject* SoundFromFile(FolderItemImp& item) {
  if (!FileLooksLikeSound(item)) return nullptr;
  FolderItemImp* source = item.Clone();
  if (!source) return nullptr;
  RuntimeObject* sound = DefinitionNewInstance(SoundClassDefinition());
  if (!sound) {
    // No source owns the clone yet, so it has to be deleted here.
    delete source;
    return nullptr;
  }
  SoundSetSource(sound, new FolderItemSoundSource(source), 0);
  return sound;
}
