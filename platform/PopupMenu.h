#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

class TMenuItem : public TComponent {
 public:
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
  TNotifyEvent OnClick;

  void Click();
};

// A context menu. Captions are shown as they are: no access keys are added
// or interpreted.
class TPopupMenu : public TComponent {
 public:
  TPopupMenu();

  TMenuItem& Add(const std::string& caption, TNotifyEvent onClick = nullptr);
  const std::vector<TMenuItem*>& Items() const { return items_; }
  // Runs OnPopup, then opens the menu with its top-left at the screen point.
  // A chosen item's OnClick runs later, on the GUI thread.
  void Popup(int x, int y);

  TNotifyEvent OnPopup;

 private:
  std::vector<TMenuItem*> items_;
  // Lets a choice that arrives after the menu is gone be ignored.
  std::shared_ptr<TPopupMenu*> alive_;
};
