/*
 * Makes the thread own itself before the one static clearing call.
 */
#include "windows/ClearCacheThread.h"

#include "platform/Browser.h"

void TClearCacheThread::Execute() {
  SetFreeOnTerminate(true);
  DoClearCache();
}

void TClearCacheThread::DoClearCache() {
  TEmbeddedWB::ClearCache();
}
