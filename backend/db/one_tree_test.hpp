#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/scratch_folder.hpp"
#include "tree_registry.hpp"

namespace verdalin::testing {

/// A test with one new tree open, in a scratch folder of its own.
class OneTreeTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<platform::App> app = appIn(scratch.path());
  db::Trees trees;
  std::string tree = db::create_tree(*app, trees, scratch / "t.verdalin").value();
};

}  // namespace verdalin::testing
