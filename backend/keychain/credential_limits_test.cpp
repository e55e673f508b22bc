/*
 * Tests the size limits through the public get, set and remove of a store, not by calling the
 * check functions. That also shows the order: a refusal has to come before the store's own code
 * runs, and a refused write has to leave the earlier secret in place.
 */
#include <gtest/gtest.h>

#include "memory_credential_store.hpp"

namespace verdalin::keychain {
namespace {

const std::string kUserTooLong = "keychain: Attribute 'user' is longer than platform limit of 513 chars";
const std::string kTargetTooLong = "keychain: Attribute 'target' is longer than platform limit of 32767 chars";
const std::string kSecretTooLong =
    "keychain: Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars";
// An answer with this text proves that the call passed the limits and reached the store itself.
const std::string kStoreAsked = "keychain: the store was asked";

// Counts pieces, not bytes: 256 times the two-byte "é" gives 512 bytes.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// No refusal means the text is within the limits.
struct Limited {
  std::string name;
  std::string text;
  std::optional<std::string> refusal;
};

// The target is checked before the user name. 32747 + 1 + 19 is 32,767, which just fits, so the
// user limit refuses that account; one byte more and the target limit does.
TEST(CredentialLimits, AnAccountNamePastALimitIsRefusedBeforeTheStoreIsAsked) {
  // The target name is the account, a full stop and the service's 19 bytes.
  const Limited cases[] = {
      {"513 bytes", std::string(513, 'a'), std::nullopt},
      {"514 bytes", std::string(514, 'a'), kUserTooLong},
      {"513 bytes with two-byte characters", repeated("é", 256) + "a", std::nullopt},
      {"514 bytes with two-byte characters", repeated("é", 257), kUserTooLong},
      {"a target of 32,767 bytes", std::string(32747, 'a'), kUserTooLong},
      {"a target of 32,768 bytes", std::string(32748, 'a'), kTargetTooLong},
  };
  MemoryCredentialStore store;
  store.failWith(kStoreAsked);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = c.refusal.value_or(kStoreAsked);
    EXPECT_EQ(store.get(c.text).error(), answer);
    // The secret is short, so only the account can cause a refusal here.
    EXPECT_EQ(store.set(c.text, "secret").error(), answer);
    EXPECT_EQ(store.remove(c.text).error(), answer);
  }
}

// The limit counts UTF-16 bytes, not UTF-8: 1,280 euro signs take 3,840 bytes as UTF-8 but 2,560
// as UTF-16. An emoji takes two units, so 640 of them also make 2,560, and one "x" more makes
// 2,562.
TEST(CredentialLimits, ASecretPastTwoThousandFiveHundredAndSixtyBytesOfUtf16IsRefusedAndTheOldOneStays) {
  const Limited cases[] = {
      {"1,280 ASCII characters", std::string(1280, 'x'), std::nullopt},
      {"1,281 ASCII characters", std::string(1281, 'x'), kSecretTooLong},
      {"1,280 two-byte characters", repeated("é", 1280), std::nullopt},
      {"1,281 two-byte characters", repeated("é", 1281), kSecretTooLong},
      {"1,280 three-byte characters", repeated("€", 1280), std::nullopt},
      {"640 characters beyond U+FFFF", repeated("😀", 640), std::nullopt},
      {"640 characters beyond U+FFFF and one more", repeated("😀", 640) + "x", kSecretTooLong},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCredentialStore store;
    ASSERT_TRUE(store.set("ai:openai", "old"));
    auto stored = store.set("ai:openai", c.text);
    if (c.refusal) {
      ASSERT_FALSE(stored);
      EXPECT_EQ(stored.error(), *c.refusal);
      EXPECT_EQ(store.secrets().at("ai:openai"), "old");
    } else {
      ASSERT_TRUE(stored) << stored.error();
      // For the empty text this expects an entry holding "", which differs from having no entry.
      EXPECT_EQ(store.get("ai:openai").value(), std::optional<std::string>(c.text));
    }
  }
}

}  // namespace
}  // namespace verdalin::keychain
