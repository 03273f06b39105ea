#pragma once
// Paths of content files. A folder literal is written with either separator ("Artpack\Music\"
// or "Artpack/GFX/"); both become the platform's separator. The bare file name is appended
// untouched: a name may itself hold a backslash on this platform, and must still name its file.
#include <string>
#include <string_view>

namespace artpack {

inline constexpr std::string_view kMusicFolder = "Artpack\\Music\\";
inline constexpr std::string_view kGfxFolder = "Artpack\\GFX\\";
inline constexpr std::string_view kAsciiFolder = "Artpack\\ASCII\\";
inline constexpr std::string_view kGfxFolderSlash = "Artpack/GFX/";
inline constexpr std::string_view kAsciiFolderSlash = "Artpack/ASCII/";

inline std::string nativeFolder(std::string_view folder) {
  std::string out(folder);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

inline std::string ContentPath(std::string_view folder, std::string_view name) {
  return nativeFolder(folder) + std::string(name);
}

// Whether a file (not a folder) exists at `path`, resolved against the working directory.
bool FileExists(const std::string& path);

// The folder that holds the running program file, ending in a separator.
std::string ProgramFolder();

}  // namespace artpack
