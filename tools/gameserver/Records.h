#pragma once
// The server packets of a session, as the client reads them (offsets from the packet
// start, header included).
#include <array>
#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

#include "CharacterDescription.h"
#include "Framing.h"

namespace gameserver {

// 0x101, ID 0: zero-terminated text at 12 in a 140-byte packet.
Frame NoticeText(std::string_view text);
// 0xD1D: the chat notice, laid out as the notice.
Frame ChatNotice(std::string_view text);
// 0x105, ID 0: string-table message number n (i16 at 18), flag (u8 at 16; 0 = string table).
Frame Message(int16_t number, uint8_t flag = 0);
// 0x106, ID 0: as 0x105, with the words to fill in as text at 20 (148 bytes in all).
Frame FormattedMessage(int16_t number, std::string_view words, uint8_t flag = 0);
// 0x194: the server message box (header only).
Frame ServerMessageBox();
// 0xBFF: the server challenge (header only).
Frame ServerChallenge();
// 0x7DB: the server start time, i32 seconds at 12.
Frame StartTime(int32_t seconds);
// 0x3AE: the server ends the session (header only).
Frame ServerClose();
// 0x114: the world entry, 1728 bytes: the character record at 16 and the session values
// around it; the header ID is 0.
Frame EnterWorldResult(const CharacterDescription& character);

// 0x333, client to server: a chat line, which also carries the chat-channel toggles
// ("partychat off"). Four zero bytes at 12, then the text at 16, NUL-terminated and at
// most 255 characters; 144 bytes in all for a text below 128 characters, else 272.
inline constexpr uint16_t kWhisperType = 0x333;
Frame Whisper(uint16_t id, std::string_view text);

// 0x334, server to client: a chat line addressed to character `id`, 288 bytes: the sender
// at 12 (16 bytes), the text at 28 (256 bytes) and the channel (u16) at 284.
Frame ChatLine(uint16_t id, std::string_view sender, std::string_view text, uint16_t channel);
// 0x36B: a new look, 63 bytes: 16 look words at 12 (bits 0..11 item, 12..15 grade), eight
// refine bytes at 48 and the mount look code (i8) at 62.
Frame LookRecord(uint16_t id, const std::array<uint16_t, 16>& words, const std::array<uint8_t, 8>& refines,
                 int8_t mountCode);
// 0x336: the character update, 149 bytes: the status at 12, the affects at 62, the guild at
// 126 and the HP and MP words at 136 and 140.
Frame CharacterUpdate(uint16_t id, const CharacterDescription& character);
// 0x182: one item slot of the own character, 24 bytes: kind (0 equipment, 1 inventory,
// 2 storage) at 12, slot at 14, the 8-byte item at 16.
Frame ItemSlot(uint16_t id, uint16_t kind, int16_t slot, const ItemDescription& item);
// 0x17C: a shop's goods, 236 bytes: list kind at 12 (1 NPC shop, 3 skill shop), 27 items
// from 16 (the rest empty), the merchant id at 232.
Frame ShopList(int32_t kind, int32_t merchant, const std::vector<ItemDescription>& items);
// 0x171: an item given into inventory slot `slot` of the own character, 28 bytes: the slot
// (i32) at 16, the 8-byte item at 20.
Frame ItemReceived(uint16_t id, int32_t slot, const ItemDescription& item);
// 0x185: the own character's whole inventory again, 528 bytes: its 64 items from 12, in
// slot order, and its gold (i32) at 524. A trade ends with it.
Frame InventoryReload(uint16_t id, const CharacterDescription& character);
// 0x376, server to client: the answer to an item move, 20 bytes: source kind and slot,
// then destination kind and slot, one byte each from 12 (the request names the
// destination first; kinds 0 equipment, 1 inventory, 2 storage).
Frame ItemMoved(uint16_t id, uint8_t srcKind, uint8_t srcSlot, uint8_t destKind, uint8_t destSlot);

// 0x333, server to client: a line said by character `id`, 272 bytes (the client reads all
// of them): four zero bytes at 12, the text at 16, at most 255 characters.
Frame SaidLine(uint16_t id, std::string_view text);

// The text of a chat line (UTF-8; the client types it in Windows-1252), or why the packet
// is not one as the client must build it.
struct WhisperText {
  std::string text;
  std::string problem;  // empty when well formed
};
WhisperText ReadWhisper(const Frame& frame);

// 0x2BC, client to server: the critical-data report, 140 bytes, its text at 12:
// "%08d , Critical Data Err Cl,<b>,<player x>,<player z>,<c>,<d>, <code>" with the first
// value (an object id for the world-object codes) before the comma. Codes 6, 7 and 9 come
// from an object off the attribute map (bits 0, 6 and 3): b is its type, c and d its
// truncated world x and z.
inline constexpr uint16_t kCriticalDataType = 0x2BC;
struct CriticalDataReport {
  int code = 0;
  int first = 0;   // the object id for codes 6, 7, 9
  int second = 0;  // the object type for codes 6, 7, 9
  int playerX = 0, playerZ = 0;
  int third = 0, fourth = 0;  // the object's x and z for codes 6, 7, 9
  std::string problem;        // empty when well formed
};
CriticalDataReport ReadCriticalData(const Frame& frame);

}  // namespace gameserver
