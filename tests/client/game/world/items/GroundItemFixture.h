#pragma once
// The character fixture's field scene with an item group, a sound manager that notes the
// plays, the cursor in the middle of the view, and helpers that make ground items the way
// the field scene does: construct, set the item, set up, turn, place, link.
#include <cstdio>
#include <type_traits>
#include <vector>

#include "../../characters/CharacterFixture.h"
#include "../../effects/EffectFixture.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNObject.h"
#include "game/world/items/KNItem.h"
#include "game/world/objects/KNGate.h"

namespace item_testing {

class GroundItemFixture : public character_testing::CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    scene->ThirdGroup = new TreeNode(0);
    scene->AddChild(scene->ThirdGroup);
    g_SoundManager = &sounds;
    g_SCursor = &cursor;
    cursor.x = 400, cursor.y = 300;
    LookNorthFrom(100.5f, 1.0f, 90.0f);
  }
  void TearDown() override {
    g_SCursor = nullptr;
    g_SoundManager = nullptr;
    CharacterFixture::TearDown();
  }
  void LookNorthFrom(float ex, float ey, float ez) {
    const float eye[3] = {ex, ey, ez}, at[3] = {ex, ey, ez + 20};
    device->SetView(eye, at);
    KNCamera* camera = objects->GetCamera();
    for (int i = 0; i < 3; ++i) camera->eye[i] = eye[i];
  }
  template <class T = KNItem>
  T* Drop(int16_t number, float px, float pz, int32_t id = 7000) {
    auto* item = new T;
    ItemData data;
    data.ItemIndex = number;
    item->SetItem(data);
    if constexpr (std::is_same_v<T, KNGate>) item->SetGateItem(data);
    item->Id = id;
    item->param2 = 0;
    item->InitObject();
    item->SetAngleAlias(0, 0, 0);
    item->SetPositionAlias(px, 0, pz);
    scene->ThirdGroup->AddChild(item);
    return item;
  }
  // The controls hanging under the scene's UI root.
  size_t RootControls() const {
    size_t n = 0;
    for (TreeNode* c = scene->GetControlContainer()->root->FirstChild; c != nullptr; c = c->NextSibling) ++n;
    return n;
  }
  std::vector<TreeNode*> Layer() const {
    std::vector<TreeNode*> nodes;
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) nodes.push_back(n);
    return nodes;
  }

  effect_testing::RecordingSounds sounds;
  SCursor cursor;
};

}  // namespace item_testing
