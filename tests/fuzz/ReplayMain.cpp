// Runs a fuzz target without libFuzzer: every file given (or found in a folder given) as it is,
// then a fixed set of mutations of it: cut at eight points, and single bytes changed to characters
// that matter to the formats ('"', '{', '[', ',', tab, newline, '9', NUL). Exits 0 when nothing
// crashed; a crash ends the process as it would under the fuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"

namespace {

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::size_t RunWithMutations(const std::string& input) {
    std::size_t runs = 0;
    Run(input), ++runs;
    for (int cut = 1; cut <= 8; ++cut) Run(input.substr(0, input.size() * cut / 9)), ++runs;
    const char replacements[] = {'"', '{', '[', ',', '\t', '\n', '9', '\0'};
    if (input.empty()) return runs;
    for (std::size_t k = 0; k < 16; ++k) {
        std::string changed = input;
        changed[(k * 2654435761u) % changed.size()] = replacements[k % sizeof replacements];
        Run(changed), ++runs;
    }
    return runs;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p = argv[i];
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p)) {
            files.push_back(p);
        }
    }
    std::size_t runs = 0;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        runs += RunWithMutations(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::printf("%zu inputs from %zu files, no crash\n", runs, files.size());
    return files.empty() ? 1 : 0;
}
