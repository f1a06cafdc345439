#pragma once
// The state of the 256 virtual keys as GetKeyState reports it: bit 15 while the key is
// down, bit 0 toggled by each new press (Caps Lock and the like).
#include <array>
#include <cstdint>

namespace platform {

class KeyStates {
public:
  int16_t State(int vk) const { return static_cast<int16_t>(keys_[Index(vk)]); }
  bool Down(int vk) const { return (keys_[Index(vk)] & 0x8000) != 0; }
  void Set(int vk, bool down) {
    uint16_t& state = keys_[Index(vk)];
    if (down && !(state & 0x8000)) state ^= 1;  // each new press flips the toggle
    state = static_cast<uint16_t>(down ? (state | 0x8000) : (state & ~0x8000));
  }
  // Keys released while another window had the focus never reach us: all count as up.
  void Clear() { keys_.fill(0); }

private:
  static size_t Index(int vk) { return static_cast<size_t>(vk & 0xFF); }
  std::array<uint16_t, 256> keys_{};
};

}  // namespace platform
