#pragma once

namespace httplib {
class Server;
}  // namespace httplib

// Pages that try what no page may do to a player, under /demo/hostile/, for the launcher's
// tests (each can stand in for the login page through GameLoginUrl). `foreign` is an origin
// other than the site's that serves the same pages (the site under the name localhost).
//   downloads?foreign=O    starts downloads without a click: a hidden 10x10 frame of O, a
//                          download link clicked by the script, and the page's own navigation;
//                          reports "downloads-tried" once they have had their time; a click on
//                          it downloads clicked.txt
//   attachment?name=N      a file sent as an attachment named N
//   windows                opens a hundred windows at load and reports "windows-tried"; a click
//                          on it opens non-web addresses, then two web pages (/wg/?click=1, 2)
//   frame-play?foreign=O   a cross-origin frame of O that sends itself to an address of O that
//                          names the site's play page (/demo/hostile/phish?next=...)
//   launcher?game=G        left half: a link to the game page G (plain or hang) through an
//                          address that carries the play mark; right half: a button that
//                          reports "answered"
//   game?mode=G            reports "game-page"; with hang it then runs a script that never ends
void MountHostilePages(httplib::Server& server);
