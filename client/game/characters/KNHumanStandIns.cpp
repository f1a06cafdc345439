// Operations of the character that belong to the labels, the attached and motion effects,
// the render-time auras and the combat actions, which are not built yet: they change
// nothing visible until then.
#include "game/characters/KNHuman.h"
#include "game/characters/SelectCharPicking.h"

void KNHuman::UpdateNameTag(int) {}
void KNHuman::ApplyHit(const int32_t*) {}
void KNHuman::AttackOrApproach(KNHuman*, int) {}
void KNHuman::UpdateAttachedEffects(uint32_t) {}
void KNHuman::UpdateMotionEffects(int) {}
void KNHuman::SpawnAuras() {}
void KNHuman::PlaceLabels() {}
void KNHuman::PlaceStatueLabels() {}
bool SelectCharSceneAllowsPicking(const KNScene&, const KNHuman&) { return false; }

// The look, equipment and chat records, until their handlers land: taken without effect.
int KNHuman::OnItemSlotPacket(const uint8_t*) { return 1; }
int KNHuman::OnCharacterUpdatePacket(const uint8_t*) { return 1; }
int KNHuman::OnLookPacket(const uint8_t*) { return 1; }
int KNHuman::OnSayPacket(const uint8_t*) { return 1; }
int KNHuman::OnChatPacket(const uint8_t*) { return 1; }
