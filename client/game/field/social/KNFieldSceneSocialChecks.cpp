// Small operations the context menu, the friend list and the hotkeys share: the inspect
// request, the guild tests of the player menu, the whisper check boxes and the skills'
// last-use stamps.
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCheckBox.h"

namespace {

constexpr uint16_t kInspectRequestType = 0x3E0;
constexpr int kInspectRequestSize = 16;
constexpr uint32_t kWhisperCheck = 65679, kOpenChatCheck = 65675;

bool IsPlayerId(int32_t id) { return id >= 1 && id <= 999; }

}  // namespace

void KNFieldScene::RequestInspect(KNHuman* target) {
  if (target == nullptr || target == Player || !IsPlayerId(target->Id)) return;
  pendingInspectId = target->Id;
  uint8_t request[kInspectRequestSize] = {};
  WriteU32(request + 12, static_cast<uint32_t>(target->Id));
  SendOwnRecord(request, kInspectRequestSize, kInspectRequestType);
}

// A rank 3..9 member invites a player without a guild, or a rank 0..1 member of the own
// guild; never a guild leader (rank 9).
bool KNFieldScene::IsGuildInviteAllowed(const KNHuman* target) const {
  const KNHuman* p = Player;
  if (p == nullptr || target == nullptr) return false;
  if (p->GuildRank < 3 || p->GuildRank > 9) return false;
  if (target->GuildId != 0 && (target->GuildId != p->GuildId || target->GuildRank > 1 || target->GuildRank < 0))
    return false;
  return target->GuildRank != 9;
}

// Only the leader manages members of the own guild, and never its officers (ranks 3..8).
bool KNFieldScene::CanManageGuildMember(const KNHuman* target) const {
  const KNHuman* p = Player;
  if (p == nullptr || target == nullptr || p->GuildRank != 9) return false;
  return target->GuildId == p->GuildId && (target->GuildRank < 3 || target->GuildRank > 8);
}

void KNFieldScene::ToggleWhisperCheck(int32_t value) {
  whisperCheckValue = value;
  auto* whisper = dynamic_cast<SCheckBox*>(FindLayoutControl(kWhisperCheck));
  auto* open = dynamic_cast<SCheckBox*>(FindLayoutControl(kOpenChatCheck));
  if (whisper != nullptr) {
    whisper->isChecked = whisper->isChecked != 0 ? 0 : 1;
    whisper->Update();
  }
  if (open != nullptr) {
    open->isChecked = whisper != nullptr && whisper->isChecked != 0 ? 0 : 1;
    open->Update();
  }
}

void KNFieldScene::SetSkillLastUseTime(int32_t skill, uint32_t time) {
  if (skill >= 0 && skill < kSkillCount) skillLastUseTime[skill] = time;
}
