#pragma once

#include "platform/Thread.h"

// Clears the web session's cache, cookies and history on a thread of its
// own and frees itself when done. The clearing uses no browser instance, so
// the game window may close while it runs, and several may run at once.
class TClearCacheThread : public TThread {
 protected:
  void Execute() override;

 private:
  void DoClearCache();
};
