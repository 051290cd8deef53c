#pragma once

#include <string>
#include <string_view>

// Text made safe to place inside HTML element content or a quoted attribute.
std::string HtmlEscape(std::string_view text);

// Text made safe to place inside a JavaScript string literal in a <script> element.
std::string ScriptEscape(std::string_view text);

// A whole HTML document in the platform's look: the shared style sheet, then the page's own.
std::string HtmlPage(std::string_view title, std::string_view style, std::string_view body,
                     std::string_view script = {});
