#include "image_loader.h"

#include <wincodec.h>

#include "base/com_ptr.h"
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
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory.Put())))) {
    return nullptr;
  }
  const ComPtr<IWICBitmapSource> source = DecodeFirstFrame(factory.Get(), path);
  if (!source) return nullptr;
  UINT width = 0, height = 0;
  if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > skin::kMaxLength || height > skin::kMaxLength ||
      static_cast<unsigned long long>(width) * height > kMaxPixels) {
    return nullptr;
  }

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down, as WIC delivers rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  auto image = std::make_unique<SkinImage>();
  image->bitmap.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!image->bitmap) return nullptr;
  const UINT stride = width * 4;
  if (FAILED(source->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    return nullptr;
  }
  image->size = {static_cast<LONG>(width), static_cast<LONG>(height)};
  return image;
}

}  // namespace DuiLib
