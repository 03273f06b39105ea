#pragma once
// Resampling a picture to a new size, each axis on its own: area averaging (every source
// pixel weighted by the part of it an output pixel covers) when an axis shrinks, bilinear
// interpolation between pixel centres when it grows. An alpha plane is scaled with the
// colours premultiplied, so fully transparent pixels lend no colour to their neighbours.
#include "toolkit/bitmap.h"

namespace tk {

// A picture of exactly w x h; empty when src is empty or w or h is not positive.
Bitmap scalePicture(const Bitmap& src, int w, int h);

}  // namespace tk
