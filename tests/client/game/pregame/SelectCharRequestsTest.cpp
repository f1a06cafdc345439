// What the character scene sends and how it takes the answers: the entry with its guard
// and its automatic form, the creation with its name rules, the deletions, the numeric
// keypad, the world entry, the short records it ignores, Insert's command and the
// keep-alive.
#include <functional>
#include <string>

#include "ImeWindow.h"
#include "SelectCharFixture.h"
#include "game/core/data/PacketEnterWorldResult.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"

namespace {

RosterPages TwoCharacters() {
  RosterPages pages{};
  std::memcpy(pages[0].data() + 16 + 16 * 2, "Ana", 3);
  std::memcpy(pages[2].data() + 16 + 16 * 1, "Bia", 3);
  return pages;
}

TEST_F(SelectChar, EnterSendsTheSlotOnceWithinTwoSecondsAndRemembersIt) {
  g_LoginProfile.SaveCredentials = 1;
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  scene.SelectSlot(9, false);
  scene.OnControlEvent(kIdEnterButton4612, 0);
  auto requests = Sent(0x213);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 32u);
  EXPECT_EQ(ReadI32(requests[0].data() + 12), 9);
  EXPECT_EQ(g_LoginProfile.CharSlot, 9);
  EXPECT_EQ(scene.PendingRequest, kPendingEnter);
  EXPECT_EQ(scene.enterButton->enabled, 0);
  scene.PendingRequest = 0;  // an answer that frees the scene, e.g. a notice
  Run(scene, 1900);
  scene.OnControlEvent(kIdEnterButton4612, 0);
  EXPECT_EQ(Sent(0x213).size(), 1u);
  Run(scene, 150);
  scene.OnControlEvent(kIdEnterButton4612, 0);
  EXPECT_EQ(Sent(0x213).size(), 2u);
}

TEST_F(SelectChar, AutomaticEntrySelectsTheProfilesSlotAndEntersByItself) {
  g_LoginProfile.AutoLogin = 1;
  g_LoginProfile.AutoEnterChar = 1;
  g_LoginProfile.CharSlot = 9;
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  EXPECT_EQ(scene.AutoEntryState, 1);
  Run(scene, 1400);
  EXPECT_EQ(scene.AutoEntryState, 1);
  Run(scene, 100);
  EXPECT_EQ(scene.AutoEntryState, 3);  // no numeric password to give
  EXPECT_TRUE(Sent(0x213).empty());
  Run(scene, 550);
  EXPECT_EQ(scene.AutoEntryState, 0);
  EXPECT_EQ(scene.SelectedIndex, 9);
  ASSERT_EQ(Sent(0x213).size(), 1u);
  EXPECT_EQ(ReadI32(Sent(0x213)[0].data() + 12), 9);
}

TEST_F(SelectChar, CreationChecksClassAndNameThenAsksForTheFirstFreeSlot) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  NumericPasswordStage = 1;
  scene.OnControlEvent(kIdCardCreate, 0);
  EXPECT_EQ(scene.ViewMode, 0);
  const struct {
    int pickedClass;
    const char* name;
    std::string notice;
  } refusals[] = {
      {-1, "Valente", "entry 14"}, {1, "Ana", "entry 15"}, {1, "NomeMuitoLongo", "entry 16"},
      {1, "Va lente", "entry 17"}, {1, "Va\xA1\xA1nte", "entry 17"},
  };
  for (const auto& r : refusals) {
    scene.PickedClass = r.pickedClass;
    std::snprintf(scene.classNameEdit->editText, sizeof scene.classNameEdit->editText, "%s", r.name);
    scene.OnControlEvent(kIdCreateButton, 0);
    EXPECT_EQ(Notice(), r.notice) << r.name;
  }
  EXPECT_TRUE(Sent(0x20F).empty());
  scene.PickedClass = 3;
  scene.classNameEdit->SetEditText("Valente");
  scene.OnControlEvent(kIdCreateButton, 0);
  auto requests = Sent(0x20F);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 36u);
  EXPECT_EQ(ReadI32(requests[0].data() + 12), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(requests[0].data() + 16), "Valente");
  EXPECT_EQ(ReadI32(requests[0].data() + 32), 3);
  EXPECT_EQ(scene.PendingRequest, kPendingCreate);
  // The answer ends the wait and returns to the selection; the next list shows the new one.
  Send(Packet(0x110, 920));
  EXPECT_EQ(scene.PendingRequest, 0);
  EXPECT_EQ(scene.ViewMode, 1);
  RosterPages pages = TwoCharacters();
  std::memcpy(pages[0].data() + 16, "Valente", 7);
  Send(CharacterList(pages));
  EXPECT_EQ(scene.SelectedIndex, 0);  // the one made last wins
}

// Back from the creation view by either "Voltar", by Escape or by the creation's answer, the
// name line has let the keys go: Enter is the entry of the selected character again.
TEST_F(SelectChar, BackFromTheCreationViewEnterEntersTheSelectedCharacter) {
  const struct {
    const char* way;
    std::function<void(KNSelectCharScene&)> back;
  } ways[] = {
      {"the panel's Voltar", [](KNSelectCharScene& s) { s.OnControlEvent(kIdCreateCancel, 0); }},
      {"the scene's Voltar", [](KNSelectCharScene& s) { s.OnControlEvent(kIdCharBack, 0); }},
      {"Escape", [](KNSelectCharScene& s) { s.OnChar(27, 0); }},
      {"the creation's answer", [this](KNSelectCharScene& s) {
         s.classNameEdit->SetEditText("Valente");
         s.OnControlEvent(kIdCreateButton, 0);
         Send(Packet(0x110, 920));
       }},
  };
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  NumericPasswordStage = 1;
  for (const auto& w : ways) {
    scene.SelectSlot(2, false);
    scene.OnControlEvent(kIdCardCreate, 0);
    ASSERT_EQ(scene.ControlContainer->focused, scene.classNameEdit) << w.way;
    scene.PickedClass = 1;
    scene.createPanel->SetVisible(1);
    w.back(scene);
    ASSERT_EQ(scene.ViewMode, 1) << w.way;
    EXPECT_FALSE(scene.IsInputBlocked()) << w.way;
    const size_t created = Sent(0x20F).size(), entered = Sent(0x213).size();
    scene.OnChar(13, 0);
    EXPECT_EQ(Sent(0x20F).size(), created) << w.way << ": Enter made nothing";
    ASSERT_EQ(Sent(0x213).size(), entered + 1) << w.way;
    EXPECT_EQ(ReadI32(Sent(0x213).back().data() + 12), 2) << w.way;
    scene.PendingRequest = 0;  // an answer that frees the scene, e.g. a notice
    scene.EnterRequested = 0;
  }
}

TEST_F(SelectChar, ShortCreatedAndDeletedAnswersChangeNothing) {
  RosterPages login{};
  std::memcpy(login[0].data() + 16, "Ana", 3);
  std::memcpy(objects->CharacterPage, login[0].data(), 904);
  KNSelectCharScene& scene = Start();
  Run(scene, 2100);  // the legacy roster from the login
  ASSERT_EQ(scene.Legacy, 1);
  for (uint16_t type : {0x110, 0x112}) {
    scene.PendingRequest = kPendingCreate;
    EXPECT_EQ(Send(Packet(type, 919)), 0) << type;
    EXPECT_EQ(scene.PendingRequest, kPendingCreate) << type;
    EXPECT_EQ(scene.ListedCount, 1) << type;
    // A whole one carries the new page (an empty one here).
    EXPECT_EQ(Send(Packet(type, 920)), 1) << type;
    EXPECT_EQ(scene.PendingRequest, 0) << type;
    EXPECT_EQ(scene.ListedCount, 0) << type;
    Send(CharacterList(login));
    scene.Legacy = 1;
  }
}

TEST_F(SelectChar, ADeleteRequestAnsweredByALongNoticeFreesTheScene) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  NumericPasswordStage = 1;
  scene.deleteEdit->SetEditText("segredo-que-passa-do-campo");
  scene.OnControlEvent(kIdDeleteOk, 0);
  auto requests = Sent(0x211);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 48u);
  EXPECT_EQ(ReadI32(requests[0].data() + 12), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(requests[0].data() + 16), "Ana");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(requests[0].data() + 32)), "segredo-que-pas");  // 15 and a NUL
  EXPECT_EQ(scene.PendingRequest, kPendingDelete);
  Send(Packet(0x101, 139));  // a short notice leaves the wait
  EXPECT_EQ(scene.PendingRequest, kPendingDelete);
  Send(Packet(0x101, 140));
  EXPECT_EQ(scene.PendingRequest, 0);
}

TEST_F(SelectChar, TheNameConfirmedDeletionClearsTheSlotWhenTheServerAgrees) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  NumericPasswordStage = 1;
  Send(Packet(0x7A9, 12));
  ASSERT_EQ(g_NameDeleteMode, 1);
  auto answer = Packet(0xFAA, 20);
  WriteU32(answer.data() + 16, 2);
  Send(answer);
  EXPECT_EQ(scene.ListedCount, 1);
  EXPECT_EQ(scene.SelectedIndex, 9);
  EXPECT_EQ(scene.Characters[2], nullptr);
  // Slot indices outside the roster change nothing.
  WriteU32(answer.data() + 16, 16);
  Send(answer);
  EXPECT_EQ(scene.ListedCount, 1);
}

TEST_F(SelectChar, AWorldEntryForSlotSixteenOrTooShortStaysAndAGoodOneEntersTheField) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  scene.PendingRequest = kPendingEnter;
  PacketEnterWorldResult entry;
  entry.Header.Size = kEnterWorldResultSize;
  entry.Header.Type = 0x114;
  entry.Header.ClientTick = 7340000;
  entry.SlotCode = 16;
  std::vector<uint8_t> bytes(kEnterWorldResultSize);
  EncodeEnterWorldResult(entry, bytes.data());
  Send(bytes);
  EXPECT_EQ(g_CurrentScene, &scene);
  EXPECT_EQ(scene.PendingRequest, 0);
  EXPECT_EQ(timer.LastSetTime, 7340000u) << "the server time is taken before the slot is looked at";
  entry.SlotCode = 9;
  entry.Record.Class = 2;
  entry.QuickSlots4[1] = 5;
  EncodeEnterWorldResult(entry, bytes.data());
  std::vector<uint8_t> shortOne(bytes.begin(), bytes.end() - 1);
  WriteU16(shortOne.data(), static_cast<uint16_t>(shortOne.size()));
  EXPECT_EQ(Send(shortOne), 0);
  EXPECT_EQ(g_CurrentScene, &scene);
  Send(bytes);
  EXPECT_NE(dynamic_cast<KNFieldScene*>(g_CurrentScene), nullptr);
  EXPECT_EQ(objects->SelectedSlotPage, 2);
  EXPECT_EQ(objects->SelectedSlotIndex, 1);
  EXPECT_EQ(objects->SkillBar[5], 53);  // a class-2 skill 5 is skill 53
}

TEST_F(SelectChar, InsertSendsTheTimeCommandAndALongSilenceAKeepAlive) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  scene.OnKeyDown(0x2D);
  auto commands = Sent(0x334);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].size(), 128u);
  EXPECT_STREQ(reinterpret_cast<const char*>(commands[0].data() + 12), "time");
  EXPECT_EQ(commands[0][28], 0);
  Run(scene, 249950);
  EXPECT_TRUE(Sent(0x3A0).empty());
  Run(scene, 100);
  ASSERT_EQ(Sent(0x3A0).size(), 1u);
  EXPECT_EQ(Sent(0x3A0)[0].size(), 12u);
}

// A layout with the numeric keypad: the scene asks for the password before anything else.
class SelectCharKeypad : public SelectChar {
protected:
  SelectCharKeypad() {
    auto layout = scenefiles::SelectCharLayout();
    for (const scenefiles::LayoutControl& control : scenefiles::SelectCharKeypad()) layout.push_back(control);
    folder.Write("UI/SelCharScene2.bin", Bytes(scenefiles::WriteLayout(layout)));
  }
  // Presses the keypad button that shows `digit`.
  static void Press(KNSelectCharScene& scene, int digit) {
    for (int k = 0; k < 10; ++k)
      if (scene.KeypadDigits[k] == digit) scene.OnControlEvent(kIdKeypadFirst + static_cast<uint32_t>(k), 0);
  }
};

TEST_F(SelectCharKeypad, SixDigitsFillTheTextAndTheAnswerAcceptsIt) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  EXPECT_EQ(NumericPasswordStage, 0);
  EXPECT_EQ(scene.numericPanel->visible, 1);
  bool seen[10] = {};
  for (uint8_t d : scene.KeypadDigits) seen[d] = true;
  for (bool s : seen) EXPECT_TRUE(s);  // a permutation of the ten digits
  for (int d : {1, 2, 3, 4, 5, 6, 7}) Press(scene, d);
  EXPECT_STREQ(scene.NumericText, "123456");
  EXPECT_STREQ(scene.numericEdit->GetEditText(), "******");
  // Until it is given, other controls only bring the keypad back.
  scene.OnControlEvent(kIdEnterButton4612, 0);
  EXPECT_TRUE(Sent(0x213).empty());
  for (int d : {1, 2, 3, 4, 5, 6}) Press(scene, d);
  scene.OnControlEvent(kIdKeypadOk, 0);
  auto requests = Sent(0xFDE);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 32u);
  EXPECT_STREQ(reinterpret_cast<const char*>(requests[0].data() + 12), "123456");
  EXPECT_EQ(requests[0][28], 0);
  EXPECT_EQ(NumericPasswordStage, 2);
  Send(Packet(0xFDF, 12));  // refused: back to the keypad
  EXPECT_EQ(NumericPasswordStage, 0);
  EXPECT_STREQ(scene.NumericText, "");
  for (int d : {9, 9, 9, 9}) Press(scene, d);
  scene.OnControlEvent(kIdKeypadOk, 0);
  Send(Packet(0xFDE, 12));
  EXPECT_EQ(NumericPasswordStage, 1);
  EXPECT_FALSE(scene.IsInputBlocked());
}

// A change of the numeric password: the old one is checked, the new one typed twice (a
// confirmation that differs starts the typing again), and the server's acceptance ends the
// change: the scene takes its keys again and the profile keeps the new password.
TEST_F(SelectCharKeypad, ThePasswordChangeRunsItsStagesAndEndsWhenTheServerTakesTheNewOne) {
  g_LoginProfile.SaveCredentials = 1;
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  const auto type = [&](std::initializer_list<int> digits) {
    for (int d : digits) Press(scene, d);
  };
  type({1, 2, 3, 4});
  scene.OnControlEvent(kIdKeypadChange, 0);
  EXPECT_EQ(NumericPasswordStage, 3);
  EXPECT_EQ(scene.numericPanel->visible, 0);
  ASSERT_EQ(Sent(0xFDE).size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(Sent(0xFDE)[0].data() + 12), "1234");
  EXPECT_EQ(Sent(0xFDE)[0][28], 0) << "checked";
  Send(Packet(0xFDE, 12));
  EXPECT_EQ(NumericPasswordStage, 4);
  EXPECT_EQ(scene.numericPanel->visible, 1);
  type({5, 6, 7, 8, 9, 0});
  scene.OnControlEvent(kIdKeypadChange, 0);
  EXPECT_EQ(NumericPasswordStage, 5);
  EXPECT_STREQ(scene.NumericText, "");
  type({5, 6, 7, 8, 9, 1});  // a confirmation that differs
  scene.OnControlEvent(kIdKeypadChange, 0);
  EXPECT_EQ(NumericPasswordStage, 5);
  EXPECT_STREQ(scene.NumericText, "");
  EXPECT_EQ(Sent(0xFDE).size(), 1u);
  type({5, 6, 7, 8, 9, 0});
  scene.OnControlEvent(kIdKeypadChange, 0);
  ASSERT_EQ(Sent(0xFDE).size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(Sent(0xFDE)[1].data() + 12), "567890");
  EXPECT_EQ(Sent(0xFDE)[1][28], 1) << "set as the new password";
  EXPECT_EQ(scene.numericPanel->visible, 0);
  EXPECT_TRUE(scene.IsInputBlocked()) << "until the server answers";

  Send(Packet(0xFDE, 12));
  EXPECT_EQ(NumericPasswordStage, 1);
  EXPECT_FALSE(scene.IsInputBlocked());
  EXPECT_STREQ(g_LoginProfile.NumericPassword, "567890");
  const int before = scene.SelectedIndex;
  scene.OnKeyDown(0x28);
  EXPECT_NE(scene.SelectedIndex, before) << "Down selects again";
}

TEST(PacketMinimumSize, TheTableIsSortedAndShortRecordsAreRefused) {
  const auto table = PacketMinimumSizes();
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].type, table[i].type);
  for (const PacketMinimum& row : table) {
    std::vector<uint8_t> packet(row.size);
    WriteU16(packet.data(), row.size);
    WriteU16(packet.data() + 4, row.type);
    EXPECT_TRUE(HasMinimumSize(packet.data())) << row.type;
    WriteU16(packet.data(), static_cast<uint16_t>(row.size - 1));
    EXPECT_FALSE(HasMinimumSize(packet.data())) << row.type;
  }
  EXPECT_EQ(MinimumPacketSize(0x7A9), 12);
}

}  // namespace

namespace {

// The IME button switches the input method of the focused, shown edit between native
// conversion and alphanumeric input; without such an edit it changes nothing.
TEST_F(SelectChar, TheImeButtonSwitchesTheFocusedEditsInputMethod) {
  testsupport::ImeWindow ime;
  if (!ime.Ready()) GTEST_SKIP() << "no display for an input context";
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  const auto toggled = [&] {
    scene.OnControlEvent(kIdImeToggle, 0);
    return ime.Native() ? 1 : 0;
  };
  EXPECT_EQ(toggled(), 0) << "nothing focused";
  ASSERT_NE(scene.classNameEdit, nullptr);
  scene.ControlContainer->SetFocus(scene.classNameEdit);
  scene.classNameEdit->SetVisible(0);
  EXPECT_EQ(toggled(), 0) << "a hidden edit";
  scene.classNameEdit->SetVisible(1);
  EXPECT_EQ(toggled(), 1) << "alphanumeric becomes native";
  EXPECT_EQ(toggled(), 0) << "and native alphanumeric";
}

}  // namespace
