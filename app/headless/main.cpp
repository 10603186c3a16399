// tapewise-headless: the game without a window (see RunnerOptions.cpp for the flags).

#include <iostream>
#include <string>
#include <vector>

#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    App::RunnerOptions options;
    std::string error;
    // Tested before help: a command line that fails to parse exits with 2 and prints the usage to
    // stderr, even if options.help was set.
    if (!App::ParseRunnerOptions(args, options, error)) {
        std::cerr << "tapewise-headless: " << error << "\n" << App::RunnerUsage();
        return 2;
    }
    if (options.help) {
        std::cout << App::RunnerUsage();
        return 0;
    }
    // The status of the run becomes the exit status of the process.
    const int status = App::RunHeadless(options, std::cout);
    std::cout.flush();
    return status;
}
