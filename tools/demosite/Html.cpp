/*
 * Assembles complete HTML documents and escapes text for the two contexts in them, markup and
 * script. HtmlPage escapes the title but writes style, body and script exactly as given, so
 * variable text has to pass HtmlEscape or ScriptEscape before it gets there.
 */
#include "tools/demosite/Html.h"

#include <cstdio>

namespace {

constexpr std::string_view kSharedStyle = R"(
* { box-sizing: border-box; }
html, body { margin: 0; padding: 0; }
body {
  font-family: "Microsoft YaHei", "微软雅黑", "WenQuanYi Micro Hei", sans-serif;
  font-size: 13px; color: #e8e2cf; background: #0a1228;
}
a { color: #f3c969; text-decoration: none; }
a:hover { color: #fff0c4; text-decoration: underline; }
button, .button {
  display: inline-block; border: 1px solid #c9a24a; border-radius: 4px; cursor: pointer;
  padding: 4px 12px; font: inherit; color: #fff3d0;
  background: linear-gradient(#2d4f82, #142a4f);
}
button:hover, .button:hover { background: linear-gradient(#4a72ad, #1d3a69); text-decoration: none; }
input, textarea, select {
  font: inherit; color: #f1ead6; background: #081025; border: 1px solid #4d6590;
  border-radius: 3px; padding: 4px 6px;
}
input:focus, textarea:focus { outline: none; border-color: #f3c969; }
.gold { color: #f3c969; }
.muted { color: #8fa3c2; }
)";

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Replaces risky characters by \xNN, which a script string reads back as the same character: '<'
// becomes \x3c, so a closing script tag in the text cannot end the element early.
std::string ScriptEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Unsigned, so that UTF-8 bytes from 0x80 up pass through whole; as negative chars they would
  // test below 0x20 and be escaped.
  for (unsigned char c : text) {
    if (c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&' || c < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      escaped += code;
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

std::string HtmlPage(std::string_view title, std::string_view style, std::string_view body,
                     std::string_view script) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"zh-Hant\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<title>" + HtmlEscape(title) + "</title>\n<style>";
  page += kSharedStyle;
  // The page's own rules come second so that they win over shared rules of equal specificity, such
  // as the body background.
  page += style;
  page += "</style>\n</head>\n<body>\n";
  page += body;
  if (!script.empty()) {
    page += "\n<script>\n";
    page += script;
    page += "\n</script>";
  }
  page += "\n</body>\n</html>\n";
  return page;
}
