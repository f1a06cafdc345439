#pragma once
// Names parameterised cases after their description: letters and digits kept, the rest '_'.
#include <cctype>
#include <string>

namespace testsupport {

struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name;
    for (const char* p = info.param.what; *p != '\0'; ++p)
      name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
  }
};

}  // namespace testsupport
