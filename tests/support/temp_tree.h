#pragma once
// A folder tree made by a test in a fresh temporary folder, removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace artpack::testing_support {

class TempTree {
 public:
  // A folder of a random name that did not exist before (create_directory says so), as
  // mkdtemp makes one, on every system.
  TempTree() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto candidate = base / ("artpack-" + std::to_string(random() % 1000000000000ULL));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        root_ = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot make a folder in " + base.string());
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // Creates a file (and its folders) with some bytes. `rel` is UTF-8 (on Windows a plain
  // string would be read in the ANSI code page) or, on POSIX, any bytes.
  void file(const std::string& rel, const std::string& bytes = "x") const {
    const auto p = root_ / native(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void folder(const std::string& rel) const {
    std::filesystem::create_directories(root_ / native(rel));
  }
  // The folder, with a trailing '/' to append relative names to.
  std::string path() const { return root_.string() + "/"; }
  const std::filesystem::path& root() const { return root_; }

 private:
  static std::filesystem::path native(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return utf8;
#endif
  }
  std::filesystem::path root_;
};

}  // namespace artpack::testing_support
