#pragma once

#include <filesystem>

// Whether GL on this machine can run on a GPU this session may use: a DRM render node under
// driFolder that opens for reading and writing, and software GL not asked for. Without one, Mesa
// renders in software (llvmpipe), and what the web engine does fastest changes.
bool HasUsableGpu(const std::filesystem::path& driFolder = "/dev/dri");
