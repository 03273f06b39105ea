// The credits screen in the preview: one starfield frame a tick while the preview shows no
// picture (the about button and start-up enable the timer; a picture disables it).
#include "main/form1.h"

namespace artpack {

void TForm1::Timer3Timer() { starfield.DrawStarfieldFrame(*imgbox); }

}  // namespace artpack
