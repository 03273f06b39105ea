/*
 * Walks the folder with a find handle whose opening call already delivers the first entry, so the
 * loop handles an entry before it asks for the next.
 */
#include "toolkit/os/folder_listing.h"

#include "toolkit/os/native_names.h"
#include "toolkit/os/win32.h"

namespace tk::os {

std::vector<std::string> listFiles(const std::string& folder,
                                   const std::function<bool(std::string_view)>& wanted) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  // The pattern relies on `folder` ending in a separator.
  const HANDLE find = ::FindFirstFileExW(nativeName(folder + "*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = utf8Name(found.cFileName);
    // In a do-while, continue jumps to the condition, so a skipped entry still moves the search
    // on.
    if (!wanted(name)) continue;
    // The attributes come with the entry; "." and ".." are folders too.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    names.push_back(std::move(name));
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

}  // namespace tk::os
