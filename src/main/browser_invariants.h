#pragma once
// What holds of the browser after every event, whatever the input: each check gives "" when
// it holds, else what broke. The soak checks them after every event it sends.
#include <string>

#include "main/browser_shows.h"

namespace artpack {

// A category's index lies within its list, or is 0 while the list is empty.
std::string IndexOutOfRange(const char* name, int index, int count);

// What the list and the preview show agrees with the category last used and with the sizes of
// the two lists: a category is listed only with files, GFX's list and picture only while GFX
// was used more recently than ASCII (ASCII's only while it was not), and anything listed or
// previewed means the list has held files.
std::string ShowsOutOfStep(const BrowserShows& shows, int gfxCount, int asciiCount);

}  // namespace artpack
