#pragma once

// What the player is told when a file the launcher needs is missing or
// unusable: the artwork, the web engine module.
inline constexpr char kResourcesMissingText[] =
    "您的资源缺失，请下载新的程序或联系tolu9客服，谢谢！";
inline constexpr char kResourcesMissingCaption[] = "错误";
