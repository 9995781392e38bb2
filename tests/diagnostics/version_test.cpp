/*
 * Pins two version strings that differ: the SDK version and VERSION.
 */
#include "Version.h"

#include <gtest/gtest.h>

namespace {

TEST(Version, SdkVersionIsTheCoreVersion) {
  EXPECT_EQ(LanugageV4::GetSdkVersion(), "4.00.04.26");
  EXPECT_EQ(LanugageV4::Version::VERSION, "4.1");
}

}  // namespace
