#pragma once

#include <string>

// A game page that measures how fast the client draws: a full-window canvas where `sprites`
// sprites move, each drawn with drawImage on every animation frame, as a browser game draws its
// scene. Once a second it reports the frames drawn in that second to /demo/event (name "fps"),
// so the request log shows the frame rate whatever client shows the page.
std::string FramesPage(int sprites);
