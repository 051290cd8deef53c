#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Something that belongs to an owner, which destroys it with itself.
class TComponent {
 public:
  TComponent() = default;
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  std::string Name;

  // Creates a component owned by this one.
  template <class T, class... Args>
  T& Own(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Adopt(std::move(component));
    return ref;
  }
  // Destroys an owned component now.
  void FreeComponent(TComponent& component);
  std::size_t ComponentCount() const { return components_.size(); }

 private:
  void Adopt(std::unique_ptr<TComponent> component);

  TComponent* owner_ = nullptr;
  std::vector<std::unique_ptr<TComponent>> components_;
};

// Event types. Sender is the component that raises the event.
using TNotifyEvent = std::function<void(TComponent* Sender)>;
