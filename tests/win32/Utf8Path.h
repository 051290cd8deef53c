#pragma once

#include "platform/Utf8Path.h"
