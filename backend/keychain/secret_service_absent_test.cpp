#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "secret_service_store.hpp"

namespace verdalin::keychain {
namespace {

// A desktop without a Secret Service (a bare virtual display): the page tells the
// keychain kind from a refused sign-in, so every call must fail with it, and at once.
TEST(SecretServiceAbsentTest, EveryCallFailsWithTheKeychainKind) {
  // This program talks to no other bus; the address makes the store's first call fail.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/verdalin-no-bus", 1);
  SecretServiceStore service;
  CredentialStore& store = service;

  auto stored = store.set("hub:absent:account", "token");
  ASSERT_FALSE(stored);
  EXPECT_TRUE(stored.error().starts_with("keychain: ")) << stored.error();
  auto found = store.get("hub:absent:account");
  ASSERT_FALSE(found);
  EXPECT_TRUE(found.error().starts_with("keychain: ")) << found.error();
  auto removed = store.remove("hub:absent:account");
  ASSERT_FALSE(removed);
  EXPECT_TRUE(removed.error().starts_with("keychain: ")) << removed.error();
}

}  // namespace
}  // namespace verdalin::keychain
