#pragma once
// The program's own artwork, embedded at build time from assets/ (the fonts: font_files.h).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace resources {

struct Resource {
  std::string_view name;  // file name in assets/, e.g. "skin.bmp"
  std::span<const unsigned char> bytes;
};

const std::vector<Resource>& all();

// The bytes of one resource; empty when the build had no such file.
std::span<const unsigned char> find(std::string_view name);

}  // namespace resources
