/*
 * Builds the platform's public pages. Each of the four portal pages joins cards into a content
 * string and passes it to Portal, which puts the navigation bar and headline before it and the
 * footer after it, then calls HtmlPage. NoticePage goes to HtmlPage directly and so has no
 * navigation. Nav, Portal and Card insert their arguments unescaped, so text from outside must be
 * escaped first, as ForumPage does with boardId.
 */
#include "tools/demosite/PortalPages.h"

#include "tools/demosite/Html.h"
#include "tools/demosite/Servers.h"

namespace {

// The card grid fits as many columns of at least 260 px as it can: a main element 1000 px wide has
// 920 px inside, so three columns with two 18 px gaps (816 px) fit and a fourth does not.
constexpr std::string_view kPortalStyle = R"(
body { background: linear-gradient(#0a1228, #101c3b 400px, #0a1228); min-height: 100vh; }
nav { display: flex; align-items: center; gap: 28px; height: 56px; padding: 0 40px;
  background: linear-gradient(#1c3360, #0e1d3d); border-bottom: 2px solid #c9a24a; }
nav .brand { font-size: 22px; font-weight: bold; color: #f3c969; letter-spacing: 3px; }
nav a { color: #e8e2cf; font-size: 15px; }
nav a.here { color: #f3c969; border-bottom: 2px solid #f3c969; padding-bottom: 4px; }
.hero { padding: 48px 40px; background: radial-gradient(ellipse at 70% 40%, #2d4f82, transparent 70%); }
.hero h1 { margin: 0 0 10px; font-size: 34px; color: #fff3d0; text-shadow: 0 0 12px rgba(243,201,105,.5); }
.hero p { margin: 0; font-size: 16px; color: #b9c6dc; }
main { padding: 0 40px 40px; display: grid; grid-template-columns: repeat(auto-fill, minmax(260px, 1fr)); gap: 18px; }
.card { border: 1px solid rgba(201,162,74,.5); border-radius: 8px; padding: 18px;
  background: linear-gradient(#182d55, #0d1a36); }
.card h3 { margin: 0 0 8px; color: #f3c969; }
.card p { margin: 0 0 10px; color: #c8d2e3; line-height: 1.6; }
table { width: 100%; border-collapse: collapse; }
td, th { padding: 8px 10px; border-bottom: 1px solid rgba(143,163,194,.25); text-align: left; }
th { color: #f3c969; }
footer { padding: 20px 40px; color: #6f83a3; border-top: 1px solid rgba(143,163,194,.2); }
)";

// here must equal one of the item names exactly; with no match the bar appears with no entry
// highlighted.
std::string Nav(std::string_view here) {
  struct Item {
    std::string_view name, href;
  };
  constexpr Item kItems[] = {{"官網首頁", "/wg/"},
                             {"儲值中心", "/pay_tw/"},
                             {"遊戲論壇", "/forum/forumdisplay.php?fid=96"},
                             {"客服中心", "/service/"}};
  std::string nav = "<nav><span class=\"brand\">星樂遊戲</span>";
  for (const Item& item : kItems) {
    nav += "<a href=\"" + std::string(item.href) + "\"";
    nav += item.name == here ? " class=\"here\">" : ">";
    nav += std::string(item.name) + "</a>";
  }
  return nav + "</nav>\n";
}

// here does two jobs: it selects the highlighted entry and forms the document title, while title
// is the headline. The home page uses that split: its document title is 星樂 - 官網首頁, its headline
// 霧港奇兵錄.
std::string Portal(std::string_view here, std::string_view title, std::string_view lead,
                   std::string_view content) {
  std::string body = Nav(here);
  body += "<div class=\"hero\"><h1>" + std::string(title) + "</h1><p>" + std::string(lead) +
          "</p></div>\n<main>";
  body += content;
  body += "</main>\n<footer>© 星樂遊戲 版權所有　本站為示範站，不處理真實帳號與付款。</footer>";
  return HtmlPage("星樂 - " + std::string(here), kPortalStyle, body);
}

std::string Card(std::string_view title, std::string_view text) {
  return "<div class=\"card\"><h3>" + std::string(title) + "</h3><p>" + std::string(text) +
         "</p></div>\n";
}

}  // namespace

std::string HomePage() {
  std::string content =
      Card("新服「霧都之心」火熱開啟", "全新伺服器開放，登入即領航海補給箱與限定船帆外觀。");
  content += Card("冬季燈塔祭", "點亮十二座燈塔，贏取傳說船長稱號。活動期間經驗加倍。");
  content += Card("微端下載", "使用霧港奇兵錄微端登入器，一鍵進入遊戲，老闆鍵隨時隱藏。");
  // Written out instead of using Card, which wraps its text in a paragraph; a table start tag
  // would close that paragraph.
  std::string servers = "<div class=\"card\"><h3>伺服器一覽</h3><table>";
  for (const GameServer& server : GameServers()) {
    servers += "<tr><td>S" + std::to_string(server.sid) + " " + std::string(server.name) +
               "</td><td>" + std::string(server.status) + "</td></tr>";
  }
  content += servers + "</table></div>\n";
  return Portal("官網首頁", "霧港奇兵錄", "星樂遊戲 · 霧中的港口，等待新的船長。", content);
}

std::string PayPage() {
  std::string content = "<div class=\"card\"><h3>星幣儲值</h3><table>";
  content += "<tr><th>方案</th><th>星幣</th><th>贈送</th></tr>";
  content += "<tr><td>NT$ 150</td><td>150</td><td>—</td></tr>";
  content += "<tr><td>NT$ 500</td><td>500</td><td>25</td></tr>";
  content += "<tr><td>NT$ 1000</td><td>1000</td><td>80</td></tr>";
  content += "<tr><td>NT$ 3000</td><td>3000</td><td>300</td></tr></table></div>\n";
  content += Card("付款方式", "信用卡、超商代碼、點數卡。示範站不會進行任何付款。");
  return Portal("儲值中心", "儲值中心", "星幣可用於所有星樂遊戲。", content);
}

std::string ServicePage() {
  std::string content =
      Card("常見問題", "登入器無法載入頁面？請檢查網路連線，登入器會每五秒自動重試。");
  content += Card("帳號安全", "請勿將帳號密碼告訴他人，星樂客服不會向您索取密碼。");
  content += Card("聯絡我們", "客服時間：每日 09:00 – 22:00　客服信箱：service@example.invalid");
  return Portal("客服中心", "客服中心", "有任何問題，我們都在這裡。", content);
}

std::string ForumPage(std::string_view boardId) {
  // The card spans from the first grid line to the last, so the topic table gets the full width
  // instead of one column.
  std::string content = "<div class=\"card\" style=\"grid-column: 1 / -1\"><h3>霧港奇兵錄 討論區";
  // The board id is just shown, not looked up: the topics are the same whatever it is.
  content += "<span class=\"muted\">（版塊 " + HtmlEscape(boardId) + "）</span></h3><table>";
  content += "<tr><th>主題</th><th>作者</th><th>回覆</th></tr>";
  content += "<tr><td>【公告】新服「霧都之心」開服活動說明</td><td>GM 小霧</td><td>128</td></tr>";
  content += "<tr><td>新手船長必看：航線與補給攻略</td><td>燈塔守望者</td><td>64</td></tr>";
  content += "<tr><td>老闆鍵真好用，上班摸魚不怕被抓</td><td>鹽霧港漁夫</td><td>33</td></tr>";
  content += "<tr><td>求組隊：沉船礁副本</td><td>星錨</td><td>12</td></tr></table></div>\n";
  return Portal("遊戲論壇", "遊戲論壇", "與其他船長交流心得。", content);
}

std::string NoticePage(std::string_view title, std::string_view message) {
  std::string body =
      "<div style=\"max-width:460px;margin:60px auto;padding:24px;border:1px solid "
      "#c9a24a;border-radius:8px;background:#10203f\"><h2 class=\"gold\">";
  body += HtmlEscape(title) + "</h2><p>" + HtmlEscape(message) + "</p>";
  // This path repeats kLauncherPath as text, so the two have to change together.
  body += "<p><a href=\"/wg/launcher/\">返回登入頁</a></p></div>";
  // title goes in plain here, since HtmlPage escapes it: escaped twice, A&B would read A&amp;B in
  // the document title.
  return HtmlPage("星樂 - " + std::string(title), "", body);
}
