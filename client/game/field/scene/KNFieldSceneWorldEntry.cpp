// The login and world-entry records that reach the field after a server transfer, the
// return to character selection, and the transfer itself: the client connects to the
// channel the server names and logs in there with the server's ticket.
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/AccountData.h"
#include "game/core/scene/EnterWorld.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/pregame/CharacterPage.h"
#include "game/pregame/CharacterRequests.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/pregame/LoginRequest.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

constexpr uint16_t kCharacterListSize = 3632;
constexpr int kConnectingEntry = 7, kConnectFailedEntry = 8;
constexpr uint32_t kConnectFailedMs = 4000;
constexpr int kAccountField = 16;

void Notice(SMessagePanel* panel, int entry, int32_t duration, int withSound) {
  if (panel == nullptr) return;
  panel->SetText(StrDef(entry), duration);
  panel->Show(1, withSound);
}

// The channel of a transfer ticket ("*" and its number): 1..10 with an address in the
// chosen group's list, else 0.
int TransferChannel(const uint8_t* ticket, int group) {
  char text[kTransferTicketSize + 1] = {};
  std::memcpy(text, ticket, kTransferTicketSize);
  int channel = 0;
  if (std::sscanf(text, "*%d", &channel) != 1) channel = 0;
  if (group < 0 || group >= kServerGroups || channel < 1 || channel >= kServerSlots) return 0;
  return g_ServerList[group][channel][0] != '\0' ? channel : 0;
}

}  // namespace

int KNFieldScene::OnEnterWorldResult(const uint8_t* packet) {
  if (!TakeEnterWorldRecord(packet, PacketSizeField(packet), SlotlessEntry::ChangesNothing)) return 1;
  if (NoticePanel != nullptr) NoticePanel->Show(0, 1);
  // Only a transfer brings a world entry here: the field is built anew for the new record.
  g_ObjectManager->ChangeScene(kSceneRecreate);
  return 1;
}

// The new channel's login acceptance: the account data without its keys, which stay
// those of the first login.
int KNFieldScene::OnAccountData(const uint8_t* packet) {
  if (g_ObjectManager != nullptr) ApplyAccountData(packet, *g_ObjectManager);
  if (g_PacketSocket != nullptr) g_PacketSocket->SendKeyPosition = g_PacketSocket->ReceiveKeyPosition = 0;
  return 1;
}

// The server saved the own character: its status and equipment go into the roster page
// the character scene shows.
int KNFieldScene::OnSaveCharacter(const uint8_t* packet) {
  ObjectManager* objects = g_ObjectManager;
  if (objects == nullptr || PacketHeader::Read(packet).ID != objects->OwnObjectId) return 1;
  if (g_RenderDevice != nullptr) g_RenderDevice->viewInsetWidth = 0;
  const int slot = objects->SelectedSlotIndex;
  if (slot < kPageCharacters) {
    if (Player != nullptr) page::SetStatus(objects->CharacterPage, slot, Player->Status);
    for (int i = 0; i < kPageEquipmentSlots; ++i)
      page::SetEquipment(objects->CharacterPage, slot, i, objects->OwnCharacter.Equipment[i]);
  }
  objects->ChangeScene(kSceneSelectChar);
  return 1;
}

int KNFieldScene::OnCharacterList(const uint8_t* packet) {
  if (PacketSizeField(packet) != kCharacterListSize) return 0;
  const int32_t index = ReadI32(packet + 12);
  if (index < 0 || index >= kRosterPages || g_ObjectManager == nullptr) return 1;
  g_ObjectManager->SelectedSlotPage = index;
  std::memcpy(g_ObjectManager->CharacterPage, packet + 16 + index * kCharacterPageSize, kCharacterPageSize);
  SendRequest(CharListAck());
  return 1;
}

int KNFieldScene::OnServerTransfer(const uint8_t* packet) {
  ObjectManager* objects = g_ObjectManager;
  if (objects == nullptr || g_PacketSocket == nullptr) return 1;
  if (PacketHeader::Read(packet).ID == objects->OwnObjectId && g_PacketSocket->Socket == platform::kNoSocket) return 1;
  Notice(NoticePanel, kConnectingEntry, 0, 0);
  g_NameDeleteMode = 0;
  const uint8_t* ticket = packet + 28;
  const int channel = TransferChannel(ticket, objects->ServerGroup);
  objects->ServerChannel = channel;
  const char* address = channel != 0 ? g_ServerList[objects->ServerGroup][channel] : "";
  if (g_App != nullptr) std::snprintf(g_App->ServerAddress, sizeof g_App->ServerAddress, "%.*s", kServerSlotSize, address);
  if (channel == 0 || ConnectToServer(address) == platform::kNoSocket) {
    Notice(NoticePanel, kConnectFailedEntry, kConnectFailedMs, 1);
    DebugPrintf("Hit 2\n");
    objects->ChangeScene(kSceneSelectServer);
    return 1;
  }
  uint32_t adapter[4];
  CurrentAdapterWords(adapter);
  LoginRequestBytes request =
      BuildLoginRequest("", "", static_cast<uint32_t>(GetClientVersion("version.ini")), adapter, ticket);
  // The order's account goes back as the server wrote it, all 16 bytes.
  std::memcpy(request.data() + 24, packet + 12, kAccountField);
  SendPacketThrottled(request.data(), kLoginRequestSize);
  return 1;
}
