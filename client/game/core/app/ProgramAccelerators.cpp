#include "game/core/app/ProgramAccelerators.h"

#include <mutex>

platform::HACCEL LoadProgramAccelerators() {
  using namespace platform;
  static std::once_flag registered;
  std::call_once(registered, [] {
    // '?' is Shift with the '/' key on the keyboards the game was made for.
    RegisterAcceleratorResource(kAcceleratorResource,
                                {ACCEL{FVIRTKEY | FALT, VK_OEM_2, kAcceleratorCommand},
                                 ACCEL{FVIRTKEY | FALT | FSHIFT, VK_OEM_2, kAcceleratorCommand}});
  });
  return LoadAccelerators(kAcceleratorResource);
}
