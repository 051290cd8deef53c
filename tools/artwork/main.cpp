// wgqb-artwork OUTPUT-FOLDER: draws the launcher artwork and every design picture into
// OUTPUT-FOLDER (Skin/loginback.png, design/... and the theme icons icons/...), each also at
// twice the resolution for scaled displays (Skin/loginback@2x.png, design/login/min@2x.jpg...).
// The output is the same on every run.
#include "tools/artwork/AppIcons.h"
#include "tools/artwork/GameBar.h"
#include "tools/artwork/GameButtons.h"
#include "tools/artwork/ImageFile.h"
#include "tools/artwork/LoginBack.h"
#include "tools/artwork/LoginButtons.h"
#include "tools/artwork/PopupBack.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: wgqb-artwork OUTPUT-FOLDER\n";
    return 2;
  }
  const std::filesystem::path output = argv[1];
  try {
    for (int scale : {1, 2}) {
      Picture loginBack = DrawLoginBack(scale);
      WriteLoginButtons(loginBack, output / "design");
      WritePng(loginBack, output / "Skin" / "loginback.png");
      WriteGameBar(output / "design", scale);
      WriteGameButtons(output / "design", scale);
      WriteAppIcons(output / "design", scale);
      WritePopupBack(output / "design", scale);
    }
    WriteThemeIcons(output / "icons");
  } catch (const std::exception& error) {
    std::cerr << "wgqb-artwork: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
