#pragma once

#include "tools/artwork/Cairo.h"

// The launcher artwork "Skin/loginback.png": 1024 x 768 with soft transparent edges.
Picture DrawLoginBack(int scale);
