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

// The window outline: the skin's pixels that differ from its key colour, as rectangles.
struct SkinRegionResult {
  std::vector<tk::Rect> rects;
  int subtractions = 0;  // one-row runs of key colour cut out of the full rectangle
};
SkinRegionResult BuildSkinRegion(const tk::Bitmap& bitmap);

inline constexpr int kSpacesAfterTitle = 33;

class TForm1 : public tk::Form {
 public:
  TForm1(tk::Application& app, ProgramSetup setup);
  ~TForm1() override;

  // --- controls (see control_table.h) ---
  tk::Image *skin, *btnnext, *btnstop, *btnpause, *mini, *shutd, *btngfx, *btnsfx, *btnascii,
      *btnabout, *vcntrl, *btnprev, *btnplay, *btnprevh, *btnplayh, *btnpauseh, *btnstoph,
      *btnnexth, *imgbox, *unten, *oben, *i_ani, *light, *winani, *s2, *s1, *winani2, *s3;
  tk::Label* currentsong;
  tk::PaintBox* PaintFrame;
  tk::ListBox* files;
  std::array<std::unique_ptr<tk::Timer>, 10> timers;
  tk::Timer& Timer(int n) { return *timers.at(n - 1); }
  tk::ImageList ImageList1, ImageList2, ImageList3, ImageList4;

  std::vector<tk::Rect> SkinRegion;
  int SkinRegionSubtractions = 0;

  // --- catalogue ---
  std::vector<std::string> MusicFiles, GfxFiles, AsciiFiles;

  // --- player ---
  audio::Handle MusicHandle = 0, StreamHandle = 0;
  int CurrentTrack = 0;
  bool CurrentIsModule = true;
  bool Paused = false;
  bool AudioReady = false;
  int Volume = 90;
  int TickerDelay = 0;
  bool VolumeDragging = false;
  std::unique_ptr<TSpectrum> Spectrum;
  FftFrame fftFrame{};
  audio::Handle CurrentHandle() const { return CurrentIsModule ? MusicHandle : StreamHandle; }

  // --- browser ---
  // What the list box holds, so that stepping in a viewer moves the selection only in the
  // list it belongs to.
  enum class ListContent { Placeholder, Gfx, Music, Ascii };
  ListContent ListShows = ListContent::Placeholder;
  tk::Picture PreviewJpeg, PreviewGif, PreviewPng;  // each keeps the picture it decoded last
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
  // Selects entry `index` when the list shows `content`; otherwise the list is left alone.
  void SelectListEntry(int index, ListContent content);
  // The preview shows `picture` (emptied first).
  void SetPreview(const tk::Picture& picture);
  // Gives the preview a decoded picture from a viewer. The credits must not run then: they
  // draw into the preview, which refuses drawing while it holds a decoded picture.
  void LoadIntoPreview(const tk::Picture& picture);
  // The size pictures are decoded for when they go to the preview.
  tk::Size PreviewSize() const { return imgbox->bounds().size(); }

  // --- browser state ---
  int CurrentGfx = 0, CurrentAscii = 0;
  bool ListHoldsFiles = false, MusicListShown = false, GfxShown = false, AsciiShown = false,
       GfxCategory = false;

  // --- the credits screen in the preview ---
  Starfield starfield;
  void Timer3Timer();

  // --- sprites: frame counter, pause counter and pause target of each window scene ---
  int IAniFrame = 0, IAniPauseCount = 0, IAniPauseTarget = 0;
  int WinAniFrame = 0, WinAniPauseCount = 0, WinAniPauseTarget = 0;
  int WinAni2Frame = 0, WinAni2PauseCount = 0, WinAni2PauseTarget = 0;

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
  void PlayListedFile(int index, const std::string& name, bool isModule);
  static bool IsMp3Name(const std::string& name);
  void SwitchToTrack();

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
  void VolumeOn(audio::Handle h);
  void SetNowPlaying(const std::string& title);
  void SetVolumeFromBar(int X);
  void LoadFrameStrips();
  // One animated window of the scene: its sprite, strip, timers and counters.
  struct SpriteScene {
    tk::Image* sprite;
    const tk::ImageList* strip;
    int frameTimer, pauseTimer, pauseRange, runEnd;
    int *frame, *pauseCount, *pauseTarget;
  };
  enum SceneId { kIAni, kWinAni, kWinAni2 };
  SpriteScene Scene(SceneId id);
  void PauseTick(const SpriteScene& s);
  void WindowFrameTick(const SpriteScene& s);
  std::string MusicPath(const std::string& name) const;

  ProgramSetup setup_;
  bool destroyed_ = false;
};

}  // namespace artpack
