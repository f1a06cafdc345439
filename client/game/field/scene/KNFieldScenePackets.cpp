// The field scene's packets: the scene base sees every packet first; character packets go
// on to the character they name (a mover the client does not know is asked for); the
// rest are the field's own records.
#include <algorithm>

#include "game/characters/KNHuman.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/scene/SceneWalk.h"
#include "game/field/KNFieldScene.h"
#include "platform/MessageLoop.h"

namespace {

constexpr uint16_t kRequestObjectType = 0x369;
constexpr int kRequestObjectSize = 16;
constexpr uint16_t kWhisperType = 819, kChatType = 820;

bool IsCharacterRecord(uint16_t type) {
  return type == PacketType::MoveTo || type == PacketType::Move || type == kWhisperType || type == kChatType;
}

// The live node of that id below a group (never the group itself).
TreeNode* FindWorldObject(TreeNode* group, int32_t id) {
  TreeNode* found = nullptr;
  if (group == nullptr || id == 0) return nullptr;
  WalkTree(group, [&](TreeNode* node) {
    if (node->Removed) return WalkStep::Skip;
    if (node == group || node->Id != id) return WalkStep::Enter;
    found = node;
    return WalkStep::Stop;
  });
  return found;
}

}  // namespace

int KNFieldScene::OnPacketEvent(int type, const uint8_t* packet) {
  if (KNScene::OnPacketEvent(type, packet) == 1) return 1;
  // A closed connection arrives as no packet at all; the base took it if this scene is current.
  if (packet == nullptr) return 0;
  const PacketHeader header = PacketHeader::Read(packet);
  if (header.Size < kPacketHeaderSize) return 0;
  const std::span<const PacketRow> rows = PacketRows();
  const auto row = std::ranges::lower_bound(rows, header.Type, {}, &PacketRow::type);
  if (row == rows.end() || row->type != header.Type) return 0;
  if (!HasMinimumSize(packet) || (row->exactSize != 0 && header.Size != row->exactSize)) return 0;
  if (IsCharacterRecord(header.Type)) {
    // A character in view takes its own record.
    if (g_ObjectManager != nullptr && g_ObjectManager->FindNodeInGroup2(header.ID) != nullptr) return 0;
    if (row->handle == nullptr) return ForwardMove(header.ID);
  }
  return (this->*row->handle)(packet);
}

// The server is asked for a mover the client does not know.
int KNFieldScene::ForwardMove(uint16_t id) {
  if (g_ObjectManager == nullptr) return 0;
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

// Only objects of the world go: a character other than the own player, a ground item or
// gate, a field object. The scene itself (id 30000), its groups and the own player are never
// the server's to remove: without them the field would take no frame, packet or input.
// A character runs its removal bookkeeping first, so that no target, hover or camera keeps
// a pointer to it once the purge frees it.
void KNFieldScene::RemoveObject(int32_t id) {
  CursorObject = nullptr;
  if (g_ObjectManager == nullptr) return;
  TreeNode* node = nullptr;
  for (TreeNode* group : {CharacterGroup, ThirdGroup, ObjectGroup})
    if (node == nullptr) node = FindWorldObject(group, id);
  if (node == nullptr || node == Player) return;
  if (auto* human = dynamic_cast<KNHuman*>(node)) human->BeginRemoval();
  g_ObjectManager->RemoveNode(node);
}

int KNFieldScene::OnRemoveObjectPacket(const uint8_t* packet) {
  RemoveObject(ReadI32(packet + 12));
  return 1;
}

// The server ends the session: the window closes as the desktop closes it, and the packet
// goes on to the other nodes.
int KNFieldScene::OnServerClosePacket(const uint8_t*) {
  platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
  return 0;
}
