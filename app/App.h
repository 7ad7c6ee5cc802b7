#pragma once
#include "app/CommandLine.h"

namespace knockabout::app {

// Boots the game (first scene, loading scene, launcher), runs the frame loop and, with --script,
// the automation driver. Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace knockabout::app
