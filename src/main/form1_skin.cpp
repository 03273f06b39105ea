// The skin: dragging the window by it, and the transport buttons' hover highlights.
#include "main/form1.h"

namespace artpack {

void TForm1::skinMouseDown(tk::MouseButton, tk::Point) {
  releaseCapture();
  beginSystemMove();
  repaint();
}

void TForm1::skinMouseMove(tk::Point) { HighlightOnly(nullptr); }

// Shows `twin` (none for nullptr) and hides the other highlighted twins that are visible.
void TForm1::HighlightOnly(tk::Image* twin) {
  if (twin) twin->setVisible(true);
  for (tk::Image* other : {btnprevh, btnplayh, btnpauseh, btnstoph, btnnexth})
    if (other != twin && other->visible()) other->setVisible(false);
}

}  // namespace artpack
