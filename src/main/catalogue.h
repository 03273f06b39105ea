#pragma once
// The catalogue of the release's content: three lists of bare file names, scanned once at
// start-up below the program's own folder and sorted by the shared name order.
#include <string>
#include <string_view>
#include <vector>

namespace artpack {

// The names in `folder` that end in "." + `extension` (case ignored), sub-folders left out,
// hidden files included, in the order the file system reports them. A missing or unreadable
// folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension);

// One catalogue list: every mask's names in mask order, sorted; names of three characters or
// fewer keep their place but are stored empty.
std::vector<std::string> BuildFileList(const std::string& folder,
                                       const std::vector<std::string_view>& extensions);

struct Catalogue {
  std::vector<std::string> MusicFiles, GfxFiles, AsciiFiles;
  // Index of the main theme "zq_main.xm" in MusicFiles (exact case), or -1 when absent.
  int themeIndex = -1;
};

inline constexpr std::string_view kThemeName = "zq_main.xm";

// Scans the three content folders below `programFolder` (which ends in a separator).
Catalogue BuildCatalogue(const std::string& programFolder);

}  // namespace artpack
