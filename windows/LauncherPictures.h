#pragma once

#include <memory>
#include <string_view>

#include "platform/Picture.h"

// A picture of the windows' design data by its name ("login/min.jpg"): JPEG
// or PNG after its extension, with its version at twice the resolution.
// Empty when the name is unknown.
std::unique_ptr<TGraphic> DesignPicture(std::string_view name);
