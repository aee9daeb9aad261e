/*
 * Turns an image file into a 32-bit bitmap through WIC, and names the files to try for a skin
 * image at a given DPI. LoadImageFile enters COM, has DecodeFirstFrame set up a converted source,
 * checks its size, then has NewSkinImage allocate the memory that WIC copies the pixels into. A
 * failure at any of these steps comes back as null. ImageFilesFor only builds names and leaves it
 * to its callers to try them in order.
 */
#include "image_loader.h"

#include <wincodec.h>

#include "base/com_ptr.h"
#include "base/dpi.h"
#include "skin_values.h"

namespace DuiLib {
namespace {

using velmora::ComPtr;

// Skin art is a few hundred pixels a side; anything past 64 MB of pixels is a broken file.
constexpr unsigned long long kMaxPixels = 16ULL * 1024 * 1024;

// WIC needs COM on this thread. The program initialises it; a thread that has
// not (a tool, a test) gets it for the length of the call.
class ComScope {
 public:
  // Success includes S_FALSE, for COM already initialised on this thread, which must be balanced
  // too. On a thread with another threading model the call fails, and CoUninitialize must then not
  // run.
  ComScope() : m_initialized(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (m_initialized) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool m_initialized;
};

ComPtr<IWICBitmapSource> DecodeFirstFrame(IWICImagingFactory* factory, const std::wstring& path) {
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.Put()))) {
    return nullptr;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.Put()))) return nullptr;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.Put()))) return nullptr;
  if (FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return nullptr;
  }
  return converter;
}

}  // namespace

std::unique_ptr<SkinImage> LoadImageFile(const std::wstring& path) {
  // Declared before the COM pointers, so that they are released before CoUninitialize runs.
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory.Put())))) {
    return nullptr;
  }
  const ComPtr<IWICBitmapSource> source = DecodeFirstFrame(factory.Get(), path);
  if (!source) return nullptr;
  UINT width = 0, height = 0;
  // The product is taken in 64 bits so that it cannot wrap. The limit also keeps stride * height
  // below within a UINT.
  if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > skin::kMaxLength || height > skin::kMaxLength ||
      static_cast<unsigned long long>(width) * height > kMaxPixels) {
    return nullptr;
  }

  void* bits = nullptr;
  auto image = NewSkinImage({static_cast<LONG>(width), static_cast<LONG>(height)}, &bits);
  if (!image) return nullptr;
  const UINT stride = width * 4;
  if (FAILED(source->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    return nullptr;
  }
  return image;
}

// The bitmap owns the memory that `*bits` points to, so the pointer must not outlive the image.
std::unique_ptr<SkinImage> NewSkinImage(SIZE size, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top-down, as WIC delivers rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  auto image = std::make_unique<SkinImage>();
  image->bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  if (!image->bitmap || !*bits) return nullptr;
  image->size = size;
  return image;
}

std::vector<std::wstring> ImageFilesFor(const std::wstring& name, UINT dpi) {
  if (dpi <= velmora::kBaseDpi) return {name};
  const size_t dot = name.find_last_of(L'.');
  const size_t folder = name.find_last_of(L"\\/");
  // A dot in a folder's name is no extension.
  const bool hasExtension =
      dot != std::wstring::npos && (folder == std::wstring::npos || dot > folder);
  const size_t stemEnd = hasExtension ? dot : name.size();
  return {name.substr(0, stemEnd) + L"@2x" + name.substr(stemEnd), name};
}

}  // namespace DuiLib
