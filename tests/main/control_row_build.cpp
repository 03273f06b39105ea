// One row of the control table, compiled on its own by the main.ControlTable.*build tests:
// ROW_CASE 1 is a well-formed row and must build; 2 misspells its member and 3 names a member
// that is no control, and both must fail with the compiler naming that member.
#include "main/control_table.h"

namespace artpack {

#if ROW_CASE == 1
constexpr ControlRow kRow{"btnplay", &TForm1::btnplay, 687, 236, 11, 15, kCursorOff};
#elif ROW_CASE == 2
constexpr ControlRow kRow{"btnplay", &TForm1::btnplya, 687, 236, 11, 15, kCursorOff};
#elif ROW_CASE == 3
constexpr ControlRow kRow{"Form3", &TForm1::Form3, 0, 0, 800, 600, kCursorOff};
#endif
static_assert(kRow.width > 0);

}  // namespace artpack
