// The default write test: a file is writeable when one of its bytes can be
// written back in place, a folder when a probe file can be made in it. The
// item's (or folder's) modification date is put back afterwards.
#include <stdio.h>

#include <memory>

#include "files/imp/FolderItemImp.h"
#include "files/imp/TempFileDeleter.h"

const char kWriteTestProbeName[] = "$$TestFile$$";

namespace {

// Probe names tried after the first; a folder that holds this many is not
// going to hold another.
constexpr int32_t kProbeNameLimit = 10000;

bool FileIsWriteable(FolderItemImp* item) {
  double modified = item->GetModificationDate();
  std::unique_ptr<RandomAccessMechanism> stream(item->OpenStream(true, true));
  if (!stream) return false;
  uint8_t byte = 0;
  int32_t got = 0;
  if (!stream->Read(&byte, 1, &got) || got != 1) {
    stream->Close();
    return stream->errorCode == 0;
  }
  bool written = stream->SetPosition(0) && stream->Write(&byte, 1);
  stream->Close();
  if (stream->errorCode != 0) written = false;
  if (!written) return false;
  item->SetModificationDate(modified);
  return true;
}

// The first child of folder named like the probe that does not exist yet.
FolderItemImp* FreeProbe(FolderItemImp* folder) {
  std::unique_ptr<FolderItemImp> probe(folder->GetChild(string(kWriteTestProbeName), 0));
  for (int32_t counter = 0; probe && probe->Exists(); ++counter) {
    if (counter == kProbeNameLimit) return nullptr;
    char name[sizeof kWriteTestProbeName + 12];
    snprintf(name, sizeof name, "%s%d", kWriteTestProbeName, (int)counter);
    probe.reset(folder->GetChild(string(name), 0));
  }
  return probe.release();
}

bool FolderIsWriteable(FolderItemImp* folder) {
  std::unique_ptr<FolderItemImp> probe(FreeProbe(folder));
  if (!probe) return false;
  double modified = folder->GetModificationDate();
  std::unique_ptr<RandomAccessMechanism> stream(probe->CreateFile(string("????")));
  bool writeable = stream != nullptr;
  if (stream) {
    stream->Close();
    stream.reset();
    probe->lastError = 0;
    probe->Delete();
    // Something still holds the probe: it goes as soon as it can.
    if (probe->lastError != 0 && probe->Exists()) new TempFileDeleter(probe.release());
  }
  folder->SetModificationDate(modified);
  return writeable;
}

}  // namespace

bool FolderItemImp::IsWriteable() {
  if (Exists() && !IsDirectory()) return FileIsWriteable(this);
  std::unique_ptr<FolderItemImp> folder(IsDirectory() ? Clone() : GetParent());
  if (!folder) return false;
  return FolderIsWriteable(folder.get());
}
