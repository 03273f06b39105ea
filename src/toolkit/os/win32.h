#pragma once
// The Windows API for the toolkit's Win32 files, without the parts of <windows.h> that clash
// with the standard library (min, max) or that we never use.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
