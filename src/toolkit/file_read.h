#pragma once
// Reads regular files. Anything else that a name can point at (a folder, a named pipe, a
// device) is refused without blocking, so content files can never stall the program.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/os/file.h"

namespace tk {

// An open regular file, no larger than asked, read by position (safe from any thread).
class RegularFile {
 public:
  RegularFile(const std::string& path, uint64_t maxBytes);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool ok() const { return file_ != os::kNoFile; }
  // Why not, for the user, in the system's own style: "No such file or directory",
  // "Not a regular file", "File too large".
  const std::string& error() const { return error_; }
  uint64_t size() const { return size_; }  // when it was opened

  // Up to `n` bytes from `offset`; fewer at the end of the file or on a read error.
  size_t readAt(uint64_t offset, void* out, size_t n) const;
  // The first `n` bytes (fewer when the file is shorter).
  std::vector<uint8_t> readHead(size_t n) const;
  // The whole file (as large as it was when opened), given the bytes already read from its
  // start. A file that shrank meanwhile gives what it still had.
  std::vector<uint8_t> readAll(std::vector<uint8_t> head) const;
  // Tells the system that bytes from `offset` on are wanted soon (it reads them in the
  // background); does not wait.
  void willNeed(uint64_t offset, uint64_t n) const;

 private:
  os::FileHandle file_ = os::kNoFile;
  uint64_t size_ = 0;
  std::string error_;
};

struct FileReadResult {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;  // as RegularFile::error()
};

FileReadResult readRegularFile(const std::string& path, size_t maxBytes);

// Whether `path` names a regular file (following links).
bool isRegularFile(const std::string& path);

}  // namespace tk
