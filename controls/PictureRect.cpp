#include "controls/PictureRect.h"

#include <limits>

// Scaled sides are computed in x87 extended precision (64-bit mantissa) from
// the ratio held as a double, then truncated. The last pixel of a scaled side
// depends on it: 90 times the double nearest 2/3 is just below 60 here, while
// double arithmetic would round it up to 60. On x86-64 Linux long double is
// that type; refuse to build where it is not rather than size pictures
// differently.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type");

namespace {

using Extended = long double;

int Truncate(Extended value) {
  return static_cast<int>(value);
}

TSize FitProportionally(TSize picture, TSize client) {
  const double ratio = static_cast<double>(picture.Width) / picture.Height;
  const Extended r = ratio;
  int w = 0;
  int h = 0;
  if (picture.Width > picture.Height) {
    w = client.Width;
    h = Truncate(client.Width / r);
    if (h > client.Height) {
      h = client.Height;
      w = Truncate(client.Height * r);
    }
  } else {
    h = client.Height;
    w = Truncate(client.Height * r);
    if (w > client.Width) {
      w = client.Width;
      h = Truncate(client.Width / r);
    }
  }
  return {w, h};
}

TSize ScaledSize(TSize picture, TSize client, TPictureLayout layout) {
  const bool tooLarge = picture.Width > client.Width || picture.Height > client.Height;
  if (!layout.Stretch && !(layout.Proportional && tooLarge)) {
    return picture;
  }
  if (layout.Proportional && picture.Width > 0 && picture.Height > 0) {
    return FitProportionally(picture, client);
  }
  return client;
}

}  // namespace

TRect PictureRect(TSize picture, TSize client, TPictureLayout layout) {
  const TSize size = ScaledSize(picture, client, layout);
  const TRect rect{0, 0, size.Width, size.Height};
  if (!layout.Center) {
    return rect;
  }
  return rect.Offset((client.Width - size.Width) / 2, (client.Height - size.Height) / 2);
}
