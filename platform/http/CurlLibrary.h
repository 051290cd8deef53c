#pragma once

#include <curl/curl.h>

// The few libcurl calls the HTTP client makes, from libcurl loaded on the
// first transfer instead of with the program: libcurl and the libraries it
// brings (TLS, HTTP/2, Kerberos, LDAP, SSH) would otherwise be loaded and
// relocated before the launcher's first window can be drawn.
struct TCurlLibrary {
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
};

// Loaded and globally initialised once, from any thread; nullptr when the
// library cannot be loaded or initialised.
const TCurlLibrary* Curl();
