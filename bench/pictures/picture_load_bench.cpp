// Picture loading as the program does it, against the reference decoders, in one run:
//  - a 6000 x 4000 JPEG (smooth and noisy) chosen for the preview vs `djpeg -scale 1/8`;
//  - a picture-viewer step onto it on a 1920 x 1080 screen vs `djpeg` at the scale used;
//  - closing the viewer (the preview reloads) vs the preview figure;
//  - a 4000 x 4000 PNG chosen for the preview vs libpng's plain whole decode.
// Figures are CPU time (user + system), the median of several rounds taken in turn, so that
// the machine's noise falls on both sides alike. Usage: picture_load_bench [rounds] [folder]
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "media/picture_decoder.h"

extern char** environ;

namespace {

constexpr tk::Size kPreviewBox{466, 273};
constexpr tk::Size kScreen{1920, 1080};

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double cpuMsOf(const std::function<void()>& f) {
  const double start = processCpuMs();
  f();
  return processCpuMs() - start;
}

// CPU time of a child process, standard output thrown away.
double childCpuMs(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// RGB pixels: a smooth camera-like gradient, or noise that leaves the coder little to drop.
std::vector<uint8_t> photo(int w, int h, bool noisy) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  std::mt19937 random(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      const int n = noisy ? int(random() % 96) - 48 : 0;
      p[0] = uint8_t(std::clamp(x * 255 / w + n, 0, 255));
      p[1] = uint8_t(std::clamp(y * 255 / h - n, 0, 255));
      p[2] = uint8_t(std::clamp((x + y) * 255 / (w + h) + n / 2, 0, 255));
    }
  return rgb;
}

void writeJpeg(const std::string& path, int w, int h, bool noisy) {
  const std::vector<uint8_t> rgb = photo(w, h, noisy);
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(c.next_scanline) * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void writePng(const std::string& path, int w, int h) {
  const std::vector<uint8_t> rgb = photo(w, h, true);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
}

// libpng's plain whole decode into a fresh buffer, as a simple viewer does it.
void plainPngDecode(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_file(&image, path.c_str());
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
}

// What choosing a file for the preview costs: the load, decoded for the box, and the pixels
// at the size the box shows.
void previewLoad(const std::string& path) {
  const tk::Picture p = media::loadPicture(path, kPreviewBox);
  p.pixelsAt(media::fittedSize(p.size(), kPreviewBox));
}

// A step in the picture viewer: one load for the larger box, then the viewer's and the
// preview's pixels.
void viewerStep(const std::string& path) {
  const tk::Picture p = media::loadPicture(path, kScreen);
  p.pixelsAt(media::fittedSize(p.size(), kScreen));
  p.pixelsAt(media::fittedSize(p.size(), kPreviewBox));
}

// The DCT scale M/8 that a decode for `box` uses.
int scaleFor(tk::Size natural, tk::Size box) {
  const tk::Size target = media::fittedSize(natural, box);
  for (int m = 1; m < 8; ++m)
    if ((int64_t(natural.w) * m + 7) / 8 >= target.w && (int64_t(natural.h) * m + 7) / 8 >= target.h)
      return m;
  return 8;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Row {
  std::string what, anchor;
  std::function<void()> ours;
  std::function<double()> reference;  // returns its own CPU ms
  double target;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path() / "artpack-bench";
  std::filesystem::create_directories(folder);
  const std::string smooth = folder / "smooth-6000x4000.jpg", noisy = folder / "noisy-6000x4000.jpg",
                    png = folder / "noisy-4000x4000.png";
  if (!std::filesystem::exists(smooth)) writeJpeg(smooth, 6000, 4000, false);
  if (!std::filesystem::exists(noisy)) writeJpeg(noisy, 6000, 4000, true);
  if (!std::filesystem::exists(png)) writePng(png, 4000, 4000);

  const tk::Size natural{6000, 4000};
  const std::string previewScale = std::to_string(scaleFor(natural, kPreviewBox)) + "/8";
  const std::string stepScale = std::to_string(scaleFor(natural, kScreen)) + "/8";
  auto djpeg = [](std::string scale, std::string file) {
    return [=] { return childCpuMs({"djpeg", "-scale", scale, "-outfile", "/dev/null", file}); };
  };
  std::vector<Row> rows;
  for (const auto& [name, file] : {std::pair{"smooth", smooth}, std::pair{"noisy", noisy}}) {
    rows.push_back({std::string("JPEG 6000x4000 ") + name + ": preview", "djpeg -scale " + previewScale,
                    [f = file] { previewLoad(f); }, djpeg(previewScale, file), 1.1});
    rows.push_back({std::string("JPEG 6000x4000 ") + name + ": viewer step 1920x1080",
                    "djpeg -scale " + stepScale, [f = file] { viewerStep(f); }, djpeg(stepScale, file), 1.3});
    rows.push_back({std::string("JPEG 6000x4000 ") + name + ": viewer close", "the preview figure",
                    [f = file] { previewLoad(f); }, [f = file] { return cpuMsOf([&] { previewLoad(f); }); },
                    1.1});
  }
  rows.push_back({"PNG 4000x4000: preview", "libpng whole decode", [&] { previewLoad(png); },
                  [&] { return cpuMsOf([&] { plainPngDecode(png); }); }, 1.1});

  std::printf("%-44s %10s %10s %7s %7s  %s\n", "case", "ours ms", "anchor ms", "ratio", "target",
              "anchor");
  bool allMet = true;
  for (const Row& r : rows) {
    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
      theirs.push_back(r.reference());
      ours.push_back(cpuMsOf(r.ours));
    }
    const double a = median(ours), b = median(theirs), ratio = a / b;
    allMet = allMet && ratio <= r.target;
    std::printf("%-44s %10.1f %10.1f %7.2f %7.2f  %s\n", r.what.c_str(), a, b, ratio, r.target,
                r.anchor.c_str());
  }
  std::printf("%s\n", allMet ? "all targets met" : "some targets missed");
  return 0;
}
