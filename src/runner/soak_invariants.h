#pragma once
// What must hold after every step of the program, whatever the input: an empty string when
// all holds, else what broke.
#include <string>

#include "app/program.h"
#include "toolkit/application.h"
#include "viewers/viewer_form.h"

namespace artpack::soak {

std::string checkInvariants(const Program& program, const tk::Application& app);

// After a step of a viewer (its arrow keys). The picture viewer: while the main window's list
// shows the pictures, it selects the picture now current (its steps drop load errors; the
// text-art viewer's do not, so a failed step there leaves the selection behind on purpose).
// The text-art viewer, unless the step ended in the error box: the art is no wider than the
// screen. (Opened again from the preview while it is already open, it is not laid out anew.)
std::string checkViewerStep(const Program& program, bool errorShown);

}  // namespace artpack::soak
