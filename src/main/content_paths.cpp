#include "main/content_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace artpack {

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string exe(buf, size_t(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace artpack
