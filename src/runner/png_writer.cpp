/*
 * Writes a bitmap through libpng one row at a time, converting each pixel to three bytes; the file
 * closes itself on every return.
 */
#include "runner/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace artpack {

bool WritePng(const tk::Bitmap& bitmap, const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file || bitmap.empty()) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // This catches both failures, as info stays null when png is null; libpng accepts a null struct
  // here.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<unsigned char> row(size_t(bitmap.width()) * 3);
  // libpng reports errors by jumping back here. The row buffer is made before this point, so the
  // jump skips no destructor and the buffer is freed on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, bitmap.width(), bitmap.height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.height(); ++y) {
    const tk::Color* src = bitmap.row(y);
    for (int x = 0; x < bitmap.width(); ++x) {
      row[x * 3] = tk::red(src[x]);
      row[x * 3 + 1] = tk::green(src[x]);
      row[x * 3 + 2] = tk::blue(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace artpack
