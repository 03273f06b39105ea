#pragma once
// What this process has read so far through read-like system calls (rchar in /proc/self/io):
// a measure of how much of a file a load looked at, holes of sparse files included.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace artpack::testing_support {

inline uint64_t bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return UINT64_MAX;  // unknown: any comparison of a difference against a bound then fails
}

// A file of `size` bytes that begins with `head` and is a hole after it (no disk space used).
inline void writeSparseFile(const std::string& path, const std::string& head, uint64_t size) {
  std::ofstream(path, std::ios::binary) << head;
  std::filesystem::resize_file(path, size);
}

}  // namespace artpack::testing_support
