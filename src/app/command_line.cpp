/*
 * Answers the two informational options and words the warning about a missing content folder, but
 * leaves acting on them to the caller. A filled result from AnswerCommandLine is the exit status
 * to return at once; an empty one means start as usual. Neither function looks at the disk: the
 * text goes to the stream passed in, and the folder test arrives as a flag.
 */
#include "app/command_line.h"

#include <cstring>

#ifndef ARTPACK_VERSION
#error "ARTPACK_VERSION comes from the project's version in CMake"
#endif

namespace artpack {
namespace {

constexpr const char* kUsage =
    "Usage: kryla-artpack [--help | --version]\n"
    "\n"
    "The presenter of KRYLA Artpack #2, the art release of the demo group KRYLA: its pictures,\n"
    "text art and music in one skinned window. It takes no other option and keeps no settings.\n"
    "\n"
    "Main window:\n"
    "  drag the skin                       move the window\n"
    "  GFX, SFX, ASCII, about (right)      list pictures, music or text art; credits screen\n"
    "  click or arrow keys in the list     preview the picture or text art, play the music\n"
    "  click the preview                   open it full-screen\n"
    "  prev, play, pause, stop, next       the player; drag the thin bar below for the volume\n"
    "  the two marks right of the player   minimise / quit; Esc quits too\n"
    "Full-screen viewers:\n"
    "  Left, Right or the arrows on top    previous / next picture or text art\n"
    "  Up, Down, mouse wheel               scroll text art\n"
    "  Esc or a click on the picture       back to the main window\n"
    "\n"
    "It reads the folder Artpack (Music, GFX, ASCII): the lists from the program's own\n"
    "folder, the files from the working directory. The kryla-artpack launcher on the PATH\n"
    "starts it from its own folder.\n";

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out) {
  // Starts at 1 because argv[0] holds the program's name. The first match wins, so `--version
  // --help` prints only the version, and `foo --help` skips foo and prints the usage.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, out);
      // A zero status still makes the optional non-empty, so main's test of the optional succeeds
      // and the program ends there.
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fprintf(out, "kryla-artpack %s\n", ARTPACK_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

std::string MissingContentNote(const std::string& workingDir, bool hasArtpackFolder) {
  // The empty string doubles as "nothing to report"; otherwise the text has no line break, which
  // main adds when printing.
  if (hasArtpackFolder) return {};
  return "kryla-artpack: no Artpack folder in " + workingDir +
         ": pictures and music will not load; start it from its own folder (the kryla-artpack "
         "launcher does)";
}

}  // namespace artpack
