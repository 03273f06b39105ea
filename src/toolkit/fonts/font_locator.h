#pragma once
// Where each DejaVu font file the program draws with comes from. The machine's file is used
// when it is exactly the file the program was built with (same size, same digest): text is
// then pixel for pixel what it is with the embedded copy. Otherwise the embedded copy, when
// the build carries one. A build without them makes do with what the machine has: another
// version of the file, else another DejaVu face in its place, else no text at all; each time
// with one line on the terminal saying so.
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/font_files.h"

namespace tk::fonts {

enum class FontOrigin {
  System,        // the machine's file, the same as the program was built with
  Embedded,      // the copy inside the program file
  OtherVersion,  // the machine's file, another version (no embedded copy to fall back to)
  Substitute,    // another face's file in its place (this one is nowhere to be had)
  None,          // no font file at all: text is not drawn
};

struct FontChoice {
  std::span<const unsigned char> bytes;  // empty for None
  FontOrigin origin = FontOrigin::None;
  std::string file;  // the file the bytes are: a path on the machine, or the embedded name
  std::string note;  // the line to print on the terminal, empty when all is as it should be
};

class FontLocator {
 public:
  // `folder`: where the machine's DejaVu files are. `known`: the files the program was built
  // with (resources::fontFiles(); tests pass their own).
  FontLocator(std::string folder, std::vector<resources::FontFile> known);
  ~FontLocator();
  FontLocator(const FontLocator&) = delete;
  FontLocator& operator=(const FontLocator&) = delete;

  // The bytes to draw the font file `name` with; the same answer every time. The bytes stay
  // valid as long as the locator.
  const FontChoice& find(std::string_view name);

  const std::string& folder() const { return folder_; }

 private:
  struct Mapped;
  // The machine's copy of `name`, mapped; nullptr when there is none (or it is empty).
  const Mapped* systemFile(const std::string& name);
  FontChoice choose(const std::string& name);

  std::string folder_;
  std::vector<resources::FontFile> known_;
  std::map<std::string, std::unique_ptr<Mapped>, std::less<>> mapped_;  // by file name
  std::map<std::string, FontChoice, std::less<>> chosen_;
};

// The folder of the machine's DejaVu fonts the program looks in: the build's
// ARTPACK_SYSTEM_FONT_DIR. Tests and the scripted runner's callers may point it elsewhere with
// the environment variable ARTPACK_TEST_FONT_DIR (an empty or missing folder: no system fonts).
std::string systemFontFolder();

}  // namespace tk::fonts
