/*
 * Reads a text listing into field-object specs and writes specs as file bytes. Both directions ask
 * HasSizePair, so the listing demands the two sizes for the same types whose records carry them.
 */
#include "FieldObjectWriter.h"

#include <sstream>

#include "common/ByteWriter.h"

namespace terrain {

bool HasSizePair(int32_t type) {
  // The gaps matter: 507..510 and 519 have no size pair, so their records stay at 28 bytes.
  return (type >= 501 && type <= 506) || (type >= 511 && type <= 518) || (type >= 520 && type <= 599);
}

std::vector<uint8_t> WriteFieldObjects(const std::vector<FieldObjectSpec>& objects, size_t cutLast) {
  tools::ByteWriter out;
  for (const FieldObjectSpec& o : objects) {
    out.I32(o.type).F32(o.x).F32(o.z).F32(o.height).F32(o.angle).I32(o.param1).I32(o.param2);
    if (HasSizePair(o.type)) out.F32(o.sizeA).F32(o.sizeB);
  }
  std::vector<uint8_t> bytes = out.Bytes();
  // A cut as long as the data or longer gives an empty file instead of wrapping below zero.
  bytes.resize(cutLast < bytes.size() ? bytes.size() - cutLast : 0);
  return bytes;
}

bool ParseFieldObjectListing(std::string_view text, std::vector<FieldObjectSpec>* objects, std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    FieldObjectSpec o;
    if (!(words >> o.type >> o.x >> o.z >> o.height >> o.angle >> o.param1 >> o.param2)) {
      *error = "line " + std::to_string(number) + ": expected type x z height angle param1 param2";
      return false;
    }
    if (HasSizePair(o.type) && !(words >> o.sizeA >> o.sizeB)) {
      *error = "line " + std::to_string(number) + ": type " + std::to_string(o.type) + " needs sizeA sizeB";
      return false;
    }
    std::string extra;
    // Leftover text is refused, which also catches sizes given to a type without them; a trailing
    // '\r' counts as blank.
    if (words >> extra) {
      *error = "line " + std::to_string(number) + ": unexpected '" + extra + "'";
      return false;
    }
    // Objects from earlier lines stay in the list when a later line fails.
    objects->push_back(o);
  }
  return true;
}

}  // namespace terrain
