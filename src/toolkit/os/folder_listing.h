#pragma once
// Listing a folder: the names of the files in it, in the order the file system gives them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::os {

// The names (UTF-8 where the system's names are; any bytes on POSIX) of the entries of
// `folder`, a path that ends in a separator, that `wanted` accepts and that are not folders
// (following links), in the file system's order. Whether an entry is a folder is asked only
// for the names `wanted` accepts. A folder that cannot be read lists nothing.
std::vector<std::string> listFiles(const std::string& folder,
                                   const std::function<bool(std::string_view)>& wanted);

}  // namespace tk::os
