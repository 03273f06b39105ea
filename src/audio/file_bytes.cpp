#include "audio/file_bytes.h"

#include <fstream>

namespace audio {

std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path,
                                                        size_t maxBytes) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return std::nullopt;
  const std::streamoff size = f.tellg();
  if (size <= 0 || uint64_t(size) > maxBytes) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  f.seekg(0);
  if (!f.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

}  // namespace audio
