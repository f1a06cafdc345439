/*
 * Turns a decoded client frame into the script text that stands for it, and builds the character
 * list frame. Each request type is checked for its exact size before its body is read, since the
 * small readers check no bounds themselves. An accepted request gives a non-empty text; a refused
 * one gives an empty text and sets the problem.
 */
#include "CharacterRequests.h"

#include <cstring>

#include "common/ByteWriter.h"

namespace gameserver {
namespace {

int32_t BodyI32(const Frame& f, size_t offset) {
  const uint8_t* p = f.body.data() + offset;
  // Little-endian; the top byte is widened to unsigned first so that its shift cannot overflow a
  // signed int.
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// A NUL-terminated text in a field of the body; false when it fills the field.
bool FieldText(const Frame& f, size_t offset, size_t size, std::string& out) {
  const char* start = reinterpret_cast<const char*>(f.body.data() + offset);
  const size_t length = strnlen(start, size);
  out.assign(start, length);
  return length < size;
}

}  // namespace

std::string CharacterRequestText(const Frame& f, std::string& problem) {
  const size_t size = f.Size();
  if (f.type == kEnterWorldRequestType) {
    // Sizes include the 12-byte header, so 32 means a 20-byte body. The comma expression sets the
    // problem and returns the empty text.
    if (size != 32) return problem = "world entry request of " + std::to_string(size) + " bytes", "";
    return std::to_string(BodyI32(f, 0));
  }
  if (f.type == kRequestObjectType) {
    if (size != 16) return problem = "character request of " + std::to_string(size) + " bytes", "";
    return std::to_string(f.body[0] | f.body[1] << 8);
  }
  if (f.type == kZoneReportType) {
    if (size != 16) return problem = "zone report of " + std::to_string(size) + " bytes", "";
    return std::to_string(BodyI32(f, 0));
  }
  if (f.type == kCreateCharacterType) {
    std::string name;
    if (size != 36) return problem = "creation request of " + std::to_string(size) + " bytes", "";
    if (!FieldText(f, 4, 16, name)) return problem = "unterminated name", "";
    // The body holds slot at 0, name at 4 and class at 20, but the script order is name, class,
    // slot.
    return name + " " + std::to_string(BodyI32(f, 20)) + " " + std::to_string(BodyI32(f, 0));
  }
  if (f.type == kChatCommandType) {
    std::string word, text;
    if (size != 128 && size != 288) return problem = "command of " + std::to_string(size) + " bytes", "";
    // 28 is the header plus the 16-byte word, which leaves a text field of 100 or 260 bytes.
    if (!FieldText(f, 0, 16, word) || !FieldText(f, 16, size - 28, text)) return problem = "unterminated command", "";
    // A text under 100 bytes must use the short form, a longer one the 288-byte form.
    if ((text.size() < 100) != (size == 128)) return problem = "command size does not fit its text", "";
    return word + "\n" + text;
  }
  problem = "not a character scene request";
  return {};
}

Frame CharacterList(const AccountDescription& account, int32_t pageIndex) {
  tools::ByteWriter out;
  out.I32(pageIndex);
  for (int page = 0; page < 4; ++page) WriteCharacterPage(out, account, page);
  Frame frame;
  frame.type = kCharacterListType;
  frame.body = out.Bytes();
  return frame;
}

}  // namespace gameserver
