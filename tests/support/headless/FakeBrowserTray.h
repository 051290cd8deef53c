#pragma once

#include "tests/support/headless/FakeBrowser.h"
#include "tests/support/headless/FakeTray.h"

// The headless backend's native pieces: a fake web engine and a fake
// notification area. Install with HeadlessBackend::SetNativeChildFactory.
class FakeNativeChildren : public FakeBrowserFactory, public FakeTrayFactory {};
