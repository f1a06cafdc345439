#pragma once
// Writer of field-object files ("Env\FieldXXYY.dat"): records of 28 bytes, 36 for the
// types that carry a size pair; and the text listing the ryn-fieldobjects command reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terrain {

struct FieldObjectSpec {
  int32_t type = 0;
  float x = 0, z = 0;  // field-local
  float height = 0, angle = 0;
  int32_t param1 = 0, param2 = 0;
  float sizeA = 0, sizeB = 0;  // written only for the sized types
};

// True for the types whose records are 36 bytes (501..506, 511..518, 520..599).
bool HasSizePair(int32_t type);

// The whole file; `cutLast` bytes are taken off the end (a damaged last record).
std::vector<uint8_t> WriteFieldObjects(const std::vector<FieldObjectSpec>& objects, size_t cutLast = 0);

// One object a line: "type x z height angle param1 param2 [sizeA sizeB]"; blank lines and
// lines starting with '#' are skipped. False with a message naming the line otherwise.
bool ParseFieldObjectListing(std::string_view text, std::vector<FieldObjectSpec>* objects, std::string* error);

}  // namespace terrain
