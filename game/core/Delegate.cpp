/*
 * Turns a `type_info` into the type name used in messages and for naming tables.
 */
#include "game/core/Delegate.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace knockabout {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // `__cxa_demangle` allocates its result with malloc, hence `free` as deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const std::string longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    // Resuming at `at` is enough, as the replacement never contains the long spelling.
    for (auto at = name.find(longString); at != std::string::npos; at = name.find(longString, at))
        name.replace(at, longString.size(), "std::string");
    return name;
}

}  // namespace knockabout
