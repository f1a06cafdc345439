// Labels and edit lines: digit grouping, the brightness rule, blanks, password display, the
// caret, the keys reported and the chat prefixes of the field scene.
#include <algorithm>
#include <cstring>
#include <string>

#include "../UIFixture.h"
#include "game/field/KNFieldScene.h"
#include "game/render/KNFont2.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/text/CharSteps.h"
#include "game/ui/text/MultiLineText.h"
#include "game/ui/text/UIText.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Clock.h"

namespace {

// Feeds text, colours, keys and characters to labels and edit lines and compares what they show,
// draw and report. Brightness and the Escape mode are globals shared with the controls, so the
// destructor puts them back between tests. The fixtures build on each other: one adds focused edit
// lines with a recording listener, the next puts such a line into a field scene with eight channel
// buttons. A label's caption settles when its text is set, but the caret, the cut of a long line
// and the draw records come from BuildDrawLayers, so the tests call it before they look.
class Texts : public UIFixture {
protected:
  // Runs even when an ASSERT ends a test early, so a brightness of 100 left by one test cannot
  // darken the colours of the next. At 50 colours pass unchanged.
  ~Texts() override {
    g_GammaBrightness = 50;
    g_FocusEditOnly = 0;
  }
};

// A blank inside a number moves to the front: "1 234" is shown as " 1,234". Text with a letter in
// it and "00 12" come back as given, and the first comma appears at four digits.
TEST_F(Texts, DigitGroupingPutsCommasBetweenThousands) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"12345678", "12,345,678"}, {"1 234", " 1,234"}, {"0", "0"}, {"007x", "007x"},
      {"999", "999"},             {"1000", "1,000"},   {"", ""},   {"00 12", "00 12"},
  };
  for (const Case& c : cases) {
    SText label(-1, nullptr, 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0);
    label.digitGrouping = 1;
    label.SetText(c.text);
    EXPECT_STREQ(label.GetText(), c.shown) << c.text;
  }
  // 300 digits would need 99 commas, 399 characters in all, so the result has to be cut to fit.
  const std::string longRun(300, '9');
  EXPECT_LE(GroupDigits(longRun).size(), 255u) << "kept within the caption";
}

// The grouped number "1,234,567,890" has 13 characters, and each layer is padded with blanks to
// those 13. Drawn over each other the layers therefore line up, and each comma belongs to the
// group on its right.
TEST_F(Texts, ColouredGroupingGivesEachGroupItsOwnLayer) {
  SText label(-1, nullptr, 0xFFFFFFFF, 0, 0, 200, 16, 0, 0, 0, 1);
  label.digitGrouping = 2;
  label.SetText("1234567890");
  EXPECT_STREQ(label.textLayers[0].caption, "1            ");
  EXPECT_STREQ(label.textLayers[1].caption, " ,234        ");
  EXPECT_STREQ(label.textLayers[2].caption, "     ,567    ");
  EXPECT_STREQ(label.textLayers[3].caption, "         ,890");
}

TEST_F(Texts, UnderscoresShowAsBlanksAndABlankClearsTheLabel) {
  SText label(-1, "Entrar_agora", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0);
  EXPECT_STREQ(label.GetText(), "Entrar agora");
  label.SetText(" ");
  EXPECT_STREQ(label.GetText(), "");
  // The underscore turns into a blank first and then counts as a lone blank, so the label ends up
  // empty rather than showing one space.
  label.SetText("_");
  EXPECT_STREQ(label.GetText(), "");
  label.SetText(std::string(400, 'a'));
  EXPECT_EQ(std::strlen(label.GetText()), 255u);
}

// At 70 each colour channel loses 30 (0x80 = 128 becomes 0x62 = 98), at 100 it loses 60 (0xFF =
// 255 becomes 0xC3 = 195). A channel below the loss stops at 0 instead of wrapping, as 0x3B = 59
// does at 100. The top byte, the alpha, is left alone, and 58 is still under the threshold.
TEST_F(Texts, BrightnessDarkensTextColoursAboveTheThreshold) {
  struct Case {
    int brightness;
    uint32_t in, out;
  } cases[] = {
      {70, 0x80808080, 0x80626262},
      {58, 0xFF808080, 0xFF808080},
      {100, 0xFF3B80FF, 0xFF0044C3},
      {50, 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    g_GammaBrightness = c.brightness;
    EXPECT_EQ(ApplyBrightness(c.in), c.out) << c.brightness;
    // Made with colour 0, so the value read back can come from SetTextColor alone.
    SText label(-1, nullptr, 0, 0, 0, 10, 10, 0, 0, 0, 0);
    label.SetTextColor(c.in);
    EXPECT_EQ(label.TextColor(), c.out);
  }
}

// A new UI scale sets every text again: a tint given after the text (a name tag's hue, a
// chat balloon's colour) is still its colour afterwards, and every text, tinted or not, is
// dimmed at the brightness of the rebuild (the options window applies both at once).
TEST_F(Texts, ATintGivenAfterTheTextOutlivesARebuildOfEveryText) {
  constexpr uint32_t kMade = 0xFFFFFFAA, kTint = 0xFFFFFF4C;
  // The last pair matters most: a label that kept its already dimmed colour would stay dark after
  // going back from 70 to 50. The colour kept has to be the undimmed one.
  const struct {
    int tintedAt, rebuiltAt;
  } cases[] = {{50, 50}, {50, 70}, {70, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tintedAt) + " -> " + std::to_string(c.rebuiltAt));
    g_GammaBrightness = c.tintedAt;
    SText plain(-1, nullptr, kMade, 0, 0, 100, 16, 0, 0, 0, 0);
    plain.SetText("Bia");
    SText tag(-1, nullptr, kMade, 0, 0, 100, 16, 0, 0, 0, 0);
    tag.SetText("Cavaleiro");
    tag.SetTextColor(kTint);
    auto* balloon = new SText(-1, nullptr, kMade, 0, 0, 60, 60, 0, 0, 0, 0);
    balloon->SetMultiLine();
    balloon->SetText("uma linha longa que quebra em varias");
    balloon->SetTextColor(kTint);
    // The 60 pixel box must break the text, otherwise the check below would cover a single line
    // and miss a colour lost on the later ones.
    ASSERT_GT(balloon->Lines()->LineCount(), 1u);
    ui->AddControl(balloon);

    // The brightness is set before the rebuild because the rebuild dims with the value it finds.
    // The first two labels were not added to the container, so the rebuild has to reach them
    // without it.
    g_GammaBrightness = c.rebuiltAt;
    KNFont2::RebuildAll();
    EXPECT_EQ(plain.fonts[0].textColour, DimTextColour(kMade));
    EXPECT_EQ(tag.fonts[0].textColour, DimTextColour(kTint));
    ui->BuildDrawLayers();
    const MultiLineText& lines = *balloon->Lines();
    size_t drawnLines = 0;
    for (int n = 0; n < kDrawLayerCount; ++n)
      for (const UISpriteRecord* r : Layer(n))
        for (size_t i = 0; i < lines.LineCount(); ++i)
          if (r->font != nullptr && lines.Line(i) == r->caption) {
            ++drawnLines;
            EXPECT_EQ(r->font->textColour, DimTextColour(kTint)) << r->caption;
          }
    // Guards the colour check in the loop, which would pass unnoticed if no drawn record matched a
    // line's caption.
    EXPECT_EQ(drawnLines, lines.LineCount());
    delete balloon;
  }
}

// "abc" is three letters of 8 pixels. In a box from 100 to 300, alignment 2 starts the text at 300
// - (24 + 8) = 268, alignment 0 at 100 + 8 and alignment 3 at 100 + 2. Alignment 9 falls in with
// 0.
TEST_F(Texts, AlignmentsPlaceTheTextInsideTheBox) {
  struct Case {
    int alignment;
    float left;
  } cases[] = {{0, 108}, {2, 100 + 200 - (3 * 8 + 8)}, {3, 102}, {4, 100 + 8 + 104}, {9, 108}};
  for (const Case& c : cases) {
    auto* label = new SText(-1, "abc", 0xFFFFFFFF, 100, 50, 200, 20, 0, 0, 0, c.alignment);
    ui->AddControl(label);
    ui->BuildDrawLayers();
    EXPECT_EQ(label->textLayers[0].x, c.left) << c.alignment;
    EXPECT_EQ(LayerOf(label->textLayers[0]), 1);
    delete label;
  }
}

class EditLines : public Texts {
protected:
  // Takes the focus for the new line, so a second call takes it away from the line made before.
  // The line joins the container first and is focused there afterwards.
  SEditableText* AddEdit(int32_t maxLength = 20, int32_t password = 0, float width = 200) {
    auto* edit = new SEditableText(-1, "", maxLength, password, 0xFFFFFFFF, 0, 0, width, 20, 0,
                                   0, 0, 0);
    edit->SetEventListener(&listener);
    ui->AddControl(edit);
    ui->SetFocus(edit);
    return edit;
  }
  // Goes through unsigned char so that bytes from 0x80 up arrive as 128 to 255 and not as negative
  // numbers, which the two-byte and UTF-8 texts depend on.
  void Type(SEditableText* edit, const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
      edit->OnCharEvent(static_cast<unsigned char>(*c), 0);
  }
  RecordingListener listener;
};

TEST_F(EditLines, APasswordShowsBulletsAndTheCaretBlinksAfterThem) {
  SEditableText* edit = AddEdit(20, 1);
  Type(edit, "abc");
  EXPECT_STREQ(edit->GetEditText(), "abc");
  EXPECT_STREQ(edit->GetText(), "\x95\x95\x95");
  while ((platform::timeGetTime() / 530) % 2 == 0) Wait(1);  // the caret's shown half
  ui->BuildDrawLayers();
  EXPECT_STREQ(edit->GetText(), "\x95\x95\x95|");
  EXPECT_STREQ(edit->GetEditText(), "abc") << "the caret is never typed";
  // The caret shows in the odd 530 ms halves of the clock. The loop above stops inside such a
  // half, so 530 ms more always lands in a hidden one.
  Wait(530);
  ui->BuildDrawLayers();
  EXPECT_STREQ(edit->GetText(), "\x95\x95\x95");
}

TEST_F(EditLines, ALineThatLosesTheFocusLosesItsCaret) {
  SEditableText* edit = AddEdit();
  Type(edit, "ab");
  while ((platform::timeGetTime() / 530) % 2 == 0) Wait(1);  // the caret's shown half
  ui->BuildDrawLayers();
  ASSERT_STREQ(edit->GetText(), "ab|");
  // No time passes between here and the next build, so the blink is still in its shown half and a
  // missing caret can only come from the lost focus.
  auto* other = AddEdit();
  ASSERT_EQ(edit->focused, 0);
  ASSERT_EQ(other->focused, 1);
  ui->BuildDrawLayers();
  EXPECT_STREQ(edit->GetText(), "ab") << "no caret in the line without the focus";
  EXPECT_STREQ(other->GetText(), "|");
}

// A line longer than its box (the chat line takes 250 bytes; one rendered text draws 82 and
// nothing from 120 on) shows its end with the caret after it: the most letters that fit the
// box beside the caret, from a letter's start, the same with the caret's blink on and off.
// The text typed stays whole.
TEST_F(EditLines, ALineTooLongForItsBoxShowsItsEndAndTheCaret) {
  // Whole pieces after dots, `bytes` long in all.
  const auto pieces = [](const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    // The padding goes in front so that the text ends on a whole piece. The first case has 7
    // pieces of 33 bytes = 231, so 15 dots make 246, and "fim!" brings it to the limit of 250.
    return std::string(bytes - text.size(), '.') + text;
  };
  const struct {
    const char* name;
    std::string typed;
    float width;
  } cases[] = {
      {"250 bytes in the chat line's box", pieces("o bau da caixa de entrada encheu ", 246) + "fim!", 271},
      {"UTF-8 accents", pieces("poção de cura ", 200) + "fim!", 271},
      {"two-byte characters", pieces("\xC7\xD1\xB1\xB9 ", 200) + "\xBE\xEE", 271},
      {"a narrow box fits fewer than 82 bytes", pieces("WWWW ", 100), 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SEditableText* edit = AddEdit(250, 0, c.width);
    Type(edit, c.typed.c_str());
    ASSERT_EQ(std::string(edit->GetEditText()), c.typed) << "the text typed stays whole";
    while ((platform::timeGetTime() / 530) % 2 == 0) Wait(1);  // the caret's shown half
    ui->BuildDrawLayers();
    const std::string caption = edit->GetText();
    ASSERT_GE(caption.size(), 2u);
    ASSERT_EQ(caption.back(), '|');
    const std::string end = caption.substr(0, caption.size() - 1);
    // What is shown must be a tail of the typed text, so its length gives the byte where it
    // starts.
    const size_t from = c.typed.size() - end.size();
    EXPECT_EQ(c.typed.substr(from), end) << "the end of the text";
    const std::vector<size_t> letters = LetterStarts(c.typed);
    const auto at = std::find(letters.begin(), letters.end(), from);
    ASSERT_NE(at, letters.end()) << "starts inside a letter";
    ASSERT_NE(at, letters.begin()) << "the whole text is shown";
    const float room = c.width - 8;
    EXPECT_LE(caption.size(), 82u);
    EXPECT_LE(static_cast<float>(MeasureTextWidth(caption)), room);
    // Starts one letter earlier to prove that the tail is the longest possible: it must break
    // either the 82 byte limit or the room. Stepping back is valid because the tail was asserted
    // not to start at the first letter.
    const std::string oneMore = c.typed.substr(*(at - 1)) + "|";
    EXPECT_TRUE(oneMore.size() > 82 || static_cast<float>(MeasureTextWidth(oneMore)) > room) << "one letter more would fit";
    EXPECT_STREQ(edit->fonts[0].text, caption.c_str()) << "drawn whole";
    EXPECT_GT(edit->fonts[0].lineCount, 0);
    Wait(530);
    ui->BuildDrawLayers();
    EXPECT_EQ(edit->GetText(), end) << "the caret's blink does not move the text";
    // A narrower box shows less of the end.
    edit->SetSize(c.width / 2, 20);
    ui->BuildDrawLayers();
    const std::string narrower = edit->GetText();
    // The blink is in its hidden half here, yet the caret's width still counts: for the 271 pixel
    // box the half is 135.5, which leaves 127.5 for text and caret.
    EXPECT_LE(static_cast<float>(MeasureTextWidth(narrower + "|")), c.width / 2 - 8);
    EXPECT_LT(narrower.size(), end.size());
    EXPECT_EQ(c.typed.substr(c.typed.size() - narrower.size()), narrower);
  }
}

// The keys are Windows virtual key codes: Page Up, Up, Page Down, Down and Delete report 2 to 6. A
// letter's key press returns 0, since its text comes through OnCharEvent. Enter reports 0 and Tab
// 1. The line keeps the focus when it is disabled, so the refusals at the end come from the
// enabled flag.
TEST_F(EditLines, KeysAreReportedOnlyWhileEnabledAndFocused) {
  SEditableText* edit = AddEdit();
  struct Case {
    int key, code;
  } cases[] = {{33, 2}, {38, 3}, {34, 4}, {40, 5}, {46, 6}};
  for (const Case& c : cases) {
    listener.heard.clear();
    EXPECT_EQ(edit->OnKeyDownEvent(c.key), 1);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].second, c.code);
  }
  EXPECT_EQ(edit->OnKeyDownEvent(65), 0);
  EXPECT_EQ(edit->OnKeyUpEvent(65), 1) << "releases are swallowed while typing";
  listener.heard.clear();
  for (int c : {13, 9}) edit->OnCharEvent(c, 0);
  EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{0, 0}, {0, 1}}));
  EXPECT_EQ(edit->OnCharEvent('%', 0), 0) << "refused";
  edit->SetEnabled(0);
  EXPECT_EQ(edit->OnKeyDownEvent(33), 0);
  EXPECT_EQ(edit->OnCharEvent('a', 0), 0);
}

// Escape is taken in both modes. With g_FocusEditOnly set it leaves text and focus alone; without
// it, it empties the line and gives up the focus.
TEST_F(EditLines, AFullLineDropsCharactersAndEscapeFollowsTheFocusMode) {
  SEditableText* edit = AddEdit(3);
  Type(edit, "abcd");
  EXPECT_STREQ(edit->GetEditText(), "abc");
  g_FocusEditOnly = 1;
  EXPECT_EQ(edit->OnCharEvent(27, 0), 1);
  EXPECT_STREQ(edit->GetEditText(), "abc");
  EXPECT_EQ(ui->focused, edit);
  g_FocusEditOnly = 0;
  EXPECT_EQ(edit->OnCharEvent(27, 0), 1);
  EXPECT_STREQ(edit->GetEditText(), "");
  EXPECT_EQ(ui->focused, nullptr);
  EXPECT_EQ(edit->focused, 0);
}

// Removing one byte would leave a lone lead byte behind the "a". On a line already empty Backspace
// reports code 7 instead, and the list is cleared just before so that this event stands alone.
TEST_F(EditLines, BackspaceTakesAWholeTwoByteCharacter) {
  SEditableText* edit = AddEdit();
  Type(edit, "a\xB0\xA1");
  edit->OnCharEvent(8, 0);
  EXPECT_STREQ(edit->GetEditText(), "a");
  edit->OnCharEvent(8, 0);
  listener.heard.clear();
  edit->OnCharEvent(8, 0);
  EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{0, 7}}));
}

// Points ui at the scene's container before adding the line, because AddEdit uses whatever ui
// holds. The buttons get the ids 90129 to 90136, one for each channel from 0 to 7.
class ChatLine : public EditLines {
protected:
  ChatLine() {
    field = Install<KNFieldScene>();
    ui = field->ControlContainer;
    field->channel7Command = "gritar";
    for (uint32_t n = 0; n < 8; ++n) {
      auto* button = new SControl(0, 0, 1, 1);
      button->SetControlID(90129 + n);
      ui->AddControl(button);
    }
    edit = AddEdit(100);
  }
  KNFieldScene* field;
  SEditableText* edit;
};

TEST_F(ChatLine, PrefixesSwitchTheChannel) {
  Type(edit, "-");
  EXPECT_EQ(field->selectedChatChannel, 3);
  EXPECT_EQ(field->chatPrefix, "-");
  Type(edit, "-");
  EXPECT_EQ(field->selectedChatChannel, 4);
  EXPECT_EQ(field->chatPrefix, "--");
  EXPECT_STREQ(edit->GetEditText(), "--");
  edit->OnCharEvent(8, 0);
  EXPECT_EQ(field->selectedChatChannel, 3) << "the prefix left after a Backspace";
  // Setting the text is followed by a Backspace on the empty line, which makes the prefix be read
  // again and brings the channel back to 0.
  edit->SetEditText("");
  edit->OnCharEvent(8, 0);
  EXPECT_EQ(field->selectedChatChannel, 0);
  EXPECT_EQ(field->chatPrefix, "");
  Type(edit, "@@");
  EXPECT_EQ(field->selectedChatChannel, 5);
}

TEST_F(ChatLine, ASlashLineWithABlankWhispersUnlessItIsALocalCommand) {
  struct Case {
    const char* line;
    int channel;
  } cases[] = {{"/ana ", 1}, {"/limpar ", 6}, {"/ ana", 6}, {"/gritar", 7}, {"/ana", 6}};
  for (const Case& c : cases) {
    // Starting from 6 makes a 6 afterwards mean that the channel was left alone. The typed "x"
    // triggers the reading: "/ana " becomes "/ana x" and whispers, while "/ana" becomes "/anax",
    // which has no blank.
    field->SelectChatChannel(6);
    edit->SetEditText(c.line);
    Type(edit, "x");
    EXPECT_EQ(field->selectedChatChannel, c.channel) << c.line;
  }
}

TEST_F(ChatLine, WithoutTheChannelButtonOnlyThePrefixChanges) {
  // 90132 is 90129 + 3, the button of the channel that "-" selects.
  ui->FindControl(90132)->Removed = 1;
  Type(edit, "-");
  EXPECT_EQ(field->chatPrefix, "-");
  EXPECT_EQ(field->selectedChatChannel, 0);
}

}  // namespace
