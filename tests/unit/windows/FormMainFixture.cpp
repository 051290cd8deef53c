/*
 * Puts the game window on the headless backend and lets tests open it, click in it and answer its
 * menus. The constructor installs the recording child factory, the screen, the title, the icon and
 * the play URL, and OpenGame creates the form afterwards so that it finds them in place. Each view
 * logs its own navigations and stops, and hands the log to the factory as it dies, so it can be
 * read once the page is gone.
 */
#include "tests/unit/windows/FormMainFixture.h"

#include <algorithm>

#include "assets/DesignData.h"
#include "windows/LauncherPictures.h"

namespace {

class RecordingBrowserPeer : public FakeBrowserPeer {
 public:
  RecordingBrowserPeer(RecordingBrowserFactory& factory, IBrowserPeerClient& client,
                       const TBrowserSettings& settings)
      : FakeBrowserPeer(factory, client, settings), factory_(factory) {}
  // Last moment the log exists, so it is copied to the factory, which must outlive its views.
  ~RecordingBrowserPeer() override { factory_.FreedViews.push_back(log_); }

  void Navigate(const std::string& url) override {
    log_.push_back("navigate " + url);
    FakeBrowserPeer::Navigate(url);
  }
  void Stop() override {
    log_.push_back("stop");
    FakeBrowserPeer::Stop();
  }

 private:
  RecordingBrowserFactory& factory_;
  std::vector<std::string> log_;
};

}  // namespace

std::unique_ptr<IBrowserPeer> RecordingBrowserFactory::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  return std::make_unique<RecordingBrowserPeer>(*this, client, settings);
}

FormMainTest::FormMainTest() {
  auto children = std::make_unique<RecordingBrowserFactory>();
  fakes = children.get();
  // Ownership goes to the backend; the raw pointer taken above stays usable only as long as the
  // backend keeps the factory.
  app.Backend().SetNativeChildFactory(std::move(children));
  app.Backend().SetScreen({0, 0, 1366, 768}, {0, 0, 1366, 728});
  Application().SetTitle(kTitle);
  Application().Icon().SetGraphic(DesignPicture(design::kAppIcon256));
  GamePlayUrl = kPlayUrl;
}

FormMainTest::~FormMainTest() {
  // The URL lives outside the fixture, so it is emptied to keep it from the next test.
  GamePlayUrl.clear();
}

TFormMain& FormMainTest::OpenGame() {
  FormMain = &Application().NewForm<TFormMain>();
  FormMain->Show();
  Pump();
  return *FormMain;
}

TPoint FormMainTest::PointIn(const TControl& control, int dx, int dy) {
  TPoint origin = control.OriginInForm();
  return {origin.X + dx, origin.Y + dy};
}

std::vector<std::string> FormMainTest::OpenMenuCaptions() {
  std::vector<std::string> captions;
  // With no menu opened yet the list stays empty, and ChooseMenuEntry then fails its assertion.
  if (!app.Backend().MenuCalls().empty()) {
    for (const TMenuEntry& entry : app.Backend().MenuCalls().back().Entries) {
      captions.push_back(entry.Caption);
    }
  }
  return captions;
}

void FormMainTest::ChooseMenuEntry(const std::string& caption) {
  std::vector<std::string> captions = OpenMenuCaptions();
  auto it = std::find(captions.begin(), captions.end(), caption);
  ASSERT_NE(it, captions.end()) << caption;
  // The backend is given a position, so of two equal captions the first is chosen.
  app.Backend().ChooseMenuEntry(static_cast<int>(it - captions.begin()));
  Pump();
}
