#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace audio {

// The whole file, or nothing when it is missing, unreadable, empty or larger than maxBytes.
std::optional<std::vector<unsigned char>> readFileBytes(const std::string& path, size_t maxBytes);

}  // namespace audio
