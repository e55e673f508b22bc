#include "secret_service_store.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace verdalin::keychain {
namespace {

/// The desktop's store as it is reached in this run: tests/secret_service_session.sh
/// gives them a private keyring and says it is there; elsewhere they skip.
class SecretServiceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto probe = store.get("probe:" + std::to_string(::getpid()));
    if (probe) return;
    const char* wanted = std::getenv("VERDALIN_SECRET_SERVICE");
    if (wanted && std::string(wanted) == "required") FAIL() << "the private Secret Service failed: " << probe.error();
    GTEST_SKIP() << "no Secret Service reachable (" << probe.error()
                 << "); run under tests/secret_service_session.sh to test the real store";
  }

  /// The stored secret; a failing store fails the test.
  std::optional<std::string> read(const std::string& account) {
    auto found = store.get(account);
    EXPECT_TRUE(found) << found.error();
    return found ? *found : std::nullopt;
  }

  SecretServiceStore store;
};

TEST_F(SecretServiceStoreTest, StoresReplacesAndRemovesBySecretAndAccount) {
  const std::string account = "ai:test-" + std::to_string(::getpid());
  ASSERT_EQ(read(account), std::optional<std::string>{});

  ASSERT_TRUE(store.set(account, "sk-first value"));
  EXPECT_EQ(read(account), std::optional<std::string>("sk-first value"));
  ASSERT_TRUE(store.set(account, "sk-second é"));
  EXPECT_EQ(read(account), std::optional<std::string>("sk-second é"));
  // Another account of the same service is its own entry.
  EXPECT_EQ(read(account + "-other"), std::optional<std::string>{});

  ASSERT_TRUE(store.remove(account));
  EXPECT_EQ(read(account), std::optional<std::string>{});
  EXPECT_TRUE(store.remove(account)) << "removing what is not there is no failure";
}

TEST_F(SecretServiceStoreTest, AnEmptySecretIsAnEntry) {
  const std::string account = "hub:test:" + std::to_string(::getpid());
  ASSERT_TRUE(store.set(account, ""));
  EXPECT_EQ(read(account), std::optional<std::string>(""));
  ASSERT_TRUE(store.remove(account));
}

// Commands run side by side on the task pool, each calling the store from its own thread.
TEST_F(SecretServiceStoreTest, CallsFromSeveralThreadsAtOnceKeepTheirOwnEntries) {
  const std::string base = "ai:threads-" + std::to_string(::getpid()) + "-";
  std::vector<std::thread> threads;
  std::vector<std::string> failures(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      auto account = base + std::to_string(t);
      for (int round = 0; round < 5 && failures[t].empty(); ++round) {
        auto secret = "sk-" + std::to_string(t) + "-" + std::to_string(round);
        auto stored = store.set(account, secret);
        auto read = store.get(account);
        if (!stored || !read || *read != std::optional<std::string>(secret))
          failures[t] = stored ? (read ? "read another value" : read.error()) : stored.error();
      }
      if (auto removed = store.remove(account); !removed && failures[t].empty()) failures[t] = removed.error();
    });
  for (auto& thread : threads) thread.join();
  for (const auto& failure : failures) EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace verdalin::keychain
