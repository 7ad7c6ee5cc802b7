#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = knockabout::app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "knockabout: " << parsed.error << "\n" << knockabout::app::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << knockabout::app::UsageText();
        return 0;
    }
    return knockabout::app::RunApp(parsed.options);
}
