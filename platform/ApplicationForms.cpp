// The application object's side of forms: adoption, the main form, release,
// destruction and the message loop.
#include <algorithm>

#include "platform/Application.h"
#include "platform/Form.h"

// The form is in forms_, and is the main form if it qualifies, before AfterConstruction runs, so
// that hook already finds it through Forms() and MainForm().
void TApplication::AdoptForm(std::unique_ptr<TForm> form, bool mayBecomeMain) {
  TForm& ref = *form;
  forms_.push_back(std::move(form));
  if (mayBecomeMain && mainForm_ == nullptr) {
    mainForm_ = &ref;
  }
  ref.AfterConstruction();
}

// The form leaves the lists and pointers before BeforeDestruction runs, so a nested FreeForm on it
// finds no entry and returns. It dies when doomed leaves scope, after the hook.
void TApplication::FreeForm(TForm& form) {
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [&](const auto& owned) { return owned.get() == &form; });
  if (it == forms_.end()) {
    return;
  }
  std::unique_ptr<TForm> doomed = std::move(*it);
  forms_.erase(it);
  std::erase(released_, &form);
  if (mainForm_ == &form) {
    mainForm_ = nullptr;
  }
  if (activeForm_ == &form) {
    activeForm_ = nullptr;
  }
  RunGuarded([&] { doomed->BeforeDestruction(); });
}

bool TApplication::OwnsForm(const TForm& form) const {
  return std::any_of(forms_.begin(), forms_.end(),
                     [&](const auto& owned) { return owned.get() == &form; });
}

std::vector<TForm*> TApplication::Forms() const {
  std::vector<TForm*> forms;
  for (const auto& owned : forms_) {
    forms.push_back(owned.get());
  }
  return forms;
}

void TApplication::ReleaseFormLater(TForm& form) {
  if (std::find(released_.begin(), released_.end(), &form) == released_.end()) {
    released_.push_back(&form);
  }
  Wake();
}

void TApplication::FreeReleasedForms() {
  // Each entry comes off before FreeForm and the front is read afresh each pass, so a
  // BeforeDestruction that changes released_ breaks no iterator.
  while (!released_.empty()) {
    TForm* form = released_.front();
    released_.erase(released_.begin());
    FreeForm(*form);
  }
}

// If form B reports activation before form A reports losing it, A's report is ignored: activeForm_
// stays B and the held keys are kept.
void TApplication::FormActivated(TForm& form, bool active) {
  if (active) {
    activeForm_ = &form;
  } else if (activeForm_ == &form) {
    activeForm_ = nullptr;
    // Releases that happen elsewhere are never reported.
    keysDown_.clear();
  }
}

void TApplication::ReleaseCapture() {
  for (const auto& form : forms_) {
    form->ReleaseCapture();
  }
}

void TApplication::Run() {
  if (mainForm_ != nullptr && !terminated_) {
    mainForm_->Show();
    ProcessMessages();
    // Showing the form or handling queued messages may already have called Terminate, hence the
    // second check.
    if (!terminated_) {
      running_ = true;
      Backend().RunLoop();
      running_ = false;
    }
  }
  DestroyForms();
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    FreeForm(*forms_.back());
  }
}

// Forms and timers go while the backend still exists, since StopTimer needs it. nextHandle_ is not
// reset, so handles stay unique after a later InstallBackend.
void TApplication::Finalize() {
  DestroyForms();
  for (auto& [key, timer] : timers_) {
    if (backend_) {
      backend_->StopTimer(timer.BackendId);
    }
  }
  timers_.clear();
  {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
  }
  DropQueuedCalls();
  RunSyncCalls();
  targets_.clear();
  parents_.clear();
  OnMessage = nullptr;
  keysDown_.clear();
  title_.clear();
  mainFormOnTaskBar_ = false;
  terminated_ = false;
  running_ = false;
  icon_ = std::make_unique<TPicture>();
  backend_.reset();
  guiThread_ = {};
}
