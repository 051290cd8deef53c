#pragma once

// The delimiter between the folders of a path on the host: '/' on Linux,
// '\' on Windows. std::filesystem accepts '/' on both.
#if defined(_WIN32)
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif
