#include "toolkit/os/program_folder.h"

#include "toolkit/os/native_names.h"
#include "toolkit/os/win32.h"

namespace tk::os {

std::string programFolder() {
  // The path may be longer than MAX_PATH: grow until it fits (a cut path fills the buffer).
  NativeName path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "./";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return "./";  // the longest path Windows has
    path.resize(path.size() * 2);
  }
  const std::string exe = utf8Name(path);
  const size_t cut = exe.find_last_of("\\/");
  if (cut == std::string::npos) return "./";
  return exe.substr(0, cut + 1);
}

}  // namespace tk::os
