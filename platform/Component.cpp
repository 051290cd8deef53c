#include "platform/Component.h"

#include <algorithm>

TComponent::~TComponent() {
  // Last created goes first, so that later components may refer to earlier ones.
  while (!components_.empty()) {
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}

void TComponent::FreeComponent(TComponent& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it == components_.end()) {
    return;
  }
  std::unique_ptr<TComponent> doomed = std::move(*it);
  components_.erase(it);
}

void TComponent::Adopt(std::unique_ptr<TComponent> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
}
