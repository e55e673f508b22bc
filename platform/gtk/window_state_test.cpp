#include "window_state.hpp"

#include <gtest/gtest.h>

namespace verdalin::platform::gtk {
namespace {

TEST(WindowStateFile, ReadsBackWhatItWrote) {
  WindowStates states{{"main", {12, -40, 1300, 820, true, false}}, {"other", {0, 0, 960, 600, false, true}}};
  auto read = parseWindowStates(serializeWindowStates(states));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read["main"].x, 12);
  EXPECT_EQ(read["main"].y, -40);
  EXPECT_EQ(read["main"].width, 1300);
  EXPECT_EQ(read["main"].height, 820);
  EXPECT_TRUE(read["main"].maximized);
  EXPECT_TRUE(read["other"].fullscreen);
}

TEST(WindowStateFile, LeavesOutEntriesThatAreNotWhole) {
  auto read = parseWindowStates(R"({
    "main": {"x": 1, "y": 2, "width": 900, "height": 700, "maximized": false, "fullscreen": false},
    "nosize": {"x": 1, "y": 2, "maximized": false, "fullscreen": false},
    "zero": {"x": 1, "y": 2, "width": 0, "height": 700, "maximized": false, "fullscreen": false},
    "text": {"x": "1", "y": 2, "width": 900, "height": 700, "maximized": false, "fullscreen": false},
    "list": [1, 2]
  })");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(read.contains("main"));
}

TEST(WindowStateFile, ABrokenFileRemembersNothing) {
  EXPECT_TRUE(parseWindowStates("{\"main\": {").empty());
  EXPECT_TRUE(parseWindowStates("").empty());
  EXPECT_TRUE(parseWindowStates("[]").empty());
}

}  // namespace
}  // namespace verdalin::platform::gtk
