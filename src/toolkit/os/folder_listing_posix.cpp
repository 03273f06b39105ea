/*
 * Reads the folder entry by entry, with the name filter ahead of the folder test because that test
 * may cost a stat.
 */
#include "toolkit/os/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace tk::os {
namespace {

bool isFolder(const std::string& folder, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  // Only a link, or an entry whose type the file system does not tell, needs the stat. Where it
  // fails, as for a dangling link, the entry counts as no folder and is listed.
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st {};
  return ::stat((folder + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<std::string> listFiles(const std::string& folder,
                                   const std::function<bool(std::string_view)>& wanted) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!wanted(name)) continue;
    if (isFolder(folder, entry)) continue;
    names.emplace_back(name);
  }
  return names;
}

}  // namespace tk::os
