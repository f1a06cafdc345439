/*
 * Writes one readable line for a packet: direction, type, name, id and size, followed for received
 * packets by what the request says. The name comes from a table searched by type, and the fields
 * from the same record readers whose texts the other sources supply. A reader reports trouble
 * through a problem string, and the line then falls back to its head alone.
 */
#include "TranscriptLine.h"

#include <cstdio>
#include <string_view>

#include "AccountDescription.h"
#include "AttackRecords.h"
#include "CharacterRequests.h"
#include "ItemRecords.h"
#include "MoveRecords.h"
#include "Records.h"

namespace gameserver {

namespace {

struct Named {
  uint16_t type;
  const char* name;
};
// The records of the demo's sessions, both ways.
constexpr Named kNames[] = {
    {kLoginRequestType, "login request"}, {kLoginAcceptedType, "login accepted"}, {0x11C, "login refused"},
    {0x11D, "login refused"},           {0x1E0, "character list request"}, {kCharacterListType, "character list"},
    {kEnterWorldRequestType, "enter world"}, {0x114, "world entry"},       {kCreateCharacterType, "create character"},
    {kMoveType, "move"},                {0x366, "move"},                   {kRequestObjectType, "who is this"},
    {0x101, "notice"},                  {0x3AE, "quit"},                   {0x3A0, "keep-alive"},
    {kCriticalDataType, "missing data"}, {kZoneReportType, "zone report"}, {kChatCommandType, "chat line"},
    {kWhisperType, "whisper"},          {0x364, "character in view"},      {0x165, "leaves"},
    {0x181, "hit points"},              {0x36A, "motion"},                 {kAttackResultType, "attack result"},
    {kAttackSingleType, "attack"},      {kAttackDoubleType, "attack"},     {kPickUpType, "pick up"},
    {kQuickSlotType, "skill bar"},      {kItemMoveType, "item move"},      {0x171, "item received"},
    {0x182, "item slot"},               {0x17C, "shop goods"},             {0x27B, "talk to NPC"},
    {0x379, "buy"},                     {0x37D, "party member"},           {0x37F, "party invitation"},
    {0x37E, "party leave"},             {0x90C, "friend request"},
    {0x336, "character update"},        {0x36B, "look"},                   {0x105, "message"},
    {0x106, "message"},                 {0x3AF, "gold"},
};

// The first match in the table wins, and a type that isn't listed is called "record", so the
// result is never null.
const char* NameOf(uint16_t type) {
  for (const Named& n : kNames)
    if (n.type == type) return n.name;
  return "record";
}

// A text between double quotes (appended piece by piece: g++ 12 warns of an overlapping
// copy, wrongly, when a literal is added in front of a temporary string).
std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// What a client's request says, for the requests the peer reads; empty for the others.
std::string FieldsOf(const Frame& frame) {
  // Each reader leaves its complaint in `problem`. Once that isn't empty the text is dropped, so a
  // badly formed request shows no half-read fields.
  std::string problem, text;
  if (frame.type == kChatCommandType) {
    text = CharacterRequestText(frame, problem);
    // The command's word and its text come back parted by a newline, which would break the
    // one-line transcript. "w" and "hello" become w "hello"; only the first newline is replaced.
    if (const size_t end = text.find('\n'); end != std::string::npos) text = text.substr(0, end) + " \"" + text.substr(end + 1) + "\"";
    return problem.empty() ? text : std::string();
  }
  // The size is tested as well as the type, because the slice text is read only from a 56-byte
  // move. A move of another size matches no later branch and gets no fields.
  if (frame.type == kMoveType && frame.Size() == 56) text = "cells " + MoveSliceText(frame, problem);
  else if (frame.type == kPickUpType) text = "slot item x z " + PickUpText(frame, problem);
  else if (frame.type == kQuickSlotType || frame.type == kItemMoveType) text = ItemRecordText(frame, problem);
  else if (frame.type == kBuyType) text = "merchant shop-slot slot " + ItemRecordText(frame, problem);
  else if (frame.type == kWhisperType) {
    const auto line = ReadWhisper(frame);
    // The whisper reader returns its problem inside the result, so it is copied out for the shared
    // test at the end.
    text = Quoted(line.text), problem = line.problem;
  }
  else if (frame.type == kEnterWorldRequestType || frame.type == kCreateCharacterType ||
           frame.type == kZoneReportType || frame.type == kRequestObjectType)
    text = CharacterRequestText(frame, problem);
  return problem.empty() ? text : std::string();
}

}  // namespace

std::string TranscriptLine(const char* direction, const Frame& frame) {
  // snprintf cuts a longer head to 127 characters and a terminator, so a long direction can't
  // overrun the buffer.
  char head[128];
  std::snprintf(head, sizeof head, "%s 0x%X %s (id %u, %zu bytes)", direction, frame.type, NameOf(frame.type),
                frame.id, frame.Size());
  // The string_view makes this a comparison of characters; two char pointers would compare
  // addresses. Only "recv" has its fields read, since the readers expect the client's layouts: a
  // sent 0x333 shows just its head.
  const std::string fields = std::string_view(direction) == "recv" ? FieldsOf(frame) : std::string();
  return fields.empty() ? head : std::string(head) + ": " + fields;
}

}  // namespace gameserver
