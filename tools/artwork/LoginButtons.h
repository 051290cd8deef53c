#pragma once

#include "tools/artwork/Cairo.h"

#include <filesystem>

// The login window's button pictures, drawn over the artwork beneath each button so that their
// edges melt into it: login/min.jpg, login/close.jpg and, for the four links, login/<name>.jpg
// with the hover picture login/<name>_over.png (login/service_over.jpg for the service link).
// They come at the artwork's scale.
void WriteLoginButtons(const Picture& loginBack, const std::filesystem::path& folder);
