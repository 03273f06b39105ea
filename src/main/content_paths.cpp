#include "main/content_paths.h"

#include "toolkit/file_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace artpack {

// Only a regular file counts: a named pipe or a device with a content name is passed over.
bool FileExists(const std::string& path) { return tk::isRegularFile(path); }

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string exe(buf, size_t(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace artpack
