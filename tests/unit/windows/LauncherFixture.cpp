/*
 * Readies the ground for launcher tests before a window exists: the constructor hands the backend
 * its fake native children, then puts artwork and settings on disk. Artwork and settings both go
 * through ReplaceFile, so a program running beside this one finds a whole file, old or new.
 * StartLauncher comes after these, and a test that wants other settings calls Configure again
 * first.
 */
#include "tests/unit/windows/LauncherFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CommandLine.h"
#include "core/uPublicConfig.h"
#include "core/uPublicUnit.h"
#include "platform/Utf8Path.h"
#include "tests/support/TestPng.h"

namespace fs = std::filesystem;

namespace {

// The tests of one program run side by side and share its folder: each writes
// through a temporary file of its own.
void ReplaceFile(const fs::path& path, const std::function<void(const fs::path&)>& write) {
  fs::create_directories(path.parent_path());
  fs::path temporary = path;
  // The temporary lies in the target's own folder, which keeps the rename within one file system,
  // where it replaces the old file in one step.
  temporary += ".new" + std::to_string(getpid());
  write(temporary);
  fs::rename(temporary, path);
}

}  // namespace

LauncherTest::LauncherTest() {
  auto children = std::make_unique<FakeNativeChildren>();
  // The pointer is taken before the move: the backend owns the object from then on, and `fakes`
  // only looks at it.
  fakes = children.get();
  app.Backend().SetNativeChildFactory(std::move(children));
  Application().SetMainFormOnTaskBar(true);
  WriteArtwork(kArtworkWidth, kArtworkHeight);
  Configure({});
}

LauncherTest::~LauncherTest() {
  // The update checker holds the login window: let it end before the window goes.
  if (FormLogin != nullptr) {
    auto checker = FormLogin->UpdateChecker();
    EXPECT_TRUE(app.Backend().PumpUntil([&] { return checker.expired(); }, 10000));
  }
}

void LauncherTest::Configure(const std::map<std::string, std::string>& settings,
                             const std::vector<std::string>& arguments) {
  std::map<std::string, std::string> values = {
      {"SiteBase", kSite},
      {"DownloadBase", "http://127.0.0.1:9"},
      {"ForumPageUrl", "http://forum.test/forumdisplay.php?fid=96"},
  };
  // Given settings win over the defaults. Each call starts from the defaults again, so values from
  // an earlier call do not carry over.
  for (const auto& [key, value] : settings) {
    values[key] = value;
  }
  // The stream closes when the lambda returns, so the text is on disk before the rename, and the
  // rename is done before the settings are loaded.
  ReplaceFile(PathFromUtf8(IniFilePath(false)), [&](const fs::path& path) {
    std::ofstream out(path);
    out << "[Common]\n";
    for (const auto& [key, value] : values) {
      out << key << "=" << value << "\n";
    }
  });
  LoadLanderConfig();
  std::vector<std::string> commandLine = {ExecutablePath()};
  commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
  SetCommandLine(commandLine);
}

void LauncherTest::WriteArtwork(int width, int height) {
  WriteArtworkFile(SkinImagePath(), width, height);
}

void LauncherTest::WriteArtwork2x(int width, int height) {
  WriteArtworkFile(SkinImage2xPath(), width, height);
}

void LauncherTest::WriteArtworkFile(const std::string& file, int width, int height) {
  ReplaceFile(file, [&](const fs::path& path) {
    WritePngFile(UniformPixels({width, height}, RGBColor(51, 77, 153), 128), path);
  });
}

void LauncherTest::WriteUnreadableArtwork() {
  ReplaceFile(SkinImagePath(), [](const fs::path& path) { std::ofstream(path) << "not a png"; });
}

void LauncherTest::StartLauncher() {
  Application().CreateForm<TFormBack>();
  FormBack->Show();
  Pump();
}

FakeBrowserPeer& LauncherTest::LoginView() {
  // At least one view must exist, as front() on an empty list is undefined.
  return *fakes->Views().front();
}
