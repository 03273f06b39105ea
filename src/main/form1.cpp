#include "main/form1.h"

#include "main/content_paths.h"
#include "main/control_table.h"
#include "main/embedded_pictures.h"
#include "resources/release_texts.h"
#include "toolkit/application.h"

namespace artpack {
namespace {

constexpr tk::Color kListText = tk::colors::silver;
const tk::Font kPanelFont{"Verdana", 0, 9, true, tk::colors::silver};

}  // namespace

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
  for (const ControlSpec& spec : kMainControls) {
    const auto bounds = tk::Rect::fromSize(spec.left, spec.top, spec.width, spec.height);
    const std::string name(spec.name);
    tk::Control* c = nullptr;
    switch (spec.kind) {
      case ControlKind::Image: {
        auto& img = add<tk::Image>(name, bounds);
        img.autoSize = spec.autoSize;
        if (!spec.picture.empty()) img.setPicture(EmbeddedPicture(spec.picture));
        c = &img;
        break;
      }
      case ControlKind::Label: c = &add<tk::Label>(name, bounds); break;
      case ControlKind::PaintBox: c = &add<tk::PaintBox>(name, bounds); break;
      case ControlKind::ListBox: c = &add<tk::ListBox>(name, bounds); break;
    }
    c->setCursor(spec.cursor);
    c->setVisible(spec.visible);
  }
  auto image = [this](const char* n) { return static_cast<tk::Image*>(find(n)); };
  skin = image("skin"), btnnext = image("btnnext"), btnstop = image("btnstop");
  btnpause = image("btnpause"), mini = image("mini"), shutd = image("shutd");
  btngfx = image("btngfx"), btnsfx = image("btnsfx"), btnascii = image("btnascii");
  btnabout = image("btnabout"), vcntrl = image("vcntrl"), btnprev = image("btnprev");
  btnplay = image("btnplay"), btnprevh = image("btnprevh"), btnplayh = image("btnplayh");
  btnpauseh = image("btnpauseh"), btnstoph = image("btnstoph"), btnnexth = image("btnnexth");
  imgbox = image("imgbox"), unten = image("unten"), oben = image("oben");
  i_ani = image("i_ani"), light = image("light"), winani = image("winani"), s2 = image("s2");
  s1 = image("s1"), winani2 = image("winani2"), s3 = image("s3");
  currentsong = static_cast<tk::Label*>(find("currentsong"));
  PaintFrame = static_cast<tk::PaintBox*>(find("PaintFrame"));
  files = static_cast<tk::ListBox*>(find("files"));

  imgbox->center = true;
  imgbox->proportional = true;
  // The credits screen is drawn straight into the window: some 60,000 pixels a frame that
  // would otherwise be copied once more.
  imgbox->drawsInFrame = true;
  PaintFrame->drawsInFrame = true;  // the analyser, as the credits screen

  currentsong->color = tk::colors::black;
  currentsong->font = kPanelFont;
  currentsong->setCaption(std::string(release::kTitle) + std::string(42, ' '));

  files->color = tk::colors::black;
  files->font = kPanelFont;
  files->font.color = kListText;
  files->itemHeight = 12;
  files->add("- Select Category -");
}

void TForm1::createTimers() {
  for (size_t i = 0; i < timers.size(); ++i) {
    const TimerSpec& t = kMainTimers[i];
    timers[i] = std::make_unique<tk::Timer>(app(), std::string(t.name), t.interval, t.enabled);
  }
}

void TForm1::wireHandlers() {
  player.onNowPlaying = [this](const std::string& title) { SetNowPlaying(title); };
  player.onTrackSwitched = [this](int index) {
    if (browser.MusicListShown) files->setItemIndex(index);
  };
  onShow = [this] { FormShow(); };
  onKeyPress = [this](char32_t ch) { FormKeyPress(ch); };
  mini->onClick = [this] { miniClick(); };
  const std::pair<int, void (TForm1::*)()> timerHandlers[] = {
      {1, &TForm1::Timer1Timer}, {2, &TForm1::Timer2Timer}, {3, &TForm1::Timer3Timer}, {4, &TForm1::Timer4Timer},
      {5, &TForm1::Timer5Timer}, {6, &TForm1::Timer6Timer}, {7, &TForm1::Timer7Timer},
      {8, &TForm1::Timer8Timer}, {9, &TForm1::Timer9Timer}, {10, &TForm1::Timer10Timer}};
  for (auto [n, handler] : timerHandlers) Timer(n).onTimer = [this, handler = handler] { (this->*handler)(); };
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

  for (tk::Image* part : {skin, unten, oben, light}) {
    part->onMouseDown = [this](tk::MouseButton b, tk::Point p) { skinMouseDown(b, p); };
    part->onMouseMove = [this](tk::Point p) { skinMouseMove(p); };
  }
  const std::pair<tk::Image*, tk::Image*> hover[] = {{btnprev, btnprevh}, {btnplay, btnplayh},
                                                     {btnpause, btnpauseh}, {btnstop, btnstoph},
                                                     {btnnext, btnnexth}};
  for (auto [button, twin] : hover) button->onMouseMove = [this, twin = twin](tk::Point) { HighlightOnly(twin); };

  const std::pair<std::pair<tk::Image*, tk::Image*>, void (TForm1::*)()> clicks[] = {
      {{btnprev, btnprevh}, &TForm1::btnprevClick},   {{btnplay, btnplayh}, &TForm1::btnplayClick},
      {{btnpause, btnpauseh}, &TForm1::btnpauseClick}, {{btnstop, btnstoph}, &TForm1::btnstopClick},
      {{btnnext, btnnexth}, &TForm1::btnnextClick}};
  for (auto [pair, handler] : clicks) {
    pair.first->onClick = [this, handler = handler] { (this->*handler)(); };
    pair.second->onClick = [this, handler = handler] { (this->*handler)(); };
  }
}

void TForm1::FormShow() {
  for (int n : {1, 2, 3}) Timer(n).setEnabled(true);
}

void TForm1::FormKeyPress(char32_t key) {
  if (key == 27) app().terminate();  // closing the main window ends the program
}

void TForm1::miniClick() { app().minimize(); }

void TForm1::shutdClick() { app().terminate(); }

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  engine().BASS_Free();
}

}  // namespace artpack
