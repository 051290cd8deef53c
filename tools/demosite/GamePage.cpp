/*
 * Builds a game page whose buttons exercise what a client has to handle: title changes, reload
 * commands sent in several ways, new windows, dialogs and keyboard input. The body is assembled as
 * text with the account, server and command links filled in, and a short generated script hands
 * the same values to the fixed one. That script wires the buttons by their ids, draws the sea and
 * reports what happens to /demo/event. A reload command carries its way of being sent in "via",
 * which the next page load shows.
 */
#include "tools/demosite/GamePage.h"

#include "tools/demosite/Html.h"

namespace {

// The game area takes the width the side panel leaves, and min-width: 0 lets it shrink. The canvas
// fills that area through the style; the script copies the resulting size into the canvas's own
// pixel size.
constexpr std::string_view kGameStyle = R"(
html, body { height: 100%; overflow: hidden; }
body { display: flex; background: #050b1c; }
.game { position: relative; flex: 1; min-width: 0; }
#sea { position: absolute; inset: 0; width: 100%; height: 100%; display: block; }
.hud { position: absolute; left: 16px; top: 12px; padding: 6px 14px; border: 1px solid #c9a24a;
  border-radius: 16px; background: rgba(8,16,37,.75); color: #fff3d0; font-size: 14px; }
.via { position: absolute; left: 16px; bottom: 14px; padding: 4px 12px; border-radius: 12px;
  background: rgba(8,16,37,.7); color: #9fb4d3; }
.logo { position: absolute; right: 24px; top: 18px; font-size: 30px; font-weight: bold;
  color: #f3c969; letter-spacing: 4px; text-shadow: 0 0 14px rgba(243,201,105,.6); }
aside { width: 330px; overflow-y: auto; padding: 10px 14px; border-left: 2px solid #c9a24a;
  background: linear-gradient(#13264a, #0a1430); }
aside h2 { margin: 4px 0 8px; font-size: 16px; color: #f3c969; }
section { margin-bottom: 10px; padding: 8px 10px; border: 1px solid rgba(201,162,74,.35);
  border-radius: 6px; background: rgba(8,16,37,.45); }
section h3 { margin: 0 0 6px; font-size: 13px; color: #fff3d0; }
section .row { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; }
section button, section .button { padding: 3px 9px; font-size: 12px; }
form { display: inline; margin: 0; }
#chat, #notes { width: 100%; margin-top: 4px; }
#notes { height: 46px; resize: none; }
#keys { margin-top: 4px; min-height: 18px; color: #9fb4d3; font-size: 12px; word-break: break-all; }
#chatlog { max-height: 54px; overflow: hidden; color: #d8d0b8; font-size: 12px; }
)";

// Reads origin, animated and command(), which GamePage declares in front of it. Each id looked up
// has to exist in the body: a missing one throws and stops everything after it, including the
// drawing and the "loaded" report. The title at load is kept in base, so moods replace each other
// instead of piling up. The ship moves 25 px a second and wraps out of sight: at a width of 1000
// its x runs from -150 up to 1150. The first frame is requested in either motion, and draw asks
// for another just when animated is true.
constexpr std::string_view kGameScript = R"(
function report(name, value) {
  fetch('/demo/event?name=' + encodeURIComponent(name) + '&value=' + encodeURIComponent(value),
        {cache: 'no-store'}).catch(function () {});
}
var base = document.title;
var moods = [' · 航行中', ' · 戰鬥中', ' · 港口休整'];
var mood = 0;
function setTitle(text) { document.title = text; report('title', text); }
document.getElementById('title-next').onclick = function () {
  setTitle(base + moods[mood]); mood = (mood + 1) % moods.length;
};
document.getElementById('title-long').onclick = function () {
  setTitle(base + ' · 這是一個非常非常長的頁面標題，用來檢查標題列的寬度限制與截斷顯示');
};
document.getElementById('cmd-open').onclick = function () { window.open(command('open')); };
document.getElementById('cmd-iframe').onclick = function () {
  var frame = document.createElement('iframe');
  frame.style.display = 'none';
  frame.src = command('iframe');
  document.body.appendChild(frame);
};
document.getElementById('cmd-script').onclick = function () {
  var link = document.createElement('a');
  link.href = command('script');
  document.body.appendChild(link);
  link.click();
};
document.getElementById('win-command').onclick = function () {
  window.open(origin + '/wg/?client_command=share');
};
document.getElementById('win-plain').onclick = function () { window.open(origin + '/wg/'); };
document.getElementById('dlg-alert').onclick = function () {
  alert('霧港奇兵錄：這是一則提示。');
  document.getElementById('dlg-result').textContent = 'alert 已返回';
  report('alert', 'returned');
};
document.getElementById('dlg-confirm').onclick = function () {
  var accepted = confirm('確定要出航嗎？');
  document.getElementById('dlg-result').textContent = accepted ? '已確定' : '已取消';
  report('confirm', accepted ? 'accepted' : 'declined');
};
var keys = [];
document.addEventListener('keydown', function (event) {
  var name = (event.ctrlKey ? 'Ctrl+' : '') + (event.shiftKey && event.key.length > 1 ? 'Shift+' : '') + event.key;
  keys.push(name);
  if (keys.length > 12) { keys.shift(); }
  document.getElementById('keys').textContent = keys.join(' ');
  report('key', name);
});
document.getElementById('chat').addEventListener('keydown', function (event) {
  if (event.key !== 'Enter' || this.value === '') { return; }
  var line = document.createElement('div');
  line.textContent = '我：' + this.value;
  document.getElementById('chatlog').appendChild(line);
  report('chat', this.value);
  this.value = '';
});
document.getElementById('notes').addEventListener('change', function () { report('notes', this.value); });

// The harbour at night: a ship rides the swell under the moon.
var canvas = document.getElementById('sea');
var context = canvas.getContext('2d');
function draw(time) {
  var width = canvas.width = canvas.clientWidth;
  var height = canvas.height = canvas.clientHeight;
  var horizon = height * 0.58;
  var sky = context.createLinearGradient(0, 0, 0, horizon);
  sky.addColorStop(0, '#050b1c'); sky.addColorStop(1, '#2a4a6a');
  context.fillStyle = sky; context.fillRect(0, 0, width, horizon);
  context.fillStyle = '#f6ecc8';
  context.beginPath(); context.arc(width * 0.78, height * 0.2, 34, 0, Math.PI * 2); context.fill();
  var sea = context.createLinearGradient(0, horizon, 0, height);
  sea.addColorStop(0, '#1b3550'); sea.addColorStop(1, '#040a16');
  context.fillStyle = sea; context.fillRect(0, horizon, width, height - horizon);
  context.strokeStyle = 'rgba(246,236,200,.35)';
  for (var row = 0; row < 14; row++) {
    var y = horizon + 8 + row * row * 1.6;
    context.beginPath();
    for (var x = 0; x <= width + 24; x += 24) {
      context.lineTo(x, y + Math.sin(x / 60 + time / 700 + row) * (1 + row * 0.3));
    }
    context.stroke();
  }
  var shipX = (width * 0.35 + time / 40) % (width + 300) - 150;
  var shipY = horizon + 30 + Math.sin(time / 600) * 4;
  context.fillStyle = '#0b1224'; context.strokeStyle = '#c9a24a';
  context.beginPath(); context.moveTo(shipX - 70, shipY - 20); context.lineTo(shipX + 80, shipY - 24);
  context.lineTo(shipX + 40, shipY); context.lineTo(shipX - 50, shipY); context.closePath();
  context.fill(); context.stroke();
  context.fillStyle = 'rgba(220,222,214,.9)';
  [[-35, 70], [5, 95], [42, 72]].forEach(function (mast) {
    context.fillRect(shipX + mast[0] - 16, shipY - 24 - mast[1], 32, mast[1] * 0.4);
    context.fillRect(shipX + mast[0] - 19, shipY - 20 - mast[1] * 0.55, 38, mast[1] * 0.45);
  });
  if (animated) {
    requestAnimationFrame(draw);
  }
}
requestAnimationFrame(draw);
report('loaded', document.title);
)";

// The via text is not encoded, so it has to be a plain word such as "link" or "form".
std::string PlayUrl(std::string_view origin, int sid, std::string_view via) {
  return std::string(origin) + std::string(kPlayPath) + "?sid=" + std::to_string(sid) +
         "&via=" + std::string(via);
}

// The part after the bar is a complete address. When the client loads it, the site reads via from
// its query and the page can tell which way the command came.
std::string Command(std::string_view origin, int sid, std::string_view via) {
  return "client://loadgame|" + PlayUrl(origin, sid, via);
}

// Assumes that the sids run from 1 to the number of servers and that there is at least one. With
// three servers, 1 leads to 2 and 3 leads back to 1; with a single server the result is the same
// server.
int NextSid(int sid) {
  const auto servers = GameServers();
  return sid % static_cast<int>(servers.size()) + 1;
}

std::string ViaText(std::string_view via) {
  // A first visit has no via in its address. Otherwise the value comes from the request, so it is
  // escaped before it goes into the page.
  if (via.empty()) {
    return "首次進入";
  }
  return "重新載入（" + HtmlEscape(via) + "）";
}

}  // namespace

// The account, origin and via stem from the request and are escaped wherever they enter the HTML
// or the script. The server's name is inserted as it is, so the server table has to hold text that
// is valid in HTML.
std::string GamePage(const GameServer& server, std::string_view account, std::string_view origin,
                     std::string_view via, GameMotion motion) {
  const std::string sid = std::to_string(server.sid);
  const std::string serverName = "S" + sid + " " + std::string(server.name);
  const int next = NextSid(server.sid);

  // The canvas comes first and the labels after it, so that they are painted on top; all of them
  // are positioned inside this div.
  std::string body = "<div class=\"game\"><canvas id=\"sea\"></canvas>";
  body += "<div class=\"hud\">船長 <span class=\"gold\" id=\"account\">" + HtmlEscape(account) +
          "</span> · " + serverName + " · Lv.12 · 金幣 3,280</div>";
  body += "<div class=\"logo\">霧港奇兵錄</div>";
  // The second closing tag ends the game div opened with the canvas, which makes the side panel
  // its neighbour in the flex row.
  body += "<div class=\"via\" id=\"via\">本次載入方式：" + ViaText(via) + "</div></div>\n";

  body += "<aside><h2>客戶端功能</h2>\n";
  body += R"(<section><h3>頁面標題</h3><div class="row">
<button id="title-next">更換標題</button><button id="title-long">超長標題</button></div></section>
)";
  body += "<section><h3>重新載入指令</h3><div class=\"row\">";
  // The command holds an "&" between sid and via, so it is escaped for the attribute; the browser
  // turns it back before it follows the link.
  body += "<a class=\"button\" id=\"cmd-link\" href=\"" +
          HtmlEscape(Command(origin, server.sid, "link")) + "\">連結</a>";
  body += "<a class=\"button\" id=\"cmd-blank\" target=\"_blank\" href=\"" +
          HtmlEscape(Command(origin, server.sid, "blank")) + "\">新視窗連結</a>";
  // With post the query in the action stays intact, whereas a GET form would put its own fields in
  // place of sid and via.
  body += "<form id=\"cmd-form\" method=\"post\" action=\"" +
          HtmlEscape(Command(origin, server.sid, "form")) + "\"><button>表單</button></form>";
  // These three have no address of their own: the script builds the command when they are clicked,
  // each with its own via word.
  body += "<button id=\"cmd-open\">window.open</button>";
  body += "<button id=\"cmd-iframe\">iframe</button>";
  body += "<button id=\"cmd-script\">腳本點擊</button>";
  // The one command that names another server, so the client ends up on a page with a different
  // title and sid.
  body += "<a class=\"button\" id=\"cmd-switch\" href=\"" +
          HtmlEscape(Command(origin, next, "switch")) + "\">換到 S" + std::to_string(next) + "</a>";
  body += "</div></section>\n";
  // The ids in this block are those the script looks up for the windows, dialogs, chat, notes and
  // key list; rename them in both places. The last line closes the side panel opened above.
  body += R"(<section><h3>新視窗</h3><div class="row">
<button id="win-command">含 client_command</button><button id="win-plain">一般新視窗</button>
<a class="button" id="win-link" target="_blank" href="/wg/">官網（新視窗連結）</a></div></section>
<section><h3>對話框</h3><div class="row">
<button id="dlg-alert">alert</button><button id="dlg-confirm">confirm</button>
<span id="dlg-result"></span></div></section>
<section><h3>鍵盤輸入</h3>
<input id="chat" placeholder="輸入聊天內容，按 Enter 送出" autocomplete="off">
<div id="chatlog"></div>
<textarea id="notes" placeholder="航海日誌"></textarea>
<div id="keys"></div></section>
</aside>)";

  // The origin lands inside a quoted script string, so it needs the escaping for scripts, not the
  // one for HTML.
  std::string script = "var origin = '" + ScriptEscape(origin) + "';\n";
  // The still page draws one frame and then requests no more.
  script += motion == GameMotion::kAnimated ? "var animated = true;\n" : "var animated = false;\n";
  // The script's counterpart of Command(), to be kept in step with it. The sid is written in now
  // and via is added at the click, so command('open') for server 1 ends in "?sid=1&via=open".
  script += "function command(via) { return 'client://loadgame|' + origin + '" +
            ScriptEscape(std::string(kPlayPath)) + "?sid=" + sid + "&via=' + via; }\n";
  script += kGameScript;
  // The title given here is what the script later reads as its base and sends with the "loaded"
  // report.
  return HtmlPage("霧港奇兵錄 - " + serverName, kGameStyle, body, script);
}
