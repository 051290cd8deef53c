#pragma once

// The top of a one-line caption centred vertically in a client area:
// (clientHeight - textHeight) / 2 rounded to the nearest integer, halves to
// the even neighbour (a difference of 13 gives 6, one of 15 gives 8).
int CaptionTop(int clientHeight, int textHeight);
