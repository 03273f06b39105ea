#pragma once
// The main window: the skin, the player, the category list and the sprites. Its handlers
// are split by concern over form1_*.cpp.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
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
  audio::Handle CurrentHandle() const { return CurrentIsModule ? MusicHandle : StreamHandle; }

  // --- browser state ---
  int CurrentGfx = 0, CurrentAscii = 0;
  bool ListHoldsFiles = false, MusicListShown = false, GfxShown = false, AsciiShown = false,
       GfxCategory = false;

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
  std::string MusicPath(const std::string& name) const;

  ProgramSetup setup_;
  bool destroyed_ = false;
};

}  // namespace artpack
