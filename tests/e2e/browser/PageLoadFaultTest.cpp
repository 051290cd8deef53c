#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/browser/BrowserEngineFixture.h"
#include "tests/unit/network/FaultySite.h"

// A page such as the login page, loaded by the real engine from a server that
// fails in one way. The login window shows its error text and retries only
// when the view reports an error, so every load that shows no page must end
// in one, within the view's limit for a page that shows nothing.
namespace wgqb::browsertest {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr auto kFirstContentLimit = 30s;
constexpr auto kBound = kFirstContentLimit + 5s;

const std::string kPage =
    "<html><head><title>login</title></head><body>" + std::string(4096, ' ') + "</body></html>";

// Faults that still bring a whole or partial page, which the view shows.
bool BringsAPage(TNetworkFault fault) {
  return fault == TNetworkFault::Oversized || fault == TNetworkFault::ShortOfContentLength ||
         fault == TNetworkFault::ClosedMidBody;
}

struct TLoadRow {
  TLoadRow(const TFaultRow& row, const TCertificateFiles& certificate,
           std::unique_ptr<ShownView> shown)
      : Row(row), Site(row.Fault, kPage, 2s, certificate, "text/html"), View(std::move(shown)) {}

  bool Ended() const {
    return !View->peer->Busy() && (!View->client.Errors.empty() || !View->client.Completed.empty());
  }

  const TFaultRow& Row;
  TFaultySite Site;
  std::unique_ptr<ShownView> View;
  std::optional<std::chrono::milliseconds> Took;
};

class PageLoadFaultTest : public BrowserEngineTest {};

TEST_F(PageLoadFaultTest, EveryFaultEndsTheLoadInTimeAndAPageThatDoesNotComeIsAnError) {
  const TCertificateFiles certificate = MakeUnvouchedCertificate(Stack().Root());
  std::vector<std::unique_ptr<TLoadRow>> rows;
  for (const TFaultRow& row : kFaultRows) {
    rows.push_back(std::make_unique<TLoadRow>(row, certificate, Show()));
  }
  // Side by side: the slow rows all wait out the same limit.
  const auto started = TClock::now();
  for (auto& row : rows) {
    row->View->peer->Navigate(row->Site.Url());
  }
  Until(
      [&] {
        bool all = true;
        for (auto& row : rows) {
          if (!row->Took && row->Ended()) {
            row->Took =
                std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - started);
            ReportRowTime("login page", row->Row.Name, *row->Took);
          }
          all = all && row->Took;
        }
        return all;
      },
      kBound);

  for (auto& row : rows) {
    SCOPED_TRACE(row->Row.Name);
    EXPECT_TRUE(row->Took) << "the load still runs";
    if (BringsAPage(row->Row.Fault)) {
      EXPECT_FALSE(row->View->client.Completed.empty());
    } else {
      EXPECT_FALSE(row->View->client.Errors.empty())
          << "no error: the login window would not retry";
    }
  }
}

}  // namespace
}  // namespace wgqb::browsertest
