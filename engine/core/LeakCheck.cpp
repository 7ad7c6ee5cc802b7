/*
 * Opens each listed driver with RTLD_NODELETE, so a later dlclose does not unload it; a failed
 * dlopen is ignored.
 */
#include "engine/core/LeakCheck.h"

#include <dlfcn.h>

#include <initializer_list>

namespace engine {

void KeepGlDriverForLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* driver : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(driver, RTLD_NOW | RTLD_NODELETE);
#endif
}

}  // namespace engine
