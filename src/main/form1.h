#pragma once
// The main window: the skin, the player, the category list and the sprites. Its handlers
// are split by concern over form1_*.cpp.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "decor/starfield.h"
#include "main/browser.h"
#include "main/browser_view.h"
#include "main/media_controls.h"
#include "main/scenes.h"
#include "main/timer_id.h"
#include "main/viewer_link.h"
#include "player/player.h"
#include "player/spectrum_vis.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/image_list.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/timer.h"

namespace artpack {

// What the program is started with: the folder of the program file and the audio engine.
struct ProgramSetup {
  std::string programFolder;
  audio::AudioEngine* engine = nullptr;
};

inline constexpr int kSpacesAfterTitle = 33;

class TForm1 : public tk::Form, public ViewerLink, public MediaTransport, private BrowserView {
 public:
  TForm1(tk::Application& app, ProgramSetup setup);
  ~TForm1() override;

  // --- controls, made from the rows of control_table.h ---
  tk::Image *skin{}, *btnnext{}, *btnstop{}, *btnpause{}, *mini{}, *shutd{}, *btngfx{}, *btnsfx{},
      *btnascii{}, *btnabout{}, *vcntrl{}, *btnprev{}, *btnplay{}, *btnprevh{}, *btnplayh{},
      *btnpauseh{}, *btnstoph{}, *btnnexth{}, *imgbox{}, *unten{}, *oben{}, *i_ani{}, *light{},
      *winani{}, *s2{}, *s1{}, *winani2{}, *s3{};
  tk::Label* currentsong{};
  tk::PaintBox* PaintFrame{};
  tk::ListBox* files{};
  std::array<std::unique_ptr<tk::Timer>, kTimerCount> timers;  // see timer_table.h
  tk::Timer& Timer(TimerId id) { return *timers.at(static_cast<size_t>(id) - 1); }
  tk::ImageList ImageList1, ImageList2, ImageList3, ImageList4;

  std::vector<tk::Rect> SkinRegion;
  int SkinRegionSubtractions = 0;

  // --- the parts that hold the window's state ---
  Player player;           // the music list, the transport and the channels
  Browser browser{*this};  // the picture and text-art lists, what the list and preview show
  Starfield starfield;     // the credits screen in the preview
  Scenes scenes;           // the sprite counters of the window scenes

  // --- the ticker, the volume bar and the analyser ---
  int TickerDelay = 0;
  bool VolumeDragging = false;
  std::unique_ptr<TSpectrum> Spectrum;
  FftFrame fftFrame{};
  // The window's own state for the runner: the ticker and the volume bar.
  tk::StateFields StateFields() const;

  // --- browser ---
  tk::Form* Form3 = nullptr;  // the viewers, set once they exist
  tk::Form* Form4 = nullptr;
  std::function<void(const tk::Picture&)> ShowInPictureViewer;  // gives TForm3's Image1 a copy
  std::function<void(const std::string&)> ShowInTextArtViewer;  // loads TForm4's Image1
  void filesClick();
  void ShowSelectedFile();
  void btngfxClick();
  void btnsfxClick();
  void btnasciiClick();
  void btnaboutClick();
  void imgboxClick();

  // --- what the viewers see of the main window ---
  const std::vector<std::string>& CategoryFiles(ListContent category) const override;
  int CurrentIndex(ListContent category) const override;
  tk::Size PreviewSize() const override { return imgbox->bounds().size(); }
  const tk::Picture& PreviewPicture() const override { return imgbox->picture(); }
  // The credits must not run then: they draw into the preview, which refuses drawing while
  // it holds a decoded picture.
  void LoadIntoPreview(const tk::Picture& picture) override;
  void StepPrevious(ListContent category, const std::function<void()>& load) override;
  void StepNext(ListContent category, const std::function<void()>& load) override;

  // --- the credits screen in the preview ---
  void Timer3Timer();

  // --- handlers ---
  void FormCreate();
  void FormShow();
  void FormKeyPress(char32_t key);
  void FormDestroy();
  void miniClick();
  void shutdClick();
  void skinMouseDown(tk::MouseButton button, tk::Point p);
  void skinMouseMove(tk::Point p);
  void HighlightOnly(tk::Image* twin);

  void StartPlayer();
  void btnplayClick();
  void btnpauseClick();
  void btnstopClick();
  void btnnextClick();
  void btnprevClick();

  // --- the desktop's player controls (form1_media.cpp) ---
  MediaControls* mediaControls = nullptr;  // set by the program while they exist
  void RunMediaCommand(MediaCommand command) override;
  void SetMediaVolume(int X) override;
  MediaState MediaNow() override;

  void Timer1Timer();
  void DrawVolumeBar(int X);
  void vcntrlMouseDown(tk::MouseButton button, tk::Point p);
  void vcntrlMouseMove(tk::Point p);
  void vcntrlMouseUp(tk::MouseButton button, tk::Point p);
  void Timer2Timer();

  void Timer4Timer();
  void Timer5Timer();
  void Timer6Timer();
  void Timer7Timer();
  void Timer8Timer();
  void Timer9Timer();
  void Timer10Timer();
  void s1Click();
  void s2Click();
  void s3Click();
  void DrawFirstPauseTargets();

  audio::AudioEngine& engine() { return *setup_.engine; }

 private:
  void createControls();
  void createTimers();
  void wireHandlers();
  void LoadSkinPictures();
  void ApplySkinRegion();
  void FillCatalogue();
  void RegisterCursors();
  void SetNowPlaying(const std::string& title);
  void SetVolumeFromBar(int X);
  void LoadFrameStrips();
  // One animated window of the scene: its sprite, strip, timers and counters.
  struct SpriteScene {
    tk::Image* sprite;
    const tk::ImageList* strip;
    TimerId frameTimer, pauseTimer;
    int pauseRange;  // a pause lasts 0..pauseRange-1 ticks of its timer, drawn at random
    int runEnd;      // the frame count that ends a run
    int *frame, *pauseCount, *pauseTarget;
  };
  enum SceneId { kIAni, kWinAni, kWinAni2 };
  SpriteScene Scene(SceneId id);
  void PauseTick(const SpriteScene& s);
  void WindowFrameTick(const SpriteScene& s);
  void StartRun(const SpriteScene& s);

  // --- what the browser shows through the window (form1_browser.cpp) ---
  void ShowList(const std::vector<std::string>& entries) override;
  void ShowLine(const std::string& line) override;
  void SelectEntry(int index) override;
  void ShowPicture(const tk::Picture& picture) override;
  void ClearPicture() override;
  void PreviewOpensViewer(bool opens) override;
  void RunCredits(bool run) override;
  bool ContentExists(const std::string& path) const override;
  tk::Picture DecodeForPreview(const std::string& path) override;
  void OpenPictureViewer() override;
  void OpenTextArtViewer(const std::string& path) override;
  void PlayListedFile(int index, const std::string& name, bool isModule) override;

  ProgramSetup setup_;
  bool destroyed_ = false;
};

}  // namespace artpack
