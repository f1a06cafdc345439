/*
 * Lets code that opens message boxes run unattended, keeping each call's text, caption and style
 * in order for the test to check.
 */
#pragma once
// Records message boxes instead of showing them, and answers with the first button.
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace platform::testing {

class MessageBoxRecorder final : public MessageBoxBackend {
public:
  struct Shown {
    std::string text, caption;
    uint32_t style = 0;
  };

  MessageBoxRecorder() { SetMessageBoxBackend(this); }
  ~MessageBoxRecorder() override { SetMessageBoxBackend(nullptr); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  int Show(WindowHandle, std::string_view text, std::string_view caption,
           uint32_t style) override {
    shown.push_back({std::string(text), std::string(caption), style});
    // The low four bits pick the button set, so icon flags above them don't change the answer;
    // sets other than MB_YESNO get IDOK.
    return (style & 0xF) == MB_YESNO ? IDYES : IDOK;
  }

  std::vector<Shown> shown;
};

}  // namespace platform::testing
