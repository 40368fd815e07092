#include "runtime/image/ImageOptions.h"

#include <utility>
#include <vector>

#include "runtime/resources/ResourceManager.h"
#include "runtime/resources/WindowIcons.h"
#include "support/FailureReport.h"

void ApplyImageOptions(const ImageOption* records, int32_t count, ResourceManager* manager) {
  std::vector<GObjectRef<GdkPixbuf>> icons;
  for (int32_t i = 0; i < count; ++i) {
    const ImageOption& record = records[i];
    if (record.type == kOptionIcon) {
      GObjectRef<GdkPixbuf> pixbuf =
          PixbufFromIconPixels(record.IconWidth(), record.IconHeight(), record.IconPixels());
      if (pixbuf) icons.push_back(std::move(pixbuf));
    } else if (record.type == kOptionVersion) {
      manager->Add(kResourceVersion, 0, record.data, record.length, 0);
    } else {
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "loaderX86", __LINE__, "0",
                           nullptr);
    }
  }
  SetDefaultWindowIcons(icons);
}

void InstallImageResourcesAndOptions() {
  ResourceManager* manager = TheResourceManager();
  for (int32_t i = 0; i < CountImageResources(); ++i) {
    const ImageResource* row = GetImageResource(i);
    manager->Add(row->type, row->id, row->data, row->length, row->fileOffset);
  }
  // The records lie side by side, so the icons all go to GTK at once.
  if (CountImageOptions() > 0) ApplyImageOptions(GetImageOption(0), CountImageOptions(), manager);
}
