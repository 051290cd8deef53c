#pragma once

#include "platform/BrowserPeer.h"

// The entry point of the web engine module. Called once, on the GUI thread;
// the caller owns the factory. The suffix changes whenever the browser
// interfaces do, so that a stale module is refused rather than misread.
extern "C" IBrowserFactory* wgqb_web_engine_create_v1();

inline constexpr char kWebEngineEntryPoint[] = "wgqb_web_engine_create_v1";
using WebEngineCreateFunction = decltype(&wgqb_web_engine_create_v1);
