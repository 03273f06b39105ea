// Decoding a camera-sized JPEG and scaling it to the preview box and to a viewer size.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace {

// Times JPEG decoding and bitmap scaling separately, all from one synthetic picture. cameraJpeg()
// builds the compressed bytes, cameraPicture() decodes them, and the scaling benchmarks shrink
// that bitmap or enlarge a reduced copy of it. These inputs are function-local statics, made on
// first use and then reused, so preparing them stays outside the timed loops.
constexpr int kWidth = 6000, kHeight = 4000;

// A smooth gradient, compressed once per run with TurboJPEG (quality 90, 4:2:0).
const std::vector<uint8_t>& cameraJpeg() {
  static const std::vector<uint8_t> jpeg = [] {
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
        // Integer division keeps the channels within 0 to 254, so the casts never wrap: at x =
        // 5999, 5999 * 255 / 6000 gives 254.
        p[0] = uint8_t(x * 255 / kWidth);
        p[1] = uint8_t(y * 255 / kHeight);
        p[2] = uint8_t((x + y) * 255 / (kWidth + kHeight));
      }
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &out, &size, TJSAMP_420, 90,
                    0) != 0)
      throw std::runtime_error(tjGetErrorStr2(tj.get()));
    // The buffer in out was allocated by TurboJPEG, so its bytes are copied before tjFree()
    // releases it.
    std::vector<uint8_t> bytes(out, out + size);
    tjFree(out);
    return bytes;
  }();
  return jpeg;
}

const tk::Bitmap& cameraPicture() {
  static const tk::Bitmap picture = media::decodeJpeg(cameraJpeg());
  return picture;
}

void BM_DecodeJpeg6000x4000(benchmark::State& state) {
  const auto& jpeg = cameraJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(media::decodeJpeg(jpeg));
  state.SetLabel(std::to_string(jpeg.size() / 1024) + " KiB");
}
BENCHMARK(BM_DecodeJpeg6000x4000)->Unit(benchmark::kMillisecond);

void BM_Scale6000x4000(benchmark::State& state) {
  const tk::Bitmap& src = cameraPicture();
  const int w = int(state.range(0)), h = int(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(tk::scalePicture(src, w, h));
}
// Both sizes keep the 3:2 shape to within a pixel: 273 * 1.5 = 409.5 becomes 410, and 1024 / 1.5 =
// 682.7 becomes 683.
BENCHMARK(BM_Scale6000x4000)->Args({410, 273})->Args({1024, 683})->Unit(benchmark::kMillisecond);

// The same shrink with an alpha plane (premultiplied path).
void BM_Scale6000x4000Alpha(benchmark::State& state) {
  static const tk::Bitmap src = [] {
    // The alpha plane goes onto a separate Bitmap, because cameraPicture() returns a const
    // reference that the other scaling benchmarks share.
    tk::Bitmap b = cameraPicture();
    b.alpha().assign(size_t(kWidth) * kHeight, 200);
    return b;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(tk::scalePicture(src, 410, 273));
}
BENCHMARK(BM_Scale6000x4000Alpha)->Unit(benchmark::kMillisecond);

// Enlarging a preview-sized picture to a full screen.
void BM_Scale800x600To1920x1440(benchmark::State& state) {
  static const tk::Bitmap src = tk::scalePicture(cameraPicture(), 800, 600);
  for (auto _ : state) benchmark::DoNotOptimize(tk::scalePicture(src, 1920, 1440));
}
BENCHMARK(BM_Scale800x600To1920x1440)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
