#pragma once
// Packet type codes (the header's `Type`). Each record belongs to the code that builds or
// handles it; the codes are gathered here so that client and server agree on one list.
#include <cstdint>

namespace PacketType {
enum : uint16_t {
  ConnectionClosed = 0,        // not on the wire: how the tree hears of a lost connection

  NoticeText = 0x101,          // server notice, text at 12
  IgnoredText1 = 0x102,        // text types consumed without effect
  IgnoredText2 = 0x104,
  Message = 0x105,             // string-table message
  FormattedMessage = 0x106,    // string-table message with words to fill in
  HumanLeave = 0x165,          // the character records (KNHuman::OnPacketEvent)
  HumanPoints = 0x181,
  HumanLook = 0x182,
  InventoryReload = 0x185,
  HumanHeal = 0x18A,
  NameColor = 0x193,
  SecondCurrency = 0x1CF,
  ServerMessageBox = 0x194,
  CriticalDataError = 0x2BC,   // client report of a missing or broken data file
  Whisper = 0x333,             // client chat line (also the chat-channel toggles)
  Chat = 0x334,
  HumanEquipment = 0x336,
  RecordUpdate = 0x337,
  MoveTo = 0x366,              // the three move records (56 bytes)
  MotionRequest = 0x36A,       // a motion, in both directions
  HumanLookRefresh = 0x36B,
  MoveAction = 0x368,
  Move = 0x36C,
  Trade = 0x383,
  TradeCancel = 0x384,
  TradeConfirmed = 0x386,
  PkMode = 0x399,              // the player-attack switch, +12 i32
  BattleChallenge = 0x39F,
  MeshEffect = 0x3AD,
  GoldSet = 0x3AF,
  AffectRefresh = 0x3B9,
  Attack1 = 0x367,             // the three attack types held back by the send gate
  Attack2 = 0x39D,
  Attack3 = 0x39E,
  LeaveToCharacterSelection = 0x215,  // client: back to character selection (header only)
  Respawn = 0x289,             // client: revive at the town (header only)
  ZoneReport = 0x291,          // client: the home zone entered, i32 at 12
  KeepAlive = 0x3A0,           // client: nothing sent for a while (header only)
  ItemUse = 0x373,             // client: use an item (36 bytes)
  Quit = 0x3AE,                // client: leaving the field; server: closing the session
  StartTime = 0x7DB,           // server start time in seconds at 12
  Follow = 0xAD9,              // client: a scripted ride, +12 route, +16 sub-code
  ServerChallenge = 0xBFF,
  ChallengeReply1 = 0xC00,     // answers to the challenge, consumed without effect
  ChallengeReply2 = 0xC01,
  ChallengeReply3 = 0xC02,
  ChatNotice = 0xD1D,
};
}  // namespace PacketType

constexpr bool IsAttackType(uint16_t type) {
  return type == PacketType::Attack1 || type == PacketType::Attack2 || type == PacketType::Attack3;
}
