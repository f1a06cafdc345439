#pragma once
// A keyboard layout chosen by the test: its identifier, name and input-method description.
// Installs itself for its lifetime.
#include <string>

#include "platform/Ime.h"

namespace platform::testing {

class ScriptedIme final : public KeyboardLayoutSource {
public:
  ScriptedIme() { SetKeyboardLayoutSource(this); }
  ~ScriptedIme() override { SetKeyboardLayoutSource(nullptr); }
  ScriptedIme(const ScriptedIme&) = delete;
  ScriptedIme& operator=(const ScriptedIme&) = delete;

  HKL Current() override { return layout; }
  std::string Name(HKL) override { return name; }
  std::string Description(HKL) override { return description; }

  HKL layout = 0x04090409;
  std::string name = "00000409";
  std::string description;
};

}  // namespace platform::testing
