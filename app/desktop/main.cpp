// tapewise: the game in a desktop window (see DesktopOptions.cpp for the flags).

#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    App::DesktopOptions options;
    std::string error;
    // A bad command line ends with status 2 and the usage on standard error, leaving standard
    // output empty; --help prints the same text to standard output and counts as success.
    if (!App::ParseDesktopOptions(args, options, error)) {
        std::cerr << "tapewise: " << error << "\n" << App::DesktopUsage();
        return 2;
    }
    if (options.help) {
        std::cout << App::DesktopUsage();
        return 0;
    }
    const int status = App::RunDesktop(options, std::cout);
    std::cout.flush();
    return status;
}
