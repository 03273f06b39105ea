/*
 * Reads a regular file whole through the toolkit, turning a failed or empty read into nullopt.
 */
#include "audio/file_bytes.h"

#include "toolkit/file_read.h"

namespace audio {

std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path, size_t maxBytes) {
  tk::FileReadResult r = tk::readRegularFile(path, maxBytes);
  if (!r.ok || r.bytes.empty()) return std::nullopt;
  return std::move(r.bytes);
}

}  // namespace audio
