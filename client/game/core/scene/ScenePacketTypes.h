#pragma once
// Type codes of the packets every scene handles (the header's Type field).
#include <cstdint>

enum ScenePacketType : uint16_t {
  kPacketNoticeText = 0x101,
  kPacketText102 = 0x102,
  kPacketText104 = 0x104,
  kPacketMessage = 0x105,
  kPacketFormattedMessage = 0x106,
  kPacketStorageUpdate = 0x182,
  kPacketServerMessageBox = 0x194,
  kPacketCriticalDataError = 700,
  kPacketStartTime = 0x7DB,
  kPacketServerChallenge = 0xBFF,
  // The client's replies to the challenge, which the server may echo; consumed unread.
  kPacketChallengeReply1 = 0xC00,
  kPacketChallengeReply2 = 0xC01,
  kPacketChallengeReply3 = 0xC02,
  kPacketChatNotice = 0xD1D,
  kPacketQuit = 0x3AE,
};
