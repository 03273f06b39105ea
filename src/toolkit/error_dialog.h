#pragma once
// The standard error box, drawn with our own controls: the platform's message box draws no
// icon here and would stop our event loop, while timers and music must go on behind it.
#include <functional>
#include <string>

#include "toolkit/form.h"

namespace tk {

class Button;
class Image;
class Label;

class ErrorDialog : public Form {
 public:
  explicit ErrorDialog(Application& app);
  // Shows `text` under `caption`, centred over the main form.
  void present(const std::string& caption, const std::string& text);
  void dismiss();
  std::function<void()> onDismiss;

 private:
  Control* outline_;
  Label* caption_;
  Label* text_;
  Image* icon_;
  Button* ok_;
};

}  // namespace tk
