#pragma once
// Session scripts for the peer: one step a line, run in order.
//
//   accept [ms]                  wait for the client and its hello
//   send notice "text"           0x101 notice
//   send chat-notice "text"      0xD1D chat notice
//   send message N [flag]        0x105 string-table message
//   send formatted N "words" [flag]   0x106 with words
//   send message-box             0x194
//   send challenge               0xBFF
//   send start-time SECONDS      0x7DB
//   send server-close            0x3AE
//   send whisper ID "text"       0x333 line said by character ID (272 bytes, as the client
//                                reads it)
//   send chat ID "sender" "text" CHANNEL   0x334 chat line addressed to character ID
//   send look ID "w0 .. w15" "r0 .. r7" CODE   0x36B look words, refine bytes, mount code
//   send equipment ID FILE       0x336 character update from the character described in
//                                FILE (status, affects, guild)
//   send item-slot ID KIND SLOT ITEM [CODE VALUE]...   0x182 one item slot (kind 0
//                                equipment, 1 inventory, 2 storage)
//   send item-received ID SLOT ITEM [CODE VALUE]...   0x171 an item given into inventory
//                                slot SLOT
//   send item-move ID SK SS DK DS   0x376 the answer to an item move: source kind and slot,
//                                then destination kind and slot
//   send inventory-reload FILE [id=N]   0x185 the whole inventory and the gold of the
//                                character described in FILE (id defaults to its own-id),
//                                as the server sends it when a trade ends
//   send trade ID [partner=N] [gold=G] [accepted=A] [K:ITEM[:CODE:VALUE]...]...   0x383 to
//                                player ID: a request to trade with N while the player has
//                                no trade, else the partner's offer: item K (0..14) of it
//                                with up to three effect pairs, its gold and accept mark
//   send enter-world FILE [tick=N]   0x114 for the character described in FILE (a path
//                                relative to the script's folder; CharacterDescription.h);
//                                its header tick (the client's clock from then on) N
//   send char-list FILE [page]   0x1E1 with the 16 roster slots of the account described in
//                                FILE and the page index (0 when not given)
//   send char-created FILE       0x110 (a creation's answer) or 0x112 (a deletion's) with the
//   send char-deleted FILE       first roster page of the account described in FILE, then,
//                                as a server follows them, that account's 0x1E1 list
//   send dungeon-ready FILE      0x3DB ready check described in FILE (DungeonRecords.h)
//   send auction-page FILE       0x3F1 auction page described in FILE (TradingRecords.h)
//   send order-book FILE         0x3E3 platinum order book described in FILE (TradingRecords.h)
//   send dungeon-refused N       0x3DC end of the ready check with reason N
//   send packet TYPE ID [HEX]    any packet, body as hex digits
//   send shop-list KIND MERCHANT ITEM...   0x17C: a shop's goods (kind 1 the NPC shop, 3
//                                the skill shop), at most 27 item numbers, the rest empty
//   send party-member ID NAME [present=P] [index=I] [hp=H] [max=M]   0x37D a party row
//   send party-join ID NAME [present=P] [index=I] [hp=H] [max=M]     0x37F an invitation
//                                (present=0) or a join; present 1, HP 100 of 100 unless named
//   send party-leave ID          0x37E a member leaves (0: the party ends)
//   send kill-log KILLER VICTIM [exp=E] [cp=C]   0x338 a kill in view
//   send friend-request ID NAME  0x90C a player asks to be a friend
//   send move ID KIND SX SZ DX DZ "DIGITS" [speed] [type]   a move record (0x36C unless
//                                the type is given; speed 2) from cell SX, SZ to DX, DZ
//   send leave ID KIND           0x165: the character leaves (5: through a portal)
//   send points ID HP MP         0x181: the character's HP and MP
//   send gold-set ID GOLD        0x3AF: the own character's carried gold (after a purchase)
//   send motion ID MOTION MODE [EFFECT]   0x36A: the character plays a motion
//   send create-human FILE [id=N] [tile X Y] [arrival=K]   0x364: the character described
//                                in FILE comes into view (id and tile default to the
//                                file's own-id and tile; id 1000 and above is a monster)
//   send inspect FILE id=N [guild=NAME]   0x3E1: the character described in FILE as player
//                                N answers an inspect request (no guild unless named)
//   send attack TYPE ATTACKER [skill=S] [motion=M] [flags=F] [local=L] [point=X,Y]
//               [interval=I] [mp=V] ID:DAMAGE...   0x367 / 0x39D / 0x39E: an attack result
//                                (13, 1 or 2 target entries; skill -1, motion 4, else 0)
//   send server-transfer ID "TICKET" ACCOUNT   0x52A: the client moves to the channel of
//                                the ticket ("*2") and logs in with the account again
//   send-raw HEX                 bytes as they are (no framing)
//   expect TYPE [ms] [id=N] [size=N] [key=N] [at=OFFSET:HEX[,OFFSET:HEX]...] [others=skip|skip-sizes]
//                                wait for a packet of TYPE (holding those bytes at those
//                                offsets from its start); later packets may not be expected
//                                again past it (expectations are ordered). With others=skip
//                                (any expect step) packets of TYPE that fail the checks are
//                                passed over; with others=skip-sizes only those of a size
//                                other than size=N are (one of that size must pass the checks)
//   expect-whisper "text" [ms] [id=N]   wait for a chat line (0x333) built as the
//                                client builds it, holding exactly that text
//   expect-quick-slots "S0 ... S19" [ms] [id=N]   wait for the skill-bar record (0x378)
//                                and check its 20 slots as the server numbers them
//   expect-item-move "DK DS SK SS NPC" [ms] [id=N]   wait for an item move (0x376) and
//                                check its destination, source and NPC id
//   expect-buy "NPC SHOPSLOT SLOT" [ms] [id=N]   wait for a purchase (0x379, 24 bytes) and
//                                check the merchant, the shop's slot and the inventory slot
//   expect-attack "FIELD=VALUE ..." [ms] [id=N] [size=N]   wait for an attack request
//                                (0x39D or 0x39E) of a size its type allows and check the
//                                named fields (AttackRecords.h)
//   expect-cast "FIELD=VALUE ..." [ms] [id=N]   wait for a skill of three or more targets
//                                (0x367, 168 bytes) and check the named fields as expect-attack
//   expect-pick-up "SLOT ITEM X Z" [ms] [id=N]   wait for a pick-up request (0x270, 28 bytes)
//                                and check its inventory slot, ground item and cell
//   expect-move "SX SZ EX EZ [DIGITS]" [ms] [id=N]   wait for a route slice (0x36C, 56
//                                bytes) and check its start and end cells and its digits
//                                (in the texts of expect-quick-slots, expect-item-move,
//                                expect-buy, expect-pick-up and expect-move a word "*" takes any one
//                                word: a click's end cell depends on where the camera is)
//   expect-enter-world SLOT [ms] wait for a world entry request (0x213, 32 bytes) for SLOT
//   expect-zone-report ZONE [ms] [id=N]   wait for the report of a home zone (0x291, 16
//                                bytes) and check its zone
//   expect-create "NAME" CLASS SLOT [ms]   wait for a creation request (0x20F, 36 bytes)
//   expect-chat-command "WORD" "TEXT" [ms]   wait for a slash command (0x334, 128 bytes,
//                                or 288 for a text of 100 characters or more)
//   expect-none TYPE ms          read for ms; fail when a packet of TYPE arrives
//   expect-close [ms]            wait until the client closes the connection
//   login FILE [ms]              wait for a login request (0x20D), check it against the
//                                account described in FILE (AccountDescription.h) and
//                                answer 0x10A, or the refusal the file names; a request
//                                for another account or password is refused with 0x11D
//   login-transfer FILE "TICKET" [ms]   wait for the login after a transfer (0x20D with the
//                                account described in FILE, an empty password and a ticket
//                                beginning with TICKET) and answer 0x10A; a second `accept`
//                                takes the client's new connection first
//   sleep ms
//   hold-for FILE [ms]           go on once FILE exists (relative to the script's folder),
//                                or once ms passed without it (a driver's screenshot taken
//                                while the client waits for the next answer)
//   answer-potions FILE ITEM hp=N|mp=N ...   from here on, answer each item use (0x373)
//                                of the character described in FILE as the server does,
//                                at once, also while the session sleeps or holds: a
//                                potion ITEM in the used inventory slot leaves one fewer
//                                in its stack (0x182) and heals N hit points (0x18A, the
//                                change shown over the character) or N mana (0x181);
//                                points and stacks carry over from use to use
//   print "text"                 write the text as a line on standard output, at once (for
//                                a driver that waits for the session to reach a step)
//   close                        close the connection
//
// Numbers are decimal or 0x-hexadecimal; '#' starts a comment; time-outs default to 10 s.
// Every time-out and span in ms (the [ms] of a step, sleep, expect-none) is at most
// 3 600 000 (an hour): a larger one fails the script's reading ("line N: out of range").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AccountDescription.h"
#include "AttackRecords.h"
#include "Framing.h"
#include "PotionAnswers.h"

namespace gameserver {

class GamePeer;

struct Step {
  enum class Kind {
    Accept, Send, SendRaw, Expect, ExpectNone, ExpectClose, Sleep, HoldFor, Close, Login, LoginTransfer, Print,
    AnswerPotions
  };
  Kind kind = Kind::Sleep;
  int line = 0;
  int ms = 10000;
  Frame frame;                  // Send
  std::vector<Frame> followUps; // Send: the records a server sends right after it
  std::vector<uint8_t> bytes;   // SendRaw
  uint16_t type = 0;            // Expect, ExpectNone
  std::optional<uint16_t> orType;         // Expect: a second type that also meets it
  std::optional<AttackFields> attack;     // Expect: the attack fields to check
  std::optional<uint32_t> id, size, key;  // Expect checks
  bool skipOthers = false;                // Expect: pass over packets of the type that fail the checks
  bool skipOtherSizes = false;            // Expect: pass over packets of the type and another size
  // Expect: bytes the packet must hold at an offset from its start ("at=OFFSET:HEX,...").
  std::vector<std::pair<size_t, std::vector<uint8_t>>> bytesAt;
  std::optional<std::string> whisper;     // Expect: the chat line's text
  // Expect: an item or character-scene request as its script text (ItemRecordText,
  // CharacterRequestText).
  std::optional<std::string> recordText;
  std::optional<AccountDescription> account;  // Login, LoginTransfer
  std::string ticket;                         // LoginTransfer
  std::string text;                           // Print
  std::filesystem::path file;                 // HoldFor
  std::optional<CharacterDescription> character;  // AnswerPotions: the drinker
  std::vector<Potion> potions;                    // AnswerPotions
};

// Parses a script whose files are looked for in `folder`; throws std::invalid_argument
// naming the line of the first bad step.
std::vector<Step> ParseScript(std::string_view text, const std::filesystem::path& folder = {});

struct ScriptResult {
  bool ok = true;
  std::vector<std::string> failures;  // "line N: ..." for each failed step
};

// Whether a record's script text meets an expected one: word by word, "*" taking any word.
bool RecordTextMatches(std::string_view text, std::string_view expected);

// Why a received packet does not meet an Expect step's checks, or empty.
std::string Mismatch(const Step& s, const Frame& f);

// Runs the steps against `peer`; stops at the first failed step. Problems the peer
// recorded (wrong hello, bad sizes or check bytes) fail the run too.
ScriptResult RunScript(GamePeer& peer, const std::vector<Step>& steps);

}  // namespace gameserver
