// Start-up of the main window: the stages run in a fixed order while the window is created,
// before it is first shown.
#include "main/catalogue.h"
#include "main/content_paths.h"
#include "main/cursor_slots.h"
#include "main/embedded_pictures.h"
#include "main/form1.h"
#include "main/skin_region.h"
#include "toolkit/application.h"
#include "toolkit/canvas.h"

namespace artpack {

// Needs the controls, timers and handlers in place. The skin is loaded before its region is cut
// from it, and StartPlayer runs before FillCatalogue, so it cannot count on the music list being
// filled.
void TForm1::FormCreate() {
  LoadSkinPictures();                                     // 1
  ApplySkinRegion();                                      // 2
  if (FileExists(ContentPath(kMusicFolder, kThemeName)))  // 4
    StartPlayer();
  app().setTitle("[KRYLA Artpack #2]");                                 // 5
  starfield.InitStarfield(app().random(), app().backend().clockSeed(),  // 6
                          imgbox->width(), imgbox->height());
  tk::Canvas& preview = imgbox->canvas();  // 7
  preview.pen.color = tk::colors::black;
  preview.brush.color = tk::colors::black;
  preview.Rectangle(0, 0, imgbox->width(), imgbox->height());
  // Only paints the bar, green up to 90 of its 100 pixels; unlike SetVolumeFromBar it does not set
  // the player's volume.
  DrawVolumeBar(90);        // 8
  FillCatalogue();          // 9
  RegisterCursors();        // 10
  DrawFirstPauseTargets();  // 11
}

void TForm1::LoadSkinPictures() {
  skin->setPicture(EmbeddedPicture("skin.bmp"));
  unten->setPicture(EmbeddedPicture("panel_lower.bmp"));
  oben->setPicture(EmbeddedPicture("panel_upper.bmp"));
}

void TForm1::ApplySkinRegion() {
  // Without a skin picture the window keeps the shape it had and SkinRegion stays empty.
  if (!skin->hasPicture()) return;
  SkinRegionResult region = BuildSkinRegion(skin->picture().bitmap());
  SkinRegion = std::move(region.rects);
  SkinRegionSubtractions = region.subtractions;
  setShape(SkinRegion);
}

void TForm1::FillCatalogue() {
  Catalogue c = BuildCatalogue(setup_.programFolder);
  player.MusicFiles = std::move(c.MusicFiles);
  browser.GfxFiles = std::move(c.GfxFiles);
  browser.AsciiFiles = std::move(c.AsciiFiles);
  // A negative index leaves CurrentTrack as it was; an index of 3 makes the fourth music file
  // current.
  if (c.themeIndex >= 0) player.CurrentTrack = c.themeIndex;
}

// Controls were given their slot numbers when they were created; the images behind those numbers
// arrive here. A missing picture skips just its own slot, or the icon.
void TForm1::RegisterCursors() {
  const tk::Picture off = EmbeddedPicture("cursor_off.png");
  const tk::Picture on = EmbeddedPicture("cursor_on.png");
  if (!off.empty()) app().defineCursor(kCursorOff, off.bitmap(), {0, 0});
  if (!on.empty()) app().defineCursor(kCursorOn, on.bitmap(), {0, 0});
  const tk::Picture icon = EmbeddedPicture("mainicon_32.png");
  if (!icon.empty()) app().setIcon(icon.bitmap());
}

}  // namespace artpack
