#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace verdalin::platform {

/// Values kept for the life of the process and handed to commands by their type.
/// Each type is registered once; a second registration of the same type is refused.
/// Registration happens before the shell runs; afterwards the registry is only read.
class SharedStates {
 public:
  template <class T>
  bool manage(std::shared_ptr<T> value) {
    return states_.try_emplace(std::type_index(typeid(T)), std::move(value)).second;
  }

  template <class T>
  std::shared_ptr<T> get() const {
    auto found = states_.find(std::type_index(typeid(T)));
    if (found == states_.end()) return nullptr;
    return std::static_pointer_cast<T>(found->second);
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace verdalin::platform
