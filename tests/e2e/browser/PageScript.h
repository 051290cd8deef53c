#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace wgqb::browsertest {

// Runs the loop until its condition holds (or the caller's time runs out).
using LoopUntil = std::function<void(const std::function<bool()>&)>;

// Evaluates `script` in the page of `view` and returns its result as text:
// "error: ..." when it throws, "no result" when none came in time.
std::string EvaluateInPage(WebKitWebView* view, const std::string& script,
                           const LoopUntil& loopUntil);

}  // namespace wgqb::browsertest
