#pragma once

namespace httplib {
class Server;
}  // namespace httplib

// The announcement feeds and pages under /popup/:
//   feed.xml     an announcement that has ended (id 100), one shown for 60 s (id 101, due now)
//                and one that stays until closed (id 102);
//   failing.xml  one announcement (id 110) whose page answers 404;
//   broken.xml   a feed whose first item's address holds markup, so nothing is selected;
//   slow.xml     feed.xml after 20 s;
//   N.html       the page of announcement N.
void MountAnnouncements(httplib::Server& server);
