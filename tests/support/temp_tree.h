#pragma once
// A folder tree made by a test in a fresh temporary folder, removed afterwards.
#include <filesystem>
#include <fstream>
#include <string>

namespace artpack::testing_support {

class TempTree {
 public:
  TempTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "artpack-XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
  }
  ~TempTree() { std::filesystem::remove_all(root_); }
  // Creates a file (and its folders) with some bytes.
  void file(const std::string& rel, const std::string& bytes = "x") const {
    const auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void folder(const std::string& rel) const { std::filesystem::create_directories(root_ / rel); }
  std::string path() const { return root_.string() + "/"; }

 private:
  std::filesystem::path root_;
};

}  // namespace artpack::testing_support
