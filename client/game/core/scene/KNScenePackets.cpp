// The server messages every scene understands the same way: notices and string-table
// messages, letters, chat-channel confirmations, the server's message box and challenge,
// the start time, and the closing of the connection; and the critical-data report.
//
// Every field is read only after the packet's own Size shows it is there, and texts are
// copied into bounded local buffers: a short packet is dropped as consumed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/SkillRules.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/data/TextLines.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/bursts/KNEffectFireWork.h"
#include "game/field/hunt/BotReconnectState.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/Clock.h"
#include "platform/MessageLoop.h"

namespace {

// OnPacketEvent sorts each packet by its type and id: the closed connection, message box and
// challenges come first, then texts and numbered messages, and what is left goes to the scene's
// controls. Notice texts are sorted again by their leading characters, so one text may set a
// timer, end a character, become a letter or be shown as it is. ChatStep passes most of them on to
// the chat of the scene on screen, and ShowNotice drives the shared notice panel. The field
// scene's lists, buttons and counters are reached through CurrentField, and its null answer
// selects the paths used outside the field.
constexpr uint32_t kChatColor = 0xFFCCAAFF;
constexpr uint32_t kLetterColor = 0xFFBBFFCC;

uint32_t ServerTime() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

KNFieldScene* CurrentField() {
  return g_CurrentScene != nullptr && g_CurrentScene->Kind == kKindField
             ? dynamic_cast<KNFieldScene*>(g_CurrentScene)
             : nullptr;
}

// The zero-terminated text at `offset`, at most `limit` characters and never past the
// packet's end.
std::string PacketText(const uint8_t* packet, uint16_t size, size_t offset, size_t limit) {
  // size - offset is taken in size_t, so a packet that ends before the offset would wrap to a huge
  // length without this test.
  if (size <= offset) return {};
  const size_t available = std::min<size_t>(size - offset, limit);
  const char* start = reinterpret_cast<const char*>(packet + offset);
  // strnlen also stops at the packet's end, so a text without a terminator is fine: size 20 and
  // offset 12 give at most 8 characters.
  return std::string(start, strnlen(start, available));
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The six words of a formatted message: commas count as blanks.
std::vector<std::string> MessageWords(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  std::vector<std::string> words;
  // %127s leaves room for the terminator in these 128 bytes. %n adds nothing to sscanf's result,
  // but it counts skipped blanks too, so p lands right behind the word: "12,abc" advances by 2,
  // then by 4.
  char word[128];
  int consumed = 0;
  for (const char* p = text.c_str();
       words.size() < 6 && std::sscanf(p, "%127s%n", word, &consumed) == 1; p += consumed)
    words.emplace_back(word);
  return words;
}

// The flip is relative to the first button's current state. The second is set from the first after
// that change, so the two end up opposite. Without a first button nothing happens.
void FlipPair(SButton* pair[2]) {
  if (pair[0] == nullptr) return;
  pair[0]->SetSelected(!pair[0]->selected);
  if (pair[1] != nullptr) pair[1]->SetSelected(!pair[0]->selected);
  for (int i = 0; i < 2; ++i)
    if (pair[i] != nullptr) pair[i]->Update();
}

// One server text that confirms a channel switch, matched in full. The string-table entries first
// and second are joined to form the text shown in its place, and which picks the buttons to flip.
struct ChatConfirmation {
  const char* text;
  int first, second;
  enum Which { Whisper, Citizen, Guild, Kingdom } which;
  int whisperFlag;  // -1: unchanged
};

// Entries 448 to 451 name the channel; 446 goes with every On row and 447 with every Off row.
constexpr ChatConfirmation kConfirmations[] = {
    {"Whisper : Off", 448, 447, ChatConfirmation::Whisper, 0},
    {"Whisper : On", 448, 446, ChatConfirmation::Whisper, 1},
    {"Citizen Chatting : Off", 449, 447, ChatConfirmation::Citizen, -1},
    {"Citizen Chatting : On", 449, 446, ChatConfirmation::Citizen, -1},
    {"Guild Chatting : Off", 450, 447, ChatConfirmation::Guild, -1},
    {"Guild Chatting : On", 450, 446, ChatConfirmation::Guild, -1},
    {"Kingdom Chatting : On", 451, 446, ChatConfirmation::Kingdom, -1},
    {"Kingdom Chatting : Off", 451, 447, ChatConfirmation::Kingdom, -1},
};

// Applies a chat-channel confirmation in the field scene; the text to show instead.
std::string ConfirmChatChannel(KNFieldScene& field, const std::string& text) {
  for (const ChatConfirmation& c : kConfirmations) {
    if (text != c.text) continue;
    if (c.whisperFlag >= 0) field.whisperFlag = c.whisperFlag;
    switch (c.which) {
      case ChatConfirmation::Whisper: FlipPair(field.whisperButtons); break;
      case ChatConfirmation::Citizen: FlipPair(field.citizenButtons); break;
      case ChatConfirmation::Guild: FlipPair(field.guildButtons); break;
      case ChatConfirmation::Kingdom:
        if (field.kingdomButton != nullptr) {
          field.kingdomButton->SetSelected(!field.kingdomButton->selected);
          field.kingdomButton->Update();
        }
        break;
    }
    // "Whisper : On" sets whisperFlag to 1, flips the whisper pair and returns entries 448 and 446
    // joined. A text that matches no row comes back unchanged and touches no button.
    return std::string(StrDef(c.first)) + StrDef(c.second);
  }
  return text;
}

SListBoxItem* ChatRow(const std::string& text) {
  return new SListBoxItem(text.c_str(), kChatColor, 0, 0, 280, 16, 0x77777777, 1);
}

std::string LetterHeader() {
  const platform::LocalTime now = platform::GetLocalTime();
  char header[32];
  std::snprintf(header, sizeof header, "Carta [%02d:%02d:%02d]", now.hour, now.minute, now.second);
  return header;
}

bool LineFree(const PendingLetter& line) { return line.text[0] == '\0'; }

void StoreLine(PendingLetter& line, uint32_t color, const std::string& text) {
  line.color = color;
  std::snprintf(line.text, sizeof line.text, "%s", text.c_str());
}

}  // namespace

// An answer of 1 means consumed and ends ObjectManager's walk over the scene's nodes; with 0 the
// walk goes on into the children. A null packet is the signal that the connection has closed.
int KNScene::OnPacketEvent(int type, const uint8_t* packet) {
  if (!IsCurrent()) return 0;
  if (packet == nullptr) {
    HandleConnectionClosed();
    return 1;
  }
  const uint16_t size = ReadU16(packet);
  // The type at 4, the id at 6 and the rest of the 12-byte header must be there before they are
  // read.
  if (size < 12) return 1;
  const uint16_t packetType = ReadU16(packet + 4);
  const uint16_t id = ReadU16(packet + 6);
  switch (packetType) {
    case PacketType::ServerMessageBox:
      if (g_ObjectManager != nullptr) g_ObjectManager->LoginSceneFlag = 1;
      QuestionBox->SetMessage(StrDef(132), 65875, nullptr);
      QuestionBox->SetVisible(1);
      return 1;
    case PacketType::ServerChallenge:
    case PacketType::ChallengeReply1:
    case PacketType::ChallengeReply2:
    case PacketType::ChallengeReply3:
      return 1;
    default: break;
  }
  // These types are taken here only with id 0. With another id they go on to the controls below.
  if (id == 0) {
    switch (packetType) {
      case PacketType::NoticeText: HandleNoticeText(PacketText(packet, size, 12, 126).c_str()); return 1;
      case PacketType::IgnoredText1:
      case PacketType::IgnoredText2: return 1;
      case PacketType::Message:
      case PacketType::FormattedMessage: HandleStringMessage(packetType, packet, size); return 1;
      default: break;
    }
  }
  if (packetType == PacketType::ChatNotice) {
    HandleChatNotice(packet, size);
    return 1;
  }
  if (packetType == PacketType::StartTime) {
    if (size < 16) return 1;
    g_ServerStartTimeSet = 1;
    // The division drops the remainder: 3725 is kept as 62.
    g_ServerStartMinutes = ReadI32(packet + 12) / 60;
    LogPrintf("get start Time : %d \r\n", g_ServerStartMinutes);
    return 1;
  }
  return ControlContainer != nullptr && ControlContainer->OnPacketEvent(type, packet) == 1;
}

void KNScene::ShowNotice(const char* text, int32_t duration) {
  NoticePanel->SetText(text, duration);
  NoticePanel->Show(1, 1);
}

// The message number is a signed 16-bit value at offset 18, hence the minimum of 20 bytes. The
// table index is that number plus 1000, so numbers from -1000 up are valid: -535 selects entry
// 465. A formatted message also fills the entry's pattern with the words that start at offset 20.
void KNScene::HandleStringMessage(int type, const uint8_t* packet, uint16_t size) {
  if (size < 20 || packet[16] != 0) return;
  const int n = ReadI16(packet + 18);
  const int e = n + 1000;
  if (e < 0 || e >= kStrDefCount) return;
  // These four entries stay up 150 times as long as the others.
  const int32_t duration = (e == 465 || e == 466 || e == 484 || e == 485) ? 600000 : 4000;
  std::string text;
  if (type == PacketType::Message)
    text = std::string(StrDef(e)).substr(0, 126);
  else
    text = FillPattern(StrDef(e), MessageWords(PacketText(packet, size, 20, 127))).substr(0, 127);
  // An empty entry still shows something: the number as the server sent it, without the 1000.
  if (text.empty()) text = std::to_string(n);
  ShowNotice(text.c_str(), duration);
}

// The first matching prefix wins, so the order of the tests matters. The letter test takes every
// text that starts with '!', so the narrower forms that may also start with it have to come
// before.
void KNScene::HandleNoticeText(const char* notice) {
  char t[128] = {};  // zero past the text, so t[0..7] can always be looked at
  std::snprintf(t, sizeof t, "%s", notice);
  KNFieldScene* field = CurrentField();
  KNHuman* player = Player;

  if (t[0] == '^') {
    if (Kind == kKindSelectChar) {
      InfoBox->SetMessage(t + 1, 0, nullptr);
      InfoBox->SetVisible(1);
    } else {
      ShowNotice(t + 1, 7000);
    }
    ChatStep(t);
    return;
  }
  if (t[0] == '!' && t[1] == '#') {
    // Anything but a digit becomes '0', including the zeros after a short text, so the sums below
    // stay within 0 to 99 and 0 to 999. "!#05123" gives 5 and 123.
    for (int i = 2; i < 7; ++i)
      if (!IsDigit(t[i])) t[i] = '0';
    if (field != nullptr) {
      field->countdowns[0] = (t[2] - '0') * 10 + (t[3] - '0');
      field->countdowns[1] = (t[4] - '0') * 100 + (t[5] - '0') * 10 + (t[6] - '0');
    }
    return;
  }
  // The first character is free here and is shown along with the rest.
  if (t[1] == '!' && t[2] == '!' && t[3] == '!') {
    bool inFestivalField = false;
    if (player != nullptr) {
      // The casts drop the fraction, so 4095.9 still lies inside this 128 by 128 square.
      const int x = static_cast<int>(player->x), z = static_cast<int>(player->z);
      inFestivalField = x >= 3968 && x <= 4095 && z >= 3968 && z <= 4095;
      // The fireworks never end: a notice the server repeats shows again, but the scene
      // keeps its one grid rather than growing by 25 nodes each time.
      if (inFestivalField && !festivalGridMade) {
        festivalGridMade = true;
        for (int i = 0; i < 5; ++i)
          for (int j = 0; j < 5; ++j) {
            // The grid has steps of 5 and a fixed height of 7. It runs from 10 below to 10 above
            // the player's x, and from 2 below to 18 above the player's z.
            const float at[3] = {player->x - 10 + 5.0f * i, 7.0f, player->z - 2 + 5.0f * j};
            g_CurrentScene->AddChild(new KNEffectFireWork(at, 0));
          }
      }
    }
    // Inside the square the panel shows the notice only when GetCellBit0 answers 1; elsewhere it
    // always does. The chat gets it in both cases. Without a player inFestivalField is false, so
    // player is not dereferenced.
    if (!(inFestivalField && player->GetCellBit0() != 1)) ShowNotice(t, 4000);
    ChatStep(t);
    return;
  }
  if (t[1] == '!' && t[2] == '!' && t[3] == '#') {
    if (field != nullptr && t[4] == 'E') {
      if (auto* marked = dynamic_cast<KNHuman*>(
              g_ObjectManager->FindNodeInGroup2(field->markedCharacterId))) {
        marked->Status.Hp = 0;
        marked->Die();
      }
      // Id 0 finds no node, so a repeated notice cannot end the same character again.
      field->markedCharacterId = 0;
      // Covers the five marker characters, so the chat shows underscores in front of the remaining
      // text.
      std::memset(t, '_', 5);
    }
    ChatStep(t);
    return;
  }
  // Six digits must stand at positions 2 to 7; a shorter text fails on the zeros behind it.
  // "!!013045" sets 1 hour, 30 minutes and 45 seconds, counted from the server time stored with
  // them.
  if ((t[0] == '!' || t[1] == '!') && std::all_of(t + 2, t + 8, IsDigit)) {
    if (field == nullptr) {
      ChatStep(t);
      return;
    }
    field->itemTimerHours = (t[2] - '0') * 10 + (t[3] - '0');
    field->itemTimerMinutes = (t[4] - '0') * 10 + (t[5] - '0');
    field->itemTimerSeconds = (t[6] - '0') * 10 + (t[7] - '0');
    field->itemTimerStart = ServerTime();
    return;
  }
  if (t[0] == '!') {
    HandleLetter(t);
    return;
  }
  if (std::strncmp(t, "200", 3) == 0) {
    // Room for 127 characters of text and three numbers of up to 12 characters each with their
    // blanks. Only the panel shows the numbers; the chat gets the plain text.
    char shown[192];
    const int channel = g_ObjectManager != nullptr ? g_ObjectManager->ServerChannel : 0;
    if (player != nullptr)
      std::snprintf(shown, sizeof shown, "%s %d %d %d", t, channel, static_cast<int>(player->x),
                    static_cast<int>(player->z));
    else
      std::snprintf(shown, sizeof shown, "%s %d", t, channel);
    ShowNotice(shown, 4000);
    ChatStep(t);
    return;
  }
  ShowNotice(t, 4000);
  ChatStep(t);
}

// '<' after the '!' starts a letter, '>' continues one, and anything else is a plain notice. For a
// new letter that '<' also opens the colour tag, so p stays on it; for a continuation p skips the
// '>'. "!<FF8800>Hello" yields colour 0xFFFF8800 and the text "Hello".
void KNScene::HandleLetter(const char* t) {
  const char c = t[1];
  const bool letter = c == '<' || c == '>';
  const char* p = c == '>' ? t + 2 : t + 1;
  uint32_t color = kLetterColor;
  // The length is checked before p[7] is looked at. A tag that is not six hex digits stays in the
  // text, and the default colour applies.
  if (p[0] == '<' && std::strlen(p) >= 8 && p[7] == '>' && std::all_of(p + 1, p + 7, IsHex)) {
    color = 0xFF000000u | static_cast<uint32_t>(std::strtoul(std::string(p + 1, 6).c_str(), nullptr, 16));
    p += 8;
  }
  if (!letter) {
    ShowNotice(p, 6000);
    return;
  }
  const bool continuation = c == '>';
  KNFieldScene* field = CurrentField();
  if (field != nullptr && field->messageLogList != nullptr) {
    // Old rows go before new ones are added, so the list may stand at up to 83 rows after a letter
    // with its blank row and header.
    SListBox& list = *field->messageLogList;
    while (list.rowCount > 80) list.DeleteItemAt(0);
    auto row = [&list](const std::string& text, uint32_t rowColor) {
      list.AddItem(new SListBoxItem(text.c_str(), rowColor, 0, 0, 300, 16, 0x77777777, 1));
    };
    if (!continuation) {
      row(" ", 0xFFFFFFFF);
      row(LetterHeader(), 0xFFBBFFFF);
    }
    row(p, color);
    if (field->messageLogNotice != nullptr) field->messageLogNotice->SetVisible(1);
  } else if (field == nullptr && g_ObjectManager != nullptr) {
    // A letter with a header takes three lines; all three must be free, or a stored
    // letter would be overwritten.
    PendingLetter* lines = g_ObjectManager->PendingLetters;
    const int needed = continuation ? 2 : 3;
    // The bound keeps the whole group inside the 100 lines. When no group is free the letter is
    // not stored, though a new one still shows on the panel.
    for (int i = 0; i + needed <= 100; ++i) {
      if (!std::all_of(lines + i, lines + i + needed, LineFree)) continue;
      if (continuation) {
        StoreLine(lines[i], color, p);
      } else {
        StoreLine(lines[i], 0xFFFFFFFF, "");
        StoreLine(lines[i + 1], 0xFFBBFFFF, LetterHeader());
        StoreLine(lines[i + 2], color, p);
      }
      break;
    }
  }
  if (!continuation) ShowNotice(p, 6000);
}

// In the field a text of up to 50 bytes may be a channel confirmation and is replaced before it is
// shown; longer ones skip that comparison. Outside the field the text goes to the list with id
// 65667, if the scene has one.
void KNScene::ChatStep(const char* notice) {
  const std::string text = notice;
  if (KNFieldScene* field = CurrentField()) {
    field->AddSystemTextToChat(text.size() > 50 ? text : ConfirmChatChannel(*field, text),
                               kChatColor);
  } else if (auto* list = dynamic_cast<SListBox*>(ControlContainer != nullptr
                                                      ? ControlContainer->FindControl(65667)
                                                      : nullptr)) {
    if (text.size() > 50) {
      // A long text becomes two rows, cut at 50 or at 49 bytes so that a double-byte character is
      // not split: 60 bytes give 50 and 10, or 49 and 11.
      const size_t cut = IsDbcsBoundary(text.c_str(), 49) ? 50 : 49;
      list->AddItem(ChatRow(text.substr(0, cut)));
      list->AddItem(ChatRow(text.substr(cut)));
    } else {
      list->AddItem(ChatRow(text));
    }
  }
  if (ControlContainer != nullptr)
    if (SControl* control = ControlContainer->FindControl(65873)) control->SetEnabled(1);
}

void KNScene::HandleChatNotice(const uint8_t* packet, uint16_t size) {
  KNFieldScene* field = CurrentField();
  // Outside the field the notice is dropped, yet OnPacketEvent still reports it as consumed.
  if (field == nullptr) return;
  const std::string text = PacketText(packet, size, 12, 126);
  if (field->whisperButtons[0] != nullptr && ControlContainer != nullptr) {
    // While this control does not accept the mouse, the notice is dropped and lastChatTime stays
    // as it was.
    SControl* gate = ControlContainer->FindControl(65614);
    if (gate != nullptr && gate->acceptsMouse == 0) return;
  }
  if (field->chatList == nullptr) return;
  field->chatList->AddItem(new SListBoxItem(text.c_str(), 0xFF00CD00, 0, 0,
                                            static_cast<float>(text.size()) * 6.7f, 16,
                                            0xFFFFFF00, 1));
  field->lastChatTime = ServerTime();
}

// The reconnect record is settled and saved first, while the field's values are at hand; then the
// notice is set and the scene changes. The notice has to come before the change, because
// SetCurrentScene copies the old panel to the new scene and lengthens its duration.
void KNScene::HandleConnectionClosed() {
  BotReconnectState& record = g_BotReconnect;
  if (record.loaded == 0) record.Load();  // once per process, found or not
  KNFieldScene* field = Kind == kKindField ? dynamic_cast<KNFieldScene*>(this) : nullptr;
  // A quit asked for in the field ("Saindo em 4") ends the game even when the server goes
  // first: the countdown that would close the window goes with the field.
  const bool quitting = field != nullptr && g_QuitRequestTime != 0;
  const bool botRunning = field != nullptr && field->botConfig != nullptr &&
                          field->botConfig->running != 0;
  if (botRunning && record.armed != 0) {
    // Without a player the position and settings already in the record stay, and the reconnect is
    // still marked pending.
    if (Player != nullptr) {
      // The hunt's anchor when it walks back to one, else where the player stands.
      const bool anchored = field->huntAnchorMode == 1;
      record.farm_x = anchored ? field->autoHuntState[2] : static_cast<int>(Player->x);
      record.farm_y = anchored ? field->autoHuntState[3] : static_cast<int>(Player->z);
      record.loot = field->botConfig->loot;
      record.flee = field->botConfig->flee;
      record.flee_hp = field->botConfig->flee_hp;
      record.support = field->botConfig->support;
    }
    g_BotPathRecorder.pendingSave = 0;
    g_BotPathRecorder.SaveToFile();
    record.pending = 1;
  } else {
    // loaded stays 1, so a later close keeps working on the record in memory and does not read it
    // again.
    record.loaded = 1, record.armed = 0, record.pending = 0, record.start_farm = 0;
    record.word = 0;
  }
  record.counter = 0;
  record.Save();
  // A notice already on screen is left alone, so an earlier message is not replaced by this
  // general one.
  if (NoticePanel->visible == 0) ShowNotice(StrDef(13), 4000);
  if (g_ObjectManager != nullptr) {
    // Server selection after a lost connection is always a fresh one.
    if (g_ObjectManager->SceneNumber == kSceneSelectServer) g_ObjectManager->SceneNumber = -1;
    // ChangeScene only marks and queues the replaced scene, and a later purge deletes it, so its
    // members can still be used below.
    g_ObjectManager->ChangeScene(kSceneSelectServer);
  }
  LastWords[0] = 0;
  if (quitting) platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
}

// Only the first call sends a report; while FieldHalted stays set, further calls are silent.
void KNScene::HaltFieldOnce(int code, int a, int b, int c, int d) {
  if (FieldHalted == 0) SendCriticalDataError(code, a, b, c, d);
  FieldHalted = 1;
}

void KNScene::SendCriticalDataError(int code, int a, int b, int c, int d) {
  // A 12-byte header and 128 bytes of text. The rest of the text area stays zero.
  uint8_t packet[140] = {};
  WriteU16(packet + 4, PacketType::CriticalDataError);
  WriteU16(packet + 6, static_cast<uint16_t>(Player != nullptr ? Player->Id : 0));
  const int x = Player != nullptr ? static_cast<int>(Player->x) : 0;
  const int z = Player != nullptr ? static_cast<int>(Player->z) : 0;
  // The arguments are not printed in parameter order: the position stands between b and c, and
  // code comes last. With a 7, b 3, c 0, d 1, code 5 and the player at 2100, 2050 the text is
  // "00000007 , Critical Data Err Cl,3,2100,2050,0,1, 5".
  std::snprintf(reinterpret_cast<char*>(packet + 12), 128,
                "%08d , Critical Data Err Cl,%d,%d,%d,%d,%d, %d", a, b, x, z, c, d, code);
  if (g_PacketSocket == nullptr) return;
  g_PacketSocket->QueuePacket(packet, sizeof packet, g_PacketSocket->NextSendKey());
  g_PacketSocket->Flush();
}
