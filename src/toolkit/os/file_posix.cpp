/*
 * Opens a file first and checks it afterwards, so type and size describe the very descriptor that
 * later reads use, whatever happens to the path meanwhile. That descriptor is the handle, and the
 * caller holds it until closeFile. Each read carries its own offset and moves no shared position.
 */
#include "toolkit/os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tk::os {

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

OpenedFile openRegularFile(const std::string& path, uint64_t maxBytes) {
  OpenedFile opened;
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    opened.error = std::strerror(errno);
    return opened;
  }
  struct stat st {};
  // Both refusals go on to the close below; only success returns with the descriptor open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    opened.error = "Not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    opened.error = "File too large";
  } else {
    opened.handle = fd;
    opened.size = static_cast<uint64_t>(st.st_size);
    return opened;
  }
  ::close(fd);
  return opened;
}

void closeFile(FileHandle file) noexcept {
  if (file != kNoFile) ::close(static_cast<int>(file));
}

size_t readFileAt(FileHandle file, uint64_t offset, void* out, size_t n) {
  const int fd = static_cast<int>(file);
  size_t done = 0;
  while (done < n) {
    // One pread may give less than asked: with n = 100 and 60 bytes read, the next call wants 40
    // at offset + 60.
    const ssize_t got = ::pread(fd, static_cast<char*>(out) + done, n - done, off_t(offset + done));
    // A signal that came before any data is no failure, so the same range is asked for again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void willNeed(FileHandle file, uint64_t offset, uint64_t n) noexcept {
  ::posix_fadvise(static_cast<int>(file), off_t(offset), off_t(n), POSIX_FADV_WILLNEED);
}

}  // namespace tk::os
