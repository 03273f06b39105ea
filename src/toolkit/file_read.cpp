#include "toolkit/file_read.h"

#include "toolkit/prefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tk {
bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileReadResult readRegularFile(const std::string& path, size_t maxBytes) {
  FileReadResult r;
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.error = std::strerror(errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.error = "Not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    r.error = "File too large";
  } else {
    r.bytes.reserve(static_cast<size_t>(st.st_size));
    prefaultLarge(r.bytes.data(), r.bytes.capacity());
    r.bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < r.bytes.size()) {
      const ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // A file that shrank while we read it gives what it still had.
    r.bytes.resize(done);
    r.ok = true;
  }
  ::close(fd);
  return r;
}

}  // namespace tk
