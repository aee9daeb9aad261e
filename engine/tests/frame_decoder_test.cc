// Screencast frames to pixels: libjpeg-turbo against the WIC decode the view
// used before, frames it must refuse, and the decoder thread's hand-over.
#include <gtest/gtest.h>
#include <wincodec.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/base64.h"
#include "view/frame_decoder.h"
#include "view/jpeg_decode.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixtures sit beside the test executables, the tests' working folder.
Bytes Fixture(const char* name) {
  std::ifstream file(std::string("engine_fixtures/") + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// A 560 x 420 frame of the demo portal's login page as Chromium sent it.
Bytes ScreencastFrame() { return Fixture("screencast_frame.jpg"); }

std::string AsBase64(const Bytes& bytes) {
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// What WIC decodes an image to: the view's frames before, PNG references now.
Bitmap DecodeWithWic(const Bytes& image) {
  Bitmap out;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* source = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0, height = 0;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(image.data()),
                                             static_cast<DWORD>(image.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &source)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                      nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height))) {
    out = {static_cast<int>(width), static_cast<int>(height),
           std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    converter->CopyPixels(nullptr, width * 4, width * height * 4,
                          reinterpret_cast<BYTE*>(out.pixels.data()));
  }
  for (IUnknown* object :
       std::initializer_list<IUnknown*>{converter, source, decoder, stream, factory}) {
    if (object) object->Release();
  }
  return out;
}

struct Difference {
  int largest = 0;  // of one colour channel
  double mean = 0;
};

Difference ChannelDifference(const Bitmap& a, const Bitmap& b) {
  Difference result;
  double total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int difference = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xff) -
                                      static_cast<int>((b.pixels[i] >> shift) & 0xff));
      result.largest = std::max(result.largest, difference);
      total += difference;
    }
  }
  result.mean = total / (3.0 * static_cast<double>(a.pixels.size()));
  return result;
}

// The reference decode (the same libjpeg-turbo release, default settings, on
// the host) was saved losslessly beside the frame. WIC under Wine upsamples
// colour differently: it agrees on average, but moves sharp coloured edges
// such as the page's gold lettering by up to a quarter of the range.
TEST(JpegDecodeTest, AScreencastFrameDecodesToTheReferencePixels) {
  const Bytes jpeg = ScreencastFrame();
  ASSERT_FALSE(jpeg.empty()) << "fixture missing";
  const Bitmap reference = DecodeWithWic(Fixture("screencast_frame_decoded.png"));
  ASSERT_EQ(reference.width, 560);
  const Bitmap wic = DecodeWithWic(jpeg);
  ASSERT_EQ(wic.width, 560);

  Bitmap frame;
  ASSERT_TRUE(DecodeJpeg(jpeg, frame));
  ASSERT_EQ(frame.width, reference.width);
  ASSERT_EQ(frame.height, reference.height);
  EXPECT_LE(ChannelDifference(frame, reference).largest, 1) << "beyond rounding";
  EXPECT_LT(ChannelDifference(frame, wic).mean, 1.0);
  EXPECT_EQ(frame.pixels[0] >> 24, 0xffu) << "opaque";

  // The next frame of the same size lands in the same pixels.
  const uint32_t* pixels = frame.pixels.data();
  frame.pixels.assign(frame.pixels.size(), 0);
  ASSERT_TRUE(DecodeJpeg(jpeg, frame));
  EXPECT_EQ(frame.pixels.data(), pixels);
  EXPECT_LE(ChannelDifference(frame, reference).largest, 1);
}

Bytes Truncated(Bytes jpeg, size_t keep) {
  jpeg.resize(keep);
  return jpeg;
}

// Scan data overwritten by a marker that has no place there.
Bytes WithMarkerInScan(Bytes jpeg) {
  for (size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 64; i += 2) {
    jpeg[i] = 0xff;
    jpeg[i + 1] = 0xd0 + (i % 8);
  }
  return jpeg;
}

Bytes WithSizeZero(Bytes jpeg) {
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {  // start of frame: height, then width
      jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0;
      break;
    }
  }
  return jpeg;
}

TEST(JpegDecodeTest, RefusesFramesThatAreNotWholeJpegs) {
  const Bytes jpeg = ScreencastFrame();
  ASSERT_FALSE(jpeg.empty()) << "fixture missing";
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"not a JPEG", Bytes{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0}},
      {"header only", Truncated(jpeg, 600)},
      {"cut in half", Truncated(jpeg, jpeg.size() / 2)},
      {"end marker missing", Truncated(jpeg, jpeg.size() - 2)},
      {"end marker only",
       [&] {
         Bytes cut = Truncated(jpeg, jpeg.size() / 2);
         cut.insert(cut.end(), {0xff, 0xd9});
         return cut;
       }()},
      {"marker inside the scan", WithMarkerInScan(jpeg)},
      {"zero size", WithSizeZero(jpeg)},
  };
  for (const auto& c : cases) {
    Bitmap frame;
    const velmora::Result<void> decoded = DecodeJpeg(c.data, frame);
    EXPECT_FALSE(decoded) << c.name;
    EXPECT_FALSE(!decoded && decoded.error().empty()) << c.name;
  }
}

// A sink that records each decode run into its one bitmap, and can hold the
// decoder once a decode is done.
class RecordingSink : public DecodedFrameSink {
 public:
  struct Shown {
    uint64_t sequence;
    bool decoded;
    const uint32_t* pixels;  // where the decoder wrote
  };

  FrameStamp StampArrival() override { return {++arrivals_, std::chrono::steady_clock::now()}; }

  void DecodeFrame(FrameStamp stamp, const Decode& decode) override {
    std::unique_lock lock(lock_);
    const bool decoded = decode(held_);
    shown_.push_back({stamp.sequence, decoded, held_.pixels.data()});
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !holding_; });
  }

  void Hold() { holding_ = true; }
  void Release() {
    std::lock_guard lock(lock_);
    holding_ = false;
    changed_.notify_all();
  }
  std::vector<Shown> WaitForShown(size_t count) {
    std::unique_lock lock(lock_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return shown_.size() >= count; });
    return shown_;
  }

 private:
  std::atomic<uint64_t> arrivals_{0};
  std::mutex lock_;
  std::condition_variable changed_;
  bool holding_ = false;
  Bitmap held_;
  std::vector<Shown> shown_;
};

TEST(FrameDecoderTest, FramesArrivingDuringADecodeLeaveOnlyTheNewestToShow) {
  const std::string frame = AsBase64(ScreencastFrame());
  auto sink = std::make_shared<RecordingSink>();
  FrameDecoder decoder(sink);
  sink->Hold();
  decoder.Submit(frame);
  ASSERT_EQ(sink->WaitForShown(1).size(), 1u);
  for (int i = 0; i < 3; ++i) decoder.Submit(frame);  // frames 2 to 4, while 1 is being shown
  sink->Release();
  const auto shown = sink->WaitForShown(2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].sequence, 1u);
  EXPECT_EQ(shown[1].sequence, 4u) << "frames 2 and 3 were replaced while waiting";
  EXPECT_TRUE(shown[0].decoded && shown[1].decoded);
  EXPECT_EQ(shown[1].pixels, shown[0].pixels) << "the same pixels, reused";
}

std::vector<std::string> LogLines(const char* path) {
  std::ifstream log(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// Bounded: a decoder that never logs fails the test instead of hanging it.
std::vector<std::string> WaitForLogLines(const char* path, size_t count) {
  for (int i = 0; i < 500 && LogLines(path).size() < count; ++i) Sleep(20);
  return LogLines(path);
}

TEST(FrameDecoderTest, EachBadFrameIsDroppedWithOneLogLineAndTheNextGoodOneShown) {
  char log_path[MAX_PATH] = {};
  GetTempFileNameA(".", "log", 0, log_path);
  SetEnvironmentVariableA("VELMORA_ENGINE_LOG", log_path);
  const Bytes jpeg = ScreencastFrame();
  const std::string bad_frames[] = {AsBase64(Truncated(jpeg, jpeg.size() / 2)), "not base64!",
                                    AsBase64(WithMarkerInScan(jpeg))};
  auto sink = std::make_shared<RecordingSink>();
  {
    FrameDecoder decoder(sink);
    size_t submitted = 0;
    for (const auto& bad : bad_frames) {
      decoder.Submit(bad);
      EXPECT_EQ(WaitForLogLines(log_path, ++submitted).size(), submitted);
    }
    decoder.Submit(AsBase64(jpeg));
    // Only the frame whose scan goes wrong reached the pixels shown; frames cut
    // short or not JPEG at all never touch them.
    const auto shown = sink->WaitForShown(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].sequence, 3u);
    EXPECT_FALSE(shown[0].decoded);
    EXPECT_EQ(shown[1].sequence, 4u);
    EXPECT_TRUE(shown[1].decoded);
  }
  SetEnvironmentVariableA("VELMORA_ENGINE_LOG", nullptr);
  const auto lines = LogLines(log_path);
  DeleteFileA(log_path);
  EXPECT_EQ(lines.size(), 3u);
  for (const auto& line : lines) EXPECT_NE(line.find("dropped"), std::string::npos) << line;
}

}  // namespace
}  // namespace engine
