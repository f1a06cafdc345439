// The NPC services in the field scene with its layout: what a click on a crafting NPC
// opens by face and field, what the merchant kinds ask or send, the records the question
// box's purposes send with its extra value, the store purchase's page search, the item
// text's rules, the use of an item from its grid and the guild tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../windows/FieldWindowFixture.h"
#include "Found.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/field/npc/DonateShop.h"
#include "game/ui/SControlContainer.h"
#include "game/core/data/MoveWindow.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Clock.h"

namespace {

// Puts NPCs, items and records into a live field scene and checks which window opens, which
// question is asked and which record goes out. A click opens a window, asks through the question
// box or sends a request at once; the box keeps a purpose and an extra value, and confirming it
// turns the two into a record or a local countdown. The later tests go the other way and feed
// server records for the donate shop and the resurrection bar through the dispatch. Several tables
// and flags are global, so the fixture or the test resets them.
constexpr uint16_t kNpcAction = 0x28B;

class NpcServices : public FieldWindowFixture {
protected:
  NpcServices() {
    // Each message reads as its own number, so a test can tell from the shown text which entry was
    // picked.
    for (int i = 0; i < kStrDefCount; ++i) std::snprintf(g_StrDef[i], kStrDefEntrySize, "entry %d", i);
    clock.Advance(100000);
    g_ItemGroupNeedsAll = 0;
    objects->OwnCharacter = CharacterRecord{};
  }
  // These globals outlive the scene; some tests leave a cell attribute or the all-items flag set,
  // which would change what later tests see.
  ~NpcServices() override {
    std::memset(g_StrDef, 0, sizeof g_StrDef);
    g_AttributeMap[525][525] = 0;
    g_ItemGroupNeedsAll = 0;
  }
  uint32_t Now() { return timer.GetServerTime(); }
  SText* Text(uint32_t id) { return testsupport::Found(dynamic_cast<SText*>(scene->FindLayoutControl(id))); }
  void Forget(KNHuman* npc) { objects->RemoveNode(npc); }
  // Tables that reuse an id call Forget after each row, so that two NPCs with one id do not stand
  // in the scene together.
  KNHuman* Npc(int32_t id, int16_t face, uint8_t kind) {
    auto* npc = new KNHuman(scene);
    npc->Id = id, npc->FaceItem = face, npc->Status.KindByte = kind;
    npc->x = npc->z = 2101.5f;
    scene->CharacterGroup->AddChild(npc);
    return npc;
  }
  void Field(int x, int y) { scene->Ground->fieldX = x, scene->Ground->fieldY = y; }
  bool Shown(uint32_t id) { return fieldwindows::Shown(scene->Control(id)); }
  bool MixShown() { return fieldwindows::Shown(scene->itemMix.panel); }
  // A hidden panel counts as no notice, but one left shown still gives its old text, so a test
  // that expects the same entry twice has to hide the panel in between.
  std::string Notice() {
    return scene->NoticePanel->visible != 0 && scene->NoticePanel->label->GetText() != nullptr
               ? scene->NoticePanel->label->GetText()
               : "";
  }
  // Stands in for a click and a yes: it sets the purpose and extra value by hand and confirms. The
  // confirm returns 1 even when nothing is sent, so callers look at the queue for the outcome.
  void Answer(int32_t purpose, int32_t extra) {
    scene->QuestionBox->SetMessage("?", purpose, nullptr);
    scene->QuestionBox->TargetId = extra;
    EXPECT_EQ(scene->OnConfirmDialog(Now()), 1);
  }
  // Puts the item in both places that hold it, the grid and the character's inventory, which the
  // use of an item has to keep in step. Pages have 15 slots in rows of 5: page 2, column 1, row 2
  // is slot 30 + 10 + 1 = 41.
  SGridControlItem* Give(int page, int column, int row, int16_t index, int amount = 0) {
    ItemData data;
    data.ItemIndex = index;
    if (amount > 0) SetItemAmount(&data, amount);
    auto* item = new SGridControlItem(0, 0, new ItemData(data));
    EXPECT_EQ(scene->inventoryGrids[page]->PlaceItem(item, column, row), 1);
    objects->OwnCharacter.Inventory[page * 15 + row * 5 + column] = data;
    return item;
  }
};

// The face-and-field table: what a click on each crafting NPC opens.
TEST_F(NpcServices, CraftingNpcsOpenTheRecipesOfTheirFaceAndField) {
  enum Opens { None, Recipes, WindowA, WindowB };
  // The three keys are the face and the field the recipes are filed under. Faces 67, 54, 68 and 66
  // use the field the NPC is clicked in, while 55 and 56 use 19, 13 even from field 1, 2; the
  // crafting skill, with id 0, uses 67, 13, 13 from field 16, 16.
  struct Row {
    int32_t id;
    int16_t face;
    uint8_t kind;
    int fx, fy;
    Opens opens;
    int32_t keys[3];
    int32_t needsAll;
  } rows[] = {
      {0, 0, 0, 16, 16, Recipes, {67, 13, 13}, 0},       // the crafting skill
      {500, 67, 8, 13, 13, None, {}, 0},                 // a player
      {1500, 67, 0, 13, 13, Recipes, {67, 13, 13}, 0},
      {1500, 67, 0, 28, 24, Recipes, {67, 28, 24}, 0},
      {1033, 67, 0, 28, 24, None, {}, 0},                // not NPC 1033 there
      {1500, 67, 8, 25, 13, Recipes, {67, 25, 13}, 0},
      {1500, 67, 7, 25, 13, None, {}, 0},                // kind 8 only
      {1500, 54, 0, 19, 13, Recipes, {54, 19, 13}, 0},
      {1500, 54, 0, 25, 13, WindowA, {}, 1},
      {1500, 68, 0, 16, 16, Recipes, {68, 16, 16}, 0},
      {1500, 68, 0, 8, 13, Recipes, {68, 8, 13}, 1},
      {1500, 68, 0, 19, 15, Recipes, {68, 19, 15}, 1},
      {1500, 68, 0, 3, 3, WindowB, {}, 0},
      {1500, 66, 0, 8, 13, Recipes, {66, 8, 13}, 1},
      {1500, 66, 0, 25, 13, Recipes, {66, 25, 13}, 0},
      {1500, 66, 0, 16, 16, None, {}, 0},
      {1500, 55, 0, 1, 2, Recipes, {55, 19, 13}, 0},
      {1500, 56, 0, 1, 2, Recipes, {56, 19, 13}, 0},
      {1500, 57, 0, 16, 16, None, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "id " << row.id << " face " << row.face << " field " << row.fx << "," << row.fy);
    // A click closes a window that is already open, so all three are shut before each row;
    // otherwise neighbouring rows that open the same one would fail.
    scene->ShowItemMixWindow(false), scene->ShowNpcItemWindowA(false), scene->ShowNpcItemWindowB(false);
    std::memset(scene->itemMix.keys, 0, sizeof scene->itemMix.keys);
    g_ItemGroupNeedsAll = 0;
    Field(row.fx, row.fy);
    KNHuman* npc = Npc(row.id, row.face, row.kind);
    EXPECT_EQ(scene->OnNpcFaceClick(npc), row.opens == None ? 0 : 1);
    EXPECT_EQ(MixShown(), row.opens == Recipes);
    EXPECT_EQ(Shown(fieldwindows::kNpcItemWindowA), row.opens == WindowA);
    EXPECT_EQ(Shown(fieldwindows::kNpcItemWindowB), row.opens == WindowB);
    if (row.opens == Recipes) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(scene->itemMix.keys[k], row.keys[k]) << k;
    }
    EXPECT_EQ(g_ItemGroupNeedsAll, row.needsAll);
    Forget(npc);
  }
  // A second click closes what the first opened.
  Field(3, 3);
  KNHuman* npc = Npc(1500, 68, 0);
  scene->OnNpcFaceClick(npc);
  ASSERT_TRUE(Shown(fieldwindows::kNpcItemWindowB));
  scene->OnNpcFaceClick(npc);
  EXPECT_FALSE(Shown(fieldwindows::kNpcItemWindowB));
}

TEST_F(NpcServices, MerchantKindsAskFirstOrSendTheActionRequest) {
  struct Row {
    int16_t face;
    uint8_t kind;
    int32_t purpose;  // 0: no question, the request goes out
    int entry;
  } rows[] = {
      {0, 13, 13, 131}, {0, 10, 10, 152}, {1, 4, 0, 0}, {271, 4, 271, 348}, {58, 11, 58, 152},
      {58, 76, 58, 152},  // the whole status byte 76
      {0, 12, 0, 0},      {0, 14, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "face " << row.face << " kind " << int{row.kind});
    scene->QuestionBox->SetVisible(0);
    scene->QuestionBox->SetContext(-1);
    scene->lastNpcClickTime = 0;
    KNHuman* npc = Npc(1500, row.face, row.kind);
    scene->OnNpcStatusClick(Now(), npc);
    const auto sent = Sent(kNpcAction);
    if (row.purpose != 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(scene->QuestionBox->GetContext(), row.purpose);
      EXPECT_EQ(scene->QuestionBox->TargetId, 1500);
      EXPECT_EQ(std::string(scene->QuestionBox->line1->GetText()), "entry " + std::to_string(row.entry));
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].size(), 20u);
      EXPECT_EQ(ReadI32(sent[0].data() + 12), 1500);
      EXPECT_EQ(ReadI32(sent[0].data() + 16), 0);
      EXPECT_EQ(scene->lastNpcClickTime, Now());
    }
    Forget(npc);
  }
  // A gate keeper of face 51 in block (16, 16) asks with entry 404.
  KNHuman* keeper = Npc(1501, 51, 10);
  scene->QuestionBox->SetVisible(0);
  scene->OnNpcStatusClick(Now(), keeper);
  EXPECT_EQ(std::string(scene->QuestionBox->line1->GetText()), "entry 404");
  // With the box shown nothing is sent and the click stamp stays.
  scene->lastNpcClickTime = 7;
  scene->OnNpcStatusClick(Now(), keeper);
  EXPECT_TRUE(Sent(kNpcAction).empty());
  EXPECT_EQ(scene->lastNpcClickTime, 7u);
}

TEST_F(NpcServices, TheHighLevelOfferingNeedsThePairTwentyPiecesAndLevel299) {
  KNHuman* npc = Npc(1500, 0, 14);
  // Items 1740 and 1741 are the pair. Slots 10 to 28 hold 19 pieces of 697, and the level already
  // suffices, so only the piece count is lacking.
  objects->OwnCharacter.Inventory[3].ItemIndex = 1740;
  objects->OwnCharacter.Inventory[4].ItemIndex = 1741;
  for (int i = 10; i < 29; ++i) objects->OwnCharacter.Inventory[i].ItemIndex = 697;
  scene->Player->Status.Level = 299;
  scene->OnNpcStatusClick(Now(), npc);
  EXPECT_EQ(Sent(kNpcAction).size(), 1u) << "nineteen pieces: the plain request";
  objects->OwnCharacter.Inventory[40].ItemIndex = 697;
  scene->OnNpcStatusClick(Now(), npc);
  EXPECT_TRUE(Sent(kNpcAction).empty());
  EXPECT_EQ(scene->QuestionBox->GetContext(), 233);
  // The box is hidden first because a click is ignored while it is shown. The items are still
  // there, so the fall back to the plain request comes from the level alone.
  scene->QuestionBox->SetVisible(0);
  scene->Player->Status.Level = 298;
  scene->OnNpcStatusClick(Now(), npc);
  EXPECT_EQ(Sent(kNpcAction).size(), 1u);
}

TEST_F(NpcServices, AnotherSidesGuardAnswersNothingOutsideTownsOnly) {
  KNHuman* guard = Npc(1500, 0, 15);
  guard->Side = 2;
  scene->Player->Side = 1;
  scene->OnNpcStatusClick(Now(), guard);
  EXPECT_FALSE(scene->QuestionBox->visible != 0);
  // Cells are four units wide in this table: the player's 2100 / 4 gives 525.
  g_AttributeMap[525][525] = 1;  // the player's cell is a town cell
  scene->OnNpcStatusClick(Now(), guard);
  EXPECT_EQ(scene->QuestionBox->GetContext(), 15);
  scene->QuestionBox->SetVisible(0);
  g_AttributeMap[525][525] = 0;
  // The town mark is gone again and the guard is still of side 2, so only the player's side 3 can
  // bring the question up.
  scene->Player->Side = 3;  // side 3 talks to every guard
  scene->OnNpcStatusClick(Now(), guard);
  EXPECT_EQ(scene->QuestionBox->visible, 1);
}

TEST_F(NpcServices, TheWordAskingNpcOpensTheTextInputAndStillSendsTheRequest) {
  KNHuman* npc = Npc(1500, 51, 9);
  scene->OnNpcStatusClick(Now(), npc);
  EXPECT_EQ(scene->textInputPurpose, 7);
  EXPECT_TRUE(fieldwindows::Shown(scene->textInputBox));
  EXPECT_EQ(std::string(Text(65888)->GetText()), "entry 136");
  EXPECT_EQ(Sent(kNpcAction).size(), 1u);
}

// Each purpose's record: type, size and the values it carries.
TEST_F(NpcServices, ThePurposesSendTheirRecordsWithTheExtraValue) {
  objects->OwnCharacter.GuildId = 31;
  // Purposes 60 and 861 must send this value. Their rows carry 9 as the extra value, which would
  // show at byte 12 if the wrong one were sent.
  scene->npcInteractionValue = 1234;
  struct Field {
    int offset, width;
    int32_t value;
  };
  // Purpose 4 splits its extra value: 0x00050007 puts the high half, 5, at byte 14 and the low
  // half, 7, at byte 16. Purposes 10 and 13 share one record type and differ only in the last
  // word, 1 or 0. For 817 and 862 the guild number 31 comes first and the extra value after it.
  struct Row {
    int32_t purpose, extra;
    uint16_t type;
    size_t size;
    std::vector<Field> fields;
  } rows[] = {
      {4, 0x00050007, 0x277, 20, {{12, 2, 2}, {14, 2, 5}, {16, 2, 7}, {18, 2, 0}}},
      {10, 1500, 0x28B, 20, {{12, 4, 1500}, {16, 4, 1}}},
      {1742, 1500, 0x28B, 20, {{12, 4, 1500}, {16, 4, 1}}},
      {13, 1500, 0x28B, 20, {{12, 4, 1500}, {16, 4, 0}}},
      {88, 1500, 0x28B, 20, {{16, 4, 0}}},
      {60, 9, 0x28F, 20, {{12, 4, 1234}, {16, 4, 0}}},
      {861, 9, 0x28E, 16, {{12, 4, 1234}}},
      {11, 0, 0x3AE, 16, {{12, 4, 2}}},
      {741, 0, 0x2E6, 12, {}},
      {816, 44, 0x28C, 16, {{12, 4, 44}}},
      {817, 45, 0xE0E, 20, {{12, 4, 31}, {16, 4, 45}}},
      {862, 46, 0xE12, 20, {{12, 4, 31}, {16, 4, 46}}},
      {927, 47, 0x39F, 20, {{12, 4, 47}, {16, 4, 4}}},
      {50001, 48, 0x37E, 16, {{12, 4, 48}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "purpose " << row.purpose);
    Answer(row.purpose, row.extra);
    const auto sent = Sent(row.type);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), row.size);
    EXPECT_EQ(ReadU16(sent[0].data() + 6), kOwnId);
    for (const Field& f : row.fields)
      EXPECT_EQ(f.width == 2 ? ReadI16(sent[0].data() + f.offset) : ReadI32(sent[0].data() + f.offset), f.value)
          << "at " << f.offset;
  }
  // Purposes without a row send nothing.
  Answer(12345, 1);
  EXPECT_TRUE(socket.Queued.empty());
}

TEST_F(NpcServices, LocalPurposesArmTheirCountdownsAndTheAreaActionNeedsItsCell) {
  Answer(99, 0);
  EXPECT_EQ(scene->delayedFlag, 1);
  EXPECT_EQ(scene->actionStamp5, Now());
  Answer(228, 0);
  EXPECT_EQ(scene->delayedSendState[2], 1);
  EXPECT_EQ(scene->actionStamp6, Now());
  Answer(11, 0);
  EXPECT_EQ(scene->delayedSendState[0], 1);
  EXPECT_EQ(scene->actionStamp3, Now());
  socket.Queued.clear();
  // Purpose 16 outside an action cell: the notice, nothing sent.
  Answer(16, 0);
  EXPECT_TRUE(Sent(0x290).empty());
  EXPECT_EQ(scene->areaActionSent, 0);
  EXPECT_EQ(Notice(), "entry 38");
  EXPECT_EQ(scene->lastWalkTime, Now());
  // Attribute 0x10 marks the player's cell as one for the area action; only then does the record
  // go out and the sent flag and time get set.
  g_AttributeMap[525][525] = 0x10;
  Answer(16, 0);
  ASSERT_EQ(Sent(0x290).size(), 1u);
  EXPECT_EQ(scene->areaActionSent, 1);
  EXPECT_EQ(scene->areaActionTime, Now());
  EXPECT_EQ(scene->QuestionBox->visible, 0);
}

TEST_F(NpcServices, AStorePurchaseTakesTheFirstPageWithRoomOrWarns) {
  SGridControl* first = scene->inventoryGrids[0];
  // Marks every cell of page 0 as taken without placing any item. The page search goes by these
  // marks, so it has to move on to page 1.
  std::fill(first->occupancy.begin(), first->occupancy.end(), 1);
  Answer(6194, 0x00010077);
  auto sent = Sent(0x2BD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 24u);
  EXPECT_EQ(ReadU16(sent[0].data() + 12), 0x77);
  EXPECT_EQ(ReadU16(sent[0].data() + 14), 2);
  EXPECT_EQ(ReadU16(sent[0].data() + 16), 0) << "the first cell of page 1";
  for (SGridControl* page : scene->inventoryGrids) std::fill(page->occupancy.begin(), page->occupancy.end(), 1);
  const size_t rows = scene->chatList->rowCount;
  Answer(6195, 5);
  EXPECT_TRUE(Sent(0x2BD).empty());
  EXPECT_EQ(scene->chatList->rowCount, rows + 1) << "entry 1 in the chat";
  for (SGridControl* page : scene->inventoryGrids) std::fill(page->occupancy.begin(), page->occupancy.end(), 0);
}

TEST_F(NpcServices, TheItemGroupsNeedTheirItemsAndASlot) {
  // Two raw message buffers serve as the item groups. Item numbers stand 8 bytes apart from byte
  // 12, and the 8 bytes from 76 name the slots, where 0xFF means empty.
  uint8_t* a = objects->FixedMessages[0];
  uint8_t* b = objects->FixedMessages[1];
  std::memset(a + 76, 0xFF, 8), std::memset(b + 76, 0xFF, 8);
  WriteU16(b + 12, 10), WriteU16(b + 20, 11);
  Answer(6434, 0);
  EXPECT_TRUE(Sent(0x3C0).empty()) << "all slots empty";
  b[76] = 3;
  Answer(6434, 0);
  ASSERT_EQ(Sent(0x3C0).size(), 1u);
  WriteU16(b + 20, 0);
  Answer(6434, 0);
  EXPECT_TRUE(Sent(0x3C0).empty());
  EXPECT_EQ(Notice(), "entry 274");
  // Group A: six items only when the NPC asked for all of them.
  a[76] = 1;
  // One item is enough for group A while the flag is 0; with the flag at 1 the same contents are
  // refused.
  WriteU16(a + 12, 10);
  Answer(65859, 0);
  EXPECT_EQ(Sent(0x3A6).size(), 1u);
  g_ItemGroupNeedsAll = 1;
  // The panel still shows entry 274 from group B, which would satisfy the last check by itself.
  scene->NoticePanel->SetVisible(0);
  Answer(65859, 0);
  EXPECT_TRUE(Sent(0x3A6).empty());
  EXPECT_EQ(Notice(), "entry 274");
}

TEST_F(NpcServices, ATradeAcceptSendsTheRecordAndLabelsTheWindowWithBothNames) {
  std::strcpy(scene->Player->Name, "Ana");
  Answer(601, 500);
  ASSERT_EQ(Sent(0x383).size(), 1u);
  EXPECT_EQ(ReadU16(objects->TradeBuffer + 154), 500);
  EXPECT_EQ(Notice(), "entry 37") << "the partner is not in view";
  KNHuman* bob = Npc(500, 0, 0);
  std::strcpy(bob->Name, "Roberto");
  Answer(601, 500);
  // The number after each name is its length: 3 for Ana, 7 for Roberto.
  EXPECT_EQ(std::string(Text(618)->GetText()), "[Ana]:3");
  EXPECT_EQ(std::string(Text(602)->GetText()), "[Roberto]:7");
  EXPECT_TRUE(fieldwindows::Shown(scene->tradeWindow));
}

TEST_F(NpcServices, AnItemTextNeedsFourBytesOfAValidNameAndThenUsesTheItem) {
  scene->currentInventoryGrid = scene->inventoryGrids[2];
  SGridControlItem* item = Give(2, 1, 2, 900);
  scene->PromptItemTextInput(item, 1, 2);
  EXPECT_EQ(scene->textInputPurpose, 6);
  EXPECT_EQ(std::string(Text(65888)->GetText()), "entry 349");
  auto* edit = testsupport::Found(dynamic_cast<SEditableText*>(scene->FindLayoutControl(fieldwindows::kTextInputEdit)));
  EXPECT_EQ(edit->maxLength, 16u);
  // Three bytes are too short, entry 15; the \xA1 bytes and the punctuation are refused with entry
  // 17. The literal is split before Bo because B is a hex digit and would be read as part of the
  // escape.
  for (const auto& [text, entry] : {std::pair{"Ana", 15}, std::pair{"An\xA1\xA1" "Bo", 17}, std::pair{"Ana!?", 17}}) {
    edit->SetEditText(text);
    scene->SubmitItemText();
    EXPECT_EQ(Notice(), "entry " + std::to_string(entry)) << text;
  }
  EXPECT_TRUE(Sent(0x3CC).empty());
  edit->SetEditText("Lucas");
  // The box is drawn with the caret shown: the caption is no longer the typed word.
  ASSERT_EQ(edit->focused, 1);
  while ((platform::timeGetTime() / 530) % 2 == 0) clock.Advance(1);
  // The loop above stops in the 530 ms half of the blink in which the caret is drawn, and building
  // the layers then appends it to the shown text. The record must still carry the typed word
  // without the bar.
  scene->GetControlContainer()->BuildDrawLayers();
  ASSERT_STREQ(edit->GetText(), "Lucas|");
  scene->SubmitItemText();
  const auto sent = Sent(0x3CC);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 52u);
  EXPECT_EQ(ReadI32(sent[0].data() + 12), 1);
  EXPECT_EQ(ReadI32(sent[0].data() + 16), 30 + 11) << "page 2, cell 11";
  EXPECT_EQ(ReadI16(sent[0].data() + 28), 2100) << "the own cell";
  EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].data() + 34), "Lucas");
  EXPECT_EQ(scene->inventoryGrids[2]->GetItemByOrigin(1, 2), nullptr);
  EXPECT_EQ(objects->OwnCharacter.Inventory[41].ItemIndex, 0);
}

TEST_F(NpcServices, UsingAnItemFromItsGridSpendsOneOrTenAndClearsOnlyItsOwnSlot) {
  scene->currentInventoryGrid = scene->inventoryGrids[3];
  // Page 3 starts at slot 3 * 15 = 45. The same item at the same place on page 0 catches a slot
  // computed without the page.
  SGridControlItem* last = Give(3, 0, 0, 412, 1);
  Give(0, 0, 0, 412, 1);
  scene->UseItemFromGrid(last, 15, 412, 0, 0);
  auto sent = Sent(0x373);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadI32(sent[0].data() + 12), 1);
  EXPECT_EQ(ReadI32(sent[0].data() + 16), 45);
  EXPECT_EQ(ReadI32(sent[0].data() + 24), 14) << "use kind 15 names slot 14";
  EXPECT_EQ(objects->OwnCharacter.Inventory[45].ItemIndex, 0);
  EXPECT_EQ(objects->OwnCharacter.Inventory[0].ItemIndex, 412) << "page 0's slot stays";
  SGridControlItem* stack = Give(3, 1, 0, 4049, 25);
  scene->UseItemFromGrid(stack, 1, 4049, 1, 0);
  EXPECT_TRUE(Sent(0x373).empty()) << "within 200 ms of the last use";
  // Exactly 200 ms is enough. The stack ends at 15, 25 less one ten, so the refused try took
  // nothing.
  clock.Advance(200);
  scene->UseItemFromGrid(stack, 1, 4049, 1, 0);
  ASSERT_EQ(Sent(0x373).size(), 1u);
  EXPECT_EQ(GetItemAmount(stack->GetItemData()), 15) << "ten at a time";
}

TEST_F(NpcServices, GuildTestsFollowTheRanks) {
  KNHuman* p = scene->Player;
  KNHuman* t = Npc(500, 0, 0);
  p->GuildId = 7;
  // The player is in guild 7. With rank 3 a character without guild and rank may be invited, with
  // rank 2 not; with rank 5 a member of guild 7 may be, at rank 1 but not at rank 2. Managing
  // needs the same guild: rank 9 may manage rank 2 but not rank 5.
  struct Row {
    int16_t ownRank;
    uint16_t targetGuild;
    int16_t targetRank;
    bool invite, manage;
  } rows[] = {
      {2, 0, 0, false, false},  {3, 0, 0, true, false},   {9, 0, 9, false, false},
      {5, 7, 1, true, false},   {5, 7, 2, false, false},  {5, 8, 0, false, false},
      {9, 7, 2, false, true},   {9, 7, 5, false, false},  {9, 8, 2, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.ownRank << " " << row.targetGuild << " " << row.targetRank);
    p->GuildRank = row.ownRank, t->GuildId = row.targetGuild, t->GuildRank = row.targetRank;
    EXPECT_EQ(scene->IsGuildInviteAllowed(t), row.invite);
    EXPECT_EQ(scene->CanManageGuildMember(t), row.manage);
  }
  EXPECT_FALSE(scene->IsGuildInviteAllowed(nullptr));
  scene->SetSkillLastUseTime(248, 5);
  scene->SetSkillLastUseTime(247, 5);
  EXPECT_EQ(scene->skillLastUseTime[247], 5u);
  scene->RequestInspect(p);
  scene->RequestInspect(t);
  const auto sent = Sent(0x3E0);
  ASSERT_EQ(sent.size(), 1u) << "never the own character";
  EXPECT_EQ(ReadI32(sent[0].data() + 12), 500);
}

TEST_F(NpcServices, TheInventoryPagesTheMacrosFindAreForgottenWithTheScene) {
  ASSERT_EQ(g_InventoryPageGrids[3], scene->inventoryGrids[3]);
  // Destroying the objects takes the scene and its grids with them. The global array holds plain
  // pointers to those grids, so anything but null here would point at freed memory.
  objects.reset();
  for (SGridControl* page : g_InventoryPageGrids) EXPECT_EQ(page, nullptr);
}

// The row count is the server's word: only the rows the record holds count, at most 1000.
TEST_F(NpcServices, DonateRowsAreReadAsFarAsTheRecordReachesAndCapped) {
  // The rows kept are the smallest of the claimed count, the rows the record holds and 1000, and
  // none for a negative count. The largest case is 16 + 28 * 2000 = 56016 bytes, which still fits
  // the 16-bit size.
  struct Row {
    int32_t count;
    int held;
    size_t rows;
  } rows[] = {{3, 3, 3}, {5, 2, 2}, {-1, 2, 0}, {0, 2, 0}, {2000, 2000, 1000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    auto p = Record(0xAA2, static_cast<uint16_t>(16 + 28 * row.held));
    WriteU32(p.data() + 12, static_cast<uint32_t>(row.count));
    for (int i = 0; i < row.held; ++i) WriteU32(p.data() + 16 + 28 * i + 24, static_cast<uint32_t>(i + 1));
    EXPECT_EQ(Send(p), 1);
    EXPECT_EQ(g_DonateShopRows.size(), row.rows);
  }
  EXPECT_EQ(g_DonateShopRows[999].Slot, 1000);
  g_DonateShopRows.clear();
}

TEST_F(NpcServices, APriceUpdatesItsRowAndOnlyTheTwelveSlotsOfTheShownPage) {
  const auto add = [&](SControl* c, uint32_t id) {
    c->SetControlID(id);
    scene->ControlContainer->AddControl(c);
  };
  // Slots have ids four apart, with the price and quantity texts right after the grid: slot 2 is
  // at 3000016, so slot 13 would be 11 * 4 further, at 3000060.
  auto* slot2 = new SGridControl(0, 1, 1, 0, 0, 32, 32, 0);
  auto* closeButton = new SGridControl(0, 1, 1, 0, 0, 32, 32, 0);  // where slot 13 would reach
  add(slot2, 3000016), add(closeButton, 3000060);
  add(new SText(0, "", 0xFFFFFFFF, 0, 0, 60, 12, 0, 0, 0, 0), 3000017), add(new SText(0, "", 0xFFFFFFFF, 0, 0, 60, 12, 0, 0, 0, 0), 3000018);
  g_DonateShopRows = {DonateShopRow{4, 1, {}, 10, 5, 2}};
  g_DonateCategory = 4, g_DonatePage = 1;
  auto price = [&](int32_t slot) {
    auto p = Record(0xAA1, 40);
    WriteU32(p.data() + 12, 4), WriteU32(p.data() + 16, 1), WriteU16(p.data() + 20, 412);
    WriteU32(p.data() + 28, 250), WriteU32(p.data() + 32, 3), WriteU32(p.data() + 36, static_cast<uint32_t>(slot));
    EXPECT_EQ(Send(p), 1);
  };
  price(2);
  EXPECT_EQ(g_DonateShopRows[0].Price, 250);
  EXPECT_EQ(g_DonateShopRows[0].Quantity, 3);
  EXPECT_EQ(g_DonateShopRows[0].Item.ItemIndex, 412);
  ASSERT_NE(slot2->GetItemAt(0, 0), nullptr);
  EXPECT_EQ(slot2->GetItemAt(0, 0)->GetItemData()->ItemIndex, 412);
  EXPECT_EQ(std::string(Text(3000017)->GetText()), "$: 250");
  EXPECT_EQ(std::string(Text(3000018)->GetText()), "Qtd: 3");
  price(13);
  EXPECT_EQ(closeButton->GetItemAt(0, 0), nullptr) << "slot 13 is no slot";
  g_DonateCategory = g_DonatePage = 0;
  g_DonateShopRows.clear();
}

TEST_F(NpcServices, TheResurrectionBarFollowsTheOffersOfTheOwnCast) {
  KNHuman* bob = Npc(500, 0, 0);
  std::strcpy(bob->Name, "Bob");
  // In these records stage 0 opens the bar, and a higher stage ends the offer for the target it
  // names.
  const auto offer = [&](uint16_t reviver, uint16_t target, int32_t duration, int32_t stage) {
    auto p = Record(0x3DE, 24);
    WriteU16(p.data() + 12, reviver), WriteU16(p.data() + 14, target);
    WriteU32(p.data() + 16, static_cast<uint32_t>(duration)), WriteU32(p.data() + 20, static_cast<uint32_t>(stage));
    EXPECT_EQ(Send(p), 1);
  };
  const auto enable = [&](int32_t value) {
    auto p = Record(0x3DD, 16);
    WriteU32(p.data() + 12, static_cast<uint32_t>(value));
    EXPECT_EQ(Send(p), 1);
  };
  offer(kOwnId, 500, 3000, 0);
  EXPECT_EQ(scene->resurrectionBar, nullptr) << "offers are not taken yet";
  enable(1);
  offer(kOwnId, 500, 3000, 0);
  SProgressBar* bar = testsupport::Found(scene->resurrectionBar);
  EXPECT_EQ(bar->visible, 1);
  EXPECT_EQ(bar->GetMax(), 3000);
  EXPECT_EQ(scene->resurrectionTargetId, 500);
  EXPECT_EQ(std::string(scene->resurrectLabel->GetText()), "Ressuscitando Bob…");
  offer(kOwnId, 600, 0, 1);
  EXPECT_EQ(bar->visible, 1) << "another target's end changes nothing";
  offer(kOwnId, 500, 0, 2);
  EXPECT_EQ(bar->visible, 0);
  EXPECT_EQ(scene->resurrectionTargetId, 0);
  // No character 900 is in the scene, so the label goes without a name, and a duration of 0 is
  // replaced by 5000 ms.
  offer(kOwnId, 900, 0, 0);
  EXPECT_EQ(scene->resurrectionDuration, 5000) << "no duration: five seconds";
  EXPECT_EQ(std::string(scene->resurrectLabel->GetText()), "Ressuscitando…");
  // Here the player is the target, so the offer is told as a notice; the reviver is named only if
  // it is in view, as 500 is and 501 is not.
  offer(500, kOwnId, 3000, 0);
  EXPECT_EQ(Notice(), "Bob está te ressuscitando…");
  offer(501, kOwnId, 3000, 0);
  EXPECT_EQ(Notice(), "Um aliado está te ressuscitando…");
  enable(0);
  EXPECT_EQ(bar->visible, 0);
  EXPECT_EQ(scene->resurrectionEnabled, 0);
}

}  // namespace
