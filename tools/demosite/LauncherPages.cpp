/*
 * Builds the login form and the server list as documents for a window of fixed size. Each page
 * appends its parts to a body string in display order, escapes the one value passed in, and hands
 * the body to HtmlPage with kFrameStyle in front of its own style. The list takes its entries from
 * GameServers(), and its links and quick button share PlayHref.
 */
#include "tools/demosite/LauncherPages.h"

#include "tools/demosite/Html.h"
#include "tools/demosite/Servers.h"

namespace {

// Overflow is cut off, not scrolled, so whatever a page adds must fit in 288 px.
constexpr std::string_view kFrameStyle = R"(
html, body { width: 522px; height: 288px; overflow: hidden; }
body { background: radial-gradient(ellipse at 30% 20%, #1c3360 0%, #0b1530 60%, #081025 100%); }
)";

// With border-box sizing the side panel's 210 px include its padding, which leaves 522 - 210 = 312
// px for the form.
constexpr std::string_view kLoginStyle = R"(
.wrap { display: flex; height: 288px; }
.side { width: 210px; padding: 26px 18px; border-right: 1px solid rgba(201,162,74,.35);
  background: linear-gradient(160deg, rgba(45,79,130,.45), rgba(8,16,37,.2)); }
.side h2 { margin: 0 0 6px; font-size: 22px; color: #f3c969; letter-spacing: 2px;
  text-shadow: 0 0 8px rgba(243,201,105,.45); }
.side p { margin: 0 0 14px; color: #9fb4d3; }
.side li { margin: 6px 0; color: #d8d0b8; list-style: none; }
.side ul { padding: 0; margin: 0; }
.side li:before { content: "◆ "; color: #c9a24a; font-size: 10px; }
form { flex: 1; padding: 22px 26px; }
form h1 { margin: 0 0 14px; font-size: 17px; color: #fff3d0; }
form label { display: block; margin-bottom: 10px; color: #b9c6dc; }
form input { width: 100%; margin-top: 3px; }
.error { min-height: 18px; color: #ff8a7a; }
.submit { width: 100%; padding: 7px; font-size: 15px; letter-spacing: 4px; margin-top: 2px; }
.hint { margin-top: 8px; color: #7f93b3; font-size: 12px; }
)";

// Six servers in three columns make two rows: 2 * 52 + 8 gap + 12 padding = 124 px of grid height.
// A seventh would add 60 px.
constexpr std::string_view kListStyle = R"(
.top { display: flex; justify-content: space-between; align-items: center; height: 38px;
  padding: 0 14px; border-bottom: 1px solid rgba(201,162,74,.4);
  background: linear-gradient(#1d3562, #0e1d3d); }
.top .who { color: #fff3d0; }
.recent { padding: 9px 14px 4px; color: #9fb4d3; }
.grid { display: grid; grid-template-columns: repeat(3, 1fr); gap: 8px; padding: 6px 14px; }
.server { display: block; height: 52px; padding: 7px 10px; border: 1px solid rgba(201,162,74,.55);
  border-radius: 5px; background: linear-gradient(#213d6c, #10203f); color: #fff3d0; }
.server:hover { background: linear-gradient(#3a5f98, #1a3360); text-decoration: none;
  box-shadow: 0 0 8px rgba(243,201,105,.5); }
.server b { display: block; font-size: 14px; }
.badge { font-size: 11px; padding: 0 5px; border-radius: 3px; background: #2f8f5b; color: #fff; }
.badge.hot { background: #c0392b; }
.badge.new { background: #d68910; }
.foot { display: flex; justify-content: space-between; align-items: center; padding: 6px 14px; }
.foot button { padding: 3px 10px; font-size: 12px; }
)";

// Compares with the exact status text in the server table; 推薦, 順暢 and anything else get the plain
// badge.
std::string BadgeClass(std::string_view status) {
  if (status == "火爆") {
    return "badge hot";
  }
  if (status == "新服") {
    return "badge new";
  }
  return "badge";
}

std::string PlayHref(int sid) {
  return std::string(kPlayPath) + "?sid=" + std::to_string(sid);
}

}  // namespace

std::string LoginPage(std::string_view error) {
  std::string body = R"(<div class="wrap">
<div class="side">
  <h2>霧港奇兵錄</h2>
  <p>星樂遊戲 · 海港奇幻冒險</p>
  <ul><li>新服「霧都之心」火熱開啟</li><li>登入即領航海補給箱</li><li>冬季燈塔祭限時開放</li></ul>
</div>
<form method="post" action="/wg/launcher/login" autocomplete="on">
  <h1>星樂帳號登入</h1>
  <label>帳號<input name="account" id="account" maxlength="32" autofocus></label>
  <label>密碼<input name="password" id="password" type="password" maxlength="64"></label>
  <div class="error" id="error">)";
  // The text lands in element content, hence the escape. The div stays when error is empty, and
  // its min-height of 18 px keeps the button from moving.
  body += HtmlEscape(error);
  body += R"(</div>
  <button class="submit" type="submit" id="login">登入</button>
  <div class="hint">示範站：任意帳號與密碼皆可登入。</div>
</form>
</div>)";
  return HtmlPage("星樂 - 霧港奇兵錄登入", std::string(kFrameStyle) + std::string(kLoginStyle),
                  body);
}

std::string ServerListPage(std::string_view account) {
  std::string body =
      "<div class=\"top\"><span class=\"who\">歡迎回來，<span class=\"gold\" id=\"account\">";
  body += HtmlEscape(account);
  body += "</span></span><a id=\"logout\" href=\"";
  body += kLogoutUrlPath;
  body += "\">【登出】</a></div>\n";
  body += "<div class=\"recent\">請選擇伺服器進入遊戲：</div>\n<div class=\"grid\">\n";
  for (const GameServer& server : GameServers()) {
    // name and status go in unescaped, so the server table must keep them free of markup
    // characters.
    body += "<a class=\"server\" id=\"server" + std::to_string(server.sid) + "\" href=\"" +
            PlayHref(server.sid) + "\"><b>S" + std::to_string(server.sid) + " " +
            std::string(server.name) + "</b><span class=\"" + BadgeClass(server.status) + "\">" +
            std::string(server.status) + "</span></a>\n";
  }
  // The button loads the game page into a hidden iframe, so the request comes from a subframe
  // while the list stays on screen.
  body += R"(</div>
<div class="foot"><span class="muted">伺服器時間以台北時間為準</span>
<button id="quick" onclick="document.getElementById('quickframe').src=')";
  // The address sits in a single-quoted script string inside a double-quoted attribute, so it must
  // contain neither quote.
  body += PlayHref(1);
  body += R"('">快速進入 S1</button></div>
<iframe id="quickframe" style="display:none" title="quick"></iframe>)";
  return HtmlPage("星樂 - 霧港奇兵錄伺服器列表", std::string(kFrameStyle) + std::string(kListStyle),
                  body);
}
