/*
 * Opens a file once through the os layer, keeps its handle and the size seen at opening, and
 * serves later reads by offset. readHead and readAll size their buffers by that stored size, then
 * trim them to the count readAt returns, so a short read leaves no padding.
 */
#include "toolkit/file_read.h"

#include "toolkit/prefault.h"

#include <algorithm>
#include <utility>

namespace tk {
bool isRegularFile(const std::string& path) { return os::isRegularFile(path); }

RegularFile::RegularFile(const std::string& path, uint64_t maxBytes) {
  os::OpenedFile opened = os::openRegularFile(path, maxBytes);
  file_ = opened.handle;
  size_ = opened.size;
  error_ = std::move(opened.error);
}

RegularFile::~RegularFile() { os::closeFile(file_); }

size_t RegularFile::readAt(uint64_t offset, void* out, size_t n) const {
  return os::readFileAt(file_, offset, out, n);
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
  // With a size of 100 and a 30-byte head, 70 bytes are asked for at offset 30; if only 50 come,
  // the vector ends at 80.
  bytes.resize(start + readAt(start, bytes.data() + start, bytes.size() - start));
  return bytes;
}

void RegularFile::willNeed(uint64_t offset, uint64_t n) const { os::willNeed(file_, offset, n); }

FileReadResult readRegularFile(const std::string& path, size_t maxBytes) {
  FileReadResult r;
  const RegularFile file(path, maxBytes);
  if (!file.ok()) {
    r.error = file.error();
    return r;
  }
  r.bytes = file.readAll({});
  // Opening decides this alone: a read that came up short still counts as ok, with fewer bytes.
  r.ok = true;
  return r;
}

}  // namespace tk
