/*
 * Turns the text of a session script into a list of steps, then plays them against one client
 * connection. Parsing does the work that can fail early: it checks word counts, converts numbers,
 * reads the described characters and accounts and builds the frames to send, so a bad line throws
 * std::invalid_argument before any step of that script has run. Running walks the steps in order
 * over a shared GamePeer, which holds the connection, the packets received so far and the standing
 * answers. Step functions report by string: empty means success, other text says why the step
 * failed, and the first failure ends the run.
 */
#include "Script.h"

#include <algorithm>
#include <chrono>
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "AttackRecords.h"
#include "CharacterAnswers.h"
#include "CharacterDescription.h"
#include "CharacterRequests.h"
#include "DungeonRecords.h"
#include "GamePeer.h"
#include "HumanRecords.h"
#include "ItemRecords.h"
#include "LineWords.h"
#include "MoveRecords.h"
#include "PartyRecords.h"
#include "PlayerTradeRecords.h"
#include "Records.h"
#include "TradingRecords.h"

namespace gameserver {
namespace {

// Each pair of digits becomes one byte, converted by Number with a "0x" prefix: "0AFF" gives 0x0A,
// 0xFF. The odd-length test comes first because the last substr would otherwise yield a lone digit
// and be taken as a whole byte. Empty text gives no bytes, which callers that need some must test
// for themselves.
std::vector<uint8_t> Hex(const std::string& text) {
  if (text.size() % 2 != 0) throw std::invalid_argument("odd count of hex digits");
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(Number("0x" + text.substr(i, 2), 0, 255)));
  return bytes;
}

// The counts include the verb, and for "send" lines the record name too. The line functions below
// index w[2], w[3] and so on without bounds tests, so this has to run before them with a minimum
// that covers their fixed words.
void NeedWords(const std::vector<std::string>& w, size_t low, size_t high) {
  if (w.size() < low || w.size() > high) throw std::invalid_argument("wrong count of words");
}

int16_t MessageNumber(const std::string& word) { return static_cast<int16_t>(Number(word, -32768, 32767)); }
// Reads an optional trailing word: when the line ends before position `at`, the flag is 0.
uint8_t Flag(const std::vector<std::string>& w, size_t at) {
  return static_cast<uint8_t>(w.size() > at ? Number(w[at], 0, 255) : 0);
}

// Covers the unsigned 16-bit range; it also serves for other fields of that width, such as a
// move's destination and type.
uint16_t Id(const std::string& word) { return static_cast<uint16_t>(Number(word, 0, 0xFFFF)); }
int32_t I32(const std::string& word) { return static_cast<int32_t>(Number(word, INT32_MIN, INT32_MAX)); }

// send move ID KIND SX SZ DX DZ "DIGITS" [SPEED] [TYPE]
Frame MoveFromWords(const std::vector<std::string>& w) {
  // The start is read as signed 16-bit and the destination as unsigned, so a negative destination
  // is outside the accepted range. SPEED and TYPE are told apart by position alone: to give a
  // TYPE, the line must give a SPEED as well. Whichever is left out keeps the default of
  // MoveRecordFields.
  MoveRecordFields m;
  m.id = Id(w[2]);
  m.kind = I32(w[3]);
  m.startX = static_cast<int16_t>(Number(w[4], -32768, 32767));
  m.startZ = static_cast<int16_t>(Number(w[5], -32768, 32767));
  m.destX = Id(w[6]), m.destZ = Id(w[7]);
  m.digits = w[8];
  if (w.size() > 9) m.speed = I32(w[9]);
  if (w.size() > 10) m.type = Id(w[10]);
  return MoveRecord(m);
}

// Builds a packet from bare numbers: "send packet 0x334 7 0A0B" has type 0x334, ID 7 and a
// two-byte body. Without the fifth word the body stays empty. The size is tested after the body is
// set, since the body decides it.
Frame AnyPacket(const std::vector<std::string>& w) {
  Frame f;
  f.type = static_cast<uint16_t>(Number(w[2], 0, 0xFFFF));
  f.id = static_cast<uint16_t>(Number(w[3], 0, 0xFFFF));
  if (w.size() == 5) f.body = Hex(w[4]);
  if (f.Size() > kMaxSize) throw std::invalid_argument("packet above 65535 bytes");
  return f;
}

// The character described in a file (relative to the script's folder).
CharacterDescription CharacterFromFile(const std::string& name, const std::filesystem::path& folder) {
  // With std::filesystem's "/", an absolute name replaces the folder instead of being appended to
  // it.
  const std::filesystem::path path = folder / name;
  // Reading stands outside the try block, so an error from it passes on as thrown; the path is put
  // only before errors of the description's own text.
  const std::string text = ReadTextFile(path);
  try {
    return ParseCharacterDescription(text);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(path.string() + " " + e.what());
  }
}

Frame EnterWorldFromFile(const std::string& name, const std::filesystem::path& folder) {
  return EnterWorldResult(CharacterFromFile(name, folder));
}

// The account described in a file (relative to the script's folder).
AccountDescription AccountFromFile(const std::string& name, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / name;
  const std::string text = ReadTextFile(path);
  try {
    // The parser is handed the account file's own folder, not the script's: for "accounts/a.txt"
    // that is the "accounts" folder below the script's.
    return ParseAccountDescription(text, path.parent_path());
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(path.string() + " " + e.what());
  }
}


// A quoted list of N numbers ("1 2 3").
template <class T, size_t N>
std::array<T, N> Numbers(const std::string& text, long low, long high) {
  // The whole list arrives as a single script word, so it is split again here at white space.
  // Exactly N values are required, because the array goes into a record of fixed layout and a
  // short list would leave zeros in it.
  std::istringstream in(text);
  std::array<T, N> values{};
  std::string word;
  size_t count = 0;
  while (in >> word) {
    // This test has to precede the store below: at count == N the next write would fall past the
    // end of the array.
    if (count == N) throw std::invalid_argument("more than " + std::to_string(N) + " numbers");
    values[count++] = static_cast<T>(Number(word, low, high));
  }
  if (count != N) throw std::invalid_argument(std::to_string(N) + " numbers expected");
  return values;
}

// "send item-slot ID KIND SLOT ITEM [CODE VALUE]..."
Frame ItemSlotLine(const std::vector<std::string>& w) {
  // The item's words run from position 5 to the end of the line. The table allows 12 words, which
  // leaves room for the item number and three CODE VALUE pairs.
  return ItemSlot(Id(w[2]), static_cast<uint16_t>(Number(w[3], 0, 0xFFFF)),
                  static_cast<int16_t>(Number(w[4], -32768, 32767)), ItemFromWords(w, 5));
}

// "send item-received ID SLOT ITEM [CODE VALUE]..."
Frame ItemReceivedLine(const std::vector<std::string>& w) {
  return ItemReceived(Id(w[2]), I32(w[3]), ItemFromWords(w, 4));
}

// "send item-move ID SK SS DK DS": the answer's order, source first.
Frame ItemMovedLine(const std::vector<std::string>& w) {
  // The lambda reads the word at position i as one byte. Positions 3 to 6 follow the parameter
  // order of ItemMoved, so swapping them would send the item the other way.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(Number(w[i], 0, 255)); };
  return ItemMoved(Id(w[2]), byte(3), byte(4), byte(5), byte(6));
}

// "send shop-list KIND MERCHANT ITEM...": at most 27 item numbers.
Frame ShopListLine(const std::vector<std::string>& w) {
  std::vector<ItemDescription> items;
  // Each word from position 4 on is a bare item number, stored with the rest of its description
  // empty. A line that ends after MERCHANT makes a list with no goods.
  for (size_t i = 4; i < w.size(); ++i) items.push_back({static_cast<uint16_t>(Number(w[i], 0, 0xFFFF)), {}});
  return ShopList(I32(w[2]), I32(w[3]), items);
}

// The value of a "key=N" word among the words from `first` on, else `otherwise`.
int64_t Option(const std::vector<std::string>& w, size_t first, const std::string& key, int64_t low, int64_t high,
               int64_t otherwise) {
  // Callers ask for one key at a time over the same words, so a word with another key is passed
  // over, while a word without "=" throws if it is met before the key is found. The first match
  // wins when a key is repeated. With "hp=50" as the sole option, asking for "hp" gives 50 and
  // asking for "max" gives the caller's default.
  for (size_t i = first; i < w.size(); ++i) {
    if (w[i].rfind(key + "=", 0) == 0) return Number(w[i].substr(key.size() + 1), low, high);
    if (w[i].find('=') == std::string::npos) throw std::invalid_argument("unknown word: " + w[i]);
  }
  return otherwise;
}

// "send party-member|party-join ID NAME [present=P] [index=I] [hp=H] [max=M]"
Frame PartyRowLine(const std::vector<std::string>& w) {
  PartyRowFields r;
  // Two record names share this function; the name in w[1] picks the packet type. With no options
  // the row is present, at index 0, with 100 of 100 HP.
  r.type = w[1] == "party-join" ? 0x37F : 0x37D;
  r.memberId = Id(w[2]);
  r.name = w[3];
  r.present = static_cast<uint8_t>(Option(w, 4, "present", 0, 255, 1));
  r.index = static_cast<int16_t>(Option(w, 4, "index", -32768, 32767, 0));
  r.hp = static_cast<int16_t>(Option(w, 4, "hp", -32768, 32767, 100));
  r.maxHp = static_cast<int16_t>(Option(w, 4, "max", -32768, 32767, 100));
  return PartyRow(r);
}

// "send kill-log KILLER VICTIM [exp=E] [cp=C]"
Frame KillLogLine(const std::vector<std::string>& w) {
  // The experience is unsigned in the record but read as a signed 64-bit number, so INT64_MAX is
  // the largest value a script can give.
  return KillLog(Id(w[2]), Id(w[3]), static_cast<uint64_t>(Option(w, 4, "exp", 0, INT64_MAX, 0)),
                 static_cast<int32_t>(Option(w, 4, "cp", INT32_MIN, INT32_MAX, 0)));
}

// The records "send" knows, with the word counts of their lines ("send NAME ARGS...").
struct RecordSyntax {
  // Compared with the second word of the line, w[1].
  const char* name;
  // Both counts include "send" and the name, so a record without arguments has 2 and 2.
  size_t minWords, maxWords;
  // A plain function pointer, so the lambdas in the table cannot capture anything. The script's
  // folder is not passed either; a record that reads a file therefore belongs in SendRecord, not
  // in the table.
  Frame (*make)(const std::vector<std::string>& w);
};
// SendRecord takes the first entry whose name matches, after its own names have been tried, so a
// new name must differ from both sets. The minimum must cover the words an entry reads
// unconditionally; words beyond it need a size test, as Flag does. "send message 12" has 3 words
// and flag 0, "send message 12 1" has 4 and flag 1.
constexpr RecordSyntax kRecords[] = {
    {"notice", 3, 3, [](const auto& w) { return NoticeText(w[2]); }},
    {"chat-notice", 3, 3, [](const auto& w) { return ChatNotice(w[2]); }},
    {"message", 3, 4, [](const auto& w) { return Message(MessageNumber(w[2]), Flag(w, 3)); }},
    {"formatted", 4, 5,
     [](const auto& w) { return FormattedMessage(MessageNumber(w[2]), w[3], Flag(w, 4)); }},
    {"message-box", 2, 2, [](const auto&) { return ServerMessageBox(); }},
    {"challenge", 2, 2, [](const auto&) { return ServerChallenge(); }},
    {"start-time", 3, 3,
     [](const auto& w) { return StartTime(static_cast<int32_t>(Number(w[2], INT32_MIN, INT32_MAX))); }},
    {"server-close", 2, 2, [](const auto&) { return ServerClose(); }},
    {"dungeon-refused", 3, 3, [](const auto& w) { return DungeonRefused(I32(w[2])); }},
    {"whisper", 4, 4,
     [](const auto& w) { return SaidLine(Id(w[2]), w[3]); }},
    {"chat", 6, 6,
     [](const auto& w) {
       return ChatLine(Id(w[2]), w[3], w[4], static_cast<uint16_t>(Number(w[5], 0, 0xFFFF)));
     }},
    {"look", 6, 6,
     [](const auto& w) {
       // The look words and the refine bytes are two quoted lists, each a single word of the line:
       // sixteen numbers in w[3], eight in w[4].
       return LookRecord(Id(w[2]), Numbers<uint16_t, 16>(w[3], 0, 0xFFFF), Numbers<uint8_t, 8>(w[4], 0, 255),
                         static_cast<int8_t>(Number(w[5], -128, 127)));
     }},
    {"item-slot", 6, 12, ItemSlotLine},
    {"item-received", 5, 11, ItemReceivedLine},
    {"item-move", 7, 7, ItemMovedLine},
    {"shop-list", 4, 31, ShopListLine},
    {"packet", 4, 5, AnyPacket},
    {"party-member", 4, 8, PartyRowLine},
    {"party-join", 4, 8, PartyRowLine},
    {"party-leave", 3, 3, [](const auto& w) { return PartyLeave(I32(w[2])); }},
    {"kill-log", 4, 6, KillLogLine},
    {"friend-request", 4, 4, [](const auto& w) { return FriendRequest(I32(w[2]), w[3]); }},
    {"move", 9, 11, MoveFromWords},
    {"leave", 4, 4, [](const auto& w) { return HumanLeave(Id(w[2]), I32(w[3])); }},
    {"points", 5, 5, [](const auto& w) { return HumanPoints(Id(w[2]), I32(w[3]), I32(w[4])); }},
    {"gold-set", 4, 4, [](const auto& w) { return GoldSet(Id(w[2]), I32(w[3])); }},
    {"motion", 5, 6,
     [](const auto& w) {
       // The sixth word is optional and counts as 0 when absent.
       return MotionRecord(Id(w[2]), static_cast<int16_t>(Number(w[3], -32768, 32767)),
                           static_cast<uint16_t>(Number(w[4], 0, 0xFFFF)), w.size() > 5 ? I32(w[5]) : 0);
     }},
};

// "send create-human FILE [id=N] [tile X Y] [arrival=K]"
Frame CreateHumanLine(const std::vector<std::string>& w, const std::filesystem::path& folder) {
  // The ID and the tile start from the described character, then the words after the file name
  // override them in any order; a repeated word replaces the earlier value.
  const CharacterDescription character = CharacterFromFile(w[2], folder);
  CreateHumanFields fields;
  fields.id = character.ownId;
  // The description's tileY fills the record's tileZ; the narrowing to 16 bits is not
  // range-checked here, unlike the "tile" words below.
  fields.tileX = static_cast<int16_t>(character.tileX), fields.tileZ = static_cast<int16_t>(character.tileY);
  for (size_t i = 3; i < w.size(); ++i) {
    if (w[i] == "tile") {
      // With "tile" at position 3, a line of 6 words passes (5 < 6) and one of 5 words throws.
      // Without the test, w[i + 2] would be read past the end.
      if (i + 2 >= w.size()) throw std::invalid_argument("tile without its two numbers");
      fields.tileX = static_cast<int16_t>(Number(w[i + 1], -32768, 32767));
      fields.tileZ = static_cast<int16_t>(Number(w[i + 2], -32768, 32767));
      // Steps over the two numbers, which would otherwise be taken as unknown words on the next
      // rounds.
      i += 2;
    } else if (w[i].rfind("id=", 0) == 0) {
      fields.id = Id(w[i].substr(3));
    } else if (w[i].rfind("arrival=", 0) == 0) {
      fields.arrival = Id(w[i].substr(8));
    } else {
      throw std::invalid_argument("unknown word: " + w[i]);
    }
  }
  return CreateHuman(character, fields);
}

// "send inspect FILE id=N [guild=NAME]"
Frame InspectLine(const std::vector<std::string>& w, const std::filesystem::path& folder) {
  const CharacterDescription character = CharacterFromFile(w[2], folder);
  // 0 stands for "not given", so a line with "id=0" is refused in the same way as one without an
  // id. The guild may be left out and then stays empty.
  uint16_t id = 0;
  std::string guild;
  for (size_t i = 3; i < w.size(); ++i) {
    if (w[i].rfind("id=", 0) == 0) id = Id(w[i].substr(3));
    else if (w[i].rfind("guild=", 0) == 0) guild = w[i].substr(6);
    else throw std::invalid_argument("unknown word: " + w[i]);
  }
  if (id == 0) throw std::invalid_argument("inspect without id=N");
  return InspectRecord(character, id, guild);
}

// "send inventory-reload FILE [id=N]": the id defaults to the described character's own.
Frame InventoryReloadLine(const std::vector<std::string>& w, const std::filesystem::path& folder) {
  const CharacterDescription character = CharacterFromFile(w[2], folder);
  uint16_t id = character.ownId;
  // The caller has limited the line to 3 or 4 words, so a fourth word is the one option there can
  // be.
  if (w.size() == 4) {
    if (w[3].rfind("id=", 0) != 0) throw std::invalid_argument("expected id=N: " + w[3]);
    id = Id(w[3].substr(3));
  }
  return InventoryReload(id, character);
}

// A record described in a file; a bad description names the file.
template <class Make>
Frame RecordFromFile(const std::filesystem::path& path, Make make) {
  // Reading, parsing and building all happen inside the try block, so an invalid_argument from any
  // of them gets the path in front. The other file helpers guard the parsing alone.
  try {
    return make(ReadTextFile(path));
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(path.string() + " " + e.what());
  }
}

// Chooses how a "send" line becomes a frame. The records with parsers of their own come first,
// then those that need the folder or extra words, then the table. A name that matches nowhere
// throws.
Frame SendRecord(const std::vector<std::string>& w, const std::filesystem::path& folder) {
  // Attack and trade lines leave before the general word count below, so their length is judged by
  // their own parsers. The size test in front guards w[1] on a line holding just "send".
  if (w.size() > 1 && w[1] == "attack") return AttackResult(ParseAttackResult({w.begin() + 2, w.end()}));
  if (w.size() > 1 && w[1] == "trade") return TradeRecord(ParseTrade({w.begin() + 2, w.end()}));
  NeedWords(w, 2, 12);
  if (w[1] == "create-human") {
    NeedWords(w, 3, 8);
    return CreateHumanLine(w, folder);
  }
  if (w[1] == "inspect") {
    NeedWords(w, 4, 5);
    return InspectLine(w, folder);
  }
  if (w[1] == "server-transfer") {
    NeedWords(w, 5, 5);
    return ServerTransfer(Id(w[2]), w[3], w[4]);
  }
  if (w[1] == "enter-world") {
    NeedWords(w, 3, 4);
    Frame frame = EnterWorldFromFile(w[2], folder);
    if (w.size() == 4) {
      // The tick is set on the finished frame. It must be at least 1; without the word the frame
      // keeps the tick that EnterWorldResult gave it.
      if (w[3].rfind("tick=", 0) != 0) throw std::invalid_argument("expected tick=N: " + w[3]);
      frame.tick = static_cast<uint32_t>(Number(w[3].substr(5), 1, UINT32_MAX));
    }
    return frame;
  }
  if (w[1] == "inventory-reload") {
    NeedWords(w, 3, 4);
    return InventoryReloadLine(w, folder);
  }
  if (w[1] == "equipment") {
    NeedWords(w, 4, 4);
    return CharacterUpdate(Id(w[2]), CharacterFromFile(w[3], folder));
  }
  if (w[1] == "dungeon-ready") {
    NeedWords(w, 3, 3);
    return RecordFromFile(folder / w[2], [](const std::string& text) { return DungeonReady(ParseDungeonCheck(text)); });
  }
  if (w[1] == "auction-page") {
    NeedWords(w, 3, 3);
    return RecordFromFile(folder / w[2], [](const std::string& text) { return AuctionOrders(ParseAuctionPage(text)); });
  }
  if (w[1] == "order-book") {
    NeedWords(w, 3, 3);
    return RecordFromFile(folder / w[2], [](const std::string& text) { return ExchangeBook(ParseOrderBook(text)); });
  }
  if (w[1] == "char-created" || w[1] == "char-deleted") {
    NeedWords(w, 3, 3);
    // Both answers carry the account as its file describes it; they differ in the packet type.
    // ParseStep adds a character list behind either of them.
    return CharacterAnswer(w[1] == "char-created" ? kCharacterCreatedType : kCharacterDeletedType,
                           AccountFromFile(w[2], folder));
  }
  if (w[1] == "char-list") {
    NeedWords(w, 3, 4);
    return CharacterList(AccountFromFile(w[2], folder),
                         w.size() == 4 ? static_cast<int32_t>(Number(w[3], INT32_MIN, INT32_MAX)) : 0);
  }
  for (const RecordSyntax& record : kRecords) {
    if (w[1] != record.name) continue;
    // The count is checked before make is called, because the functions in the table read their
    // words unchecked.
    NeedWords(w, record.minWords, record.maxWords);
    return record.make(w);
  }
  throw std::invalid_argument("unknown record: " + w[1]);
}

// The character-scene requests: their type, the words that make their script text, and
// the script text from those words.
struct RequestSyntax {
  // The first word of the line, which both picks the entry and marks the line as an expectation.
  const char* verb;
  uint16_t type;
  // The number of arguments after the verb, without the optional time-out and checks.
  size_t words;
  std::string (*text)(const std::vector<std::string>& w);
};
// Rewrites a number in plain decimal, so that "0x10" in a script becomes "16". The text of these
// requests is compared as a whole string, where two spellings of one number would differ.
std::string Decimal(const std::string& word) { return std::to_string(Number(word, INT32_MIN, INT32_MAX)); }
// Each function must produce the same text, separators included, that CharacterRequestText gives
// for a matching packet. The creation joins its three words with spaces, the chat command its two
// with a line break.
constexpr RequestSyntax kRequests[] = {
    {"expect-enter-world", kEnterWorldRequestType, 1, [](const auto& w) { return Decimal(w[1]); }},
    {"expect-create", kCreateCharacterType, 3,
     [](const auto& w) { return w[1] + " " + Decimal(w[2]) + " " + Decimal(w[3]); }},
    {"expect-chat-command", kChatCommandType, 2, [](const auto& w) { return w[1] + "\n" + w[2]; }},
    {"expect-request-object", kRequestObjectType, 1, [](const auto& w) { return Decimal(w[1]); }},
    {"expect-zone-report", kZoneReportType, 1, [](const auto& w) { return Decimal(w[1]); }},
};

// Returns a pointer into the static table, or null for another verb. ParseStep uses it as a
// yes-or-no test, ParseExpect to read the entry.
const RequestSyntax* RequestVerb(const std::string& verb) {
  for (const RequestSyntax& r : kRequests)
    if (verb == r.verb) return &r;
  return nullptr;
}

// "OFFSET:HEX[,OFFSET:HEX]...": the bytes a packet must hold at each offset.
std::vector<std::pair<size_t, std::vector<uint8_t>>> ParseBytesAt(const std::string& text) {
  // "12:0A0B,20:FF" gives two checks: 0A 0B at offset 12 and FF at offset 20. The loop also runs
  // once when start equals the text's length, so an empty text or a trailing comma produces an
  // empty item, which throws for want of a colon.
  std::vector<std::pair<size_t, std::vector<uint8_t>>> checks;
  size_t start = 0;
  while (start <= text.size()) {
    // After the last comma, find returns npos; the minimum turns that into the end of the text,
    // and start then moves past it and ends the loop.
    const size_t end = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, end - start);
    const size_t colon = item.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("at= needs OFFSET:HEX: " + item);
    checks.emplace_back(static_cast<size_t>(Number(item.substr(0, colon), 0, 0xFFFF)), Hex(item.substr(colon + 1)));
    // An empty byte list would match any packet long enough to reach the offset, so it is refused.
    if (checks.back().second.empty()) throw std::invalid_argument("at= without bytes: " + item);
    start = end + 1;
  }
  return checks;
}

Step ParseExpect(const std::vector<std::string>& w) {
  NeedWords(w, 2, 8);  // the verb, its type or text, a time-out and each of the five checks once
  Step s;
  s.kind = Step::Kind::Expect;
  // Position of the first optional word: 2 after a verb with one argument, moved further for the
  // requests that take more.
  size_t checks = 2;
  if (w[0] == "expect-whisper") {
    s.type = kWhisperType;
    s.whisper = w[1];
  } else if (w[0] == "expect-quick-slots" || w[0] == "expect-item-move" || w[0] == "expect-buy" ||
             w[0] == "expect-pick-up" || w[0] == "expect-move") {
    // The last branch has no test of its own. A verb added to the condition above must also be
    // added to this chain, or it would wait for the pick-up type.
    s.type = w[0] == "expect-quick-slots" ? kQuickSlotType
             : w[0] == "expect-item-move" ? kItemMoveType
             : w[0] == "expect-buy"       ? kBuyType
             : w[0] == "expect-move"      ? kMoveType
                                          : kPickUpType;
    s.recordText = w[1];
  } else if (w[0] == "expect-attack") {
    // Two packet types satisfy this step; AwaitExpected hands both to WaitFor.
    s.type = kAttackSingleType, s.orType = kAttackDoubleType;
    s.attack = ParseAttackFields(w[1]);
  } else if (w[0] == "expect-cast") {
    s.type = kAttackResultType;
    s.attack = ParseAttackFields(w[1]);
  } else if (const RequestSyntax* request = RequestVerb(w[0])) {
    // The verb and its arguments are required, with at most two optional words behind them:
    // "expect-create" takes 4 to 6 words.
    NeedWords(w, request->words + 1, request->words + 3);
    s.type = request->type;
    s.recordText = request->text(w);
    checks = request->words + 1;
  } else {
    s.type = static_cast<uint16_t>(Number(w[1], 0, 0xFFFF));
  }
  for (size_t i = checks; i < w.size(); ++i) {
    // The optional words may come in any order. One without "=" is the time-out in milliseconds,
    // up to an hour; the others are checks by name.
    const size_t eq = w[i].find('=');
    if (eq == std::string::npos) {
      s.ms = static_cast<int>(Number(w[i], 0, 3'600'000));
      continue;
    }
    const std::string name = w[i].substr(0, eq);
    // "at" and "others" are handled before the conversion below because their values are not plain
    // numbers.
    if (name == "at") {
      s.bytesAt = ParseBytesAt(w[i].substr(eq + 1));
      continue;
    }
    if (const std::string mode = w[i].substr(eq + 1); name == "others" && (mode == "skip" || mode == "skip-sizes")) {
      (mode == "skip" ? s.skipOthers : s.skipOtherSizes) = true;
      continue;
    }
    const auto value = static_cast<uint32_t>(Number(w[i].substr(eq + 1), 0, 0xFFFF));
    if (name == "id") s.id = value;
    else if (name == "size") s.size = value;
    else if (name == "key") s.key = value;
    else throw std::invalid_argument("unknown check: " + name);
  }
  // Without an expected size no packet counts as being of another size, so the option would skip
  // nothing.
  if (s.skipOtherSizes && !s.size) throw std::invalid_argument("others=skip-sizes needs size=N");
  return s;
}

// "answer-potions FILE ITEM hp=N|mp=N ..."
Step ParseAnswerPotions(const std::vector<std::string>& w, const std::filesystem::path& folder) {
  // The verb and the file make two words and each potion adds two, so a complete line has an even
  // count: "answer-potions hero.txt 700 hp=50" has 4.
  if (w.size() < 4 || w.size() % 2 != 0) throw std::invalid_argument("answer-potions needs a file and ITEM hp=N|mp=N pairs");
  Step s;
  s.kind = Step::Kind::AnswerPotions;
  for (size_t i = 2; i < w.size(); i += 2) {
    const std::string& worth = w[i + 1];
    // "mp=" and "hp=" are both three characters long, which is why the amount is cut at position 3
    // for either.
    const bool mana = worth.rfind("mp=", 0) == 0;
    if (!mana && worth.rfind("hp=", 0) != 0) throw std::invalid_argument("a potion's worth is hp=N or mp=N: " + worth);
    s.potions.push_back({static_cast<uint16_t>(Number(w[i], 1, 0xFFFF)), mana,
                         static_cast<int32_t>(Number(worth.substr(3), 0, 1'000'000))});
  }
  s.character = CharacterFromFile(w[1], folder);
  return s;
}

// Turns the words of one line into a step; w must not be empty, as w[0] is read at once. Branches
// check their word count before reading arguments, and descriptions are loaded here so that the
// step carries all it needs when it runs.
Step ParseStep(const std::vector<std::string>& w, const std::filesystem::path& folder) {
  const std::string& verb = w[0];
  Step s;
  // Stores the time-out at the given position if the line has one; otherwise the step keeps its
  // default.
  auto optionalMs = [&](size_t at) {
    if (w.size() > at) s.ms = static_cast<int>(Number(w[at], 0, 3'600'000));
  };
  if (verb == "accept") {
    NeedWords(w, 1, 2);
    s.kind = Step::Kind::Accept;
    optionalMs(1);
  } else if (verb == "send") {
    s.kind = Step::Kind::Send;
    // SendRecord throws on a line without a record name, so w[1] can be read afterwards.
    s.frame = SendRecord(w, folder);
    // The answer to a creation or a deletion carries only the first page; the account's new
    // list follows it, so that a client reading the lists shows the change.
    if (w[1] == "char-created" || w[1] == "char-deleted")
      s.followUps.push_back(CharacterList(AccountFromFile(w[2], folder), 0));
  } else if (verb == "send-raw") {
    NeedWords(w, 2, 2);
    s.kind = Step::Kind::SendRaw;
    s.bytes = Hex(w[1]);
  } else if (verb == "expect" || verb == "expect-whisper" || verb == "expect-quick-slots" ||
             verb == "expect-item-move" || verb == "expect-buy" || verb == "expect-attack" || verb == "expect-cast" ||
             verb == "expect-pick-up" || verb == "expect-move" || RequestVerb(verb) != nullptr) {
    // Replaces the whole step, including its kind. ParseExpect reads the time-out itself, since it
    // may stand among the checks.
    s = ParseExpect(w);
  } else if (verb == "expect-none") {
    // The time is required here: it is how long the step watches for the packet, not a limit on
    // waiting for one.
    NeedWords(w, 3, 3);
    s.kind = Step::Kind::ExpectNone;
    s.type = static_cast<uint16_t>(Number(w[1], 0, 0xFFFF));
    optionalMs(2);
  } else if (verb == "expect-close") {
    NeedWords(w, 1, 2);
    s.kind = Step::Kind::ExpectClose;
    optionalMs(1);
  } else if (verb == "sleep") {
    NeedWords(w, 2, 2);
    s.kind = Step::Kind::Sleep;
    optionalMs(1);
  } else if (verb == "hold-for") {
    NeedWords(w, 2, 3);
    s.kind = Step::Kind::HoldFor;
    // Only the path is stored; the file is expected to appear while the session runs, so it is not
    // opened here.
    s.file = folder / w[1];
    optionalMs(2);
  } else if (verb == "login") {
    NeedWords(w, 2, 3);
    s.kind = Step::Kind::Login;
    s.account = AccountFromFile(w[1], folder);
    optionalMs(2);
  } else if (verb == "login-transfer") {
    NeedWords(w, 3, 4);
    s.kind = Step::Kind::LoginTransfer;
    s.account = AccountFromFile(w[1], folder);
    s.ticket = w[2];
    optionalMs(3);
  } else if (verb == "answer-potions") {
    s = ParseAnswerPotions(w, folder);
  } else if (verb == "print") {
    NeedWords(w, 2, 2);
    s.kind = Step::Kind::Print;
    s.text = w[1];
  } else if (verb == "close") {
    NeedWords(w, 1, 1);
    s.kind = Step::Kind::Close;
  } else {
    throw std::invalid_argument("unknown step: " + verb);
  }
  return s;
}

}  // namespace

// Compares word by word, so the amount of white space does not matter, and "*" in the expected
// text stands for exactly one word. "3 17 0" matches "3 * 0", but "3 17" does not, because the
// expected text has a word left. Two empty texts match.
bool RecordTextMatches(std::string_view text, std::string_view expected) {
  std::istringstream got{std::string(text)}, want{std::string(expected)};
  std::string a, b;
  while (true) {
    const bool more = static_cast<bool>(got >> a), wanted = static_cast<bool>(want >> b);
    if (more != wanted) return false;
    if (!more) return true;
    if (b != "*" && a != b) return false;
  }
}

// Returns the first check that fails, or an empty string when the packet meets them all. The
// header values come first, then the bytes, then the reading of the content, of which a step has
// at most one kind.
std::string Mismatch(const Step& s, const Frame& f) {
  // A check the script did not give has no value and passes.
  auto check = [](const char* name, std::optional<uint32_t> want, uint32_t got) -> std::string {
    if (!want || *want == got) return {};
    return std::string(name) + " " + std::to_string(got) + ", expected " + std::to_string(*want);
  };
  for (std::string why : {check("id", s.id, f.id), check("size", s.size, static_cast<uint32_t>(f.Size())),
                          check("key", s.key, f.keyIndex)})
    if (!why.empty()) return why;
  const std::vector<uint8_t> whole = Plain(f);
  // The length is tested before the comparison so that std::equal cannot run past the packet's
  // end: two bytes at offset 12 need at least 14 bytes.
  for (const auto& [offset, want] : s.bytesAt)
    if (offset + want.size() > whole.size() ||
        !std::equal(want.begin(), want.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset)))
      return "bytes at " + std::to_string(offset) + " differ";
  if (s.attack) return AttackMismatch(f, *s.attack);
  if (s.recordText) {
    std::string problem;
    const bool item = f.type == kQuickSlotType || f.type == kItemMoveType || f.type == kBuyType;
    // The reader is chosen by the type of the packet received. A type outside the item, pick-up
    // and move records falls to CharacterRequestText, so a new numbered record needs a branch here
    // and a place in the test for "*" words.
    const std::string text = f.type == kPickUpType ? PickUpText(f, problem)
                             : f.type == kMoveType ? MoveSliceText(f, problem)
                             : item                ? ItemRecordText(f, problem)
                                                   : CharacterRequestText(f, problem);
    // A malformed packet is reported as such before its text is compared, as the text may then be
    // incomplete.
    if (!problem.empty()) return problem;
    // Numbered records take "*" words; a character request holds the player's own text.
    const bool numbered = item || f.type == kPickUpType || f.type == kMoveType;
    if (numbered ? !RecordTextMatches(text, *s.recordText) : text != *s.recordText) return "\"" + text + "\", expected \"" + *s.recordText + "\"";
    return {};
  }
  // An expected empty line still counts as set, since the test is for presence and not for
  // content.
  if (!s.whisper) return {};
  const WhisperText line = ReadWhisper(f);
  if (!line.problem.empty()) return line.problem;
  if (line.text != *s.whisper) return "text \"" + line.text + "\", expected \"" + *s.whisper + "\"";
  return {};
}

namespace {

// Waits for a login request and answers it from the account; a transfer's login (with its
// ticket) carries no password.
std::string AnswerLogin(GamePeer& peer, const AccountDescription& account, Milliseconds ms,
                        const std::optional<std::string>& ticket = std::nullopt) {
  // The client gets an answer even when its login does not match; the reason is returned all the
  // same, so the step fails.
  auto request = peer.WaitFor(kLoginRequestType, ms);
  if (!request) return "no login request";
  const std::string why = ticket ? TransferLoginMismatch(*request, account, *ticket) : LoginMismatch(*request, account);
  Frame answer;
  // A login that does not match is answered with type 0x11D. One that matches gets the account's
  // own refusal type, and a value of 0 there means that it is accepted. A refusal the account asks
  // for is a success for the step.
  answer.type = why.empty() ? account.refuse : 0x11D;
  if (answer.type == 0) answer = LoginAccepted(account);
  if (!peer.Send(answer)) return "send failed";
  return why;
}

// An expected packet; with "others=skip", packets of its type that do not meet its checks
// are passed over until one does (a player's plain blows before the skill awaited); with
// "others=skip-sizes" only those of another size (a timed record between two strikes).
std::string AwaitExpected(GamePeer& peer, const Step& s) {
  // One deadline covers the whole step, so skipped packets do not extend it: with 1000 ms and a
  // packet passed over after 300, about 700 remain.
  const auto deadline = std::chrono::steady_clock::now() + Milliseconds(s.ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left can be negative after a late packet; it is raised to 0 before it is passed on.
    auto frame = peer.WaitFor(s.type, std::max(left, Milliseconds(0)), s.orType);
    if (!frame) return "no packet of type " + std::to_string(s.type);
    const std::string why = Mismatch(s, *frame);
    if (why.empty()) return "";
    // With "others=skip-sizes", a packet of the expected size that fails another check ends the
    // step at once.
    const bool otherSize = s.size && *s.size != frame->Size();
    if (!s.skipOthers && !(s.skipOtherSizes && otherSize)) return "packet " + Describe(*frame) + ": " + why;
  }
}

// Lets `span` pass; a peer with standing answers reads meanwhile, so that it answers at
// once what the player does while the session waits.
void Wait(GamePeer& peer, Milliseconds span) {
  if (peer.Answering()) peer.Pump(span);
  else std::this_thread::sleep_for(span);
}

// Not a failure when the file never comes: the session goes on as it would have.
void HoldFor(GamePeer& peer, const std::filesystem::path& file, Milliseconds ms) {
  // Looks for the file about every 20 ms until the deadline. The error_code form of exists does
  // not throw; an error counts as the file not being there. With a time of 0 the file is looked
  // for once and nothing is waited for.
  const auto deadline = std::chrono::steady_clock::now() + ms;
  std::error_code error;
  while (!std::filesystem::exists(file, error) && std::chrono::steady_clock::now() < deadline) Wait(peer, Milliseconds(20));
}

// Runs one step and returns why it failed, or an empty string.
std::string RunStep(GamePeer& peer, const Step& s) {
  const Milliseconds ms(s.ms);
  switch (s.kind) {
    case Step::Kind::Accept:
      return peer.Accept(ms) ? "" : "no client with a valid hello";
    case Step::Kind::Send:
      if (!peer.Send(s.frame)) return "send failed";
      // The follow-up frames go out after the main one, in the order they were added; the first
      // that cannot be sent fails the step.
      for (const Frame& next : s.followUps)
        if (!peer.Send(next)) return "send failed";
      return "";
    case Step::Kind::SendRaw:
      return peer.SendBytes(s.bytes) ? "" : "send failed";
    case Step::Kind::Expect: return AwaitExpected(peer, s);
    case Step::Kind::ExpectNone: {
      // Remembers how many packets had arrived already, so that one of the unwanted type from
      // before this step does not fail it.
      const size_t before = peer.Received().size();
      peer.ReadFor(ms);
      const auto after = peer.Received();
      for (size_t i = before; i < after.size(); ++i)
        if (after[i].type == s.type) return "unexpected packet " + Describe(after[i]);
      return "";
    }
    case Step::Kind::ExpectClose:
      return peer.WaitForClose(ms) ? "" : "the client did not close the connection";
    case Step::Kind::Sleep:
      Wait(peer, ms);
      return "";
    case Step::Kind::HoldFor:
      HoldFor(peer, s.file, ms);
      return "";
    case Step::Kind::AnswerPotions:
      // Registers a standing answer and returns without waiting. It takes effect while later steps
      // read from the peer, which is why Wait pumps a peer that has such answers.
      // ParseAnswerPotions has set the character that is dereferenced here.
      peer.AnswerEach(kItemUseType, PotionAnswers(*s.character, s.potions));
      return "";
    case Step::Kind::Close:
      peer.Close();
      return "";
    case Step::Kind::Print:
      std::cout << s.text << std::endl;
      return "";
    // ParseStep sets the account for both login kinds; the ticket alone makes AnswerLogin use the
    // transfer's rules.
    case Step::Kind::Login: return AnswerLogin(peer, *s.account, ms);
    case Step::Kind::LoginTransfer: return AnswerLogin(peer, *s.account, ms, s.ticket);
  }
  // Each case above returns, so this is reached only for a kind without a case, which then counts
  // as success.
  return "";
}

}  // namespace

std::vector<Step> ParseScript(std::string_view text, const std::filesystem::path& folder) {
  std::vector<Step> steps;
  ForEachLine(text, [&](const std::vector<std::string>& words, int number) {
    Step step = ParseStep(words, folder);
    // The line number is set after ParseStep, which returns a fresh step; RunScript puts it in
    // front of a failure.
    step.line = number;
    steps.push_back(std::move(step));
  });
  return steps;
}

ScriptResult RunScript(GamePeer& peer, const std::vector<Step>& steps) {
  ScriptResult result;
  for (const Step& step : steps) {
    const std::string why = RunStep(peer, step);
    if (!why.empty()) {
      result.failures.push_back("line " + std::to_string(step.line) + ": " + why);
      // Later steps build on the state this one should have reached, so they are not tried.
      break;
    }
  }
  // The peer's own problems are added whether or not a step failed, so a run whose steps all
  // succeeded can still end as not ok.
  for (const std::string& problem : peer.Problems()) result.failures.push_back(problem);
  result.ok = result.failures.empty();
  return result;
}

}  // namespace gameserver
