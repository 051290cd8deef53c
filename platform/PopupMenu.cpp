/*
 * Shows a menu built from the items it owns and turns the chosen index back into a click on the
 * item at that position. The choice may arrive after Popup has returned, so the callback holds
 * only a weak link to the menu.
 */
#include "platform/PopupMenu.h"

#include "platform/Application.h"

void TMenuItem::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

TPopupMenu::TPopupMenu() : alive_(std::make_shared<TPopupMenu*>(this)) {}

TMenuItem& TPopupMenu::Add(const std::string& caption, TNotifyEvent onClick) {
  TMenuItem& item = Own<TMenuItem>();
  item.Caption = caption;
  item.OnClick = std::move(onClick);
  items_.push_back(&item);
  return item;
}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) {
    OnPopup(this);
  }
  // Gathered after OnPopup, so changes its handler makes to the items show in this opening.
  std::vector<TMenuEntry> entries;
  for (const TMenuItem* item : items_) {
    entries.push_back({item->Caption, item->Checked, item->Enabled});
  }
  std::weak_ptr<TPopupMenu*> menu = alive_;
  Application().Backend().PopupMenu(entries, {x, y}, [menu](int index) {
    auto alive = menu.lock();
    if (!alive || index < 0) {
      return;
    }
    const std::vector<TMenuItem*>& items = (*alive)->items_;
    if (static_cast<std::size_t>(index) < items.size()) {
      items[static_cast<std::size_t>(index)]->Click();
    }
  });
}
