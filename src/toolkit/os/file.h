#pragma once
// Reading a file: open a regular file, learn its size, read it by position. Anything else a
// name can point at (a folder, a named pipe, a device) is refused without blocking.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tk::os {

// A file descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

struct OpenedFile {
  FileHandle handle = kNoFile;  // kNoFile when refused
  uint64_t size = 0;            // when it was opened
  // Why not, for the user, in the system's own style: "No such file or directory",
  // "Not a regular file", "File too large".
  std::string error;
};

// Opens `path` (UTF-8) for reading when it is a regular file of at most `maxBytes`.
OpenedFile openRegularFile(const std::string& path, uint64_t maxBytes);
void closeFile(FileHandle file) noexcept;
// Up to `n` bytes from `offset`; fewer at the end of the file or on a read error. Safe from
// any thread.
size_t readFileAt(FileHandle file, uint64_t offset, void* out, size_t n);
// Tells the system that `n` bytes from `offset` on are wanted soon; does not wait. A hint:
// where the system takes none, nothing happens.
void willNeed(FileHandle file, uint64_t offset, uint64_t n) noexcept;

// Whether `path` names a regular file (following links).
bool isRegularFile(const std::string& path);

}  // namespace tk::os
