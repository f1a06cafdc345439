// The dungeon ready check in the field scene: what a state record shows, the one answer
// per check by button or Escape, the countdown and the 5 s staleness, the refusal notices.
#include <memory>
#include <string>

#include "FieldWindowFixture.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/windows/DungeonReadyRecords.h"

namespace {

// One row of the ready check as the record carries it. State 0 shows as waiting, 1 as ready and 2
// as refused.
struct Member {
  uint16_t id;
  uint8_t state;
  uint16_t level;
  const char* name;
};

// Builds a state record: dungeon name at 12, countdown at 36, count at 40, member entries from 44.
// The count is passed apart from the list so that tests can make the two disagree.
std::vector<uint8_t> ReadyRecord(const std::string& dungeon, int32_t countdown, int32_t count,
                                 std::initializer_list<Member> members) {
  auto p = FieldWindowFixture::Record(kDungeonReadyType, kDungeonReadySize);
  // At most 24 bytes, which ends right at the countdown; a name of full length therefore has no
  // terminator.
  std::memcpy(p.data() + 12, dungeon.data(), std::min<size_t>(dungeon.size(), 24));
  WriteU32(p.data() + 36, static_cast<uint32_t>(countdown));
  WriteU32(p.data() + 40, static_cast<uint32_t>(count));
  int i = 0;
  for (const Member& m : members) {
    // Entries are 22 bytes apart, so the third starts at 88. Inside an entry the id is at 0, the
    // state at 3, the level at 4 and the name from 6 to the entry's end.
    uint8_t* entry = p.data() + 44 + 22 * i++;
    WriteU16(entry, m.id);
    entry[3] = m.state;
    WriteU16(entry + 4, m.level);
    std::memcpy(entry + 6, m.name, std::min<size_t>(std::strlen(m.name), 16));
  }
  return p;
}

class ReadyCheck : public FieldWindowFixture {
protected:
  ReadyCheckWindow& window() { return scene->readyCheckWindow; }
  std::string Text(SText* label) { return label->GetText() != nullptr ? label->GetText() : ""; }
  std::vector<std::string> Row(int i) {
    return {Text(window().rowName[i]), Text(window().rowLevel[i]), Text(window().rowState[i])};
  }
  void Click(uint32_t id) { window().OnControlEvent(id, 0); }
  // Sent() hands over only what was queued since the last look, so each call returns the answers
  // given since the previous one. 1 means ready and 0 refuses.
  std::vector<uint32_t> Answers() {
    std::vector<uint32_t> answers;
    for (const auto& p : Sent(kDungeonReadyAnswerType)) {
      EXPECT_EQ(p.size(), 16u);
      EXPECT_EQ(ReadU16(p.data() + 6), kOwnId);
      answers.push_back(ReadU32(p.data() + 12));
    }
    return answers;
  }
};

TEST_F(ReadyCheck, TheFirstRecordBuildsAndCentresTheWindowWithItsRows) {
  EXPECT_EQ(window().window, nullptr) << "built on the first record only";
  // The own character is put in the middle, so its highlight must come from matching the id, not
  // from the row's position.
  ASSERT_EQ(Send(ReadyRecord("Cripta", 10, 3, {{5, 1, 40, "Bia"}, {kOwnId, 0, 41, "Ana"}, {9, 2, 7, "Caio"}})), 1);
  ASSERT_TRUE(window().IsVisible());
  // Half of the free width goes to the left but only 40% of the free height goes above: with 200
  // free, y is 80.
  EXPECT_FLOAT_EQ(window().window->x, (ScreenWidth() - window().window->width) * 0.5f);
  EXPECT_FLOAT_EQ(window().window->y, (ScreenHeight() - window().window->height) * 0.4f);
  EXPECT_EQ(window().window->drawLayer, 26);
  EXPECT_EQ(Text(window().title), "Masmorra: Cripta");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Bia", "Nv. 40", "Pronto"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"Ana", "Nv. 41", "Aguardando"}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"Caio", "Nv. 7", "Recusou"}));
  EXPECT_EQ(Row(3), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(window().rowName[1]->TextColor(), 0xFF90E0FFu) << "the own row";
  EXPECT_EQ(window().rowState[0]->TextColor(), 0xFF90E890u);
  EXPECT_EQ(window().rowState[2]->TextColor(), 0xFFFF7060u);
  EXPECT_EQ(Text(window().countdown), "Tempo: 10 s");
  EXPECT_FALSE(window().Answered());
  EXPECT_EQ(window().readyButton->enabled, 1);
}

// The window's three skin pieces draw their sets' pictures; without sets there are none
// (a plain piece would draw a white box).
TEST_F(ReadyCheck, TheSkinPiecesShowTheirSetsOrAreLeftOut) {
  // Skin pieces are told from the window's other children by type and behaviour: panels that
  // aren't buttons and don't accept the mouse.
  const auto pieces = [&] {
    std::vector<const SPanel*> found;
    for (TreeNode* n = window().window->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* p = dynamic_cast<SPanel*>(n); p != nullptr && dynamic_cast<SButton*>(n) == nullptr && p->acceptsMouse == 0)
        found.push_back(p);
    return found;
  };
  for (const bool withSets : {false, true}) {
    // Created before the record is sent, because the window picks its pictures while it is built.
    // It lives to the end of the loop body, so it outlasts the window deleted below.
    std::unique_ptr<TextureManager> textures = withSets ? std::make_unique<TextureManager>() : nullptr;
    ASSERT_EQ(Send(ReadyRecord("Cripta", 10, 1, {{kOwnId, 0, 41, "Ana"}})), 1);
    const std::vector<const SPanel*> found = pieces();
    EXPECT_EQ(found.size(), withSets ? 3u : 0u);
    for (const SPanel* p : found) {
      EXPECT_LT(p->sprite.textureIndex, -2) << "a set's picture";
      EXPECT_EQ(p->sprite.kind, 4);
    }
    delete window().window;  // the next record builds it again, with or without sets
    // Without the null the scene would take the freed window for an existing one and never build
    // the next.
    window().window = nullptr;
  }
}

TEST_F(ReadyCheck, MemberCountsAndNamesStayInsideTheirFields) {
  // The received count is limited to the range 0 to 5: -3 shows no row and 9 shows five.
  const struct {
    int32_t count;
    int rowsShown;
  } cases[] = {{0, 0}, {-3, 0}, {2, 2}, {9, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // All five entries are filled in each case, so only the count decides which rows show.
    Send(ReadyRecord("ABCDEFGHIJKLMNOPQRSTUVWX", -4, c.count,
                     {{1, 0, 1, "A"}, {2, 0, 2, "B"}, {3, 0, 3, "C"}, {4, 0, 4, "D"}, {5, 0, 5, "PPPPPPPPPPPPPPPPQ"}}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(window().rowLevel[i]).empty(), i >= c.rowsShown) << i;
    EXPECT_EQ(Text(window().title), "Masmorra: ABCDEFGHIJKLMNOPQRSTUVWX") << "24 bytes without a zero";
    EXPECT_EQ(Text(window().countdown), "Tempo: 0 s") << "a negative countdown counts as 0";
  }
  // The last case shows all five rows. The fifth name fills its 16 bytes with no terminator, and
  // reading must stop there.
  EXPECT_EQ(Text(window().rowName[4]), std::string(16, 'P'));
}

TEST_F(ReadyCheck, OneAnswerPerCheckByButtonEscapeOrTheOwnRow) {
  Send(ReadyRecord("Cripta", 10, 1, {{kOwnId, 0, 41, "Ana"}}));
  // Sends the refusal and locks the check: both the ready button and Escape are tried next and
  // must queue nothing.
  Click(ReadyCheckWindow::kCloseButton);
  EXPECT_EQ(Answers(), std::vector<uint32_t>{0}) << "the close button refuses";
  EXPECT_TRUE(window().IsVisible()) << "the window stays open, greyed";
  EXPECT_EQ(window().readyButton->enabled, 0);
  EXPECT_EQ(window().readyCaption->TextColor(), 0xFFA09888u);
  Click(ReadyCheckWindow::kReadyButton);
  EXPECT_FALSE(window().AnswerOnEscape());
  EXPECT_TRUE(Answers().empty()) << "a second answer is never sent";

  // A new check after the window was hidden takes one answer again.
  window().OnLayoutReset();
  // The reset hides the window, so this record starts a new check. Its own row is still waiting,
  // which leaves the answer open.
  Send(ReadyRecord("Cripta", 10, 1, {{kOwnId, 0, 41, "Ana"}}));
  EXPECT_FALSE(window().Answered());
  // An event of another kind on a known button is consumed without answering, while an unknown
  // control id is passed on with 0. The single 1 in Answers() below confirms that neither sent
  // anything.
  EXPECT_EQ(window().OnControlEvent(ReadyCheckWindow::kReadyButton, 2), 1) << "not a click";
  EXPECT_EQ(window().OnControlEvent(99, 0), 0);
  Click(ReadyCheckWindow::kReadyButton);
  EXPECT_EQ(Answers(), std::vector<uint32_t>{1});

  window().OnLayoutReset();
  Send(ReadyRecord("Cripta", 10, 1, {{kOwnId, 0, 41, "Ana"}}));
  // True tells the caller that Escape was used up by a refusal; once the check is answered it
  // returns false, as seen above.
  EXPECT_TRUE(window().AnswerOnEscape());
  EXPECT_EQ(Answers(), std::vector<uint32_t>{0});

  // The own row refused elsewhere: greyed without a click.
  window().OnLayoutReset();
  // State 2 on the own row counts as the answer already given, so the buttons are disabled and a
  // click sends nothing.
  Send(ReadyRecord("Cripta", 10, 1, {{kOwnId, 2, 41, "Ana"}}));
  EXPECT_TRUE(window().Answered());
  EXPECT_EQ(window().refuseButton->enabled, 0);
  Click(ReadyCheckWindow::kRefuseButton);
  EXPECT_TRUE(Answers().empty());
}

TEST_F(ReadyCheck, TheCountdownRunsDownAndAStaleCheckCloses) {
  Send(ReadyRecord("Cripta", 10, 0, {}));
  // The advances add up to 999, 1000, 5000 and 5001 ms. Only whole elapsed seconds are taken off,
  // so 999 ms still shows 10. At exactly 5000 ms the window stays; one more millisecond hides it
  // and leaves the old line in the label.
  const struct {
    uint32_t advance;
    const char* line;
    bool visible;
  } steps[] = {{999, "Tempo: 10 s", true}, {1, "Tempo: 9 s", true}, {4000, "Tempo: 5 s", true}, {1, "Tempo: 5 s", false}};
  for (const auto& step : steps) {
    clock.Advance(step.advance);
    scene->FrameMove(timer.GetServerTime());
    EXPECT_EQ(Text(window().countdown), step.line);
    EXPECT_EQ(window().IsVisible(), step.visible);
  }
  // With -1 no real second matches the remembered value, so the next check writes its line even if
  // the number is the same.
  EXPECT_EQ(window().shownSeconds, -1);
  Send(ReadyRecord("Cripta", 3, 0, {}));
  EXPECT_EQ(Text(window().countdown), "Tempo: 3 s") << "shown again, the line rewritten";
  // 4500 ms is beyond the countdown of 3 but within the 5 s limit: 3 - 4 would be -1 and is shown
  // as 0.
  clock.Advance(4500);
  scene->FrameMove(timer.GetServerTime());
  EXPECT_EQ(Text(window().countdown), "Tempo: 0 s") << "stays at 0 until the server acts";
}

TEST_F(ReadyCheck, TheServersEndHidesTheWindowWithTheReasonsNotice) {
  // Reasons 1 to 5 each have a text. 0 and 7 have none: the window still hides, but no notice
  // appears.
  const struct {
    int32_t reason;
    const char* notice;
  } cases[] = {{1, "Alguém recusou a entrada."}, {2, "Tempo esgotado."}, {3, "Alguém se afastou do Portador."},
               {4, "O grupo mudou."}, {5, "A masmorra está cheia, tente mais tarde."}, {7, nullptr}, {0, nullptr}};
  ASSERT_NE(scene->NoticePanel, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Text and visibility are cleared in each round, or the notice of the previous reason would
    // satisfy the checks for this one.
    scene->NoticePanel->SetText("", 0);
    scene->NoticePanel->SetVisible(0);
    // The window must be open before each end record, otherwise finding it hidden afterwards would
    // prove nothing.
    Send(ReadyRecord("Cripta", 10, 0, {}));
    auto end = Record(kDungeonRefusedType, kDungeonRefusedSize);
    WriteU32(end.data() + 12, static_cast<uint32_t>(c.reason));
    EXPECT_EQ(Send(end), 1);
    EXPECT_FALSE(window().IsVisible());
    EXPECT_EQ(scene->NoticePanel->visible != 0, c.notice != nullptr);
    if (c.notice != nullptr) {
      EXPECT_EQ(Text(scene->NoticePanel->label), c.notice);
      EXPECT_EQ(scene->NoticePanel->duration, 3000);
    }
  }
}

}  // namespace
