#include "controls/CaptionLayout.h"

int CaptionTop(int clientHeight, int textHeight) {
  const int d = clientHeight - textHeight;
  const bool odd = (d & 1) != 0;
  if (!odd) {
    return d / 2;
  }
  const int below = (d - 1) / 2;  // the lower neighbour of d / 2, also for negative d
  return below % 2 == 0 ? below : below + 1;
}
