#pragma once
// The records that carry a character, written from a CharacterDescription (layouts in
// docs/protocol.md): the 48-byte status block and the 1040-byte character record, for the
// world entry and for the roster and the characters in view.
#include "CharacterDescription.h"
#include "common/ByteWriter.h"

namespace gameserver {

inline constexpr size_t kStatusSize = 48;
inline constexpr size_t kCharacterRecordSize = 1040;

// The 8-byte item: u16 index, then three {code, value} byte pairs.
void WriteItem(tools::ByteWriter& out, const ItemDescription& item);
void WriteCharacterStatus(tools::ByteWriter& out, const StatusDescription& status);
// Quick slots 0..3 are part of the record; the rest travel with the world entry.
void WriteCharacterRecord(tools::ByteWriter& out, const CharacterDescription& character);

}  // namespace gameserver
