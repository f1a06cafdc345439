// The look and chat records offered to the characters of a field scene with its chat lists,
// switches, grids and HUD texts bound: a run of plain packets, each as long as its own size
// field (at least a header, at most what is left). A record for id 7 reaches the own
// character, any other id a second character; each goes to the handler of its type (the
// item slot, look, character update, said line and chat line), and after each record both
// characters place their labels. Short records change nothing; nothing reads past a field
// or a table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PlainPackets.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "platform/testing/ScriptedClock.h"

namespace {

template <class T>
T* Add(KNFieldScene& scene, T* control) {
  scene.ControlContainer->AddControl(control);
  return control;
}

SListBox* List(KNFieldScene& scene) { return Add(scene, new SListBox(-2, 20, 5, 0, 0, 280, 80, 0, 4, 1, 0)); }

void Bind(KNFieldScene& scene) {
  scene.chatList = List(scene);
  scene.partyList = List(scene);
  scene.privateMessageList = List(scene);
  scene.systemMessageList = List(scene);
  for (SButton** button : {&scene.whisperButtons[0], &scene.citizenButtons[0], &scene.guildButtons[0]}) {
    *button = Add(scene, new SButton(-2, 0, 0, 10, 10, 0xFFFFFFFF, 0, nullptr));
    (*button)->selected = 1;
  }
  for (SGridControl*& grid : scene.inventoryGrids) grid = Add(scene, new SGridControl(-2, 3, 5, 0, 0, 50, 30, 0));
  for (SGridControl*& grid : scene.storageGrids) grid = Add(scene, new SGridControl(-2, 8, 5, 0, 0, 50, 80, 0));
  for (SGridControl*& grid : scene.equipmentGrids) grid = Add(scene, new SGridControl(-2, 1, 1, 0, 0, 10, 10, 0));
  scene.badgeText = Add(scene, new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 16, 0, 0, 1, 0));
  std::fill(std::begin(scene.levelNoticeTable), std::end(scene.levelNoticeTable), uint8_t{5});
}

int Handle(KNHuman& human, uint16_t type, const uint8_t* packet) {
  switch (type) {
    case 0x182: return human.OnItemSlotPacket(packet);
    case 0x36B: return human.OnLookPacket(packet);
    case 0x336: return human.OnCharacterUpdatePacket(packet);
    case 0x333: return human.OnSayPacket(packet);
    case 0x334: return human.OnChatPacket(packet);
    default: return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  g_TimerManager = &timer;
  {
    ObjectManager objects;
    auto* scene = new KNFieldScene;
    objects.SetCurrentScene(scene);
    objects.Root->AddChild(scene);
    Bind(*scene);
    auto* own = new KNHuman(scene);
    own->Id = 7;
    scene->CharacterGroup->AddChild(own);
    scene->Player = own;
    auto* other = new KNHuman(scene);
    other->Id = 2000;
    scene->CharacterGroup->AddChild(other);
    own->InitObject();
    other->InitObject();
    objects.OwnCharacter.Equipment[0].Effects[1].Value = 1;
    objects.OwnCharacter.LearnedSkills = 1u << 30;
    for (std::vector<uint8_t>& packet : fuzz::PlainPackets(data, size)) {
      // The connection hands a handler exactly the bytes its size field names.
      WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));
      KNHuman& human = ReadU16(packet.data() + 6) == 7 ? *own : *other;
      Handle(human, ReadU16(packet.data() + 4), packet.data());
      clock.ms += 1000;
      own->visible = other->visible = 1;
      own->PlaceLabels();
      other->PlaceLabels();
      other->PlaceStatueLabels();
    }
  }
  g_TimerManager = nullptr;
  return 0;
}
