/*
 * Swaps a headless backend into the global application for the life of one object and gives tests
 * its windows and a way to run queued work.
 */
#include "tests/support/headless/HeadlessApp.h"

#include <memory>
#include <stdexcept>

#include "platform/Form.h"

namespace {

HeadlessBackend& Install() {
  Application().Finalize();
  auto backend = std::make_unique<HeadlessBackend>();
  // Taken before the move, which passes on ownership but leaves the object in place.
  HeadlessBackend& ref = *backend;
  Application().InstallBackend(std::move(backend));
  Application().Initialize();
  return ref;
}

}  // namespace

HeadlessApp::HeadlessApp() : backend_(Install()) {}

HeadlessApp::~HeadlessApp() {
  Application().Finalize();
}

HeadlessWindow& HeadlessApp::WindowOf(const TForm& form) {
  auto* window = dynamic_cast<HeadlessWindow*>(form.Peer());
  // Also reached when the form has no peer, since dynamic_cast of null gives null.
  if (window == nullptr) {
    throw std::logic_error("form has no headless window");
  }
  return *window;
}

void HeadlessApp::Pump() {
  backend_.Pump();
  Application().ProcessMessages();
}
