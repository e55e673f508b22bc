#pragma once
#include <map>
#include <mutex>

#include "credential_store.hpp"

namespace verdalin::keychain {

/// A credential store in memory for tests, which can also be made to fail. While it
/// lives it stands in for the desktop's store.
class MemoryCredentialStore final : public CredentialStore {
 public:
  MemoryCredentialStore() { setCredentialStoreForTests(this); }
  ~MemoryCredentialStore() override { setCredentialStoreForTests(nullptr); }
  MemoryCredentialStore(const MemoryCredentialStore&) = delete;
  MemoryCredentialStore& operator=(const MemoryCredentialStore&) = delete;

  /// Every later call fails with this text (nothing: they work again).
  void failWith(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(text);
  }
  std::map<std::string, std::string> secrets() const {
    std::lock_guard lock(mutex_);
    return secrets_;
  }
  /// How many reads reached the store.
  int reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 private:
  std::expected<std::optional<std::string>, std::string> lookUp(std::string_view account) override {
    std::lock_guard lock(mutex_);
    ++reads_;
    if (failure_) return std::unexpected(*failure_);
    auto found = secrets_.find(std::string(account));
    if (found == secrets_.end()) return std::optional<std::string>{};
    return std::optional<std::string>(found->second);
  }
  std::expected<void, std::string> store(std::string_view account, std::string_view secret) override {
    std::lock_guard lock(mutex_);
    if (failure_) return std::unexpected(*failure_);
    secrets_[std::string(account)] = std::string(secret);
    return {};
  }
  std::expected<void, std::string> erase(std::string_view account) override {
    std::lock_guard lock(mutex_);
    if (failure_) return std::unexpected(*failure_);
    secrets_.erase(std::string(account));
    return {};
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::string> secrets_;
  std::optional<std::string> failure_;
  int reads_ = 0;
};

}  // namespace verdalin::keychain
