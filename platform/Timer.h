#pragma once

#include "platform/Application.h"
#include "platform/Component.h"

// Raises OnTimer every Interval milliseconds while enabled, through the
// application's timers (WM_TIMER to its own handle).
class TTimer : public TComponent, public IMessageTarget {
 public:
  TTimer();
  ~TTimer() override;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned intervalMs);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  THandle Handle() const { return handle_; }

  TNotifyEvent OnTimer;

  void WndProc(TMessage& message) override;

 private:
  void Restart();

  THandle handle_ = 0;
  unsigned interval_ = 1000;
  bool enabled_ = true;
};
