// The inventory's trash cleanup: the player is asked with the count of junk items and the
// answer (purpose 741) asks the server; the client removes nothing itself.
#include <algorithm>
#include <string>

#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/items/TrashRules.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

constexpr int kPageSlots = 60;  // the four pages; the record's last slots are not the player's
constexpr int32_t kTrashPurpose = 741;
constexpr int32_t kNoticeMs = 2000;

}  // namespace

void KNFieldScene::PromptTrashCleanup() {
  if (Player == nullptr || g_ObjectManager == nullptr || QuestionBox == nullptr || NoticePanel == nullptr) return;
  const ItemData* inventory = g_ObjectManager->OwnCharacter.Inventory;
  const auto junk = std::count_if(inventory, inventory + kPageSlots, IsTrashItem);
  if (junk == 0) {
    ShowNoticeBar("Nenhum item de lixo no inventario.", kNoticeMs);
    return;
  }
  if (QuestionBox->visible != 0) return;
  QuestionBox->SetMessage("Excluir " + std::to_string(junk) + " itens de lixo?", kTrashPurpose, nullptr);
  QuestionBox->SetVisible(1);
}
