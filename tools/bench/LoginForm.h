#pragma once

#include <string>

// A page that logs in at the demo site with the site's own form, sent as soon as it loads: the
// site answers with its session cookie and the server list.
inline std::string LoginForm(const std::string& origin) {
  return "<html><body><form id=f method=post action='" + origin +
         "/wg/launcher/login'><input name=account value=captain>"
         "<input name=password value=secret></form>"
         "<script>document.getElementById('f').submit();</script></body></html>";
}
