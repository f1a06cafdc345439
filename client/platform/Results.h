/*
 * Tests and builds signed 32-bit result codes in which the top bit marks failure.
 */
#pragma once
// The result codes of the Windows-shaped services: negative values are failures.
#include <cstdint>

using HRESULT = int32_t;

// Any non-negative code counts as success, not just S_OK.
constexpr bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
  return hr < 0;
}

// Keeps the bit pattern: 0x80004005 becomes -2147467259, which FAILED recognises.
constexpr HRESULT MakeResult(uint32_t bits) {
  return static_cast<HRESULT>(bits);
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = MakeResult(0x80004005);
inline constexpr HRESULT E_NOTIMPL = MakeResult(0x80004001);
inline constexpr HRESULT E_OUTOFMEMORY = MakeResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeResult(0x80070057);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeResult(0x800401F0);
