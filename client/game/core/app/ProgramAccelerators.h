#pragma once
// The program's keyboard accelerators: table resource 109 maps Alt+'?' and Alt+'/' to
// command 104, which the window procedure hands to the current scene.
#include "platform/Accelerators.h"

inline constexpr int kAcceleratorResource = 109;
inline constexpr uint16_t kAcceleratorCommand = 104;

// Registers the table with the window layer (once) and loads it; the caller destroys it.
platform::HACCEL LoadProgramAccelerators();
