/*
 * Holds the version text in one place, as a static string.
 */
namespace knockabout::app {
const char* AppVersion() { return "0.1.0"; }
}
