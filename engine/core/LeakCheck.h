#pragma once

namespace engine {

// In sanitizer builds: keeps the software GL driver loaded until the process ends. It leaks a
// little of its own and is otherwise unloaded before the leak checker looks, which leaves its
// allocations nameless; kept loaded they carry the driver's name, and tests/lsan.supp sets them
// aside. Does nothing in other builds.
void KeepGlDriverForLeakCheck();

}  // namespace engine
