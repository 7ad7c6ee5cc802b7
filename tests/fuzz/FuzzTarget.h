#pragma once
// One loader of the game under fuzzing: every target defines LLVMFuzzerTestOneInput. Built with
// the fuzz preset the targets link libFuzzer; in the other builds ReplayMain.cpp runs them over
// their seed corpus and a fixed set of mutations of it (the suite's smoke run).
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Quiet logs, the bundled assets and a scratch data folder, once per process.
void SetUpOnce();
// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
