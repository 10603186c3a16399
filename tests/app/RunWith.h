#pragma once
// Runs the headless runner in-process with a command line, for the tests that check its output.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"

namespace App {

// What a run printed and its exit status.
struct RunResult {
    int status;
    std::string output;
};

// Parses args (a bad command line fails the test) and runs them.
inline RunResult RunWith(const std::vector<std::string>& args) {
    RunnerOptions options;
    std::string error;
    EXPECT_TRUE(ParseRunnerOptions(args, options, error)) << error;
    std::ostringstream out;
    const int status = RunHeadless(options, out);
    return {status, out.str()};
}

}  // namespace App
