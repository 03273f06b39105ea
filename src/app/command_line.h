#pragma once
// The program takes no command line, except the two questions every installed program
// answers: --help and --version. Anything else is ignored.
#include <cstdio>
#include <optional>
#include <string>

namespace artpack {

// Answers --help or --version on `out` and returns the exit status; nothing for any other
// command line (the program then starts as usual).
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out);

// One line for the terminal when the working directory holds no Artpack folder (the lists
// would fill, but nothing could load and the theme would stay silent); empty otherwise.
std::string MissingContentNote(const std::string& workingDir, bool hasArtpackFolder);

}  // namespace artpack
