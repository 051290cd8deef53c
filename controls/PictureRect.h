#pragma once

#include "platform/Types.h"

struct TPictureLayout {
  bool Stretch = false;
  bool Center = false;
  bool Proportional = false;
};

// The rectangle, in client coordinates, into which a picture of size
// `picture` is drawn in a client area of size `client`. Without flags the
// picture keeps its size at the top-left corner; Stretch fills the client
// area; Proportional alone shrinks a picture that does not fit, keeping its
// aspect ratio; both together scale to the largest size of that ratio that
// fits; Center centres the result.
TRect PictureRect(TSize picture, TSize client, TPictureLayout layout);
