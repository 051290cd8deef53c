#pragma once

#include "platform/Application.h"
#include "tests/support/headless/HeadlessBackend.h"
#include "tests/support/headless/HeadlessWindow.h"

class TForm;

// Installs a fresh headless backend into the application object for the
// life of the object, and returns the application to its first state after.
class HeadlessApp {
 public:
  HeadlessApp();
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  HeadlessBackend& Backend() { return backend_; }
  // The headless window of a form.
  static HeadlessWindow& WindowOf(const TForm& form);
  // Processes what is queued, as the message loop would.
  void Pump();

 private:
  HeadlessBackend& backend_;
};
