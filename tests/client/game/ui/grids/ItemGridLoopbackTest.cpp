// The skill bar in the running client against the game-server peer on loopback: the
// Delete key, posted to the window, empties the highlighted slot, and the peer reads the
// slots the client sends in its own numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "../../core/app/PeerSession.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/input/EventTranslator.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControl.h"
#include "game/world/terrain/KNGround.h"
#include "platform/MessageLoop.h"

namespace {

constexpr int kDeleteKey = 46;
constexpr int kHighlightedColumn = 3;

// A field with a skill bar of ten skill icons whose fourth is the highlighted one; once
// connected it posts the Delete key to the window.
class SkillBarField : public KNFieldScene {
public:
  int InitializeScene() override {
    if (KNFieldScene::InitializeScene() == 0) return 0;
    // The layout's own skill bars and the chat line set-up focuses stand aside: the key is
    // meant for this bar.
    ControlContainer->SetFocus(nullptr);
    for (SGridControl* layoutBar : skillBarGrids)
      if (layoutBar != nullptr) layoutBar->gridKind = kGridPlain;
    bar = new SGridControl(-1, 1, 10, 100, 500, 240, 24, 0);
    bar->gridKind = kGridSkillBar;
    for (int column = 0; column < 10; ++column) {
      auto* data = new ItemData;
      data->ItemIndex = static_cast<int16_t>(5010 + column);
      bar->PlaceItemAsIcon(new SGridControlItem(0, 0, data), column, 0);
    }
    bar->items[kHighlightedColumn]->sprite.textureIndex = 200;
    ControlContainer->AddControl(bar);
    skillBarGrids[0] = bar;
    return 1;
  }
  int FrameMove(uint32_t time) override {
    if (!connectTried) {
      connectTried = true;
      if (ConnectToServer("127.0.0.1") != platform::kNoSocket)
        platform::PostMessage(g_App->Window, platform::WM_KEYDOWN, kDeleteKey, 0);
    }
    return KNFieldScene::FrameMove(time);
  }

  SGridControl* bar = nullptr;
  bool connectTried = false;
};

// Runs the client with the field scene `make` builds, once `prepare` has set the player
// data (own object 42), against the peer's script, and checks that every step held.
void RunFieldAgainstPeer(const char* script, const std::function<void(ObjectManager&)>& prepare,
                         const std::function<KNFieldScene*()>& make) {
  testsupport::TempFolder folder;
  peersession::PrepareEnvironment(folder.Path());
  const auto game = folder.Path() / "game";
  ASSERT_TRUE(scenefiles::MakeGameFolder(game.string(), "127.0.0.1"));

  gameserver::GamePeer peer;
  g_GameServerPort = peer.Port();
  const auto steps = gameserver::ParseScript(script);

  NewApp* app = peersession::StartClient(game);
  ASSERT_NE(app, nullptr);
  app->Objects->OwnObjectId = 42;
  // The pre-game scenes read "cdata.bin" before the field; read inside the field it closes
  // the client, and the quit it starts holds the field's keys.
  g_CDataPending = 0;
  app->Objects->OwnCharacter.Status.Hp = 100;
  prepare(*app->Objects);
  KNFieldScene* field = make();
  app->Objects->SetCurrentScene(field);
  field->InitializeScene();
  app->Objects->Root->AddChild(field);
  // Set-up takes the record's values; the grids act only for a living player.
  app->Objects->OwnCharacter.Status.Hp = app->Objects->OwnCharacter.Status.MaxHp = 100;

  const peersession::Outcome outcome = peersession::RunWithPeer(app, peer, steps);

  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.result.ok) << (outcome.result.failures.empty() ? ""
                                                                     : outcome.result.failures[0]);
  EXPECT_TRUE(peer.Problems().empty()) << peer.Problems().front();
}

TEST(ItemGridLoopback, DeleteOnTheHighlightedSkillBarSlotSendsTheSlotsOnce) {
  // Class 2: class skills 50 and 110 go as 2 and 86; 130 and the empty 255 as they are.
  RunFieldAgainstPeer(
      "accept 30000\n"
      "expect-quick-slots \"2 86 130 255 255 255 255 255 255 255 "
      "255 255 255 255 255 255 255 255 255 255\" 30000 id=42 size=32\n"
      "expect-none 0x378 500\n"
      "close\nsleep 300\n",
      [](ObjectManager& objects) {
        objects.OwnCharacter.Class = 2;
        // The status display takes the class from the face: one of class 2.
        objects.OwnCharacter.Equipment[0].ItemIndex = 21;
        uint8_t* slots = objects.SkillBar;
        std::fill(slots, slots + kQuickSlots, 255);
        slots[0] = 50, slots[1] = 110, slots[2] = 130, slots[kHighlightedColumn] = 60;
      },
      [] { return new SkillBarField; });
}

// A field whose pages, shop and storage get items once connected; the same frame then
// drags, buys, sells, uses and transfers through the grids the way the pointer does.
class ItemActionField : public KNFieldScene {
public:
  int FrameMove(uint32_t time) override {
    if (!acted && ConnectToServer("127.0.0.1") != platform::kNoSocket) {
      acted = true;
      Act();
    }
    return KNFieldScene::FrameMove(time);
  }

  static void Define(int16_t index, uint32_t mask, std::vector<std::pair<int16_t, int16_t>> effects) {
    ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
    row = ItemListEntry{};
    row.PositionMask = mask;
    for (size_t i = 0; i < effects.size(); ++i) row.Effects[i] = {effects[i].first, effects[i].second};
  }
  static SGridControlItem* Put(SGridControl* grid, int16_t index, uint8_t amount, int32_t column, int32_t row) {
    auto* data = new ItemData;
    data->ItemIndex = index;
    data->Effects[0] = {61, amount};
    auto* item = new SGridControlItem(0, 0, data);
    grid->PlaceItem(item, column, row);
    return item;
  }
  // The pointer's messages at a cell's middle.
  static void At(SGridControl* grid, uint32_t message, int32_t column, int32_t row) {
    const int w = static_cast<int>(grid->width) / grid->columns, h = static_cast<int>(grid->height) / grid->rows;
    grid->OnMouseEvent(message, 0, static_cast<int>(grid->x) + column * w + w / 2,
                       static_cast<int>(grid->y) + row * h + h / 2);
  }

  void Act() {
    Define(100, 0, {});                 // a plain stack
    Define(3468, 0, {{38, 1}});         // a remedy, used by a right click
    SGridControl* page0 = inventoryGrids[0];
    SGridControl* page1 = inventoryGrids[1];
    for (SGridControl* g : inventoryGrids) g->Clear();
    for (SGridControl* g : storageGrids) g->Clear();
    currentInventoryGrid = page0, currentStorageGrid = storageGrids[0];
    Put(page0, 100, 3, 0, 0);
    Put(page1, 3468, 5, 2, 1);
    // Drag page 0's stack to page 1, cell (4, 2).
    At(page0, 514, 0, 0);
    At(page1, 514, 4, 2);
    if (g_SCursor != nullptr) g_SCursor->TakeCarried();
    // A right click uses the remedy at page 1, cell (2, 1): slot 22.
    At(page1, 516, 2, 1);
    // Buying the shop's cell (4, 1) from NPC 300 into page 0's free first cell.
    g_ClickedNpcId = 300;
    shopGrid->Clear();
    shopGrid->gridKind = kGridShop;
    Put(shopGrid, 100, 1, 4, 1);
    At(shopGrid, 513, 4, 1);
    // Selling the stack of page 0 with Ctrl to merchant 300.
    shopGrid->merchantId = 300;
    g_SCursor->PickUp(page0->GetItemAt(0, 0));
    g_EventTranslator->Ctrl = 1;
    shopGrid->OnCursorDrop(0, 0, 514, 0);
    // The same stack to the storage with a Ctrl release (the storage window shown).
    ShowStorageWindow(true);
    At(page0, 514, 0, 0);
    g_EventTranslator->Ctrl = 0;
  }

  bool acted = false;
};

TEST(ItemGridLoopback, ThePeerReadsTheMovesUsesBuysSalesAndTransfersOfTheGrids) {
  RunFieldAgainstPeer(
      "accept 30000\n"
      // Move: destination inventory slot 29, source inventory slot 0, no storage NPC.
      "expect 0x376 30000 id=42 size=20 at=12:011d0100,16:00000000\n"
      // Use: inventory slot 22 alone, at the player's cell.
      "expect 0x373 30000 id=42 size=36 at=12:01000000160000000000000000000000,32:00000000\n"
      // Buy: NPC 300, shop slot 27, into inventory slot 5 (page 0's first free cell, down
      // the first column).
      "expect 0x379 30000 id=42 size=24 at=12:2c011b000500,18:000000000000\n"
      // Sale: merchant 300, inventory, slot 0.
      "expect 0x37A 30000 id=42 size=20 at=12:2c01010000000000\n"
      // Transfer: storage slot 0 from inventory slot 0.
      "expect 0x376 30000 id=42 size=20 at=12:02000100\n"
      "close\nsleep 300\n",
      [](ObjectManager&) {}, [] { return new ItemActionField; });
}

// A field that buys the first item of the shop the peer opens, drags the item the peer
// then gives into the first equipment hand, and once the peer's move answer put it there,
// tells the peer whether the character holds it (its skill-bar slots go out as the
// signal: slot 0 is 1 when the weapon shows).
class BuyAndEquipField : public KNFieldScene {
public:
  int FrameMove(uint32_t time) override {
    // The grids act for a living player only (the status refresh takes the record's).
    g_ObjectManager->OwnCharacter.Status.Hp = g_ObjectManager->OwnCharacter.Status.MaxHp = 100;
    switch (stage) {
      case 0:
        if (ConnectToServer("127.0.0.1") != platform::kNoSocket) {
          // The game folder's blade (its short sword) as a first-hand weapon of any class.
          const ItemListEntry& blade = g_ItemList[scenefiles::kDemoSwordItem];
          ItemActionField::Define(kWeapon, 64, {{18, 0xFF}});
          g_ItemList[kWeapon].MeshIndex = blade.MeshIndex;
          std::memcpy(g_ItemList[kWeapon].Name, blade.Name, sizeof g_ItemList[kWeapon].Name);
          for (SGridControl* g : inventoryGrids) g->Clear();
          currentInventoryGrid = inventoryGrids[0];
          g_ClickedNpcId = 300;  // the shop's NPC, as a click on it leaves it
          stage = 1;
        }
        break;
      case 1:
        if (shopGrid->GetItemAt(0, 0) != nullptr) {
          ItemActionField::At(shopGrid, 513, 0, 0);
          stage = 2;
        }
        break;
      case 2:
        if (inventoryGrids[0]->GetItemAt(0, 0) != nullptr) {
          ItemActionField::At(inventoryGrids[0], 514, 0, 0);
          ItemActionField::At(EquipmentGridOfSlot(6), 514, 0, 0);
          stage = 3;
        }
        break;
      case 3:
        if (SGridControl* hand = EquipmentGridOfSlot(6); hand->GetItemAt(0, 0) != nullptr) {
          const bool held = Player != nullptr && (Player->LeftItem == kWeapon || Player->RightItem == kWeapon);
          std::fill(std::begin(g_ObjectManager->SkillBar), std::end(g_ObjectManager->SkillBar), 255);
          g_ObjectManager->SkillBar[0] = held ? 1 : 0;
          SendQuickSlots();
          stage = 4;
        }
        break;
      default:
        break;
    }
    return KNFieldScene::FrameMove(time);
  }

  static constexpr int16_t kWeapon = 200;
  int stage = 0;
};

TEST(ItemGridLoopback, AnItemBoughtFromThePeersShopAndDraggedIntoTheHandShowsOnTheCharacter) {
  RunFieldAgainstPeer(
      "accept 30000\n"
      "send shop-list 1 300 200\n"
      // The buy: NPC 300, shop slot 0, into inventory slot 0.
      "expect 0x379 30000 id=42 size=24 at=12:2c0100000000\n"
      // The server gives the item into inventory slot 0.
      "send item-received 42 0 200\n"
      // The drag into the first hand: equipment slot 6 from inventory slot 0.
      "expect 0x376 30000 id=42 size=20 at=12:00060100\n"
      // The server's answer names the source first.
      "send item-move 42 1 0 0 6\n"
      "expect-quick-slots \"1 255 255 255 255 255 255 255 255 255 "
      "255 255 255 255 255 255 255 255 255 255\" 30000 id=42 size=32\n"
      "close\nsleep 300\n",
      [](ObjectManager&) {}, [] { return new BuyAndEquipField; });
}

}  // namespace

// A field that, once connected, drinks a potion from page 1 and, a quarter of a second of
// server time later (the item uses' guard), eats from the stack hotkey E names.
class ItemUseField : public KNFieldScene {
public:
  int FrameMove(uint32_t time) override {
    const uint32_t now = g_TimerManager->GetServerTime();
    if (stage == 0 && ConnectToServer("127.0.0.1") != platform::kNoSocket) {
      ItemActionField::Define(400, 0, {{38, 1}});   // an HP potion
      ItemActionField::Define(2426, 0, {{38, 15}});  // mount food
      for (SGridControl* g : inventoryGrids) g->Clear();
      ItemActionField::Put(inventoryGrids[1], 400, 2, 2, 1);
      ItemActionField::Put(inventoryGrids[0], 2426, 3, 0, 0);
      ItemActionField::Put(itemHotkeyGrids[2], 2426, 3, 0, 0);
      g_ObjectManager->OwnCharacter.Status.Hp = g_ObjectManager->OwnCharacter.Status.MaxHp;  // full: still drunk
      if (UseHpPotion() == 1) stage = 1, usedAt = now;
    } else if (stage == 1 && now - usedAt >= 250 && UseHotkeyItem('e') == 1) {
      stage = 2;
    }
    return KNFieldScene::FrameMove(time);
  }

  int stage = 0;
  uint32_t usedAt = 0;
};

TEST(ItemGridLoopback, ThePeerReadsThePotionAndTheHotkeyItemUses) {
  RunFieldAgainstPeer(
      "accept 30000\n"
      // The potion: inventory slot 22 (page 1, cell 2, 1), alone.
      "expect 0x373 30000 id=42 size=36 at=12:01000000160000000000000000000000,32:00000000\n"
      // The food through hotkey E: inventory slot 0, into the mount's slot 14.
      "expect 0x373 30000 id=42 size=36 at=12:0100000000000000000000000e000000,32:00000000\n"
      "expect-none 0x373 500\n"
      "close\nsleep 300\n",
      [](ObjectManager&) {}, [] { return new ItemUseField; });
}
