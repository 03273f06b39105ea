/* Reads a program file's icon and version as Windows' own calls give them to Explorer:
 *   resource_probe.exe PROGRAM.exe
 * prints "version VERSION" (StringFileInfo ProductVersion) and "icon W H" followed by H rows
 * of W RRGGBB words, the first icon at 32 x 32 as ExtractIconEx loads it. Exits 1 when either
 * is missing. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
#include <shellapi.h>

static int print_version(const wchar_t* path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return 1;
  void* info = malloc(size);
  wchar_t* value = NULL;
  UINT length = 0;
  if (!GetFileVersionInfoW(path, 0, size, info) ||
      !VerQueryValueW(info, L"\\StringFileInfo\\040904B0\\ProductVersion", (void**)&value, &length)) {
    free(info);
    return 1;
  }
  printf("version %ls\n", value);
  free(info);
  return 0;
}

static int print_icon(const wchar_t* path) {
  HICON large = NULL;
  if (ExtractIconExW(path, 0, &large, NULL, 1) < 1 || !large) return 1;
  ICONINFO ii;
  if (!GetIconInfo(large, &ii)) return 1;
  BITMAP bm;
  GetObject(ii.hbmColor, sizeof bm, &bm);
  const int w = bm.bmWidth, h = bm.bmHeight;
  BITMAPINFO bi = {0};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h; /* top-down */
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  DWORD* pixels = malloc((size_t)w * h * 4);
  HDC dc = GetDC(NULL);
  const int rows = GetDIBits(dc, ii.hbmColor, 0, h, pixels, &bi, DIB_RGB_COLORS);
  ReleaseDC(NULL, dc);
  if (rows != h) return 1;
  printf("icon %d %d\n", w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) printf("%06lx%c", pixels[y * w + x] & 0xFFFFFFul, x + 1 < w ? ' ' : '\n');
  free(pixels);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const int version = print_version(argv[1]);
  const int icon = print_icon(argv[1]);
  if (version) fprintf(stderr, "resource_probe: no version information\n");
  if (icon) fprintf(stderr, "resource_probe: no icon\n");
  return version || icon;
}
