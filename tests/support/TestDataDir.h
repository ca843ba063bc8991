#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fb::test {

/// An empty folder for the running test's stored files: under the system's temporary folder, one
/// per test and per test process, so two test runs on one machine (two checkouts) never share one.
inline std::string TestDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("fidgetbox-tests-" + std::to_string(getpid())) /
                                      (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    return dir.string();
}

/// Removes the test's folder, and the process's folder above it once it is empty.
inline void RemoveTestDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::remove(std::filesystem::path(dir).parent_path(), ec);  // only when empty
}

}  // namespace fb::test
