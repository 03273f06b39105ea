/*
 * Builds the main window and ties its parts together: controls and timers are made from tables,
 * and lambdas holding the form's pointer pass clicks, ticks and player reports on to member
 * functions. The constructor's order matters, since handlers are attached to controls that must
 * exist and start-up then draws on them. Showing the window switches on the ticker, analyser and
 * credits timers, and destroying it releases the audio engine once.
 */
#include "main/form1.h"

#include <string>
#include <type_traits>
#include <variant>

#include "main/content_paths.h"
#include "main/control_table.h"
#include "main/embedded_pictures.h"
#include "main/timer_table.h"
#include "resources/release_texts.h"
#include "toolkit/application.h"

namespace artpack {
namespace {

constexpr tk::Color kListText = tk::colors::silver;
const tk::Font kPanelFont{"Verdana", 0, 9, true, tk::colors::silver};

// Makes `row`'s control on `form` and points its member at it.
template <class T>
void AddControl(TForm1& form, const ControlRow& row, T* TForm1::*member) {
  const auto bounds = tk::Rect::fromSize(row.left, row.top, row.width, row.height);
  T& c = form.add<T>(std::string(row.name), bounds);
  // For other control types the branch is discarded, so T needs autoSize and setPicture only when
  // it is an image. A row with no picture name leaves the image empty.
  if constexpr (std::is_same_v<T, tk::Image>) {
    c.autoSize = row.autoSize;
    if (!row.picture.empty()) c.setPicture(EmbeddedPicture(row.picture));
  }
  c.setCursor(row.cursor);
  c.setVisible(row.visible);
  form.*member = &c;
}

}  // namespace

// setup.engine must not be null, as it is dereferenced here. player is declared before setup_, so
// it is built before setup is moved from.
TForm1::TForm1(tk::Application& app, ProgramSetup setup)
    : tk::Form(app, "Form1", {800, 599}),
      player(*setup.engine, nativeFolder(kMusicFolder)),
      setup_(std::move(setup)) {
  keyPreview = true;
  color = tk::colors::black;
  createControls();
  LoadFrameStrips();
  createTimers();
  wireHandlers();
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::createControls() {
  // The type held in row.member picks the AddControl instance, so a row that points at a label
  // member makes a label.
  for (const ControlRow& row : kMainControls)
    std::visit([&](auto member) { AddControl(*this, row, member); }, row.member);
  imgbox->center = true;
  imgbox->proportional = true;
  // The credits screen keeps its pixels where the display can show them as they are: some
  // 60,000 pixels a frame that would otherwise be copied once more into the window's frame.
  imgbox->layered = true;
  PaintFrame->layered = true;  // the analyser, as the credits screen

  currentsong->color = tk::colors::black;
  currentsong->font = kPanelFont;
  // Timer1Timer rotates the whole caption, so the 42 trailing spaces become the gap before the
  // title comes round again.
  currentsong->setCaption(std::string(release::kTitle) + std::string(42, ' '));

  files->color = tk::colors::black;
  files->font = kPanelFont;
  files->font.color = kListText;
  files->itemHeight = 12;
  files->add("- Select Category -");
}

void TForm1::createTimers() {
  for (const TimerRow& t : kMainTimers) {
    // Ids count from 1 and the array from 0: id 1 goes to slot 0, the same shift as in Timer().
    auto& timer = timers[static_cast<size_t>(t.id) - 1];
    timer = std::make_unique<tk::Timer>(app(), std::string(t.name), t.interval, t.enabled);
    timer->onTimer = [this, handler = t.onTimer] { (this->*handler)(); };
  }
}

void TForm1::wireHandlers() {
  // Attached before FormCreate, so that what the player reports while it starts reaches the
  // window.
  player.onNowPlaying = [this](const std::string& title) { SetNowPlaying(title); };
  player.onTrackSwitched = [this](int index) { browser.TrackSwitched(index); };
  player.onChanged = [this] {
    // Tested at call time, because the pointer is still null during construction and is set from
    // outside.
    if (mediaControls) mediaControls->PlayerChanged();
  };
  onShow = [this] { FormShow(); };
  onKeyPress = [this](char32_t ch) { FormKeyPress(ch); };
  mini->onClick = [this] { miniClick(); };
  files->onClick = [this] { filesClick(); };
  btngfx->onClick = [this] { btngfxClick(); };
  btnsfx->onClick = [this] { btnsfxClick(); };
  btnascii->onClick = [this] { btnasciiClick(); };
  btnabout->onClick = [this] { btnaboutClick(); };
  imgbox->onClick = [this] { imgboxClick(); };
  s1->onClick = [this] { s1Click(); };
  s2->onClick = [this] { s2Click(); };
  s3->onClick = [this] { s3Click(); };
  vcntrl->onMouseDown = [this](tk::MouseButton b, tk::Point p) { vcntrlMouseDown(b, p); };
  vcntrl->onMouseMove = [this](tk::Point p) { vcntrlMouseMove(p); };
  vcntrl->onMouseUp = [this](tk::MouseButton b, tk::Point p) { vcntrlMouseUp(b, p); };
  shutd->onClick = [this] { shutdClick(); };

  // Moving onto one of these images puts out the transport highlight, which is how a button loses
  // it when the mouse leaves for the skin.
  for (tk::Image* part : {skin, unten, oben, light}) {
    part->onMouseDown = [this](tk::MouseButton b, tk::Point p) { skinMouseDown(b, p); };
    part->onMouseMove = [this](tk::Point p) { skinMouseMove(p); };
  }
  const std::pair<tk::Image*, tk::Image*> hover[] = {{btnprev, btnprevh},
                                                     {btnplay, btnplayh},
                                                     {btnpause, btnpauseh},
                                                     {btnstop, btnstoph},
                                                     {btnnext, btnnexth}};
  for (auto [button, twin] : hover)
    button->onMouseMove = [this, twin = twin](tk::Point) { HighlightOnly(twin); };

  const std::pair<std::pair<tk::Image*, tk::Image*>, void (TForm1::*)()> clicks[] = {
      {{btnprev, btnprevh}, &TForm1::btnprevClick},
      {{btnplay, btnplayh}, &TForm1::btnplayClick},
      {{btnpause, btnpauseh}, &TForm1::btnpauseClick},
      {{btnstop, btnstoph}, &TForm1::btnstopClick},
      {{btnnext, btnnexth}, &TForm1::btnnextClick}};
  // Button and lit twin share a handler, so a click works whichever of the two images receives it.
  for (auto [pair, handler] : clicks) {
    pair.first->onClick = [this, handler = handler] { (this->*handler)(); };
    pair.second->onClick = [this, handler = handler] { (this->*handler)(); };
  }
}

void TForm1::FormShow() {
  for (TimerId t : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3}) Timer(t).setEnabled(true);
}

void TForm1::FormKeyPress(char32_t key) {
  if (key == 27) app().terminate();  // closing the main window ends the program
}

void TForm1::miniClick() { app().minimize(); }

void TForm1::shutdClick() { app().terminate(); }

void TForm1::FormDestroy() {
  // The flag makes a second call do nothing. engine() reads setup_, which is still alive in the
  // destructor's body.
  if (destroyed_) return;
  destroyed_ = true;
  engine().BASS_Free();
}

}  // namespace artpack
