// The game-server peer's readers of what the client sends: the whole input is deciphered as
// one packet, and its body is read as each client record the peer knows (chat line, critical-
// data report, skill-bar slots, item move, attack, pick-up, route slice, an item use the
// potion answers read), as the text of an
// attack expectation, as the words of an attack result and of a trade record to send and as
// the description of an auction page and of an order book, and as the transcript's line of each record the
// transcript reads. A bad record is refused with a `problem`; none reads outside its body.
#include <cstddef>
#include <cstdint>
#include <span>

#include <stdexcept>
#include <string>

#include "AttackRecords.h"
#include "CharacterRequests.h"
#include "Framing.h"
#include "ItemRecords.h"
#include "LineWords.h"
#include "MoveRecords.h"
#include "PlayerTradeRecords.h"
#include "PotionAnswers.h"
#include "Records.h"
#include "TradingRecords.h"
#include "TranscriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  gameserver::Frame frame;
  if (size >= gameserver::kHeaderSize && gameserver::SizeOf(input) == size) gameserver::Decode(input, frame);

  frame.body.assign(data, data + size);
  static const gameserver::AttackFields kEveryField = gameserver::ParseAttackFields(
      "AttackerX=0 AttackerY=0 TargetX=0 TargetY=0 AttackerId=0 Reserved44=0 Motion=0 LocalOnly=0 Flags=0 "
      "ProjectileKind=0 AttackerMp=0 SkillIndex=0 Target0=0 Damage0=0 Target1=0 Damage1=0");
  try {
    (void)gameserver::ParseAttackFields(std::string(input.begin(), input.end()));
  } catch (const std::invalid_argument&) {
  }
  try {  // an auction page and an order book described in a file
    (void)gameserver::AuctionOrders(gameserver::ParseAuctionPage(std::string(input.begin(), input.end())));
  } catch (const std::invalid_argument&) {
  }
  try {
    (void)gameserver::ExchangeBook(gameserver::ParseOrderBook(std::string(input.begin(), input.end())));
  } catch (const std::invalid_argument&) {
  }
  try {  // the words of a "send attack" line
    (void)gameserver::AttackResult(gameserver::ParseAttackResult(gameserver::Words(std::string(input.begin(), input.end()))));
  } catch (const std::invalid_argument&) {
  }
  try {  // the words of a "send trade" line
    (void)gameserver::TradeRecord(gameserver::ParseTrade(gameserver::Words(std::string(input.begin(), input.end()))));
  } catch (const std::invalid_argument&) {
  }
  for (const std::uint16_t type : {gameserver::kWhisperType, gameserver::kCriticalDataType,
                                   gameserver::kQuickSlotType, gameserver::kItemMoveType, gameserver::kBuyType,
                                   gameserver::kAttackSingleType, gameserver::kAttackDoubleType,
                                   gameserver::kPickUpType, gameserver::kMoveType}) {
    frame.type = type;
    (void)gameserver::ReadWhisper(frame);
    (void)gameserver::ReadCriticalData(frame);
    (void)gameserver::ReadQuickSlots(frame);
    (void)gameserver::ReadItemMove(frame);
    (void)gameserver::ReadBuy(frame);
    std::string problem;
    (void)gameserver::ItemRecordText(frame, problem);
    (void)gameserver::AttackMismatch(frame, kEveryField);
    (void)gameserver::PickUpText(frame, problem);
    (void)gameserver::MoveSliceText(frame, problem);
  }
  {  // an item use, answered for a drinker whose every slot holds a potion
    gameserver::CharacterDescription drinker;
    for (auto& item : drinker.inventory) item = {400, {{{61, 2}}}};
    gameserver::PotionAnswers answers(drinker, {{400, false, 100}});
    frame.type = gameserver::kItemUseType;
    (void)answers(frame);
    (void)answers(frame);
  }
  for (const std::uint16_t type : {gameserver::kChatCommandType, gameserver::kEnterWorldRequestType,
                                   gameserver::kCreateCharacterType, gameserver::kZoneReportType,
                                   gameserver::kRequestObjectType, gameserver::kWhisperType, gameserver::kMoveType,
                                   gameserver::kPickUpType, gameserver::kQuickSlotType, gameserver::kItemMoveType}) {
    frame.type = type;
    (void)gameserver::TranscriptLine("recv", frame);
  }
  return 0;
}
