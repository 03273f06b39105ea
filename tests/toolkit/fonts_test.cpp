// The faces the program names, drawn with the DejaVu fonts (the machine's or the embedded).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "resources/font_files.h"
#include "toolkit/fonts/face_table.h"
#include "toolkit/fonts/ttf_glyphs.h"

namespace tk {
namespace {

Font font(const char* face, bool bold, int px = 12) {
  return Font{face, 0, px, bold, colors::white};
}

// Goes through the shared glyphs of the program, so the widths are those of the fonts it really
// draws with.
int width(const Font& f, const char* text) { return fonts::embeddedGlyphs().textWidth(f, text); }

// Keeps the face table and the table of font files in step: a face mapped to a file the build does
// not know fails here by name.
TEST(EmbeddedFonts, EveryMappedFileIsATrueTypeFontTheProgramKnows) {
  for (const auto& entry : fonts::kFaceTable) {
    for (std::string_view file : {entry.regular, entry.bold}) {
      const auto& files = resources::fontFiles();
      const auto it = std::find_if(files.begin(), files.end(),
                                   [&](const resources::FontFile& f) { return f.name == file; });
      ASSERT_NE(it, files.end()) << file;
      ASSERT_GT(it->size, 100000u) << file;
      // The bytes are empty in such a build, so the checks of the content below would have nothing
      // to read.
      if (!resources::fontsEmbedded()) continue;  // the build carries sizes and digests only
      ASSERT_EQ(it->bytes.size(), it->size) << file;
      // A TrueType file starts with the version number 1.0, stored as these four bytes.
      const unsigned char ttf[] = {0, 1, 0, 0};
      EXPECT_EQ(std::memcmp(it->bytes.data(), ttf, 4), 0) << file << " is no TrueType file";
    }
  }
}

struct FaceCase {
  const char* face;
  bool bold;
  const char* file;
};

// Weight counts as well as face: Lucida Console goes to the monospace pair, the other names here
// to the Sans pair.
TEST(EmbeddedFonts, WindowsFaceNamesMapToTheirDejaVuFace) {
  const FaceCase cases[] = {
      {"Verdana", true, "DejaVuSans-Bold.ttf"},
      {"Verdana", false, "DejaVuSans.ttf"},
      {"MS Sans Serif", true, "DejaVuSans-Bold.ttf"},
      {"Lucida Console", true, "DejaVuSansMono-Bold.ttf"},
      {"Lucida Console", false, "DejaVuSansMono.ttf"},
      {"Comic Sans MS", false, "DejaVuSans.ttf"},
      {"Comic Sans MS", true, "DejaVuSans-Bold.ttf"},
  };
  for (const FaceCase& c : cases)
    EXPECT_EQ(fonts::fontFileFor(c.face, c.bold), c.file) << c.face << (c.bold ? " bold" : "");
}

TEST(EmbeddedFonts, TheMonospaceFaceIsMonospacedAndTheOthersAreNot) {
  // Every advance the same; the cell may differ by the last glyph's overhang.
  for (bool bold : {false, true}) {
    const Font mono = font("Lucida Console", bold), sans = font("Verdana", bold);
    EXPECT_NEAR(width(mono, "iiiiiiii"), width(mono, "WWWWWWWW"), 1);
    // Over eight letters, 40 pixels mean that a W is on average more than 5 pixels wider than an i
    // at 12 px, far beyond what rounding could cause.
    EXPECT_GT(width(sans, "WWWWWWWW") - width(sans, "iiiiiiii"), 40);
  }
  // Bold is its own face, wider than the regular one.
  const char* text = "KRYLA Artpack";
  EXPECT_GT(width(font("Verdana", true), text), width(font("Verdana", false), text));
}

TEST(EmbeddedFonts, AMaskIsTheTextCellAndCarriesInk) {
  auto& glyphs = fonts::embeddedGlyphs();
  for (int px : {9, 11, 16, 32}) {
    const Font f = font("Verdana", true, px);
    const TextMask mask = glyphs.render(f, "Select");
    // Layout measures with textWidth and lineHeight, drawing uses the mask; if they differed, text
    // would be cut off or misplaced. The coverage has one byte for each pixel of that cell.
    ASSERT_EQ(mask.width, glyphs.textWidth(f, "Select"));
    ASSERT_EQ(mask.height, glyphs.lineHeight(f));
    ASSERT_EQ(mask.coverage.size(), size_t(mask.width) * mask.height);
    int full = 0;
    for (uint8_t c : mask.coverage) full += c == 255;
    // The bar rises with the size: at 9 px at least 10 fully covered pixels are needed, at 32 px
    // at least 33.
    EXPECT_GT(full, px) << px << " px: hardly any solid ink";
  }
}

}  // namespace
}  // namespace tk
