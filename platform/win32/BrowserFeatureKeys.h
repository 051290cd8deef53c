#pragma once

#include <array>

// The browser control's features that the launcher chooses for its program:
// keys below the user's FeatureControl key, each with a value named after the
// program's file.
inline constexpr wchar_t kFeatureControlKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
inline constexpr wchar_t kBrowserEmulation[] = L"FEATURE_BROWSER_EMULATION";
inline constexpr wchar_t kPopupManagement[] = L"FEATURE_WEBOC_POPUPMANAGEMENT";
inline constexpr wchar_t kRestrictFileDownload[] = L"FEATURE_RESTRICT_FILEDOWNLOAD";
inline constexpr wchar_t kLocalMachineLockdown[] = L"FEATURE_LOCALMACHINE_LOCKDOWN";
inline constexpr std::array<const wchar_t*, 4> kProgramFeatures = {
    kBrowserEmulation, kPopupManagement, kRestrictFileDownload, kLocalMachineLockdown};
