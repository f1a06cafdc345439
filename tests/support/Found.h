#pragma once
// A pointer a test goes on to read through: the test stops at once when it is null, so no
// read after it can go through a null pointer (and the compiler can see that).
#include <cstdlib>

namespace testsupport {

template <class T>
T* Found(T* pointer) {
  if (pointer == nullptr) std::abort();
  return pointer;
}

}  // namespace testsupport
