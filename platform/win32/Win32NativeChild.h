#pragma once

// The window property under which a native child's window (the browser
// control's host) keeps the portable handle that its key messages name.
inline constexpr const wchar_t* kNativeChildHandleProperty = L"wgqb.handle";
