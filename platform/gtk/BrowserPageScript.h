#pragma once

#include <webkit2/webkit2.h>

#include "platform/BrowserPeer.h"

// The name of the script message handler through which the page script
// reports navigation texts that the engine rejects before navigating.
inline constexpr char kNavigationTextHandler[] = "launcherNavigationText";

// Adds to `content` the document-start script of every frame that reports
// the raw text of a window.open() URL or a frame's src that is no valid URL
// (such as "client://loadgame|..."), and the style sheets of `settings`.
void AddPageContent(WebKitUserContentManager* content, const TBrowserSettings& settings);
