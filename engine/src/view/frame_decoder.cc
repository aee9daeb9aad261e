#include "view/frame_decoder.h"

#include <objbase.h>
#include <wincodec.h>

#include "devtools/base64.h"

namespace engine {

namespace {

// Three keep up with a 1437 x 866 page at 50 fps where one WIC decode takes
// 40 ms.
constexpr int kDecodeThreads = 3;

template <class T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

}  // namespace

FrameDecoder::FrameDecoder(std::shared_ptr<ViewSurface> surface) : surface_(std::move(surface)) {
  for (int i = 0; i < kDecodeThreads; ++i) {
    UniqueHandle thread(CreateThread(nullptr, 0, &FrameDecoder::Main, this, 0, nullptr));
    if (thread) threads_.push_back(std::move(thread));
  }
}

FrameDecoder::~FrameDecoder() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (const auto& thread : threads_) WaitForSingleObject(thread.get(), 5000);
}

void FrameDecoder::Submit(std::string jpeg_base64) {
  const FrameStamp stamp = surface_->StampArrival();
  {
    std::lock_guard lock(lock_);
    waiting_ = Waiting{std::move(jpeg_base64), stamp};
  }
  wake_.notify_one();
}

DWORD WINAPI FrameDecoder::Main(void* self) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  static_cast<FrameDecoder*>(self)->Run();
  CoUninitialize();
  return 0;
}

void FrameDecoder::Run() {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory.p)))) {
    return;
  }
  while (true) {
    Waiting next;
    {
      std::unique_lock lock(lock_);
      wake_.wait(lock, [this] { return stopping_ || waiting_; });
      if (stopping_) return;
      next = std::move(*waiting_);
      waiting_.reset();
    }
    if (auto frame = DecodeJpeg(factory.p, next.jpeg_base64))
      surface_->SetFrame(std::move(*frame), next.stamp);
  }
}

std::optional<Bitmap> DecodeJpeg(IWICImagingFactory* factory, const std::string& jpeg_base64) {
  auto bytes = Base64Decode(jpeg_base64);
  if (!bytes || bytes->empty()) return std::nullopt;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> source;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(bytes->data(), static_cast<DWORD>(bytes->size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand,
                                              &decoder)) ||
      FAILED(decoder->GetFrame(0, &source)) || FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(source.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  UINT width = 0, height = 0;
  converter->GetSize(&width, &height);
  Bitmap frame{static_cast<int>(width), static_cast<int>(height),
               std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                   reinterpret_cast<BYTE*>(frame.pixels.data())))) {
    return std::nullopt;
  }
  return frame;
}

}  // namespace engine
