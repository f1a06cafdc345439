// The roster of the character scene: the list and its legacy fallback, selection with Up
// and Down, the card list's scrolling, the carousel, the drag turn, the camera's end pose
// and the slot memory per account.
#include <cmath>
#include <fstream>
#include <sstream>

#include "SelectCharFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/profile/CharacterSlots.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "platform/Messages.h"

namespace {

TEST_F(SelectChar, SlotsTwoAndNineAreListedAndUpAndDownWrapBetweenThem) {
  RosterPages pages{};
  PutCharacter(pages, 2, "Ana");
  PutCharacter(pages, 9, "Bia");
  KNSelectCharScene& scene = WithRoster(pages);
  ASSERT_EQ(Sent(0x1E0).size(), 1u);
  EXPECT_EQ(Sent(0x1E0)[0].size(), 16u);
  ASSERT_EQ(scene.ListedCount, 2);
  EXPECT_EQ(scene.ListedSlots[0], 2);
  EXPECT_EQ(scene.ListedSlots[1], 9);
  EXPECT_EQ(scene.SelectedIndex, 2);  // nothing remembered: the first listed
  EXPECT_EQ(objects->SelectedSlotPage, 0);
  EXPECT_EQ(objects->SelectedSlotIndex, 2);
  NumericPasswordStage = 1;  // the layout has no keypad; input is not blocked
  scene.OnKeyDown(0x28);
  EXPECT_EQ(scene.SelectedIndex, 9);
  EXPECT_EQ(objects->SelectedSlotPage, 2);
  EXPECT_EQ(objects->SelectedSlotIndex, 1);
  scene.OnKeyDown(0x28);
  EXPECT_EQ(scene.SelectedIndex, 2);
  scene.OnKeyDown(0x26);
  EXPECT_EQ(scene.SelectedIndex, 9);
  // While a request waits, the keys select nothing.
  scene.PendingRequest = kPendingEnter;
  scene.OnKeyDown(0x28);
  EXPECT_EQ(scene.SelectedIndex, 9);
}

TEST_F(SelectChar, AListOfAnotherSizeIsIgnored) {
  RosterPages pages{};
  PutCharacter(pages, 0, "Ana");
  KNSelectCharScene& scene = Start();
  Run(scene, 50);
  for (uint16_t size : {3631, 3633}) {
    Send(CharacterList(pages, size));
    EXPECT_EQ(scene.RosterLoaded, 0) << size;
  }
  Send(CharacterList(pages));
  EXPECT_EQ(scene.RosterLoaded, 1);
}

TEST_F(SelectChar, WithoutAListTheLoginPageIsTheRosterAndOnlySlotsZeroToThreeCanBeMade) {
  RosterPages login{};
  PutCharacter(login, 0, "Ana");
  std::memcpy(objects->CharacterPage, login[0].data(), 904);
  KNSelectCharScene& scene = Start();
  Run(scene, 1950);
  EXPECT_EQ(scene.RosterLoaded, 0);
  Run(scene, 100);
  ASSERT_EQ(scene.RosterLoaded, 1);
  EXPECT_EQ(scene.Legacy, 1);
  EXPECT_EQ(scene.SelectedIndex, 0);
  EXPECT_EQ(scene.FirstFreeSlot(), 1);
  for (int slot = 1; slot < 4; ++slot) PutCharacter(scene.Pages, slot, "Outro");
  scene.ListExistingSlots();
  EXPECT_EQ(scene.FirstFreeSlot(), -1);  // slot 4 is free, but not without the list
  scene.Legacy = 0;
  EXPECT_EQ(scene.FirstFreeSlot(), 4);
}

TEST_F(SelectChar, APageIndexOtherThanZeroKeepsAskingForTheList) {
  objects->SelectedSlotPage = 2;
  KNSelectCharScene& scene = Start();
  Run(scene, 6100);
  EXPECT_EQ(scene.RosterLoaded, 0);
  EXPECT_EQ(Sent(0x1E0).size(), 4u);  // at once, then every 2000 ms
}

TEST_F(SelectChar, TwelveCharactersScrollTheCardsToKeepTheSelectedOneShown) {
  RosterPages pages{};
  for (int slot = 0; slot < 12; ++slot) PutCharacter(pages, slot, std::string("P").append(std::to_string(slot)).c_str(), static_cast<int16_t>(slot));
  KNSelectCharScene& scene = WithRoster(pages);
  EXPECT_EQ(scene.CardOffset, 0);
  EXPECT_EQ(std::string(scene.cards[9]->texts[0]->GetText()), "P9");
  scene.SelectSlot(11, false);
  EXPECT_EQ(scene.CardOffset, 2);
  EXPECT_EQ(std::string(scene.cards[9]->texts[0]->GetText()), "P11");
  EXPECT_EQ(std::string(scene.cards[9]->texts[1]->GetText()), "N\xC3\xADvel 12");
  EXPECT_EQ(scene.cards[9]->selected, 1);
  scene.SelectSlot(5, false);  // already in view: the list stays
  EXPECT_EQ(scene.CardOffset, 2);
  scene.SelectSlot(0, false);
  EXPECT_EQ(scene.CardOffset, 0);
  // Ten characters exist beyond the nine a new one needs: nothing can be created.
  EXPECT_EQ(scene.FirstFreeSlot(), -1);
  EXPECT_EQ(scene.cardCreateButton->enabled, 0);
}

TEST_F(SelectChar, CardsShowClassAndAreaFromTheFaceAndThePlace) {
  RosterPages pages{};
  PutCharacter(pages, 0, "Ana", 41, 16, 2100, 2100);  // class 0; home zone 0
  PutCharacter(pages, 1, "Bia", 0, 23, 100, 200);     // class 2; no zone
  PutCharacter(pages, 2, "Cris", 0, 45, 2171, 2163);  // a special face; the zone's corner
  KNSelectCharScene& scene = WithRoster(pages);
  const auto text = [&](int card, int t) { return std::string(scene.cards[card]->texts[t]->GetText()); };
  EXPECT_EQ(text(0, 1), "N\xC3\xADvel 42");
  EXPECT_EQ(text(0, 2), "entry 121");
  EXPECT_EQ(text(0, 3), "entry 125");
  EXPECT_EQ(text(1, 2), "entry 123");
  EXPECT_EQ(text(1, 3), "[100, 200]");
  EXPECT_EQ(text(2, 2), "entry 294");
  EXPECT_EQ(scene.cards[2]->texts[2]->TextColor(), 0xFFFF9C50u);
  EXPECT_EQ(text(2, 3), "entry 125");
}

TEST_F(SelectChar, UnchangedCharactersAreKeptWhenTheRosterComesAgain) {
  RosterPages pages{};
  PutCharacter(pages, 0, "Ana");
  PutCharacter(pages, 1, "Bia");
  KNSelectCharScene& scene = WithRoster(pages);
  KNHuman* ana = scene.Characters[0];
  KNHuman* bia = scene.Characters[1];
  WriteU16(pages[0].data() + 80 + 48, 5);  // Bia's level changes
  Send(CharacterList(pages));
  EXPECT_EQ(scene.Characters[0], ana);
  EXPECT_NE(scene.Characters[1], bia);
  EXPECT_STREQ(scene.Characters[1]->Name, "Bia");
  EXPECT_EQ(scene.Characters[1]->Status.Level, 5);
}

TEST_F(SelectChar, TheCarouselStandsTheSelectedCharacterInFrontAndTurnsTheShortWay) {
  RosterPages pages{};
  PutCharacter(pages, 0, "Ana");
  KNSelectCharScene& one = WithRoster(pages);
  Run(one, 50);
  // One character, selected: the full forward blend brings it 4.5 units toward the camera.
  EXPECT_NEAR(one.Characters[0]->x, 2052.5f - 4.5f * 0.70710677f, 1e-3);
  EXPECT_NEAR(one.Characters[0]->z, 2052.5f - 4.5f * 0.70710677f, 1e-3);
  // The whole tree's frame step walks each character along its route: the carousel's place
  // is the route it stands on, so it stays there.
  clock.Advance(50);
  g_ObjectManager->FrameMove(timer.GetServerTime());
  EXPECT_NEAR(one.Characters[0]->x, 2052.5f - 4.5f * 0.70710677f, 1e-3);
  EXPECT_NEAR(one.Characters[0]->z, 2052.5f - 4.5f * 0.70710677f, 1e-3);

  PutCharacter(pages, 4, "Bia");
  PutCharacter(pages, 8, "Cris");
  Send(CharacterList(pages));
  auto* current = dynamic_cast<KNSelectCharScene*>(g_CurrentScene);
  ASSERT_NE(current, nullptr);
  KNSelectCharScene& three = *current;
  Run(three, 50);
  // The second on the ring, a third of a turn on: m = sin(2 pi / 3) 2.4, o = cos(2 pi / 3) 2.4.
  const float m = std::sin(2.0943951f) * 2.4f, o = std::cos(2.0943951f) * 2.4f;
  EXPECT_NEAR(three.Characters[4]->x, m * 0.70710677f + 2052.5f - o * 0.70710677f, 1e-3);
  EXPECT_NEAR(three.Characters[4]->z, -m * 0.70710677f + 2052.5f - o * 0.70710677f, 1e-3);
  NumericPasswordStage = 1;
  three.OnKeyDown(0x26);  // Up from the first: the third, a third of a turn the short way
  EXPECT_EQ(three.SelectedIndex, 8);
  EXPECT_NEAR(three.RotationTarget, 2.0943951f, 1e-4);
  Run(three, 500);
  EXPECT_GT(three.Rotation, 0.5f);
  EXPECT_LT(three.Rotation, 2.0f);
  Run(three, 600);
  EXPECT_FLOAT_EQ(three.Rotation, three.RotationTarget);
}

TEST_F(SelectChar, ARightDragTurnsTheSelectedCharacterOnlyPastFourPixels) {
  RosterPages pages{};
  PutCharacter(pages, 0, "Ana");
  KNSelectCharScene& scene = WithRoster(pages);
  NumericPasswordStage = 1;
  // Over the set, clear of the controls.
  scene.OnMouseEvent(platform::WM_RBUTTONDOWN, 2, 200, 100);
  scene.OnMouseEvent(platform::WM_MOUSEMOVE, 2, 204, 100);
  EXPECT_FLOAT_EQ(scene.DragRotation, 0.0f);
  scene.OnMouseEvent(platform::WM_MOUSEMOVE, 2, 210, 100);
  EXPECT_NEAR(scene.DragRotation, 0.10f, 1e-5);
  scene.OnMouseEvent(platform::WM_MOUSEMOVE, 2, 220, 100);
  EXPECT_NEAR(scene.DragRotation, 0.20f, 1e-5);
  scene.OnMouseEvent(platform::WM_RBUTTONUP, 0, 220, 100);
  scene.OnMouseEvent(platform::WM_MOUSEMOVE, 0, 300, 100);
  EXPECT_NEAR(scene.DragRotation, 0.20f, 1e-5);
}

TEST_F(SelectChar, EverySelectionPathEndsAtTheFixedView) {
  folder.Write("UI/SelCamAction.bin",
               Bytes(scenefiles::WriteCameraPath({{0, 0, 1, 2, 3, 0.1f, 0.2f}, {900, 1, 9, 9, 9, 3, 1}})));
  KNSelectCharScene& scene = Start();
  ASSERT_EQ(scene.CameraPathCount, 2u);
  const CameraPoint& last = scene.CameraPath[1];
  EXPECT_EQ(last.relative, 0);
  EXPECT_FLOAT_EQ(last.x, 2047.2f);
  EXPECT_FLOAT_EQ(last.y, 1.7f);
  EXPECT_FLOAT_EQ(last.z, 2047.2f);
  EXPECT_FLOAT_EQ(last.yaw, 0.785398f);
  EXPECT_FLOAT_EQ(last.pitch, -0.2094f);
  EXPECT_FLOAT_EQ(scene.CameraPath[0].x, 1.0f);  // the rest of the path stays
}

// Back from the field, the scene starts with no card and no skill-bar slot chosen.
TEST_F(SelectChar, TheSceneForgetsTheCardAndTheSkillBarSlotOfTheFieldItLeft) {
  objects->SelectedSlotIndex = 2;
  objects->SelectedSkillBarSlot = 3;
  KNSelectCharScene& scene = Start();
  EXPECT_EQ(objects->SelectedSlotIndex, 255);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 0xFF);
  EXPECT_FLOAT_EQ(scene.ShowcaseAnchor[0], 2052.0f);
  EXPECT_FLOAT_EQ(scene.ShowcaseAnchor[1], 2052.0f);
}

TEST_F(SelectChar, WithoutANumericPanelNothingAsksForTheNumericPassword) {
  Start();
  EXPECT_EQ(NumericPasswordStage, 1);
}

// The slot memory is keyed by the account tag, case-blind; the account's line goes first
// and at most 32 accounts are kept.
TEST_F(SelectChar, TheSlotMemoryKeepsThirtyTwoAccountsTheCurrentFirst) {
  std::string lines;
  for (uint32_t i = 0; i < 32; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "last_slot.%08x=%u\r\n", 0x1000u + i, i % 16);
    lines += line;
  }
  char own[40];
  std::snprintf(own, sizeof own, "last_slot.%08x=9\r\n", AccountSlotKey("jogador"));
  folder.Write("ryn_charsel.ini", lines + own);  // the account's line comes 33rd: not read
  RosterPages pages{};
  PutCharacter(pages, 3, "Ana");
  PutCharacter(pages, 9, "Bia");
  KNSelectCharScene& scene = WithRoster(pages);
  EXPECT_EQ(scene.SelectedIndex, 3);
  scene.SaveLastSlot(9);
  std::ifstream in(folder.Path() / "ryn_charsel.ini", std::ios::binary);
  std::vector<std::string> written;
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.back(), '\r');  // written in text mode: CR LF
    written.push_back(line.substr(0, line.size() - 1));
  }
  ASSERT_EQ(written.size(), 32u);
  EXPECT_EQ(written[0], std::string(own, std::strlen(own) - 2));
  EXPECT_EQ(written[1], "last_slot.00001000=0");
  EXPECT_EQ(written[31], "last_slot.0000101e=14");

  // The next roster of this account starts at the slot entered last.
  objects->ChangeScene(kSceneRecreate);
  auto& again = *dynamic_cast<KNSelectCharScene*>(g_CurrentScene);
  Run(again, 50);
  Send(CharacterList(pages));
  EXPECT_EQ(again.SelectedIndex, 9);
}

// The mount icon shows the picture of the mount the selected character owns (equipment
// slot 14) and hides for a character on foot.
TEST_F(SelectChar, TheMountIconShowsTheOwnedMountsPicture) {
  constexpr uint16_t kMount = 2383;  // ridden as 2387's model, pictured as itself
  RosterPages pages{};
  PutCharacter(pages, 2, "Ana");
  PutCharacter(pages, 9, "Bia");
  WriteU16(pages[0].data() + 272 + 144 * 2 + 8 * 14, kMount);
  const uint32_t kept = g_ItemIcons[kMount];
  g_ItemIcons[kMount] = 5;
  KNSelectCharScene& scene = WithRoster(pages);
  ASSERT_NE(scene.mountIcon, nullptr);
  EXPECT_EQ(scene.SelectedIndex, 2);
  EXPECT_EQ(scene.mountIcon->visible, 1);
  EXPECT_EQ(scene.mountIcon->sprite.setEntry, 4) << "icon numbers count from 1";
  NumericPasswordStage = 1;
  scene.OnKeyDown(0x28);
  EXPECT_EQ(scene.SelectedIndex, 9);
  EXPECT_EQ(scene.mountIcon->visible, 0);
  g_ItemIcons[kMount] = kept;
}

// Beside the status words 20..23 the panel names the selected character's attribute and
// its three skill trees in the words of its class (four entries per class from 242), the
// class taken from the face as on the cards.
TEST_F(SelectChar, TheInformationPanelCaptionsTheAttributesByTheClass) {
  for (int entry = 242; entry < 258; ++entry) std::snprintf(g_StrDef[entry], kStrDefEntrySize, "entry %d", entry);
  struct Case {
    int16_t face;
    int firstEntry;
  };
  const Case cases[] = {{16, 242}, {11, 246}, {23, 250}, {19, 254}, {41, 242}, {45, 250}};
  RosterPages pages{};
  for (size_t i = 0; i < std::size(cases); ++i) {
    PutCharacter(pages, i, "Ana", 0, cases[i].face);
    WriteU16(pages[i / 4].data() + 80 + 48 * (i % 4) + 40, static_cast<uint16_t>(100 + i));
  }
  KNSelectCharScene& scene = WithRoster(pages);
  NumericPasswordStage = 1;
  for (size_t i = 0; i < std::size(cases); ++i) {
    scene.SelectSlot(static_cast<int>(i), false);
    SCOPED_TRACE(cases[i].face);
    for (int k = 0; k < 4; ++k) {
      ASSERT_NE(scene.classAttributeCaptions[k], nullptr);
      EXPECT_EQ(std::string(scene.classAttributeCaptions[k]->GetText()), "entry " + std::to_string(cases[i].firstEntry + k));
    }
    EXPECT_EQ(std::string(scene.infoLabels[12]->GetText()), std::to_string(100 + i));
  }
}

}  // namespace
