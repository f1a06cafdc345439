// The message box's two lines and answers, and the notice bar's expiry and width.
#include <cstring>
#include <string>

#include "../UIFixture.h"
#include "game/core/data/GameTables.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

// Makes message boxes the way a running scene holds them and checks what they show, which answer
// they report and when they hide. The notice tests use the panel the scene already has.
class MessageBoxes : public UIFixture {
protected:
  // The box is shown last, once it has its listener, its place in the container and its modal
  // slot; the key test relies on it having the focus after that.
  SMessageBox* Box(uint8_t style, IEventListener* hearer) {
    auto* box = new SMessageBox(style, 100, 100);
    box->modal = 1;
    box->SetEventListener(hearer);
    ui->AddControl(box);
    ui->modalSlots[2] = box;
    box->SetVisible(1);
    return box;
  }
  RecordingListener listener;
};

// The title and the captions are the string table's, as the game folder words them.
TEST_F(MessageBoxes, TheTitleAndCaptionsAreTheStringTablesEntries) {
  std::strcpy(g_StrDef[kMessageBoxTitleEntry], "Aviso");
  std::strcpy(g_StrDef[kMessageBoxOkEntry], "Sim");
  std::strcpy(g_StrDef[kMessageBoxCancelEntry], "Nao");
  SMessageBox* question = Box(0, &listener);
  SMessageBox* notice = Box(4, &listener);
  for (SMessageBox* box : {question, notice}) {
    EXPECT_STREQ(box->title->GetText(), "Aviso");
    EXPECT_STREQ(box->okButton->sprite.caption, "Sim");
  }
  EXPECT_STREQ(question->cancelButton->sprite.caption, "Nao");
  EXPECT_EQ(notice->cancelButton, nullptr);
  // The string table is global, so the entries are emptied again for the tests that follow.
  for (int entry : {kMessageBoxTitleEntry, kMessageBoxOkEntry, kMessageBoxCancelEntry}) g_StrDef[entry][0] = '\0';
}

TEST_F(MessageBoxes, LongMessagesSplitBeforeByte34) {
  // A text of up to 34 bytes stays on one line; a longer one is cut after 33. In the last case
  // that cut would fall between the two bytes of one character, at offsets 32 and 33, so the whole
  // character moves to the second line.
  struct Case {
    std::string text;
    std::string first, second;
  } cases[] = {
      {std::string(40, 'a'), std::string(33, 'a'), std::string(7, 'a')},
      {std::string(34, 'b'), std::string(34, 'b'), ""},
      {std::string(32, 'c') + "\xB0\xA1" + "dddd", std::string(32, 'c'), "\xB0\xA1" "dddd"},
  };
  SMessageBox* box = Box(0, &listener);
  for (const Case& c : cases) {
    box->SetMessage(c.text, 7, nullptr);
    EXPECT_EQ(box->line1->GetText(), c.first) << c.text;
    EXPECT_EQ(box->line2->GetText(), c.second) << c.text;
  }
  // With a second line given, nothing is split: all 40 bytes stay on the first.
  box->SetMessage(std::string(40, 'e'), 8, "second");
  EXPECT_EQ(box->line1->GetText(), std::string(40, 'e'));
  EXPECT_STREQ(box->line2->GetText(), "second");
  EXPECT_EQ(box->GetContext(), 8);
}

TEST_F(MessageBoxes, KeysAnswerAndHideTheBox) {
  // Code 0 is yes and 1 is no. Style 4 has no cancel button, yet 'n' still answers 1.
  struct Case {
    uint8_t style;
    int key;
    int code;
  } cases[] = {{4, 'y', 0}, {4, 'n', 1}, {0, 13, 0}, {0, 'Y', 0}, {0, 'N', 1}};
  for (const Case& c : cases) {
    listener.heard.clear();
    SMessageBox* box = Box(c.style, &listener);
    EXPECT_EQ(ui->focused, box);
    EXPECT_EQ(box->OnCharEvent('x', 0), 0);
    EXPECT_EQ(ui->OnCharEvent(c.key, 0), 1);
    EXPECT_EQ(box->visible, 0);
    EXPECT_EQ(ui->focused, nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{4617, c.code}}));
    delete box;
  }
}

TEST_F(MessageBoxes, AClickOnCancelAnswersOneAndABoxWithoutListenerStays) {
  g_LeftPressStarted = 1;
  Wait(1000);
  SMessageBox* box = Box(0, &listener);
  SButton* cancel = box->cancelButton;
  // The button's position is relative to its box, so both are added. The second box stands at the
  // same place, and the same point hits its cancel button too.
  const int cx = static_cast<int>(box->x + cancel->x) + 2, cy = static_cast<int>(box->y + cancel->y) + 2;
  EXPECT_EQ(ui->OnMouseEvent(513, 1, cx, cy), 1);
  EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{4617, 1}}));
  EXPECT_EQ(box->visible, 0);

  SMessageBox* deaf = Box(0, nullptr);
  Wait(1000);
  ui->OnMouseEvent(513, 1, cx, cy);
  EXPECT_EQ(deaf->OnCharEvent('y', 0), 0);
  EXPECT_EQ(deaf->visible, 1);
  g_LeftPressStarted = 0;
}

TEST_F(MessageBoxes, ANoticeHidesInTheFirstFrameAfterItsDuration) {
  SMessagePanel* notice = scene->NoticePanel;
  notice->SetText("Manutencao", 7000);
  notice->Show(1, 0);
  // The duration is inclusive: at exactly 7000 ms the notice is still up, and one more millisecond
  // ends it.
  Wait(7000);
  ui->BuildDrawLayers();
  EXPECT_EQ(notice->visible, 1);
  Wait(1);
  ui->BuildDrawLayers();
  EXPECT_EQ(notice->visible, 0);
  EXPECT_GE(LayerOf(notice->sprite), 0) << "still drawn in that frame";

  notice->SetText("fica", 0);
  notice->Show(1, 0);
  Wait(100000);
  ui->BuildDrawLayers();
  EXPECT_EQ(notice->visible, 1) << "no limit";
}

TEST_F(MessageBoxes, ANoticeIsAtLeast480WideAndNeverWiderThanTheScreenAllows) {
  SMessagePanel* notice = scene->NoticePanel;
  notice->SetText("curto", 2000);
  EXPECT_EQ(notice->width, 480);
  EXPECT_EQ(notice->x, (800 - 480) / 2);
  notice->SetText(std::string(100, 'W'), 2000);
  // A hundred wide letters would need more than the screen has, so the width stops at 778, leaving
  // 11 pixels free on each side.
  EXPECT_EQ(notice->width, 800 - 2 * 11);
  EXPECT_EQ(notice->x, 11);
  EXPECT_EQ(notice->rightCap->x, notice->width);
}

}  // namespace
