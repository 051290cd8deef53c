#pragma once

#include <string_view>

// Whether the text is an http or https address (the scheme in any ASCII
// case). The client loads page-supplied text itself only when it is one: such
// a load passes the engine's rules for what a web page may open, and a page
// must not make the client open local files or other schemes.
bool IsWebAddress(std::string_view url);
