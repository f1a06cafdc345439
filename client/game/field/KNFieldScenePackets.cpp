// The field scene's packets: the scene base sees every packet first; character packets go
// on to the character they name (a mover the client does not know is asked for); the
// rest are the field's own records.
#include "game/characters/KNHuman.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/PacketCreateHuman.h"
#include "game/core/data/PacketEnterWorldResult.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/AccountData.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "platform/MessageLoop.h"

namespace {

constexpr uint16_t kRequestObjectType = 0x369;
constexpr int kRequestObjectSize = 16;
constexpr uint16_t kRemoveObjectType = 0x16F, kStorageGoldType = 0x339, kWhisperType = 819, kChatType = 820;
constexpr uint16_t kSaveCharacterType = 0x116, kCharacterListType = 0x1E1, kServerTransferType = 0x52A;

}  // namespace

int KNFieldScene::OnPacketEvent(int type, const uint8_t* packet) {
  if (KNScene::OnPacketEvent(type, packet) == 1) return 1;
  const PacketHeader header = PacketHeader::Read(packet);
  if (header.Size < kPacketHeaderSize) return 0;
  if (!HasMinimumSize(packet)) return 0;
  switch (header.Type) {
    case kRemoveObjectType:
      RemoveObject(ReadI32(packet + 12));
      return 1;
    case PacketType::MoveTo:
    case PacketType::Move:
      return ForwardMove(header.ID);
    case kWhisperType:
    case kChatType:
      // A line of a character in view is that character's; the chat handlers take the rest.
      return 0;
    case kCreateHumanType: return OnCreateHuman(packet);
    case kEnterWorldResultType: return OnEnterWorldResult(packet);
    case kLoginAcceptedType: return OnAccountData(packet);
    case kSaveCharacterType: return OnSaveCharacter(packet);
    case kCharacterListType: return OnCharacterList(packet);
    case kServerTransferType: return OnServerTransfer(packet);
    case kStorageGoldType:
      if (g_ObjectManager != nullptr) g_ObjectManager->storageGold = ReadI32(packet + 12);
      RefreshStatusDisplay(0);
      return 1;
    case PacketType::Quit:
      // The server ends the session: the window closes as the desktop closes it, and the
      // packet goes on to the other nodes.
      platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

// A mover in view takes its own record; for one the client does not know, the server is
// asked for the character.
int KNFieldScene::ForwardMove(uint16_t id) {
  if (g_ObjectManager == nullptr || g_ObjectManager->FindNodeInGroup2(id) != nullptr) return 0;
  uint8_t request[kRequestObjectSize] = {};
  PacketHeader out;
  out.Size = kRequestObjectSize;
  out.Type = kRequestObjectType;
  out.ID = static_cast<uint16_t>(g_ObjectManager->OwnObjectId);
  out.Write(request);
  WriteU16(request + 12, id);
  SendPacketThrottled(request, kRequestObjectSize);
  return 1;
}

// A character runs its removal bookkeeping first, so that no target, hover or camera
// keeps a pointer to it once the purge frees it.
void KNFieldScene::RemoveObject(int32_t id) {
  CursorObject = nullptr;
  if (g_ObjectManager == nullptr) return;
  TreeNode* node = g_ObjectManager->FindNode(id);
  if (node == nullptr) return;
  if (auto* human = dynamic_cast<KNHuman*>(node)) human->BeginRemoval();
  g_ObjectManager->RemoveNode(node);
}
