/*
 * Keeps a control's rectangle and visibility and reports the affected areas to its form when
 * either changes.
 */
#include "toolkit/control.h"

#include "toolkit/form.h"

namespace tk {

Control::Control(Form& form, std::string name, Rect bounds)
    : form_(form), name_(std::move(name)), bounds_(bounds) {}

void Control::setBounds(const Rect& r) {
  if (r == bounds_) return;
  // The old area must be reported before bounds_ is overwritten; invalidate() below then reports
  // the new one.
  if (visible_) form_.invalidate(bounds_);
  bounds_ = r;
  form_.layoutChanged();
  boundsChanged();
  invalidate();
}

void Control::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  form_.layoutChanged();
  // Goes straight to the form, since invalidate() does nothing once visible_ is false.
  form_.invalidate(bounds_);
}

void Control::setCursor(int slot) { cursor_ = slot; }

void Control::invalidate() {
  if (visible_) form_.invalidate(bounds_);
}

void Control::invalidate(const Rect& part) {
  if (visible_) form_.invalidate(part.intersect(bounds_));
}

}  // namespace tk
