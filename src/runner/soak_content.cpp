/*
 * Keeps the first-made bytes of its files in memory and treats the disk as a copy that may be
 * damaged freely. The constructor loads files_ from the source folder, adds broken ones made from
 * a real picture or from seeded noise, and writes them out. From then on files_ stays unchanged:
 * churn picks an entry and alters only the disk, and write can put the entry's bytes back whatever
 * stands there.
 */
#include "runner/soak_content.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace artpack::soak {
namespace fs = std::filesystem;
namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> noise(size_t n, uint32_t seed) {
  std::vector<uint8_t> out(n);
  // The top byte of each new state is taken, as the low bits of such a generator repeat soonest.
  // Seed 1 becomes 1015568748, so the first byte is 60; the same seed gives the same file on each
  // run.
  for (auto& b : out) b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  return out;
}

std::vector<uint8_t> firstPart(std::vector<uint8_t> v, size_t keep) {
  // The minimum matters: resize alone would pad a shorter file with zeros up to keep.
  v.resize(std::min(v.size(), keep));
  return v;
}

// Small enough that 20,000 steps stay quick; the large pictures have tests of their own.
constexpr uintmax_t kLargestCopied = 300'000;

}  // namespace

SoakContent::SoakContent(std::string root, const std::string& artpack) : root_(std::move(root)) {
  for (const char* sub : {"GFX", "ASCII", "Music"}) {
    // Looks at direct children only, and throws if the subfolder is missing.
    for (const auto& e : fs::directory_iterator(fs::path(artpack) / sub))
      if (e.is_regular_file() && e.file_size() <= kLargestCopied)
        files_.push_back({std::string("Artpack/") + sub + "/" + e.path().filename().string(),
                          readAll(e.path())});
  }
  std::vector<uint8_t> png, jpeg;
  for (const File& f : files_) {
    // Directory order is unspecified, so which picture becomes the sample may differ between
    // machines. With none found, the files cut from it below are empty.
    if (png.empty() && f.path.ends_with(".png")) png = f.bytes;
    if (jpeg.empty() && f.path.ends_with(".jpg")) jpeg = f.bytes;
  }
  const std::vector<File> broken = {
      {"Artpack/GFX/cut-off.png", firstPart(png, png.size() / 2)},
      {"Artpack/GFX/header-only.png", firstPart(png, 40)},
      {"Artpack/GFX/noise.jpg", noise(5000, 1)},
      {"Artpack/GFX/empty.gif", {}},
      {"Artpack/GFX/jpeg-named.png", jpeg},
      {"Artpack/GFX/UPPER CASE.JPG", firstPart(jpeg, jpeg.size() * 3 / 4)},
      {"Artpack/ASCII/noise.png", noise(3000, 2)},
      {"Artpack/ASCII/cut-off.png", firstPart(png, png.size() / 3)},
      {"Artpack/Music/noise.xm", noise(4000, 3)},
      {"Artpack/Music/noise.mp3", noise(9000, 4)},
      {"Artpack/Music/empty.mod", {}},
  };
  files_.insert(files_.end(), broken.begin(), broken.end());
  restoreAll();
}

SoakContent::~SoakContent() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing out of the destructor; root_ itself stays.
  fs::remove_all(fs::path(root_) / "Artpack", ec);
}

void SoakContent::write(const File& f, const std::vector<uint8_t>& bytes) const {
  const fs::path p = fs::path(root_) / f.path;
  std::error_code ec;
  // churn may have left a folder under this name, and a stream cannot open that for writing.
  if (fs::is_directory(p, ec)) fs::remove_all(p, ec);
  // Needed after churn has removed the whole content folder.
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void SoakContent::restoreAll() {
  for (const File& f : files_) write(f, f.bytes);
}

std::string SoakContent::churn(tk::Random& random) {
  std::error_code ec;
  // The broken entries keep files_ from being empty, so there is an entry to pick.
  const File& f = files_[size_t(random(int(files_.size())))];
  const fs::path p = fs::path(root_) / f.path;
  switch (random(6)) {
    case 0:
      fs::remove(p, ec);
      return "remove " + f.path;
    case 1:
      write(f, f.bytes);
      return "restore " + f.path;
    case 2:
      write(f, firstPart(f.bytes, f.bytes.size() / 2));
      return "truncate " + f.path;
    case 3: {  // another file's bytes under this name: changed between listing and loading
      // Both draws may pick the same entry; the swap then acts as a restore.
      const File& other = files_[size_t(random(int(files_.size())))];
      write(f, other.bytes);
      return "swap " + f.path + " <- " + other.path;
    }
    case 4:
      if (random(20) == 0) {
        fs::remove_all(fs::path(root_) / "Artpack", ec);
        return "remove the content folder";
      }
      restoreAll();
      return "restore all";
    default:  // a folder where a file was: opens, but cannot be read
      // The file must go first, since a folder cannot be created over it.
      fs::remove(p, ec);
      fs::create_directories(p, ec);
      return "folder in place of " + f.path;
  }
}

}  // namespace artpack::soak
