#include "platform/win32/WinApi.h"

// A second program for the process tests: it waits until it is ended, or
// ends by itself after a minute.
int main() {
  Sleep(60 * 1000);
  return 3;
}
