/*
 * Builds the fuzzers' starting inputs in memory: a map from a target's name and a seed's name to
 * that seed's bytes. ClientSeeds makes one empty map and hands it by reference to a chain of group
 * functions, which build files, records or packets with the writers and store them under their own
 * names; some groups call further groups. Whole inputs sit beside damaged ones, cut short or
 * carrying counts and values their data does not support. Many inputs open with a selector byte
 * that picks a reader or a scene, so its number must agree with the target's dispatch. The shader
 * and image groups read files below the repository path, while the others need nothing from disk.
 * Assignment goes through the map's index operator, so a name used twice for one target keeps the
 * later bytes.
 */
#include "ClientSeeds.h"

#include "DungeonRecords.h"

#include "DemoMeshes.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "AttackRecords.h"
#include "CharacterDescription.h"
#include "CharacterRecords.h"
#include "CharacterRequests.h"
#include "DungeonRecords.h"
#include "Framing.h"
#include "HumanRecords.h"
#include "PartyRecords.h"
#include "LoadingScreenFiles.h"
#include "Records.h"
#include "SceneFileWriters.h"
#include "ShaderAssembler.h"
#include "TableWriters.h"
#include "TextureFileWriters.h"
#include "TradingRecords.h"
#include "TerrainWriters.h"
#include "FieldObjectWriter.h"
#include "common/ByteWriter.h"
#include "common/FileIo.h"

namespace fuzzseeds {
namespace {

using Bytes = std::vector<uint8_t>;

// The view carries its own length, so no terminating zero is added to the seed. A literal given
// straight to this function is measured up to its first zero byte, so text with a zero inside
// would need a view of explicit length.
Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The first `count` bytes: fixed-size tables are seeded with a few records, which their
// targets repeat to the table's size.
Bytes Prefix(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.begin() + std::min(count, bytes.size())); }

// A dispatching target's input: the selector byte, then the file.
Bytes Selected(uint8_t selector, const Bytes& file) {
  // Inserting at the front moves the whole file up by one, so offset n of the file is offset n + 1
  // of the seed. An empty file still gives a valid one-byte input holding just the selector.
  Bytes out = file;
  out.insert(out.begin(), selector);
  return out;
}

// When the file cannot be opened, ReadAll leaves the string untouched, so the result is an empty
// vector, the same as for an empty file. Callers get no other sign of the failure.
Bytes ReadFile(const std::filesystem::path& path) {
  std::string content;
  tools::ReadAll(path, &content);
  return Bytes(content.begin(), content.end());
}

using gameserver::Plain;

// The order matters to PacketSeeds: it stores element 0 alone as the one-packet seed and damages a
// byte of that same packet at the head of the joined stream. The list must therefore stay
// non-empty, with a complete packet in front.
std::vector<gameserver::Frame> CommonPackets() {
  using namespace gameserver;
  return {NoticeText("Bem-vindo ao servidor de teste"), ChatNotice("Aviso"), Message(-535),
          FormattedMessage(12, "Ana 3"), ServerChallenge(), StartTime(7200), ServerMessageBox(), ServerClose()};
}

// Character selection's answers: the list of an account with slots 2 and 9, a created and a
// deleted page, the card table, a card effect, the name-delete mode and a slot action, the
// numeric password's verdicts, a notice and a world entry for a slot that does not exist.
void CharacterScenePackets(Seeds& seeds) {
  using gameserver::Frame;
  // Two filled slots with gaps before, between and after them make the list carry both empty and
  // used entries. Slot 9 also wears something in equipment place 14, which slot 2 leaves empty.
  gameserver::AccountDescription account;
  account.characters[2] = gameserver::ParseCharacterDescription("name \"Ana\"\nlevel 41\nequip 0 11\ntile 2100 2100\n");
  account.characters[9] = gameserver::ParseCharacterDescription("name \"Bia\"\nequip 0 23\nequip 14 2362\n");
  const Frame list = gameserver::CharacterList(account, 0);
  // Builds a frame from a type and a body alone, leaving the id at the frame's default.
  // FieldRecord serves the records that need an id.
  const auto packet = [](uint16_t type, std::vector<uint8_t> body) {
    Frame f;
    f.type = type;
    f.body = std::move(body);
    return f;
  };
  // The page packets reuse the front of the full list's body instead of being written separately,
  // so their contents match the list. The iterator arithmetic has no bound check, unlike Prefix:
  // the body that CharacterList returns must hold at least 908 bytes.
  Frame page = packet(0x110, std::vector<uint8_t>(list.body.begin(), list.body.begin() + 908));
  Frame deleted = page;
  deleted.type = 0x112;
  Frame entry = gameserver::EnterWorldResult(gameserver::ParseCharacterDescription("name \"Ana\"\nslot-code 16\n"));
  // Selector 1 is character selection in the scene numbering used by PacketSeeds. The braces
  // matter: they make a vector of one byte with value 1, where parentheses would make a vector of
  // that many zero bytes.
  Bytes input{1};
  for (const Frame& f : {list, page, deleted, packet(0x1D6, std::vector<uint8_t>(16, 1)), packet(0x3B4, {3, 0, 0, 0}),
                         packet(0x7A9, {}), packet(0xFAA, {0, 0, 0, 0, 9, 0, 0, 0}), packet(0xFDF, {}), packet(0xFDE, {}),
                         packet(0x119, {}), entry}) {
    const Bytes plain = Plain(f);
    input.insert(input.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["character-scene-answers"] = input;
  seeds["combat_tune"]["defaults"] = FromText("AspdScale=1.0\nAspdMinPercent=20\nAspdMaxPercent=0\nReloadSeconds=3\n"
                                              "MacroChaseRange=8\nMacroMobsOnly=1\n");
  // The same kind of settings in harder spelling: a comment with a hash and one with a semicolon,
  // CRLF line ends, spaces round the key and the value, and a key in lower case.
  seeds["combat_tune"]["tuned"] = FromText("# faster\r\n aspdscale = 1.25 \r\n;old=1\r\nAspdMaxPercent=180\r\n");
  // Values that strain number parsing: nan, 99999999999, which is beyond 32 bits, and a negative
  // time. The last three lines have an empty value, no equals sign and an empty key.
  seeds["combat_tune"]["odd-values"] = FromText("AspdScale=nan\nAspdMinPercent=99999999999\nReloadSeconds=-4\n"
                                                "MacroChaseRange=\nnokey\n=5\n");
  seeds["bot_reconnect"]["written"] = FromText("armed=0\r\npending=0\r\nstart_farm=0\r\nfarm_x=2048\r\nfarm_y=2050\r\n"
                                               "loot=1\r\nflee=1\r\nflee_hp=30\r\nsupport=0\r\n");
  // Covers a key in capitals, a space before the equals sign, a number beyond 32 bits, an empty
  // key, a bare key, a negative switch, and a number with spaces before it and text after it.
  seeds["bot_reconnect"]["odd-lines"] = FromText("ARMED=1\nflee_hp =50\nflee_hp=99999999999\n=5\nloot\nsupport=-7\n"
                                                 "farm_x=  -12 tail\n");
  seeds["showcase_file"]["demo-items"] = FromText("11,100,101,0,7,1,0\r\n11,100,101,0,7,1,0\r\n11,100,101,0,7,1,0\r\n11,100,101,2362,7,1,2\r\n");
  // The first line has a letter where a number belongs and stops after three fields, while the
  // demo lines have seven. The second has seven fields, with -5 in front, 70000 too large for 16
  // bits and 300 too large for a byte.
  seeds["showcase_file"]["broken-fields"] = FromText("11,x,101\r\n-5,70000,0,9999,0,0,300\n");
}

// Every type of the field's table once, each long enough for its handler, in table order;
// leaving the field carries code 22 (the character dies, the field stays).
void FieldTypeSeed(Seeds& seeds) {
  // The types stand in ascending order, and the assertion below fixes their number at 81, so
  // adding or removing a type stops the build until that count is changed too. A type whose
  // handler reads more than 44 bytes also needs a case in bodySize.
  constexpr uint16_t kTypes[] = {
      0x105, 0x10A, 0x114, 0x116, 0x16F, 0x171, 0x175, 0x17C, 0x18B, 0x18D, 0x196, 0x19C, 0x1C2, 0x1C5,
      0x1C6, 0x1D0, 0x1E1, 0x26E, 0x292, 0x301, 0x333, 0x334, 0x338, 0x339, 0x347, 0x364, 0x366, 0x367,
      0x36C, 0x374, 0x376, 0x378, 0x379, 0x37A, 0x37D, 0x37E, 0x37F, 0x387, 0x388, 0x39D, 0x39E, 0x3A1,
      0x3A2, 0x3A3, 0x3A4, 0x3A7, 0x3A8, 0x3AC, 0x3AE, 0x3B0, 0x3B2, 0x3B3, 0x3BB, 0x3CF, 0x3D0, 0x3DB,
      0x3DC, 0x3DD, 0x3DE, 0x3E1, 0x3E3, 0x3E7, 0x3E8, 0x3F1, 0x3F7, 0x3F9, 0x3FA, 0x3FC, 0x457, 0x52A,
      0x755, 0x7B1, 0x905, 0x907, 0x90C, 0xA08, 0xAA1, 0xAA2, 0xDC3, 0x2132, 0x5000};
  static_assert(std::size(kTypes) == 81);
  // Body sizes of the records longer than 44 bytes.
  const auto bodySize = [](uint16_t type) -> size_t {
    // Sizes here are of the body, without the packet header. The default of 44 is the body of a
    // movement record: MoveSeeds writes 56 bytes for one, 12 of them header.
    switch (type) {
      case 0x114: return 1716;
      case 0x1C6: return 256;
      case 0x1E1: return 3620;
      case 0x333: return 260;
      case 0x334: return 276;
      case 0x3DB: return 144;
      case 0x3E1: return 188;
      case 0x3E3: return 824;
      case 0x3F1: return 896;
      case 0x3F7: return 492;
      case 0x457: return 100;
      case 0x905: return 544;
      default: return 44;
    }
  };
  Bytes input{2};
  for (uint16_t type : kTypes) {
    gameserver::Frame f;
    f.type = type;
    // The comparisons bind tighter than the conditional, so the four listed types get id 500 and
    // the rest get 0. Other seeds in this group use 500 for the player that the field already
    // knows.
    f.id = type == 0x333 || type == 0x334 || type == 0x366 || type == 0x36C ? 500 : 0;
    f.body.assign(bodySize(type), 0);
    f.body[0] = 3;  // a small first value: a count, a code, a price
    // Bytes 4 to 7 then read as 22 in little-endian order, after the 3 stored in byte 0. The
    // assignment relies on the body having been sized above; 0x292 takes the default 44 bytes.
    if (type == 0x292) f.body[4] = 22;
    const Bytes plain = Plain(f);
    input.insert(input.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["field-types"] = input;
}

// A plain record of the field with its body.
gameserver::Frame FieldRecord(uint16_t type, uint16_t id, std::vector<uint8_t> body) {
  gameserver::Frame f;
  f.type = type;
  f.id = id;
  f.body = std::move(body);
  return f;
}

// The shop, market, macro and mission records: a special shop with two offers, a market
// list whose count claims three entries of which it holds one, the macro messages (a
// scroll use, the landing, code 0, a code of no family), a daily mission accepted with a
// hunt and a collect, then a mission and a macro one byte short of their minimum.
void FieldServicesSeed(Seeds& seeds) {
  // 164 bytes are a 4-byte head and ten offers of 16 bytes. Offer n has its item number at 4 + 16
  // * n + 4, low byte first: offer 9 lands on bytes 152 and 153, where 0xA0 and 0x0F give 0x0FA0,
  // which is 4000.
  std::vector<uint8_t> special(164, 0);
  special[4 + 4] = 0x9C, special[4 + 5] = 0x01;              // offer 0: item 412
  special[4 + 16 * 9 + 4] = 0xA0, special[4 + 16 * 9 + 5] = 0x0F;  // offer 9: item 4000
  // A 4-byte count is followed by room for a single 540-byte entry, so a reader that trusts the
  // count of 3 would run past the body. The entry's item number sits 28 bytes into it and is 412
  // again.
  std::vector<uint8_t> market(4 + 540, 0);
  market[0] = 3;
  std::copy_n("Loja", 4, market.begin() + 4);
  market[4 + 28] = 0x9C, market[4 + 29] = 0x01;
  // Writes three little-endian 32-bit values, 12 bytes in all, but fills just the low two bytes of
  // each, so a code or coordinate must stay below 65536. Code 3175 is 0x0C67 and becomes 67 0C 00
  // 00. The 11 zero bytes at the end of the list below are this record less one byte.
  const auto macro = [](uint32_t code, uint16_t x, uint16_t z) {
    return std::vector<uint8_t>{static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8), 0, 0,
                                static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), 0, 0,
                                static_cast<uint8_t>(z), static_cast<uint8_t>(z >> 8), 0, 0};
  };
  // Offsets are counted from the start of the body: the title from byte 1, the hunted name from
  // byte 36. The copies write no terminator and rely on the zero fill for it, so a longer text
  // must still leave a zero before the next field.
  std::vector<uint8_t> mission(372, 0);
  mission[0] = 1;
  std::copy_n("Caca", 4, mission.begin() + 1);
  std::copy_n("Javali", 6, mission.begin() + 36);
  mission[52] = 5, mission[56] = 2;                      // the hunt: 2 of 5
  mission[156] = 0x9C, mission[157] = 0x01, mission[160] = 1;  // the collect: item 412
  // Copying up to one before the end gives 371 bytes with the same contents, so the difference
  // from the accepted mission is the length alone.
  std::vector<uint8_t> shortMission(mission.begin(), mission.end() - 1);
  Bytes input{2};
  for (const auto& f : {FieldRecord(0x3E8, 0, special), FieldRecord(0xA08, 0, market),
                        FieldRecord(0x755, 0, macro(3175, 1100, 3500)), FieldRecord(0x755, 0, macro(780, 1960, 1770)),
                        FieldRecord(0x755, 0, macro(0, 1966, 1775)), FieldRecord(0x755, 0, macro(5000, 1960, 1770)),
                        FieldRecord(0x347, 0, mission), FieldRecord(0x347, 0, shortMission),
                        FieldRecord(0x755, 0, std::vector<uint8_t>(11, 0))}) {
    const Bytes plain = Plain(f);
    input.insert(input.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["field-services"] = input;
}

// The chat and notice records of speakers out of view: a party message, a said line and
// chat lines in both sizes (a guild line, a server notice, an unterminated one), notice texts
// shown and kept, a system text; then each one byte short of its minimum.
void FieldChatSeed(Seeds& seeds) {
  // Makes a body of the given size filled with one value and lays the text over it at the offset.
  // The copy does not enlarge the body, so offset plus text length must not exceed size. For
  // example, text(516, "Evento", 4) writes bytes 4 to 9 and leaves the rest zero.
  const auto text = [](size_t size, std::string_view at0, size_t offset = 0, uint8_t fill = 0) {
    std::vector<uint8_t> body(size, fill);
    std::copy(at0.begin(), at0.end(), body.begin() + static_cast<std::ptrdiff_t>(offset));
    return body;
  };
  // The speaker's name starts at byte 0 and the line at byte 16, so the name has 16 bytes for
  // itself. The value at byte 272 lies behind the line's field, and two leading hyphens mark this
  // line as a guild one.
  std::vector<uint8_t> chat = text(276, "Bob", 0);
  std::copy_n("--ola", 5, chat.begin() + 16);
  chat[272] = 3;
  std::vector<uint8_t> notice = text(128, "!Manutencao", 0);
  std::vector<uint8_t> texts = text(516, "Evento", 4);
  std::vector<uint8_t> kept = texts;
  // The kept notice differs from the shown one in this first byte alone; its text still begins at
  // byte 4.
  kept[0] = 10;
  std::vector<uint8_t> system = text(132, "Bem_vindo", 0);
  // This is the last of the record's 132 bytes, so a handler has to accept the full length to see
  // it. The short counterpart below has 131 bytes.
  system[131] = 0xFF;
  Bytes input{2};
  // The first eight records are long enough for their handlers; the remaining five repeat the same
  // types just below the minimum: 7 bytes for 0x105, 515 for 0x7B1 and 131 for 0x5000. The
  // 276-byte body of 'N' has no zero anywhere, so a reader must stop at the field's end by itself.
  for (const auto& f : {FieldRecord(0x105, 600, {1, 0, 5, 0, 0, 0, 0, 0}), FieldRecord(0x333, 600, text(132, "oi", 4)),
                        FieldRecord(0x334, 600, chat), FieldRecord(0x334, 601, notice), FieldRecord(0x334, 602, text(276, "", 0, 'N')),
                        FieldRecord(0x7B1, 0, texts), FieldRecord(0x7B1, 0, kept), FieldRecord(0x5000, 0, system),
                        FieldRecord(0x105, 600, {1, 0, 5, 0, 0, 0, 0}), FieldRecord(0x333, 600, {4, 0, 0, 0}),
                        FieldRecord(0x334, 600, text(16, "Bob", 0)), FieldRecord(0x7B1, 0, text(515, "x", 4)),
                        FieldRecord(0x5000, 0, text(131, "x", 0))}) {
    const Bytes plain = Plain(f);
    input.insert(input.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["field-chat"] = input;
}

// The field's records: a move of a character out of view, a removal, the storage gold, a
// chat line, each whole, then the removal and the gold one byte short.
// The inspect answer the field's player waits for (player 500, as the fuzz target asks):
// a guild, the largest level, a face that hides slot 1 and items of the hidden range; then
// an answer nobody asked for, and one a byte short.
void FieldInspectSeed(Seeds& seeds) {
  // Level 0x7FFF is 32767, the largest signed 16-bit value. The equipment lines fill places 0 to 4
  // and then jump to 17, leaving the places between them empty.
  const gameserver::CharacterDescription caio = gameserver::ParseCharacterDescription(
      "name \"Caio Brandao\"\nlevel 0x7FFF\nequip 0 11 18 21\nequip 1 100\nequip 2 101\nequip 3 40\n"
      "equip 4 41 61 3\nequip 17 2380\n");
  gameserver::Frame shortAnswer = gameserver::InspectRecord(caio, 500, "Lobos");
  // The byte is removed from the body before Plain builds the packet. LookChatSeeds cuts finished
  // packets instead and therefore has to rewrite their size bytes.
  shortAnswer.body.pop_back();
  Bytes input{2};
  for (const gameserver::Frame& f : {gameserver::InspectRecord(caio, 500, "Lobos"), gameserver::InspectRecord(caio, 600, ""),
                                     shortAnswer}) {
    const Bytes plain = Plain(f);
    input.insert(input.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["inspect"] = input;
}

// Gathers the seeds of scene 2. It stores three inputs of its own and then runs four more
// functions that add theirs under the same target; since these share one map, a new seed here
// needs a name that none of them uses. The inputs start with byte 2, so a scene renumbering
// touches all of these functions.
void FieldScenePackets(Seeds& seeds) {
  Bytes input{2};
  // The removal's 4-byte value is 77 and the gold's is 0x0201, or 513, low byte first. The chat
  // body is 116 letters with no terminator. The second removal has 3 bytes and the second gold
  // record 1, and the last record has no body at all.
  for (const auto& f : {FieldRecord(0x366, 500, std::vector<uint8_t>(44, 0)), FieldRecord(0x16F, 0, {77, 0, 0, 0}),
                        FieldRecord(0x339, 0, {1, 2, 0, 0}), FieldRecord(0x334, 500, std::vector<uint8_t>(116, 65)),
                        FieldRecord(0x16F, 0, {77, 0, 0}), FieldRecord(0x339, 0, {1}), FieldRecord(0x3AE, 0, {})}) {
    const Bytes plain = Plain(f);
    input.insert(input.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["field-records"] = input;

  // The ready check: a state with the own character (77) and four others, the same
  // state with a count past five, and the server's end, then a state one byte short.
  gameserver::DungeonCheck check;
  // Each member is an id, a state, a level and a name, and the three states 0, 1 and 2 all occur.
  // Five members are the most the check allows, so this one is full without exceeding the limit.
  check.dungeon = "Cripta de Velmora";
  check.countdown = 10;
  check.members = {{77, 0, 41, "Ana"}, {5, 1, 40, "Bia"}, {9, 2, 7, "Caio"}, {12, 0, 33, "Duda"}, {14, 1, 52, "Enzo"}};
  gameserver::DungeonCheck tooMany = check;
  // The member list stays at five while the count alone says 9. That separates the number a record
  // announces from the entries behind it.
  tooMany.count = 9;
  gameserver::Frame shortState = gameserver::DungeonReady(check);
  shortState.body.pop_back();
  Bytes ready{2};
  for (const auto& f : {gameserver::DungeonReady(check), gameserver::DungeonReady(tooMany), gameserver::DungeonRefused(2),
                        shortState}) {
    const Bytes plain = Plain(f);
    ready.insert(ready.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["ready-check"] = ready;

  // The donate shop: a row list whose count claims more rows than it holds, a price for a
  // slot of the page and one for slot 13 (past the page's twelve).
  std::vector<uint8_t> rows(12 + 2 * 28, 0);
  // The 68 bytes are a 12-byte head and two rows of 28, yet the count says 200. A row's slot is at
  // its byte 24, so the first row's slot is at 12 + 24 = 36; the price records below are one such
  // row without the head and use the same offset 24.
  rows[0] = 200;
  rows[12 + 24] = 2;
  std::vector<uint8_t> price(28, 0);
  price[24] = 2;
  std::vector<uint8_t> pastSlots = price;
  pastSlots[24] = 13;
  Bytes donate{2};
  for (const auto& f : {FieldRecord(0xAA2, 0, rows), FieldRecord(0xAA1, 0, price), FieldRecord(0xAA1, 0, pastSlots)}) {
    const Bytes plain = Plain(f);
    donate.insert(donate.end(), plain.begin(), plain.end());
  }
  seeds["scene_packets"]["donate-shop"] = donate;
  FieldTypeSeed(seeds);
  FieldChatSeed(seeds);
  FieldServicesSeed(seeds);
  FieldInspectSeed(seeds);
}

// Feeds two targets from the same frames. The stream target gets Encode's wire form, which it has
// to decode itself; the scene target gets Plain's form, so its inputs reach the handlers without
// that step. Mixing the two forms would leave a target rejecting its seeds early.
void PacketSeeds(Seeds& seeds) {
  const auto frames = CommonPackets();
  // The stream after the server's hello.
  Bytes stream;
  for (const auto& frame : frames) {
    const Bytes wire = gameserver::Encode(frame);
    stream.insert(stream.end(), wire.begin(), wire.end());
  }
  seeds["packet_stream"]["common-packets"] = stream;
  seeds["packet_stream"]["one-packet"] = gameserver::Encode(frames[0]);
  Bytes broken = stream;
  // Flips one bit in the fourth byte of the stream. No length changes and the later packets stay
  // whole, so a reader that drops the first packet can still go on to the good ones.
  broken[3] ^= 0x40;  // the first packet's check byte
  seeds["packet_stream"]["bad-check-then-good"] = broken;

  // Scene selectors: 0 server selection, 1 character selection, 2 field, 3 base scene;
  // bit 7 closes the connection afterwards.
  for (uint8_t scene : {0, 1, 2, 3}) {
    // The braces give one byte holding the scene number. With parentheses the number would be
    // taken as a length, and scene 0 would start with no selector at all.
    Bytes input{scene};
    for (const auto& frame : frames) {
      const Bytes plain = Plain(frame);
      input.insert(input.end(), plain.begin(), plain.end());
    }
    seeds["scene_packets"]["common-scene-" + std::to_string(scene)] = input;
  }
  // 0x80 is scene 0 with bit 7 set: server selection gets one notice and then loses its
  // connection.
  seeds["scene_packets"]["notice-then-close"] = Selected(0x80, Plain(gameserver::NoticeText("Ate logo")));
  CharacterScenePackets(seeds);
  FieldScenePackets(seeds);
}

// The selectors run from 0 to 7 for the binary tables and from 0 to 8 for the text ones, each
// number standing for one reader. They are fixed by hand here, so inserting a reader in the middle
// means renumbering the seeds after it.
void DataTableSeeds(Seeds& seeds) {
  std::vector<tables::ItemSpec> items(2);
  items[0].index = 1;
  items[0].name = "Espada";
  items[0].effects = {{3, 10}};
  items[1].index = 2;
  items[1].name = "Escudo";
  auto& data = seeds["data_tables"];
  // Prefix keeps the seed small, and the cut is at a record boundary: 3 * 156 is 468 bytes, enough
  // to reach item 2 with records counted from 0. The skill table below is cut the same way, to two
  // records of 104 bytes for skills 0 and 1.
  data["itemlist-records"] = Selected(0, Prefix(tables::WriteItemList(items), 3 * 156));
  data["strdef-entries"] = Selected(1, Prefix(tables::WriteStrDef({{0, "Conexao perdida."}, {1, "Bem-vindo, %s!"}}), 512));
  data["itemnames"] = Selected(2, tables::WriteItemNames({{1, "Espada"}, {2, "Escudo"}, {6499, "Ultimo"}}));
  data["serverlist-bin"] = Selected(3, Prefix(tables::WriteServerListBin({{1, 1, "127.0.0.1"}, {1, 2, "10.0.0.2"}}), 1024));
  data["skilldata-records"] = Selected(4, Prefix(tables::WriteSkillData({{0, {{2, 40}, {5, 3}}}, {1, {{4, -1}}}}), 2 * 104));
  data["itemprices"] = Selected(5, tables::WriteItemPrices({{10, 500}, {11, 600}, {0, 0}}));
  data["itemicons"] = Selected(6, Prefix(tables::WriteItemIcons({{1, 7}, {2, 9}}), 64));
  data["attributemap-row"] = Selected(7, Prefix(tables::WriteAttributeMap({{0, 0, 40, 8, 3}}), 1024));

  const std::vector<tables::ServerSpec> servers = {{1, 1, "127.0.0.1"}, {2, 3, "10.0.0.2"}};
  auto& text = seeds["text_tables"];
  text["serverlist"] = Selected(0, FromText(tables::WriteServerListText(servers)));
  text["server-groups"] = Selected(1, FromText(scenefiles::WriteServerGroups({{1, "Rynhallow"}, {2, "Ocaso"}})));
  text["language"] = Selected(2, FromText("3\n"));
  text["ui-strings"] = Selected(3, FromText("1 Jogar\n2 Sair\n700 Fora\n"));
  text["effect-names"] = Selected(4, FromText("Fogo Gelo Raio\n"));
  text["effect-subnames"] = Selected(5, FromText("Queima Congela\n"));
  text["mixhelp"] = Selected(6, FromText(tables::WriteMixHelp({{"Pocao", 1, 2, {{3, "Mistura"}}}})));
  text["itemhelp"] = Selected(7, FromText(tables::WriteItemHelp({{1, {{0xFFFFFF, "Uma espada."}, {0xFFCC00, "Rara"}}}})));
  text["version"] = Selected(8, FromText(scenefiles::WriteVersionIni(12)));
}

void SceneFileSeeds(Seeds& seeds) {
  using scenefiles::LayoutControl;
  seeds["layout"]["panel"] = scenefiles::WriteLayout({scenefiles::Panel(100, 0, 0, 0, 965, 600)});
  seeds["layout"]["panel-button-list"] = scenefiles::WriteLayout(
      {scenefiles::Panel(100, 0, 0, 0, 800, 600), LayoutControl{2, {101, 100, 3, 10, 10, 80, 20, 0, 0, 0}, {}},
       LayoutControl{6, {102, 100, 4, 10, 40, 200, 100, -1, 20, 5, 1, 0, 0}, {}},
       LayoutControl{12, {103, 100, 10, 200, 100, 16, -1, 0, 1, 0, 0, 0, 0}, {}}});
  // The first grid is regular: 210 by 126 pixels hold 5 by 3 cells of 42, and the second is a
  // single such cell. The third has no size and a zero cell count, which tests divisions; the
  // fourth asks for 100000 by 100000 cells, whose product does not fit in 32 bits.
  seeds["layout"]["item-grids"] = scenefiles::WriteLayout(
      {scenefiles::Panel(100, 0, 0, 0, 800, 600), LayoutControl{16, {104, 100, 9, 10, 10, 210, 126, 3, 5, 0}, {}},
       LayoutControl{16, {105, 100, -1, 10, 200, 42, 42, 1, 1, 4}, {}},
       LayoutControl{16, {106, 100, -1, 10, 300, 0, 0, 3, 0, 0}, {}},
       LayoutControl{16, {107, 100, -1, 10, 300, 10, 10, 100000, 100000, 0}, {}}});
  seeds["layout"]["unknown-type"] = scenefiles::WriteLayout({LayoutControl{7, {1, 0}, {}}});

  seeds["camera_path"]["demo"] =
      scenefiles::WriteCameraPath({{0, 0, 0, 0, 0, 0, -0.3f}, {20000, 0, 10, 0, 10, 1.5f, -0.3f}});
  seeds["camera_path"]["relative"] = scenefiles::WriteCameraPath({{0, 1, 1, 2, 3, 0, 0}, {500, 1, 4, 5, 6, 1, 1}});
  // The second argument replaces the count in the file, so the head announces 900 points with a
  // single one behind it.
  seeds["camera_path"]["count-beyond-points"] = scenefiles::WriteCameraPath({{0, 0, 1, 1, 1, 0, 0}}, 900);

  terrain::FieldSpec field;
  field.name = "Seed";
  field.fieldX = 9, field.fieldY = 30;  // a lava zone
  // The heights run from -100 to 99 and start again after 200 tiles: tile 0 gets -100, tile 199
  // gets 99 and tile 200 gets -100. The range stays inside a signed byte, so the cast loses
  // nothing.
  for (int i = 0; i < terrain::kTiles * terrain::kTiles; ++i)
    field.tiles[static_cast<size_t>(i)].height = static_cast<int8_t>(i % 200 - 100);
  seeds["terrain_field"]["hills"] = terrain::WriteField(field);
  // The tiles and position are kept, so the next seed differs from the hills in its name alone.
  // The cut-short seed after it is made from the nameless field as well.
  field.name.clear();
  seeds["terrain_field"]["empty-name"] = terrain::WriteField(field);
  seeds["terrain_field"]["cut-short"] = Prefix(terrain::WriteField(field), 3000);
  using terrain::FieldObjectSpec;
  const std::vector<FieldObjectSpec> fieldObjects = {
      {777, 10, 20, 1, 0.5f, 0, 3}, {520, 40, 40, 0, 0, 0, 0, 2, 3}, {343, 5, 5, 2, 0, 0, 0},
      {506, 60, 60, 1, 0, 0, 0, 1, 1}, {2, 64, 64, 0, 0, 0, 0},     {511, 70, 70, 2, 0, 0, 0, 1, 1},
      {1846, 90, 90, 0, 0, 0, 0},      {316, 100, 100, 0, 0, 0, 0}, {474, 120, 120, 0, 1, 0, 2047}};
  seeds["field_objects"]["every-kind"] = terrain::WriteFieldObjects(fieldObjects);
  seeds["field_objects"]["cut-short"] = terrain::WriteFieldObjects(fieldObjects, 5);
  // One position is a thousand million, far outside a field, and the last values, 2048 and -1, lie
  // just past either end of 0 to 2047; the list above uses 2047 itself.
  seeds["field_objects"]["far-and-footprints"] =
      terrain::WriteFieldObjects({{777, 1e9f, 1, 0, 0, 0, 2048}, {778, 3, 3, 0, 0, 0, -1}});
  seeds["field_edges"]["demo"] = FromText(terrain::WriteFieldEdges({{16, 16, 2, 2, 2, 2}, {3, 29, 1, 1, 0, 1}}));
  // The first three bytes are the UTF-8 byte order mark, directly in front of a comment. An empty
  // line and a comment behind the numbers follow, with both kinds of line end.
  seeds["field_edges"]["comments-bom"] = FromText("\xEF\xBB\xBF# edges\r\n\n1 1 0 1 2 0 # tail\r\n");
  seeds["field_edges"]["duplicate"] = FromText("0 0 1 1 1 1\n0 0 1 1 1 1\n");
  const Bytes mixList = scenefiles::DemoMixList();
  seeds["mix_list"]["demo"] = mixList;
  // Takes the range directly, without the length check of Prefix, so the demo list must be at
  // least 3000 bytes long.
  seeds["mix_list"]["short"] = Bytes(mixList.begin(), mixList.begin() + 3000);  // the first recipe only
  seeds["loading_tips"]["demo"] = FromText(scenefiles::WriteLoadingTips());
  seeds["loading_tips"]["bom-blank-lines"] = FromText("\xEF\xBB\xBF\r\n  # nada\r\n\t Uma dica longa o bastante para ocupar duas linhas inteiras da tela \r\n\n");
  seeds["loading_tips"]["no-line-end"] = FromText("\xC3\xA0gua sem fim de linha");

  const auto rc = scenefiles::WriteRCTable({{"IDC_SERVER_LIST", 65667}, {"IDC_OK", 100}});
  seeds["rc_table"]["two-names"] = Prefix(rc, 3 * 52);
  // With 52-byte records, 70 bytes hold one whole record and 18 bytes of the next, so the file's
  // length is no multiple of the record size.
  seeds["rc_table"]["partial-record"] = Prefix(rc, 70);

  scenefiles::Motion motion;
  motion.animation[0] = 3;
  motion.frameTime[0] = 33;
  motion.sound = 102;
  seeds["ani_sound"]["skin-2"] = FromText(scenefiles::WriteAniSound({{2, {motion}}}));
  seeds["ani_sound"]["skins-0-1"] = FromText(scenefiles::WriteAniSound({{0, {motion, motion}}, {1, {}}}));

  const std::string colours = scenefiles::WriteColorLines({{0xFFFFFF, "Primeira"}, {0xFFCC00, "Dourada"}});
  const std::string numbered = scenefiles::WriteNumberedLines({{1, {0xFFFFFF, "Um"}, }, {3, {0x00FF00, "Tres"}}});
  const std::string descriptions = scenefiles::WriteColorLines({{0x9B9B9B, "Cinza"}, {0xCC9900, "Ouro"}}) + "FF0000Colada\n";
  // Six readers share three files: readers 0 and 1 get the colour lines, 2 to 4 the numbered lines
  // and 5 the descriptions. The descriptions end in a line added by hand, where the text follows
  // the six colour digits with nothing between.
  for (uint8_t reader = 0; reader < 6; ++reader) {
    const std::string& file = reader == 5 ? descriptions : reader < 2 ? colours : numbered;
    seeds["text_lists"]["reader-" + std::to_string(reader)] = Selected(reader, FromText(file));
  }

  seeds["mesh_list"]["demo"] = FromText(scenefiles::WriteMeshList({{1, "mesh\\sky.msh"}, {2, "mesh\\house01.msh"}}));
  seeds["mesh_list"]["last-slot"] = FromText(scenefiles::WriteMeshList({{3047, "mesh\\last.msh"}, {3048, "mesh\\past.msh"}}));

  seeds["object_bin"]["first-masks"] = Prefix(scenefiles::WriteObjectBin({1, 2, 3, 4}), 512);

  seeds["minimap_data"]["demo"] = FromText(scenefiles::WriteMinimapData({{2100, 2110, 1, 4, -4, "Praca"},
                                                                          {2130, 2080, 3, 4, -4, "Portal"}}));
  // Each line fails differently: two numbers and no more, a word without numbers, a label of 40
  // characters, and a row of equal small numbers. They are joined in one file so that a reader has
  // to carry on after a bad line.
  seeds["minimap_data"]["bad-lines"] = FromText("100 200\nTown\n1 2 3 4 5 " + std::string(40, 'L') + "\n7 7 7 7 7 X\n");

  const std::vector<uint32_t> mark(192, 0x3366CC);
  seeds["guild_mark_bmp"]["630"] = texturefiles::WriteGuildMarkBmp(mark, {630});
  seeds["guild_mark_bmp"]["632"] = texturefiles::WriteGuildMarkBmp(mark, {632, 24, 56});
  seeds["guild_mark_bmp"]["631"] = texturefiles::WriteGuildMarkBmp(mark, {631});
  seeds["guild_mark_bmp"]["32-bit"] = texturefiles::WriteGuildMarkBmp(mark, {630, 32});
}

void SkinSeeds(Seeds& seeds) {
  seeds["bone_ani_list"]["demo"] = FromText(scenefiles::WriteSkinList({{0, 2, 1, "mesh\\ch01"}}));
  seeds["bone_ani_list"]["two-types"] =
      FromText(scenefiles::WriteSkinList({{0, 2, 1, "mesh\\ch01"}, {3, 1, 1, "mesh\\ch01"}}));
  seeds["bone_ani_list"]["missing-files"] = FromText(scenefiles::WriteSkinList({{5, 1, 1, "mesh\\none"}}));

  // One skin's row of motion file numbers (file n is "<prefix>NNNN.ani" with NNNN = n + 1).
  tools::ByteWriter row;
  // A full row is 186 numbers of 4 bytes, 744 bytes in total: two are set and the remaining 184
  // are zero. By the naming rule above, number 100 stands for a file ending in 0101.ani. The
  // second seed keeps just the two set numbers, 8 bytes.
  row.I32(100).I32(101);
  row.Zeros(4 * (186 - 2));
  seeds["valid_index"]["demo-row"] = row.Bytes();
  seeds["valid_index"]["two-entries"] = Prefix(row.Bytes(), 8);

  seeds["bone_ani_files"]["bones"] = Selected(0, scenefiles::WriteBoneFile({{-1, 1}, {1, 2}, {2, 3}}));
  seeds["bone_ani_files"]["animation-1"] = Selected(1, scenefiles::WriteAnimation(2, 3));
  seeds["bone_ani_files"]["animation-2"] = Selected(2, scenefiles::WriteAnimation(3, 4));
}

void MeshSeeds(Seeds& seeds) {
  for (const auto& [name, bytes] : meshfiles::DemoMeshFiles()) {
    // Drops the folder in front of the first slash, so mesh/sky.msh becomes sky.msh. A name
    // without a slash stays whole: find then returns the largest size_t, and adding 1 wraps to 0.
    const std::string file = name.substr(name.find('/') + 1);
    if (file == "house01.msh" || file == "sky.msh") seeds["static_mesh"][file] = bytes;
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. The size test on the next line has to come before compare, because size() - 4 would
    // wrap round for a shorter name.
    if (file.rfind("ch0101", 0) == 0 || file.rfind("ch0102", 0) == 0)
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".msh") == 0) seeds["part_mesh"][file] = bytes;
  }
  // The second face counts backwards from the latest vertex, as OBJ files may: with three
  // vertices, -1 -2 -3 means 3, 2, 1. It also leaves out the texture index that the first face
  // gives.
  seeds["mesh_sources"]["obj"] = Selected(0, FromText("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl a\nf 1/1 2/1 3/1\nf -1 -2 -3\n"));
  seeds["mesh_sources"]["skeleton"] =
      Selected(1, FromText("bone 1 -1\nbone 2 1\nrest 2 0 0 1\nmotion 101 2\npose 1 2 0 30 0\n"));
  seeds["mesh_sources"]["part"] =
      Selected(2, FromText("part 1 2\nref 1 0 0 0\nref 2 0 0 1\nvertex 0 0 0 0 0 1 0 0 0 0.5 1\ntriangle 0 0 0\n"));
}

void SoundSeeds(Seeds& seeds) {
  seeds["sound_list"]["demo"] = FromText(scenefiles::WriteSoundList({{102, "sound\\enter.wav", 2}}));
  // The numbers 1, 511 and 512 lie at the low end and on both sides of a power of two, so an
  // off-by-one in the range check shows.
  seeds["sound_list"]["edges"] =
      FromText(scenefiles::WriteSoundList({{1, "sound\\enter.wav", 1}, {511, "sound\\enter.wav", 3}, {512, "x", 1}}));
  seeds["wave_file"]["tone-22050"] = scenefiles::WriteToneWave(660, 20);
  seeds["wave_file"]["tone-11025"] = scenefiles::WriteToneWave(440, 30, 11025);
  // Music.txt: from the 17th character on, the file of the line's music state.
  seeds["music_names"]["two-states"] = FromText("0 Tema inicial   Music\\intro.mp3\n1 Campo          Music\\field.mp3\n");
  // A word of five characters and an empty line are both too short to reach the file column; the
  // full line after them shows whether reading continues.
  seeds["music_names"]["short-lines"] = FromText("curta\n\n2 Noite          Music\\noite.mp3\n");
}

void ProfileSeeds(Seeds& seeds) {
  seeds["login_profile"]["plain"] = FromText(
      "save_credentials=yes\nremember_user=yes\naccount=ana\nserver_group=2\nserver_channel=1\nchar_slot=3\n");
  seeds["login_profile"]["older-forms"] = FromText(
      "# older keys\nuser = ana\npass=$x:6162\nnumeric=1234\nslot=15\nip=10.0.0.2\nauto_login=1\nauto_char=0\n");
  seeds["login_profile"]["sealed"] = FromText("password=$p:00112233445566778899aabbccddeeff\nuse_direct_ip=no\n");

  tools::ByteWriter ticket;
  // The fixed part is 4 + 3 * 4 + 16 + 64 + 3 * 4 = 108 bytes, and the length word brings it to
  // 112. The 8 sealed bytes follow, making 120. The header-only seed stops at 112, so its length
  // word still announces 8 bytes that are not there.
  ticket.Raw("WRT1", 4).U32(1).U32(1000000).U32(0).Text("ana", 16).Text("127.0.0.1", 64).I32(1).I32(2).I32(3);
  ticket.U32(8).Raw("sealed!!", 8);
  seeds["restart_ticket"]["version-1"] = ticket.Bytes();
  seeds["restart_ticket"]["header-only"] = Prefix(ticket.Bytes(), 112);
}

void ShaderSeeds(Seeds& seeds, const std::filesystem::path& repository) {
  for (const char* name : {"skinmesh1.vsh", "vseffect1.vsh", "pseffect1.psh", "pseffect4.psh"}) {
    const Bytes source = ReadFile(repository / "tools" / "shaderasm" / "shaders" / name);
    // The view points into source, which therefore has to live until Assemble returns. Only a
    // successful assembly is stored, under the file name without its extension: a shader that
    // fails, or whose file could not be read into valid source, simply leaves no seed.
    const auto assembled = shaderasm::Assemble(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()));
    if (assembled.tokens) seeds["shader"][std::filesystem::path(name).stem().string()] = shaderasm::ToBytes(*assembled.tokens);
  }
}

void ImageSeeds(Seeds& seeds, const std::filesystem::path& repository) {
  // The files ImageMagick wrote for the decoder tests (TGA, DDS, BMP, PNG).
  const auto folder = repository / "tests" / "client" / "platform" / "d3dx" / "images";
  for (const char* name : {"tga-32-rle.tga", "tga-mapped.tga", "grey.tga", "dds-dxt5.dds", "dds-argb.dds", "bmp-24.bmp",
                           "source.png"}) {
    // The key keeps the extension, which tells the formats apart. An unreadable file still makes
    // an entry, with no bytes, where ShaderSeeds would leave the entry out.
    seeds["image"][name] = ReadFile(folder / name);
  }
}

void TextureSeeds(Seeds& seeds) {
  using namespace texturefiles;
  std::string error;
  // Sixteen values fill the 4 by 4 images below, and their number has to match the width and
  // height given there. The top bytes are FF, 80 and 00, so opaque, half and fully transparent
  // pixels occur.
  const std::vector<uint32_t> pixels = {0xFF000000, 0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF, 0xFF102030,
                                        0xFF405060, 0xFF708090, 0xFF000000, 0xFFFF0000, 0x8000FF00, 0x000000FF,
                                        0xFFFFFFFF, 0xFF102030, 0xFF405060, 0xFF708090};
  seeds["texture_container"]["rnt"] = Selected(0, WriteRnt(WriteTga(4, 4, pixels), error));
  seeds["texture_container"]["rs10-named-rns"] = Selected(1, WriteRs10(WriteTga(4, 4, pixels), error));
  seeds["texture_container"]["rns-dxt1"] = Selected(1, WriteRns(WriteDxtDds(4, 4, pixels, false), error));
  seeds["texture_container"]["rns-dxt3"] = Selected(1, WriteRns(WriteDxtDds(4, 4, pixels, true), error));
  seeds["texture_container"]["rns-header-only"] = Selected(1, Bytes(129, 0));

  std::vector<SetSpec> sets = {{11, "Minimap view", {{4, 0, 0, 128, 128, 0, 0}}},
                               {526, "Grid", {{7, 0, 0, 0, 0, 3, -3}, {7, 0, 0, 0, 0, 0, 0}}}};
  seeds["ui_texture_sets"]["sets"] = FromText(WriteUITextureSetList(sets));
  // Set A gives its count before its index. Set B announces three items but has two lines, one
  // with stray spaces and one a number short of seven. The last set repeats index 4 with no items,
  // so a reader must settle which of the two stands.
  seeds["ui_texture_sets"]["warnings"] = FromText(
      "\xEF\xBB\xBF// recoverable problems\n[A]\nItemCount: 1\nSetIndex: 3\n1,2,3,4,5,6,7\n[B]\nSetIndex: 4\n"
      "ItemCount: 3\n1, 2 ,3,4,5,6,7\n1,2,3,4,5,6\n[B again]\nSetIndex: 4\nItemCount: 0\n");

  // The last argument is the number of entries in the file. Entries 0 and 2 of three are given,
  // which leaves a hole at 1; the model list below leaves its first entry empty instead.
  const Bytes ui = WriteTextureList({{0, "UI\\frame.rnt", 'A'}, {2, "UI\\badge.rnt", 'a'}}, 3);
  const Bytes effect = WriteTextureList({{0, "Effect\\spark.rns", 'A'}}, 2);
  seeds["texture_lists"]["ui"] = Selected(0, ui);
  seeds["texture_lists"]["effect"] = Selected(1, effect);
  seeds["texture_lists"]["model"] = Selected(2, WriteTextureList({{1, "Mesh\\stone.rnt", 'N'}}, 2));
  seeds["texture_lists"]["env-short"] = Selected(3, Prefix(effect, 700));
}

void FontSeeds(Seeds& seeds) {
  seeds["font_settings"]["face-and-weight"] = FromText("DejaVu Sans\r\n700\r\n");
  seeds["font_settings"]["face-only"] = FromText("DejaVu Sans Mono");
  // The same face name appears twice, here with its accented letter as the two UTF-8 bytes C3 B3
  // and in the next seed as the single code page 1252 byte F3, which is not valid UTF-8 in that
  // place. The weight -3 is out of range as well.
  seeds["font_settings"]["utf8-face-bad-weight"] = FromText("Fonte pr\xC3\xB3pria\n-3\n");
  seeds["font_settings"]["cp1252-face"] = FromText("Fonte pr\xF3pria\n500\n");
}

// 56-byte move records: a walk of a few digits, a full 23-digit route with a run-past count,
// and a record of hostile words (negative cells, a huge speed, digits with a '5').
void MoveSeeds(Seeds& seeds) {
  // Lays the record out by hand: 12 bytes of header, 4 of position, 8 of kind and speed, 24 of
  // digits, 4 of destination and 4 of offsets, 56 together. The length is also written as the
  // first word, so a changed field must change it too, and exactly four offsets have to be given.
  auto move = [](uint16_t id, int16_t x, int16_t z, int32_t kind, int32_t speed, std::string_view digits,
                 uint16_t destX, uint16_t destZ, std::initializer_list<uint8_t> offsets) {
    tools::ByteWriter w;
    for (uint16_t word : {uint16_t{56}, uint16_t{0}, uint16_t{0x36C}, id}) w.U16(word);
    w.U32(0);
    w.U16(static_cast<uint16_t>(x)), w.U16(static_cast<uint16_t>(z));
    w.U32(static_cast<uint32_t>(kind)), w.U32(static_cast<uint32_t>(speed));
    // The digits fill a field of 24 bytes, with zeros after the text and anything beyond 24
    // dropped. A route of 23 digits still keeps its closing zero.
    for (size_t i = 0; i < 24; ++i) w.U8(i < digits.size() ? static_cast<uint8_t>(digits[i]) : 0);
    w.U16(destX), w.U16(destZ);
    for (uint8_t offset : offsets) w.U8(offset);
    return w.Bytes();
  };
  auto& moves = seeds["move_record"];
  // A '6' is one cell along x, so four of them lead from 2100 to 2104. In the next record an '8'
  // is one cell along z, and 23 of them lead from 2100 to 2123.
  moves["walk-east"] = move(2000, 2100, 2100, 0, 2, "6666", 2104, 2100, {0, 0, 0xC0, 0x40});
  moves["full-route-run-past"] = move(7, 2100, 2100, 1, 5, "88888888888888888888888", 2100, 2123, {0x80, 0x7F, 0, 0});
  // The literal is split because a hex escape takes as many hex digits as follow: written in one
  // piece, the 8 would become part of the escape after FF. Position -5 is stored as 65531 and kind
  // -1 as FFFFFFFF.
  moves["hostile-words"] = move(0xFFFF, -5, 32767, -1, 0x7FFFFFFF, "1529\xFF" "8", 65535, 0, {0x80, 0x80, 0x80, 0x80});
}

// The peer's look and chat records for the own character (7) and another (5): whole, cut
// one byte short of what their handlers read, and with texts that fill their fields.
void LookChatSeeds(Seeds& seeds) {
  const auto join = [](std::initializer_list<gameserver::Frame> frames) {
    Bytes input;
    for (const gameserver::Frame& frame : frames) {
      const Bytes plain = Plain(frame);
      input.insert(input.end(), plain.begin(), plain.end());
    }
    return input;
  };
  const auto character = gameserver::ParseCharacterDescription(
      "level 41\nhp 310 400\nmp 90 120\nsize 1000\nguild 0x1005\naffect 0 28 9\naffect 1 5 10\n");
  // The copy differs from the first character in having no affects, so the second update for
  // character 5 clears what the first one set.
  auto visible = character;
  visible.affects = {};
  const std::array<uint16_t, 16> words = {0x3019, 0x0DAC, 0x1030, 0, 0, 0, 0x5001, 0x0007,
                                          0,      0,      0,      0, 0, 0, 0x093C, 0x0384};
  const std::array<uint8_t, 8> refines = {0x35, 0x30, 0xF1, 0, 9, 0x12, 0x02, 0x80};
  gameserver::ItemDescription badge;
  badge.effects = {{{100, 9}, {0, 44}, {0, 1}}};
  gameserver::ItemDescription sword;
  sword.index = 7;
  auto& inputs = seeds["look_chat_records"];
  inputs["peer-records"] = join({gameserver::SaidLine(5, "*Olá a todos"), gameserver::ChatLine(7, "Bia", "!psst", 0),
                                 gameserver::ChatLine(5, "Bia", "--guild", 3), gameserver::LookRecord(5, words, refines, -3),
                                 gameserver::CharacterUpdate(5, character), gameserver::CharacterUpdate(5, visible),
                                 gameserver::CharacterUpdate(7, character), gameserver::ItemSlot(7, 1, 63, badge),
                                 gameserver::ItemSlot(7, 2, 119, sword), gameserver::ItemSlot(7, 0, 6, sword)});
  Bytes cut;
  // These packets are cut after Plain built them, so the first two bytes, the size in
  // little-endian order, are set again to the new length. Without that the joined stream would
  // lose its packet boundaries: the size would reach one byte into the following packet, and the
  // records behind it would be read out of step.
  for (const gameserver::Frame& frame :
       {gameserver::SaidLine(5, "x"), gameserver::ChatLine(5, "a", "b", 7), gameserver::LookRecord(5, words, refines, 1),
        gameserver::CharacterUpdate(7, character), gameserver::ItemSlot(7, 0, 1, sword)}) {
    Bytes plain = Plain(frame);
    plain.pop_back();
    plain[0] = static_cast<uint8_t>(plain.size()), plain[1] = static_cast<uint8_t>(plain.size() >> 8);
    cut.insert(cut.end(), plain.begin(), plain.end());
  }
  inputs["one-byte-short"] = cut;
  Bytes full = join({gameserver::ChatLine(7, "", "", 7), gameserver::SaidLine(5, "")});
  // The chat packet is 288 bytes: 12 of header, 272 of name and line, and a last value of 4 bytes.
  // Filling from 12 to 284 covers both texts and spares the header and that value.
  std::fill(full.begin() + 12, full.begin() + 284, uint8_t{0x82});  // lead bytes everywhere
  // The said line starts at 288. Skipping 16 bytes keeps its header and the 4 bytes in front of
  // its text, and the rest is filled to the end with no terminator.
  std::fill(full.begin() + 288 + 16, full.end(), uint8_t{'q'});
  inputs["texts-fill-their-fields"] = full;
}

// Server records one after the other, each as its plain bytes.
Bytes PlainFrames(std::initializer_list<gameserver::Frame> frames) {
  Bytes out;
  for (const gameserver::Frame& f : frames) {
    const Bytes one = gameserver::Plain(f);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

// Character records for the field's three characters (7 the own, 500 another player,
// 1500 a monster): walks, jumps, special moves and dashes, leaves, points, motions and the
// status, record, trade and affect records with their bodies.
void HumanPacketSeeds(Seeds& seeds) {
  using namespace gameserver;
  auto record = [](uint16_t type, uint16_t id, Bytes body) {
    Frame f;
    f.type = type, f.id = id, f.body = std::move(body);
    return f;
  };
  auto& human = seeds["human_packets"];
  // The first walk shows how digits and destination fit: '9' adds one to both x and z, and each
  // '6' adds one to x, so 100, 100 becomes 103, 101. The last two records replace the default type
  // by 0x366 and 0x368 and carry no digits.
  human["moves"] = PlainFrames({MoveRecord({7, 0, 100, 100, 103, 101, "966", 3}), MoveRecord({500, 0, 102, 100, 102, 105, "888"}),
                          MoveRecord({500, 0, 102, 102, 104, 104, "99"}), MoveRecord({1500, 7, 104, 100, 110, 110, ""}),
                          MoveRecord({500, 6, 102, 100, 120, 130, "", 2, 0x366}),
                          MoveRecord({7, 1, 100, 100, 108, 100, "", 2, 0x368})});
  human["leaves-and-status"] = PlainFrames({HumanPoints(7, 40, 10), HumanPoints(500, 0, 0), MotionRecord(7, 14, 1, 1),
                                      MotionRecord(1500, 100, 0, 0), HumanLeave(500, 2), HumanLeave(500, 0),
                                      HumanLeave(1500, 5), HumanLeave(7, 1)});
  Bytes affects(256, 0);
  affects[0] = 8, affects[2] = 0x1F;
  Bytes inventory(516, 0);
  inventory[0] = 41, inventory[8 * 16] = 200;
  // Two-byte values are stored low byte first: D0 07 is item 2000 and F4 01 is 500. The partner
  // takes the last two of the 144 bytes, so one byte less, as in the short records below, cuts
  // into it.
  Bytes trade(144, 0);
  trade[0] = 0xD0, trade[1] = 7, trade[142] = 0xF4, trade[143] = 1;  // an item, and partner 500
  Bytes update(32, 0);
  update[12] = 0xFF;
  // Negative values are written as plain bytes: F6 FF is -10 in 16 bits, and four FF bytes are -1
  // in 32. Two of the records have no body, as their type says everything.
  human["records"] = PlainFrames({record(0x3B9, 7, affects), record(0x185, 7, inventory), record(0x383, 7, trade),
                            record(0x337, 7, update), record(0x39F, 7, {0xF4, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
                            record(0x18A, 500, {50, 0, 0, 0, 0xF6, 0xFF}), record(0x193, 500, {4, 0, 0, 0}),
                            record(0x3AD, 1500, {1, 0, 0, 0}), record(0x384, 7, {}), record(0x386, 7, {}),
                            record(0x3AF, 7, {1, 2, 0, 0}), record(0x1CF, 7, {3, 0, 0, 0})});
  // The lengths 43, 255 and 143 are one below the whole bodies of 44, 256 and 144. The fill is not
  // zero, so a handler that read the record anyway would take visible values from it.
  human["short-records"] = PlainFrames({record(0x36C, 7, Bytes(43, 0x36)), record(0x3B9, 7, Bytes(255, 8)),
                                  record(0x383, 7, Bytes(143, 1))});
}

// Announcements of a player, a boss monster arriving and the own character, one cut
// short; server transfers to good and bad channels.
void FieldEntrySeeds(Seeds& seeds) {
  const auto character = gameserver::ParseCharacterDescription(
      "name \"Bruna Santos\"\nlevel 20\nhp 300 400\nsize 900\nequip 0 11\nequip 6 211\nequip 7 212\nguild 0x1007\n"
      "affect 0 8 31\n");
  const auto boss = gameserver::ParseCharacterDescription("name \"Golem\"\nhp 90000 90000\nequip 0 60\nequip 13 0xF791\n");
  auto& create = seeds["create_human"];
  create["player"] = Plain(gameserver::CreateHuman(character, {500, 102, 100, 0}));
  create["boss-appearing"] = Plain(gameserver::CreateHuman(boss, {1500, 104, 100, 2}));
  create["own-through-portal"] = Plain(gameserver::CreateHuman(character, {7, 100, 100, 3}));
  // Prefix does not touch the size at the front of the packet, so this input also tests a size
  // that disagrees with the bytes present.
  create["cut-short"] = Prefix(Plain(gameserver::CreateHuman(character, {501, 90, 90, 2})), 200);
  auto& transfer = seeds["server_transfer"];
  transfer["channel-2"] = Plain(gameserver::ServerTransfer(7, "*2", "jogador"));
  transfer["digit-alone"] = Plain(gameserver::ServerTransfer(7, "4", "jogador"));
  // The channel text has two digits and words behind them, and the account name is sixteen
  // characters long, which leaves no place for a terminator in a field of that size.
  transfer["channel-99"] = Plain(gameserver::ServerTransfer(500, "*99 extra", "jogadorconta1234"));
}

// Own-character records of the peer's descriptions, with look words and refine bytes
// after some; fixed mount look codes behind a status byte.
// Attack results among the own character 7, player 500 and monster 1500: every type, a
// miss, halves and a bonus, a critical, heals, an attacker out of view, skills with effects
// (chained, area, the meteor rain), numbers outside the skill table, and cut records.
void AttackResultSeeds(Seeds& seeds) {
  using namespace gameserver;
  // Goes from words to packet in three steps: parse, build the record, make plain bytes. The first
  // word is the type and the second the attacker's id, then options as name=value and targets as
  // id:amount; "7:35" is 35 on character 7 and "7:-50" a negative amount.
  auto result = [](const std::vector<std::string>& words) { return Plain(AttackResult(ParseAttackResult(words))); };
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto& attack = seeds["attack_results"];
  attack["types"] = join({result({"0x39D", "1500", "7:35"}), result({"0x39E", "7", "flags=5", "1500:130", "500:30"}),
                          result({"0x367", "500", "skill=47", "7:10", "1500:-3", "500:20", "7:5"})});
  attack["miss-critical-double"] = join({result({"0x39D", "1500", "7:-4"}), result({"0x39D", "7", "flags=3", "1500:1001"}),
                                         result({"0x39D", "7", "skill=48", "motion=12", "1500:9"})});
  attack["heals-and-out-of-view"] = join({result({"0x39D", "500", "skill=30", "7:-50"}),
                                          result({"0x39D", "7", "skill=30", "local=1", "500:-20"}),
                                          result({"0x39D", "1600", "skill=64", "500:5"}), result({"0x39D", "1600", "7:5"})});
  attack["skills"] = join({result({"0x367", "500", "skill=33", "motion=-3", "1500:10", "7:10"}),
                           result({"0x367", "1500", "skill=110", "point=104,100", "7:10", "1600:1"}),
                           result({"0x367", "500", "skill=17", "1500:10"}), result({"0x39D", "1500", "skill=26", "7:10"}),
                           result({"0x39D", "500", "skill=86", "1500:10"}), result({"0x39D", "500", "skill=99", "1500:10"})});
  // The skill numbers are the largest 16-bit value, a negative one and one past the table, so a
  // lookup has to check both ends. The last also carries an amount of 2000000, beyond 16 bits.
  attack["outside-the-table"] = join({result({"0x39D", "500", "skill=32767", "7:10"}),
                                      result({"0x39D", "500", "skill=-300", "1500:10"}),
                                      result({"0x39D", "500", "skill=300", "1500:2000000"})});
  Bytes cut = result({"0x367", "500", "1500:10"});
  cut.resize(163);
  // The size's low byte is set to match the shortened packet; 163 fits in it, and the high byte
  // stays as it was built.
  cut[0] = 163;
  // The second and third parts form one packet: the 12 header bytes announce 67, with type 0x039D
  // and attacker 0x01F4, or 500, and 55 zero bytes complete it. They are built by hand because the
  // length is below what the writer produces.
  attack["short-records"] = join({cut, Bytes{67, 0, 0, 0, 0x9D, 0x03, 0xF4, 0x01, 0, 0, 0, 0}, Bytes(55, 0)});
}

// Items hovered in grids of a kind: byte 0 the kind, byte 1 the shop's modes, four bytes of
// price, then 8-byte items (number, three code and value pairs).
void ItemTooltipSeeds(Seeds& seeds) {
  // Writes the 6-byte head and then the items as given, so an input is 6 + 8 * n bytes long. The
  // price goes low byte first: 1234567890 is 0x499602D2 and becomes D2 02 96 49.
  auto hover = [](uint8_t kind, uint8_t modes, uint32_t price, std::initializer_list<std::array<uint8_t, 8>> items) {
    Bytes out = {kind, modes, static_cast<uint8_t>(price), static_cast<uint8_t>(price >> 8),
                 static_cast<uint8_t>(price >> 16), static_cast<uint8_t>(price >> 24)};
    for (const auto& item : items) out.insert(out.end(), item.begin(), item.end());
    return out;
  };
  auto& tooltip = seeds["item_tooltip"];
  // Items are raw bytes with the number low byte first: C4 09 is 0x09C4, or 2500. The pairs behind
  // it are code and value, and a character such as 'j' or ';' in later seeds is simply the code
  // with that character's value.
  tooltip["refined-weapons-in-a-shop"] = hover(1, 0, 0, {{1, 0, 43, 25, 2, 6, 0, 0}, {7, 0, 43, 232, 0, 0, 0, 0}, {0xC4, 0x09, 43, 29, 0, 0, 0, 0}});
  tooltip["dated-and-timed-items"] = hover(0, 0, 0, {{0xB8, 0x0B, 'j', 3, 'm', 24, 'n', 9}, {0xFC, 0x0C, 0, 0, 0, 0, 0, 0}, {0x3C, 0x0F, 'j', 1, 'k', 2, 'l', 3}});
  tooltip["skills-at-the-master"] = hover(4, 0, 0, {{0x92, 0x13, 0, 0, 0, 0, 0, 0}, {0xF0, 0x13, 0, 0, 0, 0, 0, 0}, {0xC3, 0x13, 0, 0, 0, 0, 0, 0}, {0xA0, 0x0F, 0, 0, 0, 0, 0, 0}});
  tooltip["slot-record-and-container"] = hover(9, 5, 1234567890, {{0x73, 0x0D, ';', 1, 0, 2, 0, 0}, {0x73, 0x0D, ';', 9, 0, 9, 0, 0}, {0x74, 0x0D, 0, 0x0F, 0, 0xA0, 0, 0}});
  // Item 6500, bytes 64 19, is one past the last name used in DataTableSeeds, and FFFF is the
  // largest number possible. Both carry a code and value pair, so the pairs have to be handled
  // without an item entry.
  tooltip["help-records-and-beyond-the-table"] = hover(3, 10, 0, {{0x15, 0x27, 0, 0, 0, 0, 0, 0}, {0xEF, 0x2C, 0, 0, 0, 0, 0, 0}, {0x64, 0x19, 43, 25, 0, 0, 0, 0}, {0xFF, 0xFF, 43, 25, 0, 0, 0, 0}, {0x50, 0x2D, 0, 0, 0, 0, 0, 0}});
  tooltip["shop-values"] = hover(1, 8, 0, {{0x9C, 0x01, '=', 11, 0, 0, 0, 0}, {0x4E, 0x10, '=', 3, 0, 0, 0, 0}, {0x28, 0x0D, 0, 0, 0, 0, 0, 0}});
}

// The server's item records: a received stack and money, slots emptied of every kind, moves
// between the pages, the equipment and the storage (junk 40 among them), the NPC shop and
// the skill shop with 5027 at its end, sales at the two price cuts, and cut records.
void ItemRecordSeeds(Seeds& seeds) {
  // Writes the 12-byte header, lets the caller add the body, and then forces the announced length:
  // a short body is padded with zeros and a long one is cut. A sale writes 6 bytes of body, so its
  // last two of 20 come from the padding. The body function runs before this returns, so the
  // callers' captures by reference stay valid.
  auto record = [](uint16_t type, uint16_t size, auto&& body) {
    tools::ByteWriter w;
    w.U16(size).U8(0).U8(0).U16(type).U16(7).U32(0);
    body(w);
    Bytes out = w.Bytes();
    out.resize(size);
    return out;
  };
  auto item = [](tools::ByteWriter& w, int16_t index, uint8_t code, uint8_t value) {
    w.I16(index).U8(code).U8(value).Zeros(4);
  };
  auto received = [&](int32_t slot, int16_t index, uint8_t code, uint8_t value) {
    return record(0x171, 28, [&](tools::ByteWriter& w) { w.U32(0).I32(slot), item(w, index, code, value); });
  };
  auto setSlot = [&](int32_t kind, int32_t slot) {
    return record(0x175, 20, [&](tools::ByteWriter& w) { w.I32(kind).I32(slot); });
  };
  auto move = [&](uint8_t sk, uint8_t ss, uint8_t dk, uint8_t ds) {
    return record(0x376, 20, [&](tools::ByteWriter& w) { w.U8(sk).U8(ss).U8(dk).U8(ds); });
  };
  auto shop = [&](uint16_t type, int32_t kind, std::initializer_list<int16_t> items) {
    return record(type, 236, [&](tools::ByteWriter& w) {
      w.I32(kind);
      for (int16_t index : items) item(w, index, 61, 3);
      // The list has 27 places of 8 bytes, and with header, kind and closing value it comes to 12
      // + 4 + 216 + 4 = 236. More than 27 items would make the unsigned subtraction wrap. The
      // closing 0x4321 is the merchant that the sales below name.
      w.Zeros(8 * (27 - items.size())).I32(0x4321);
    });
  };
  auto sold = [&](uint16_t merchant, int16_t kind, int16_t slot) {
    return record(0x37A, 20, [&](tools::ByteWriter& w) { w.U16(merchant).I16(kind).I16(slot); });
  };
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  auto& items = seeds["item_records"];
  items["received-and-emptied"] = join({received(3, 100, 61, 5), received(20, 150, 36, 1), received(62, 100, 0, 0),
                                        setSlot(1, 3), setSlot(0, 6), setSlot(2, 45), setSlot(1, 64)});
  // The records build on one another. Item 100 arrives in slot 3 and 40 in slot 17; the first move
  // joins those two slots, the next goes from 17 to storage slot 45, and the third takes it from
  // there to equipment place 13. Reordering them would leave the moves working on empty slots.
  items["moves"] = join({received(3, 100, 61, 5), received(17, 40, 0, 0), move(1, 3, 1, 17), move(1, 17, 2, 45),
                         move(2, 45, 0, 13), move(1, 60, 1, 0), move(0, 15, 1, 2)});
  items["shops"] = join({shop(0x17C, 1, {100, 0, 40, 100}), shop(0x1D0, 3, {5024, 5025, 5026, 5027, 5028}),
                         shop(0x1D0, 3, {5027}), shop(0x17C, 2, {100})});
  // The shop comes first because a sale names its merchant, and the item has to be in slot 6
  // before it is sold. The last sale names 0x1234, which no shop here opened.
  items["sales"] = join({shop(0x17C, 1, {100}), received(6, 100, 0, 0), sold(0x4321, 1, 6), sold(0, 0, 18),
                         sold(0x4321, 1, 60), sold(0x1234, 1, 6)});
  Bytes cut = move(1, 3, 1, 17);
  cut.resize(15);
  cut[0] = 15;
  // The header announces 27 bytes, and 15 zero bytes after the 12 of the header complete it: a
  // received-item record one byte short of its 28.
  items["short-records"] = join({cut, Bytes{27, 0, 0, 0, 0x71, 0x01, 7, 0, 0, 0, 0, 0}, Bytes(15, 0)});
}

void CharacterSeeds(Seeds& seeds) {
  auto record = [](std::string_view description) {
    tools::ByteWriter w;
    gameserver::WriteCharacterRecord(w, gameserver::ParseCharacterDescription(description));
    return w.Bytes();
  };
  auto& records = seeds["character_record"];
  records["demo-knight"] = record(
      "equip 0 25 0 0 0 7\nequip 1 3501\nequip 2 30\nequip 6 211\nequip 7 212\nequip 14 2362\nequip 15 900\n");
  records["store-mount-and-costume"] = record("equip 0 11\nequip 12 4160\nequip 13 786 43 12\nequip 14 3996\n");
  // This record is followed by 16 look words of two bytes, low byte first, and 8 refine bytes, 40
  // more in total. The other records end without them, so the target meets both lengths.
  Bytes withLook = record("equip 0 6\nequip 1 3504\nequip 14 2387 16 39 50 0\n");
  for (uint16_t word : {0x3123, 0x0DAC, 0x1030, 0, 0, 0, 0x5001, 0x0007, 0, 0, 0, 0x2312, 0x1036, 0x4301, 0x094E, 0x0384})
    withLook.push_back(static_cast<uint8_t>(word)), withLook.push_back(static_cast<uint8_t>(word >> 8));
  for (uint8_t refine : {0x35, 0x30, 0xF1, 0, 9, 0x12, 0x02, 0x80}) withLook.push_back(refine);
  records["helm-look-words-refines"] = withLook;
  // A status byte is followed by 4-byte codes, so eight codes make 33 bytes. The cast keeps the
  // bits of a negative code: -1 is written as four FF bytes.
  auto codes = [](uint8_t status, std::initializer_list<int32_t> list) {
    tools::ByteWriter w;
    w.U8(status);
    for (int32_t code : list) w.U32(static_cast<uint32_t>(code));
    return w.Bytes();
  };
  seeds["monster_look"]["table-rows"] = codes(0, {11, 34, 35, 36, 54, 118, 119, 200});
  seeds["monster_look"]["outside-and-guarded"] = codes(2, {12, 10, 201, -1, 0x7FFFFFFF});
  MoveSeeds(seeds);
  LookChatSeeds(seeds);
  HumanPacketSeeds(seeds);
  AttackResultSeeds(seeds);
  ItemTooltipSeeds(seeds);
}

// A server record of a type with a body of zeros and a few i32 values at packet offsets.
gameserver::Frame Record(uint16_t type, size_t size, std::initializer_list<std::pair<size_t, int32_t>> values) {
  // The size and the offsets count from the start of the packet, so the header's size is taken off
  // both. With a 12-byte header, {16, 120} sets body byte 4 to 0x78 and the next three to zero. An
  // offset must not be below the header size, where the subtraction would wrap, and offset + 4
  // must not exceed the size.
  gameserver::Frame f;
  f.type = type;
  f.body.assign(size - gameserver::kHeaderSize, 0);
  for (const auto& [at, value] : values)
    for (size_t i = 0; i < 4; ++i) f.body[at - gameserver::kHeaderSize + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  return f;
}

// The trading windows' records, after the selector of the windows' state.
void TradingSeeds(Seeds& seeds) {
  const auto input = [](uint8_t state, std::initializer_list<gameserver::Frame> frames) {
    Bytes out{state};
    for (const auto& f : frames) {
      const Bytes plain = Plain(f);
      out.insert(out.end(), plain.begin(), plain.end());
    }
    return out;
  };
  // The last row holds awkward values: item 6499, a price of 0, a time of -5 and a name of sixteen
  // characters, which fills a field of that length with no room for a terminator.
  const auto page = gameserver::ParseAuctionPage(
      "page 0\ntotal 25\nrow 7 1 3 1234567 125 0 \"Bia\" 41 5\nrow 8 1 30 10 3000 1 \"Ana\" 61 30\n"
      "row 9 6499 2 0 -5 0 \"ABCDEFGHIJKLMNOP\"\n");
  // The count of 99 is given without any row, and page 7 lies beyond what 41 entries would
  // normally need.
  auto pastTheEnd = gameserver::ParseAuctionPage("page 7\ntotal 41\ncount 99\n");
  const auto book = gameserver::ParseOrderBook(
      "ask 900 10 10\nask 950 20 0\nbid 800 100 30\nown 41 1 10 6 900 61\nown 42 0 30 30 800 1440\n"
      "waiting 1234 3\nlast 875\n");
  // The counts 11, -3 and 21 are set apart from the single ask that is given, so loops over the
  // three lists have to limit them at both ends. That ask has the largest 32-bit price and a
  // quantity of -1, which makes price times quantity a hard case too.
  const auto wild = gameserver::ParseOrderBook("ask-count 11\nbid-count -3\nown-count 21\nask 2147483647 -1 5\n");
  const auto listed = [](int32_t type, int32_t code) {
    return Record(0x3F9, 28, {{12, type}, {16, code}, {20, 2}, {24, 1}});
  };
  const auto result = [](int32_t type, int32_t code) {
    return Record(0x3E7, 36, {{12, type}, {16, code}, {20, 7}, {24, 1000}, {28, 0}, {32, 0}});
  };
  seeds["trading_windows"]["auction-page"] =
      input(1, {gameserver::AuctionOrders(page), Record(0x3FC, 24, {{12, 1}, {16, 120}, {20, 5}}), listed(1010, 0)});
  seeds["trading_windows"]["page-past-the-end"] = input(0, {gameserver::AuctionOrders(pastTheEnd), listed(1013, 77)});
  seeds["trading_windows"]["box-page"] =
      input(2, {Record(0x3F7, 504, {{12, -1}, {16, 1500}, {20, 99}, {24, 5}, {28, 0}, {40, 2000000000}, {44, 2}}),
                listed(1016, 0)});
  seeds["trading_windows"]["catalogue"] = input(4, {gameserver::AuctionOrders(page), Record(0x3FA, 16, {{12, 1001}})});
  // The odd book follows the good one on purpose, so that it is laid over a filled window instead
  // of an empty one. Results of both types surround it, with success and failure codes.
  seeds["trading_windows"]["order-book"] =
      input(8, {gameserver::ExchangeBook(book), result(996, 0), gameserver::ExchangeBook(wild), result(997, 5), result(996, 1)});
  ItemRecordSeeds(seeds);
}

// The party, kill, ground, explosion, weather and friend records of the field (own id 77
// from the layout's field, player 500, monster 1500), and "friend_ui.ini".
void SocialSeeds(Seeds& seeds) {
  using namespace gameserver;
  auto& social = seeds["social_records"];
  // The rows follow a party's life: player 500 first as a request, then as a member beside 501,
  // then again with negative values for the same id, which makes a duplicate. Both leave by id,
  // and a new member is there when the closing record with id 0 arrives.
  social["party"] = PlainFrames({PartyRow({0x37F, 500, "Bia", 0}), PartyRow({0x37D, 500, "Bia", 1, 1, 40, 90}),
                           PartyRow({0x37D, 501, "Caio", 0, 2}), PartyRow({0x37D, 500, "Bia", 1, 1, -5, -1}),
                           PartyLeave(501), PartyLeave(500), PartyRow({0x37D, 502, "Dan"}), PartyLeave(0)});
  // The last amount is 2 to the power of 40, too large for 32 bits. The ull suffix is needed,
  // since shifting a 32-bit 1 by 40 is undefined.
  social["kills"] = PlainFrames({KillLog(500, 1500, 120, 7), KillLog(0, 7, 0, 0), KillLog(500, 7, 1ull << 40, -3)});
  // Two 16-bit values share one 32-bit word: 0x00640064 is 100 in both halves, and 0x0007000A is
  // 10 in the low half and 7 in the high one. 0x80008000, -32768 twice, is larger than a signed
  // 32-bit maximum, so the braces would reject it without the cast.
  social["ground-and-grid"] = PlainFrames({Record(0x26E, 30, {{12, 0x00640064}, {16, 0x0BB80123}}),
                                     Record(0x3A2, 24, {{12, 0}, {16, 0x0007000A}, {20, 32}}),
                                     Record(0x3A2, 24, {{12, static_cast<int32_t>(0x80008000)}, {16, 0x7FFF7FFF}, {20, 32}}),
                                     Record(0x18B, 16, {{12, 1}}), Record(0x18B, 16, {{12, 3}})});
  social["friend-request"] = PlainFrames({FriendRequest(500, "Bia"), FriendRequest(9, "")});
  seeds["friend_ui"]["saved"] = FromText("# Posicao do painel de amigos\npos_x=600.0\npos_y=12.5\n");
  // Tests a key in capitals with spaces round the equals sign, nan, a commented line, 1e999, which
  // is beyond a double's range, a bare key and an empty key.
  seeds["friend_ui"]["odd-values"] = FromText("POS_X = nan\r\n;pos_y=1\npos_y=1e999\npos_x\n=5\n");
}

}  // namespace

// The groups do not read one another's entries, so the order of these calls is free as long as
// their names stay distinct. Missing repository files do not stop the run: the seeds that depend
// on them come out empty or absent, and the rest are complete.
Seeds ClientSeeds(const std::string& repository) {
  Seeds seeds;
  PacketSeeds(seeds);
  DataTableSeeds(seeds);
  SceneFileSeeds(seeds);
  SkinSeeds(seeds);
  MeshSeeds(seeds);
  SoundSeeds(seeds);
  ProfileSeeds(seeds);
  ShaderSeeds(seeds, repository);
  ImageSeeds(seeds, repository);
  TextureSeeds(seeds);
  FontSeeds(seeds);
  CharacterSeeds(seeds);
  FieldEntrySeeds(seeds);
  TradingSeeds(seeds);
  SocialSeeds(seeds);
  return seeds;
}

}  // namespace fuzzseeds
