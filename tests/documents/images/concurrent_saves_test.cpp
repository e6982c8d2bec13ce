// Several programs saving every format into one folder at once: each file
// they publish is whole (byte for byte what one save alone writes, into an
// empty folder or over its own files), and no temporary or spool file is
// left. A save that hangs fails by the test's own timeout.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "glyphwright/testing/process.hpp"
#include "glyphwright/testing/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::ProcessResult;
using gw::testing::RunProcess;
using gw::testing::TemporaryFolder;

constexpr int kSavers = 8;

TEST(ConcurrentSaves, EveryPublishedFileIsWhole) {
    // Settings of the test's own, never the user's.
    TemporaryFolder home("gw-save-home");
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + (home / "config").string(),
                                                  "XDG_DATA_HOME=" + (home / "data").string()};
    // A sidecar rewritten over its own earlier version keeps its resources in
    // another order, so both versions are whole.
    TemporaryFolder alone("gw-save-alone");
    ProcessResult reference = RunProcess({GW_WRITE_ALL_FORMATS, alone.path().string()}, environment);
    ASSERT_EQ(reference.exitCode, 0) << reference.out << reference.err;
    const auto expected = gw::testing::ReadFolderFiles(alone.path());
    ASSERT_GT(expected.size(), 20u);
    reference = RunProcess({GW_WRITE_ALL_FORMATS, alone.path().string()}, environment);
    ASSERT_EQ(reference.exitCode, 0) << reference.out << reference.err;
    const auto expectedAgain = gw::testing::ReadFolderFiles(alone.path());

    TemporaryFolder shared("gw-save-shared");
    std::vector<ProcessResult> results(kSavers);
    std::vector<std::thread> savers;
    for (int i = 0; i < kSavers; ++i) {
        savers.emplace_back([&, i] {
            results[i] = RunProcess({GW_WRITE_ALL_FORMATS, shared.path().string()}, environment);
        });
    }
    for (auto& saver : savers) saver.join();
    for (const ProcessResult& result : results) EXPECT_EQ(result.exitCode, 0) << result.out << result.err;

    const auto written = gw::testing::ReadFolderFiles(shared.path());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : written) names.push_back(name);
    std::vector<std::string> expectedNames;
    for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
    ASSERT_EQ(names, expectedNames);  // nothing missing, no temporary or spool file
    for (const auto& [name, bytes] : expected) {
        EXPECT_TRUE(written.at(name) == bytes || written.at(name) == expectedAgain.at(name)) << name;
    }
}

}  // namespace
