#pragma once
// The DejaVu font files the program was built with: their names, sizes and digests always,
// their bytes when the build embeds them (ARTPACK_EMBED_FONTS, the default). A build without
// them (the Debian package's) reads the machine's copies, which its package depends on.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace resources {

struct FontFile {
  std::string_view name;                 // e.g. "DejaVuSans.ttf"
  std::span<const unsigned char> bytes;  // empty when the build does not embed the fonts
  size_t size = 0;                       // of the file the program was built with
  uint64_t digest = 0;                   // fileDigest() of that file
};

const std::vector<FontFile>& fontFiles();

// Whether this build carries the font files' bytes.
bool fontsEmbedded();

}  // namespace resources
