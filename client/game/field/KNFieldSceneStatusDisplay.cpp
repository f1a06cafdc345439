// The status display's hit and mana points: the HUD's two bars and their texts follow the
// own record. The other values of the status panels and windows are later work.
#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SProgressBar.h"

void KNFieldScene::RefreshStatusDisplay(int) {
  CharacterRecord* record = OwnCharacterRecord();
  if (Player == nullptr || record == nullptr) return;
  CharacterStatus& status = record->Status;
  if (status.Hp > status.MaxHp) status.Hp = status.MaxHp;
  if (control65621 != nullptr) control65621->SetMax(status.MaxHp);
  if (hudMpBar != nullptr) hudMpBar->SetMax(status.MaxMp);
  Player->Status.Hp = status.Hp, Player->Status.MaxHp = status.MaxHp;
  Player->Status.Mp = status.Mp, Player->Status.MaxMp = status.MaxMp;
  Player->RefreshOwnHud();
}
