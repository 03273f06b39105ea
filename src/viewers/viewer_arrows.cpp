/*
 * Creates arrow picture boxes on a form, places them around the screen's centre and gives the form
 * its full-screen settings.
 */
#include "viewers/viewer_arrows.h"

#include "main/cursor_slots.h"
#include "main/embedded_pictures.h"

namespace artpack {

tk::Image& AddArrow(tk::Form& form, const std::string& name, std::string_view picture, int cursor,
                    bool visible) {
  tk::Image& arrow = form.add<tk::Image>(name, tk::Rect::fromSize(0, kArrowTop, 39, 43));
  arrow.transparent = true;
  arrow.setAutoSize(true);
  arrow.setPicture(EmbeddedPicture(picture));
  arrow.setCursor(cursor);
  arrow.setVisible(visible);
  return arrow;
}

void ArrangeArrows(tk::Image& last, tk::Image& next, tk::Image& last_hl, tk::Image& next_hl,
                   int screenWidth) {
  // With 39-pixel arrows on an 800-pixel screen, `last` starts at 400 - 78 = 322 and ends at 361,
  // 39 pixels short of `next` at 400.
  const int centre = screenWidth / 2;
  last.setLeft(centre - 2 * last.width());
  last_hl.setLeft(centre - 2 * last_hl.width());
  next.setLeft(centre);
  next_hl.setLeft(centre);
}

void MakeFullScreen(tk::Form& form) {
  form.fullScreen = true;
  form.color = tk::colors::black;
  form.cursor = kCursorOff;
  form.keyPreview = true;
}

}  // namespace artpack
