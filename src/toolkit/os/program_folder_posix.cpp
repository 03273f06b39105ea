/*
 * Takes the folder from the link /proc/self/exe, cut after its last '/'.
 */
#include "toolkit/os/program_folder.h"

#include <unistd.h>

#include <climits>

namespace tk::os {

std::string programFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  // readlink writes no terminating zero, so n alone marks the end.
  std::string exe(buf, size_t(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

}  // namespace tk::os
