#pragma once
// A small window with the input translator, its input context open in alphanumeric mode:
// what the IME button's tests switch. Without a display there is no window (`Ready` is
// false) and the test skips.
#include <memory>

#include "game/core/input/EventTranslator.h"
#include "platform/Ime.h"
#include "platform/Window.h"

namespace testsupport {

class ImeWindow {
public:
  ImeWindow() {
    platform::WindowDesc desc;
    desc.width = desc.height = 64;
    desc.openGl = false;
    window = platform::Window::Create(desc);
    if (window == nullptr) return;
    input = std::make_unique<EventTranslator>(window);
    const platform::HIMC context = platform::ImmGetContext(window);
    platform::ImmSetOpenStatus(context, true);
    platform::ImmSetConversionStatus(context, platform::IME_CMODE_ALPHANUMERIC, 0);
  }
  ~ImeWindow() {
    input.reset();
    if (window != nullptr) window->Destroy();
  }
  ImeWindow(const ImeWindow&) = delete;
  ImeWindow& operator=(const ImeWindow&) = delete;

  bool Ready() const { return window != nullptr; }
  // Whether the context converts natively now.
  bool Native() const { return input->IsImeNative() != 0; }

private:
  platform::Window* window = nullptr;
  std::unique_ptr<EventTranslator> input;
};

}  // namespace testsupport
