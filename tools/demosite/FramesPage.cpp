/*
 * Builds a page whose script moves sprites over a canvas and reports its own frame rate. The
 * sprite count is the only input from C++ and reaches the script as a global variable set ahead of
 * it.
 */
#include "tools/demosite/FramesPage.h"

#include "tools/demosite/Html.h"

namespace {

constexpr std::string_view kFramesStyle = R"(
html, body { height: 100%; overflow: hidden; }
#scene { display: block; width: 100%; height: 100%; }
)";

// Ships wrap at the canvas size plus 32 and are drawn 32 px up and left, so they slide in and out
// at the edges: at width 800, x runs below 832 and is drawn from -32. The rate divides by the time
// really elapsed, so 90 frames in 1,500 ms report 60.
constexpr std::string_view kFramesScript = R"(
var canvas = document.getElementById('scene');
var context = canvas.getContext('2d');
var sprite = document.createElement('canvas');
sprite.width = sprite.height = 32;
var pen = sprite.getContext('2d');
var hull = pen.createLinearGradient(0, 0, 0, 32);
hull.addColorStop(0, '#f3c969'); hull.addColorStop(1, '#7a4a12');
pen.fillStyle = hull;
pen.beginPath(); pen.moveTo(2, 18); pen.lineTo(30, 18); pen.lineTo(24, 30); pen.lineTo(8, 30);
pen.closePath(); pen.fill();
pen.fillStyle = '#e8e2cf'; pen.fillRect(14, 2, 4, 16); pen.fillRect(6, 4, 20, 10);

var ships = [];
for (var i = 0; i < SPRITES; i++) {
  ships.push({x: (i * 97) % 1000, y: (i * 57) % 700, dx: 1 + i % 5, dy: 1 + i % 3});
}
var frames = 0;
var second = performance.now();
function draw(time) {
  // Setting a canvas's size clears and reallocates it: only when the window's size changed.
  if (canvas.width !== canvas.clientWidth || canvas.height !== canvas.clientHeight) {
    canvas.width = canvas.clientWidth;
    canvas.height = canvas.clientHeight;
  }
  var width = canvas.width;
  var height = canvas.height;
  context.fillStyle = '#0b2340';
  context.fillRect(0, 0, width, height);
  ships.forEach(function (ship) {
    ship.x = (ship.x + ship.dx) % (width + 32);
    ship.y = (ship.y + ship.dy) % (height + 32);
    context.drawImage(sprite, ship.x - 32, ship.y - 32);
  });
  frames++;
  if (time - second >= 1000) {
    fetch('/demo/event?name=fps&value=' + Math.round(frames * 1000 / (time - second)),
          {cache: 'no-store'}).catch(function () {});
    frames = 0;
    second = time;
  }
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
)";

}  // namespace

std::string FramesPage(int sprites) {
  // SPRITES has to come first, because the script's loop reads it as soon as it runs.
  const std::string script =
      "var SPRITES = " + std::to_string(sprites) + ";\n" + std::string(kFramesScript);
  return HtmlPage("霧港奇兵錄 - 艦隊演習", kFramesStyle, "<canvas id=\"scene\"></canvas>", script);
}
