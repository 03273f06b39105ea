#pragma once
// The faces the program names and the DejaVu font file that draws each. Windows face
// names are mapped explicitly: a font matcher would send every one of them, the monospace
// "Lucida Console" included, to a proportional sans face.
#include <string_view>

namespace tk::fonts {

struct FaceFiles {
  std::string_view face;
  std::string_view regular;  // DejaVu font file names (resources/font_files.h)
  std::string_view bold;
};

inline constexpr FaceFiles kFaceTable[] = {
    {"Verdana", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"MS Sans Serif", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Lucida Console", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
};

// The font file for a face; a face not in the table is drawn with DejaVu Sans.
inline std::string_view fontFileFor(std::string_view face, bool bold) {
  for (const FaceFiles& f : kFaceTable)
    if (f.face == face) return bold ? f.bold : f.regular;
  return bold ? kFaceTable[0].bold : kFaceTable[0].regular;
}

}  // namespace tk::fonts
