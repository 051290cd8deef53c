#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <unknwn.h>

#include <initializer_list>

// One interface that a COM object of ours hands out: its id and the object's
// pointer as that interface.
struct TComInterface {
  const IID& Iid;
  IUnknown* Pointer;
};

// QueryInterface over the table of an object's interfaces: the entry for
// `iid`, with a reference taken, or E_NOINTERFACE.
inline HRESULT QueryInterfaceFrom(std::initializer_list<TComInterface> interfaces, REFIID iid,
                                  void** object) {
  for (const TComInterface& entry : interfaces) {
    if (entry.Iid == iid) {
      entry.Pointer->AddRef();
      *object = entry.Pointer;
      return S_OK;
    }
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
