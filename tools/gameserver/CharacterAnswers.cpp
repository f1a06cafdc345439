/*
 * Builds a 908-byte body, a zero word and then roster page 0, whatever type is given.
 */
#include "CharacterAnswers.h"

#include "common/ByteWriter.h"

namespace gameserver {

Frame CharacterAnswer(uint16_t type, const AccountDescription& account) {
  tools::ByteWriter out;
  out.I32(0);
  WriteCharacterPage(out, account, 0);
  Frame frame;
  frame.type = type;
  frame.body = out.Bytes();
  return frame;
}

}  // namespace gameserver
