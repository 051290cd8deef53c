#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include "platform/Debug.h"

namespace {

// The library's major version 4 is the ABI these declarations are for.
constexpr char kCurlLibraryName[] = "libcurl.so.4";

// Function is deduced from the target, so each pointer gets the type its field declares.
template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The launcher ends without waiting for a transfer still under way, and the exit handler that
// OpenSSL registers when it is first set up would free its state under that transfer's thread (a
// crash at exit while the thread loads the certificates for a handshake). OpenSSL, loaded with
// libcurl, is set up without that handler before libcurl sets it up.
void KeepTlsStateAtExit() {
  void* crypto = dlopen("libcrypto.so.3", RTLD_LAZY | RTLD_NOLOAD);
  if (crypto == nullptr) {
    return;
  }
  decltype(&OPENSSL_init_crypto) initCrypto = nullptr;
  if (Resolve(crypto, "OPENSSL_init_crypto", initCrypto)) {
    initCrypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  }
  dlclose(crypto);
}

const TCurlLibrary* Load() {
  // Kept for the life of the process, like a linked library.
  void* library = dlopen(kCurlLibraryName, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) {
    dbgln_if(DebugArea::Http, "cannot load ", kCurlLibraryName, ": ", dlerror());
    return nullptr;
  }
  static TCurlLibrary curl;
  decltype(&curl_global_init) globalInit = nullptr;
  const bool resolved = Resolve(library, "curl_global_init", globalInit) &&
                        Resolve(library, "curl_easy_init", curl.EasyInit) &&
                        Resolve(library, "curl_easy_setopt", curl.EasySetopt) &&
                        Resolve(library, "curl_easy_perform", curl.EasyPerform) &&
                        Resolve(library, "curl_easy_cleanup", curl.EasyCleanup) &&
                        Resolve(library, "curl_easy_getinfo", curl.EasyGetinfo) &&
                        Resolve(library, "curl_easy_strerror", curl.EasyStrerror);
  if (!resolved) {
    dbgln_if(DebugArea::Http, kCurlLibraryName, " lacks a function the client calls");
    return nullptr;
  }
  KeepTlsStateAtExit();
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    dbgln_if(DebugArea::Http, "cannot set up ", kCurlLibraryName, ": code ", code);
    return nullptr;
  }
  return &curl;
}

}  // namespace

const TCurlLibrary* Curl() {
  // The static makes Load run once, with concurrent first callers waiting for it; a null result is
  // kept too, so a failure is not retried.
  static const TCurlLibrary* const curl = Load();
  return curl;
}
