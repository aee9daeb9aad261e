/*
 * Fills the read-ahead store with the first candidate file that decodes, and does nothing when a
 * candidate is already there.
 */
#include "image_read_ahead.h"

#include "image_loader.h"
#include "read_ahead_store.h"

namespace DuiLib::read_ahead {

bool HasImageFor(const std::wstring& folder, const std::wstring& name, UINT dpi) {
  for (const std::wstring& file : ImageFilesFor(name, dpi)) {
    if (HasImage(folder + file)) return true;
  }
  return false;
}

void ReadImageAhead(const std::wstring& folder, const std::wstring& name, UINT dpi,
                    std::unique_ptr<SkinImage> decodedName) {
  if (HasImageFor(folder, name, dpi)) return;
  for (const std::wstring& file : ImageFilesFor(name, dpi)) {
    // The caller's image stands in only for the plain name, so a double-size file is still tried
    // first.
    std::unique_ptr<SkinImage> image =
        file == name && decodedName ? std::move(decodedName) : LoadImageFile(folder + file);
    if (image) {
      PutImage(folder + file, std::move(image));
      return;
    }
  }
}

}  // namespace DuiLib::read_ahead
