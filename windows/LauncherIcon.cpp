#include "windows/LauncherIcon.h"

#include "platform/Application.h"
#include "platform/Picture.h"

TNotifyIconData LauncherIconData(THandle owner, const char* tip) {
  TPicture& icon = Application().Icon();
  return {.Wnd = owner, .Icon = icon.HasGraphic() ? icon.Graphic()->Pixels() : nullptr, .Tip = tip};
}
