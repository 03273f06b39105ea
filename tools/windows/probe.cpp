// A console program for Windows that links every library the presenter uses, from the static
// prefix of scripts/windows_deps.sh, and makes each one do a little real work: an SDL window
// with a surface, SDL_ttf text from an embedded DejaVu face, a PNG, a JPEG and a GIF encoded and
// decoded in memory, a ProTracker module played by libopenmpt, mpg123 set up for feeding, and
// a kiss_fftr of a sine. One "ok" line each; the exit status is the number of failures.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <gif_lib.h>
#include <kiss_fftr.h>
#include <libopenmpt/libopenmpt.hpp>
#include <mpg123.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

// The DejaVu face, built into the program the way the presenter embeds its fonts.
extern "C" const unsigned char probe_font[];
// Marks the first byte after the font; the distance between the two labels is the font's size.
extern "C" const unsigned char probe_font_end[];
__asm__(".section .rdata,\"dr\"\n"
        ".balign 16\n"
        ".globl probe_font\n"
        "probe_font:\n"
        ".incbin \"" PROBE_FONT_FILE "\"\n"
        ".globl probe_font_end\n"
        "probe_font_end:\n"
        ".text\n");

namespace {

// Raised only by report and returned by main as the exit status.
int failures = 0;

void report(const char* library, bool ok, const std::string& detail) {
  std::printf("%s %s: %s\n", ok ? "ok" : "FAILED", library, detail.c_str());
  // Flushed line by line, so that a crash in a later library does not lose the results already
  // reported.
  std::fflush(stdout);
  if (!ok) ++failures;
}

std::string version(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// A 4 x 4 RGB test picture: each pixel a different colour.
std::vector<unsigned char> test_rgb(int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w * h * 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
      // Pixel (3, 1) is 180, 60, 140. The values fit a byte only for small pictures: from x = 5
      // the red, 300, would wrap round.
      p[0] = static_cast<unsigned char>(x * 60);
      p[1] = static_cast<unsigned char>(y * 60);
      p[2] = static_cast<unsigned char>(200 - x * 20);
    }
  return rgb;
}

void probe_sdl_and_ttf() {
  // With SDL_MAIN_HANDLED the program keeps its own main, so SDL must be told that start-up is
  // done before SDL_Init.
  SDL_SetMainReady();
  SDL_version linked;
  SDL_GetVersion(&linked);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    report("SDL2", false, std::string("SDL_Init: ") + SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        240, 60, SDL_WINDOW_SHOWN);
  // A missing window leaves the surface null too, so one test covers both failures. The surface
  // belongs to the window and is never freed here.
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    report("SDL2", false, std::string("window: ") + SDL_GetError());
    SDL_Quit();
    return;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 64));
  report("SDL2", SDL_UpdateWindowSurface(window) == 0,
         version(linked.major, linked.minor, linked.patch) + ", video driver " +
             SDL_GetCurrentVideoDriver() + ", window surface " + std::to_string(surface->w) +
             "x" + std::to_string(surface->h) + " " +
             SDL_GetPixelFormatName(surface->format->format));

  if (TTF_Init() != 0) {
    report("SDL2_ttf", false, std::string("TTF_Init: ") + TTF_GetError());
  } else {
    // Reads the embedded bytes where they lie, without a copy; they last as long as the program,
    // so the font may go on reading from them.
    SDL_RWops* rw = SDL_RWFromConstMem(probe_font, static_cast<int>(probe_font_end - probe_font));
    // The 1 hands rw over to SDL_ttf, which closes it even when opening fails; freeing it here as
    // well would be a double free.
    TTF_Font* font = TTF_OpenFontRW(rw, 1, 20);
    SDL_Surface* text =
        font ? TTF_RenderUTF8_Blended(font, "Kryla \xC3\xA4rtpack", SDL_Color{255, 255, 255, 255})
             : nullptr;
    if (!text) {
      report("SDL2_ttf", false, TTF_GetError());
    } else {
      // The blit changes only the surface in memory; the text shows in the window after the update
      // that follows.
      SDL_BlitSurface(text, nullptr, surface, nullptr);
      SDL_UpdateWindowSurface(window);
      const SDL_version* ttf = TTF_Linked_Version();
      int fm, fn, fp, hm, hn, hp;
      TTF_GetFreeTypeVersion(&fm, &fn, &fp);
      TTF_GetHarfBuzzVersion(&hm, &hn, &hp);
      // The bounds are loose on purpose: the exact size depends on the face and the FreeType
      // version, while an empty rendering stays below them.
      report("SDL2_ttf", text->w > 50 && text->h > 10,
             version(ttf->major, ttf->minor, ttf->patch) + " (FreeType " + version(fm, fn, fp) +
                 ", HarfBuzz " + version(hm, hn, hp) + "), font from memory " +
                 std::to_string(probe_font_end - probe_font) + " bytes, text " +
                 std::to_string(text->w) + "x" + std::to_string(text->h));
      SDL_FreeSurface(text);
    }
    // The font may be open even though rendering failed, so it is tested on its own. It must be
    // closed before TTF_Quit.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
  }
  // Let the window be seen for a moment.
  for (int i = 0; i < 10; ++i) {
    SDL_Event event;
    // Ten rounds of 20 ms, about 0.2 s, with the event queue emptied each time so that the window
    // keeps responding.
    while (SDL_PollEvent(&event)) {
    }
    SDL_Delay(20);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
}

void probe_png() {
  const int w = 4, h = 4;
  std::vector<unsigned char> rgb = test_rgb(w, h);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::vector<unsigned char> file;
  // With no buffer, this call only works out how many bytes the PNG needs; the second call writes
  // them, taking size as the room available.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0;
  if (ok) {
    file.resize(size);
    ok = png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
  }
  png_image back{};
  back.version = PNG_IMAGE_VERSION;
  std::vector<unsigned char> decoded;
  if (ok && png_image_begin_read_from_memory(&back, file.data(), size)) {
    // The output format is set between the two read calls: the first fills in the picture's size,
    // and PNG_IMAGE_SIZE needs both, here 4 x 4 x 3 = 48 bytes.
    back.format = PNG_FORMAT_RGB;
    decoded.resize(PNG_IMAGE_SIZE(back));
    ok = png_image_finish_read(&back, nullptr, decoded.data(), 0, nullptr) != 0;
  } else {
    ok = false;
  }
  // PNG loses nothing, so the decoded bytes must equal the source exactly.
  report("libpng", ok && decoded == rgb,
         std::string(png_get_libpng_ver(nullptr)) + " (zlib " + zlibVersion() + "), " +
             std::to_string(size) + "-byte PNG decoded to " + std::to_string(back.width) + "x" +
             std::to_string(back.height) + (ok ? "" : std::string(" ") + back.message));
}

void probe_jpeg() {
  const int w = 16, h = 16;
  std::vector<unsigned char> rgb(static_cast<size_t>(w * h * 3), 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;  // plain red
  unsigned char* file = nullptr;
  unsigned long size = 0;
  {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // Must be set before the compressor is created, since that call can already report errors
    // through it. The standard handler ends the process on a fatal error, which is why no call
    // below is tested.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Given a null pointer and size 0, libjpeg allocates the buffer itself and enlarges it as
    // needed; file and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &file, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // Takes its defaults from in_color_space, so that is set first; the quality comes afterwards,
    // or the defaults would overwrite it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      // The library advances next_scanline with each row written, so it also gives the row's
      // place: row 2 starts at byte 2 x 16 x 3 = 96.
      JSAMPROW row = &rgb[c.next_scanline * w * 3];
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
  }
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file, size);
  jpeg_read_header(&d, TRUE);
  // Goes between the header, which sets the default output colours, and the start of decoding,
  // which fixes them. The output size used below is valid only after that start.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  std::vector<unsigned char> out(static_cast<size_t>(d.output_width * d.output_height * 3));
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &out[d.output_scanline * d.output_width * 3];
    jpeg_read_scanlines(&d, &row, 1);
  }
  const unsigned width = d.output_width, height = d.output_height;
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  // The decoder read straight from this buffer, so it is freed only once decoding is over. libjpeg
  // allocated it with malloc, hence free.
  std::free(file);
  // JPEG is lossy, so the first pixel need only be near 200, 0: red from 193 to 207 and green
  // below 8.
  const bool red = out.size() == rgb.size() && std::abs(out[0] - 200) < 8 && out[1] < 8;
  report("libjpeg-turbo", red,
         "libjpeg " + std::to_string(JPEG_LIB_VERSION) + " API, " + std::to_string(size) +
             "-byte JPEG decoded to " + std::to_string(width) + "x" + std::to_string(height) +
             ", first pixel " + std::to_string(out[0]) + "," + std::to_string(out[1]) + "," +
             std::to_string(out[2]));
}

// The GIF file in memory, shared by both callbacks: gif_write appends to bytes, gif_read takes
// from the offset read and moves it on.
struct GifBuffer {
  std::vector<GifByteType> bytes;
  size_t read = 0;
};

int gif_write(GifFileType* gif, const GifByteType* data, int n) {
  auto* buffer = static_cast<GifBuffer*>(gif->UserData);
  buffer->bytes.insert(buffer->bytes.end(), data, data + n);
  // giflib takes any other count than the one it asked for as a failed write.
  return n;
}

int gif_read(GifFileType* gif, GifByteType* data, int n) {
  auto* buffer = static_cast<GifBuffer*>(gif->UserData);
  const int left = static_cast<int>(buffer->bytes.size() - buffer->read);
  // Near the end fewer bytes are handed out than asked: with 5 left and 8 wanted it returns 5, and
  // after that 0, which giflib sees as the end of the data.
  n = std::min(n, left);
  std::memcpy(data, buffer->bytes.data() + buffer->read, static_cast<size_t>(n));
  buffer->read += static_cast<size_t>(n);
  return n;
}

void probe_gif() {
  const int w = 8, h = 8;
  GifBuffer buffer;
  int error = 0;
  GifFileType* out = EGifOpen(&buffer, gif_write, &error);
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // GifMakeMapObject accepts only a power of two as the number of colours; four colours take two
  // bits a pixel.
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // The screen descriptor must be written before the image's. The null map makes the image use the
  // screen's colours.
  bool ok = out && EGifPutScreenDesc(out, w, h, 2, 0, map) == GIF_OK &&
            EGifPutImageDesc(out, 0, 0, w, h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> pixels(static_cast<size_t>(w * h));
  for (int i = 0; i < w * h; ++i) pixels[static_cast<size_t>(i)] = static_cast<GifPixelType>(i % 4);
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(out, &pixels[static_cast<size_t>(y * w)], w) == GIF_OK;
  // Closing writes the GIF's trailer into the buffer and frees the encoder, so it has to come
  // before decoding starts.
  if (out) EGifCloseFile(out, &error);
  GifFreeMapObject(map);
  GifFileType* in = ok ? DGifOpen(&buffer, gif_read, &error) : nullptr;
  // RasterBits holds one colour index a byte, the same layout as pixels, so the two can be
  // compared directly.
  ok = in && DGifSlurp(in) == GIF_OK && in->ImageCount == 1 &&
       std::equal(pixels.begin(), pixels.end(), in->SavedImages[0].RasterBits);
  report("giflib", ok,
         std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) + "." +
             std::to_string(GIFLIB_RELEASE) + ", " + std::to_string(buffer.bytes.size()) +
             "-byte GIF decoded" + (ok ? "" : std::string(": ") + GifErrorString(error)));
  if (in) DGifCloseFile(in, &error);
}

// A ProTracker module: one square-wave sample, one pattern, a C-2 on the first row.
std::vector<std::uint8_t> tiny_mod() {
  // A header of 1084 bytes, one pattern of 64 rows x 4 channels x 4 bytes = 1024, then 64 bytes of
  // sample.
  std::vector<std::uint8_t> mod(1084 + 1024 + 64, 0);
  std::memcpy(mod.data(), "probe", 5);
  std::uint8_t* s = &mod[20];  // sample 1
  std::memcpy(s, "square", 6);
  // Lengths are big-endian and count 16-bit words, so 32 stands for the 64 bytes at the end of the
  // module. The loop below covers all of them, which keeps the note sounding.
  s[22] = 0, s[23] = 32;       // 32 words
  s[25] = 64;                  // volume
  s[26] = 0, s[27] = 0;        // loop start
  s[28] = 0, s[29] = 32;       // loop length
  // Each sample header is 30 bytes and its last byte is the low half of the loop length; for i = 1
  // that is byte 20 + 30 + 29 = 79.
  for (int i = 1; i < 31; ++i) mod[static_cast<size_t>(20 + i * 30 + 29)] = 1;  // empty loops
  // The order list that starts at byte 952 stays zero, so the one position played is pattern 0.
  mod[950] = 1;                // song length
  mod[951] = 127;
  std::memcpy(&mod[1080], "M.K.", 4);
  std::uint8_t* cell = &mod[1084];
  const int period = 428;      // C-2
  // The period is split over two bytes: 428 is 0x1AC, giving 0x01 and 0xAC. The upper half of the
  // first byte belongs to the sample number and stays 0.
  cell[0] = static_cast<std::uint8_t>(period >> 8);
  cell[1] = static_cast<std::uint8_t>(period & 0xFF);
  cell[2] = 0x10;              // sample 1, no effect
  // Samples are signed bytes: 0x60 is 96 and 0xA0 is -96, so each half of the 64 bytes is one
  // level of the square.
  for (int i = 0; i < 64; ++i) mod[static_cast<size_t>(1084 + 1024 + i)] = i < 32 ? 0x60 : 0xA0;
  return mod;
}

void probe_openmpt() {
  try {
    const std::vector<std::uint8_t> data = tiny_mod();
    // The constructor throws when it cannot load the data, which the catch below turns into a
    // failed report.
    openmpt::module module(data);
    std::vector<float> left(4800), right(4800);
    const std::size_t frames = module.read(48000, left.size(), left.data(), right.data());
    float peak = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(left[i]));
    // 4800 frames at 48000 Hz are a tenth of a second, far less than the pattern lasts, so a full
    // read is expected. The peak shows that the note was really mixed, not just silence.
    report("libopenmpt", frames == left.size() && peak > 0.01f,
           openmpt::string::get("library_version") + ", module from memory: type " +
               module.get_metadata("type") + ", " + std::to_string(frames) +
               " frames, peak " + std::to_string(peak));
  } catch (const std::exception& e) {
    report("libopenmpt", false, e.what());
  }
}

void probe_mpg123() {
  int error = MPG123_OK;
  bool ok = mpg123_init() == MPG123_OK;
  mpg123_handle* handle = ok ? mpg123_new(nullptr, &error) : nullptr;
  // Feed mode takes its input from the mpg123_decode calls instead of a file.
  ok = handle && mpg123_open_feed(handle) == MPG123_OK;
  // Half a frame header: the decoder must ask for more.
  const unsigned char bytes[] = {0xFF, 0xFB};
  std::size_t done = 0;
  unsigned char pcm[4608];
  // When the set-up failed the decoder is not called, and MPG123_ERR stands in for its answer.
  const int fed = ok ? mpg123_decode(handle, bytes, sizeof bytes, pcm, sizeof pcm, &done) : MPG123_ERR;
  const char** decoders = mpg123_decoders();
  std::string list;
  // The list ends with a null pointer.
  for (int i = 0; decoders && decoders[i]; ++i) list += (i ? " " : "") + std::string(decoders[i]);
  report("mpg123", ok && fed == MPG123_NEED_MORE,
         "API " + std::to_string(MPG123_API_VERSION) + ", decoder " +
             (handle ? mpg123_current_decoder(handle) : "none") + " of [" + list + "]");
  if (handle) mpg123_delete(handle);
  mpg123_exit();
}

void probe_kissfft() {
  const int n = 64, bin = 5;
  // The 0 asks for a forward transform. With no memory passed in, kissfft allocates the
  // configuration itself, so it must be freed below; the real transform needs an even n.
  kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  std::vector<kiss_fft_scalar> in(n);
  // The spectrum of real input mirrors itself, so only bins 0 to n / 2 are given: 33 for 64
  // points.
  std::vector<kiss_fft_cpx> out(n / 2 + 1);
  // Exactly five whole periods fit in the 64 points, so the energy falls into bin 5 alone and does
  // not spread to its neighbours.
  for (int i = 0; i < n; ++i) in[static_cast<size_t>(i)] = std::sin(2.0f * 3.14159265f * bin * i / n);
  kiss_fftr(cfg, in.data(), out.data());
  int peak = 0;
  float best = 0.0f;
  for (int i = 0; i <= n / 2; ++i) {
    const float m = std::hypot(out[static_cast<size_t>(i)].r, out[static_cast<size_t>(i)].i);
    if (m > best) best = m, peak = i;
  }
  kiss_fftr_free(cfg);
  // kissfft does not scale its result, so a sine of amplitude 1 has magnitude n / 2 = 32 in its
  // bin; the margin allows for float rounding.
  report("kissfft", peak == bin && std::fabs(best - n / 2.0f) < 0.01f,
         "kiss_fftr of " + std::to_string(n) + " points: peak in bin " + std::to_string(peak) +
             ", magnitude " + std::to_string(best));
}

}  // namespace

int main() {
  probe_sdl_and_ttf();
  probe_png();
  probe_jpeg();
  probe_gif();
  probe_openmpt();
  probe_mpg123();
  probe_kissfft();
  if (failures == 0) std::printf("probe: every library works\n");
  return failures;
}
