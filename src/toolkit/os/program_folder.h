#pragma once
// The program's own folder.
#include <string>

namespace tk::os {

// The folder that holds the running program file (UTF-8), ending in a separator; "./" when the
// system does not say.
std::string programFolder();

}  // namespace tk::os
