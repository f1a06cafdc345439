#include "game/core/input/EventTranslator.h"

#include "platform/MessageLoop.h"

EventTranslator* g_EventTranslator = nullptr;

bool EventTranslator::KeyHeld(int virtualKey) const {
  return (platform::GetKeyState(virtualKey) & 0x8000) != 0;
}
