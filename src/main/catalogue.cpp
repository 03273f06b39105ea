#include "main/catalogue.h"

#include <algorithm>
#include <iterator>

#include "main/content_paths.h"
#include "toolkit/file_names.h"
#include "toolkit/name_order.h"
#include "toolkit/os/folder_listing.h"

namespace artpack {
std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension) {
  return tk::os::listFiles(folder, [extension](std::string_view name) {
    return !name.empty() && tk::endsWithExtension(name, extension);
  });
}

std::vector<std::string> BuildFileList(const std::string& folder,
                                       const std::vector<std::string_view>& extensions) {
  std::vector<std::string> names;
  for (std::string_view ext : extensions) {
    auto found = ListFiles(folder, ext);
    names.insert(names.end(), std::make_move_iterator(found.begin()),
                 std::make_move_iterator(found.end()));
  }
  // Sort by precomputed keys: the same order as compareNames, one key per name. Names that
  // differ by case alone compare equal; their bytes decide, so the order does not depend on
  // the folder's. (The list box keeps equal entries in the order they are added.)
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (auto& n : names) keyed.emplace_back(tk::nameSortKey(n), std::move(n));
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> list;
  list.reserve(keyed.size());
  for (auto& [key, name] : keyed) list.push_back(name.size() > 3 ? std::move(name) : std::string());
  return list;
}

Catalogue BuildCatalogue(const std::string& programFolder) {
  Catalogue c;
  c.MusicFiles =
      BuildFileList(programFolder + nativeFolder(kMusicFolder), {"XM", "MOD", "IT", "S3M", "MP3"});
  c.GfxFiles = BuildFileList(programFolder + nativeFolder(kGfxFolder), {"PNG", "JPG", "GIF"});
  c.AsciiFiles = BuildFileList(programFolder + nativeFolder(kAsciiFolder), {"PNG"});
  for (size_t i = 0; i < c.MusicFiles.size(); ++i)
    if (c.MusicFiles[i] == kThemeName) c.themeIndex = static_cast<int>(i);
  return c;
}

}  // namespace artpack
