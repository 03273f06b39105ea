#pragma once
// Reads a whole regular file. Anything else that a name can point at (a folder, a named pipe,
// a device) is refused without blocking, so content files can never stall the program.
#include <cstdint>
#include <string>
#include <vector>

namespace tk {

struct FileReadResult {
  bool ok = false;
  std::vector<uint8_t> bytes;
  // Why not, for the user, in the system's own style: "No such file or directory",
  // "Not a regular file", "File too large".
  std::string error;
};

FileReadResult readRegularFile(const std::string& path, size_t maxBytes);

// Whether `path` names a regular file (following links).
bool isRegularFile(const std::string& path);

}  // namespace tk
