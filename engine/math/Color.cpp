/*
 * Parses a '#' hex string into float channels, giving white for null, a wrong length or trailing
 * non-hex characters.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/math/Vec.h"

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return White();
    std::size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return White();
    char* end = nullptr;
    unsigned long v = std::strtoul(hex + 1, &end, 16);
    if (*end != '\0') return White();
    // Opaque alpha is appended, so 0x336699 becomes 0x336699FF and both lengths unpack alike.
    if (n == 6) v = (v << 8) | 0xFF;
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
}

}  // namespace engine
