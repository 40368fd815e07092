#include "runtime/image/ImageOptions.h"

#include <utility>
#include <vector>

#include "runtime/resources/ResourceManager.h"
#include "runtime/resources/WindowIcons.h"
#include "support/report/FailureReport.h"

void ApplyImageOptions(const ImageOption* records, int32_t count, ResourceManager* manager) {
  std::vector<WindowIconPixels> icons;
  for (int32_t i = 0; i < count; ++i) {
    const ImageOption& record = records[i];
    if (record.type == kOptionIcon) {
      // Kept (copied) until the GUI starts: the block may go before then.
      uint8_t width = record.IconWidth(), height = record.IconHeight();
      const uint8_t* pixels = record.IconPixels();
      icons.push_back({width, height, {pixels, pixels + (size_t)width * height * 4}});
    } else if (record.type == kOptionVersion) {
      manager->Add(kResourceVersion, 0, record.data, record.length, 0);
    } else {
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "loaderX86", __LINE__, "0",
                           nullptr);
    }
  }
  SetDefaultWindowIcons(std::move(icons));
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
