/*
 * Checks HasUsableGpu against a folder made for each test instead of the machine's own device
 * folder. The fixture names the folder after the process and the test, so parallel runs do not
 * share one; tests put one-byte files in it as device nodes, and TearDown removes it all.
 */
#include "platform/gtk/RenderDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class RenderDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("wgqb-dri-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // A value inherited from the environment, such as 1, would make HasUsableGpu answer false
    // whatever the folder holds.
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
  }
  void TearDown() override {
    fs::remove_all(folder_);
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
  }
  void Make(const std::string& name) { std::ofstream(folder_ / name).put('\0'); }
  fs::path folder_;
};

TEST_F(RenderDeviceTest, ARenderNodeThatOpensIsAGpu) {
  Make("card0");
  Make("renderD128");
  EXPECT_TRUE(HasUsableGpu(folder_));
}

TEST_F(RenderDeviceTest, NoRenderNodeOrNoFolderIsSoftware) {
  EXPECT_FALSE(HasUsableGpu(folder_));
  Make("card0");
  EXPECT_FALSE(HasUsableGpu(folder_));
  EXPECT_FALSE(HasUsableGpu(folder_ / "missing"));
}

TEST_F(RenderDeviceTest, SoftwareGlAskedForWinsOverAGpu) {
  Make("renderD128");
  for (const char* value : {"1", "true"}) {
    setenv("LIBGL_ALWAYS_SOFTWARE", value, 1);
    EXPECT_FALSE(HasUsableGpu(folder_)) << value;
  }
  // The value counts, not the mere presence of the variable.
  setenv("LIBGL_ALWAYS_SOFTWARE", "0", 1);
  EXPECT_TRUE(HasUsableGpu(folder_));
}

}  // namespace
