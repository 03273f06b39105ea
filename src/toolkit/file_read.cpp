#include "toolkit/file_read.h"

#include "toolkit/prefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tk {
bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

RegularFile::RegularFile(const std::string& path, uint64_t maxBytes) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "Not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    error_ = "File too large";
  } else {
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    return;
  }
  ::close(fd);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

size_t RegularFile::readAt(uint64_t offset, void* out, size_t n) const {
  size_t done = 0;
  while (done < n) {
    const ssize_t got =
        ::pread(fd_, static_cast<char*>(out) + done, n - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::vector<uint8_t> RegularFile::readHead(size_t n) const {
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(n, size_)));
  head.resize(readAt(0, head.data(), head.size()));
  return head;
}

std::vector<uint8_t> RegularFile::readAll(std::vector<uint8_t> head) const {
  if (head.size() >= size_) return head;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(size_));
  prefaultLarge(bytes.data(), bytes.capacity());
  bytes.assign(head.begin(), head.end());  // within the capacity: no new allocation
  const size_t start = bytes.size();
  bytes.resize(static_cast<size_t>(size_));
  bytes.resize(start + readAt(start, bytes.data() + start, bytes.size() - start));
  return bytes;
}

void RegularFile::willNeed(uint64_t offset, uint64_t n) const {
  ::posix_fadvise(fd_, off_t(offset), off_t(n), POSIX_FADV_WILLNEED);
}

FileReadResult readRegularFile(const std::string& path, size_t maxBytes) {
  FileReadResult r;
  const RegularFile file(path, maxBytes);
  if (!file.ok()) {
    r.error = file.error();
    return r;
  }
  r.bytes = file.readAll({});
  r.ok = true;
  return r;
}

}  // namespace tk
