#include "main/content_paths.h"

#include "toolkit/file_read.h"
#include "toolkit/os/program_folder.h"

namespace artpack {

// Only a regular file counts: a named pipe or a device with a content name is passed over.
bool FileExists(const std::string& path) { return tk::isRegularFile(path); }

std::string ProgramFolder() { return tk::os::programFolder(); }

}  // namespace artpack
