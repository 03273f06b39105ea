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
  std::string error;  // why not, for the user: "No such file or directory", "not a regular file"
};

FileReadResult readRegularFile(const std::string& path, size_t maxBytes);

// Whether `path` names a regular file (following links).
bool isRegularFile(const std::string& path);

}  // namespace tk
