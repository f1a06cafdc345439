// The container: mouse dispatch over the modal slots, key walks, focus, FindControl and
// the draw layers with their overrides.
#include <string>

#include "UIFixture.h"
#include "game/core/scene/KNScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// A control that notes the mouse coordinates and keys it gets and answers as told.
class Probe : public SControl {
public:
  Probe(float px, float py, float w, float h) : SControl(px, py, w, h) {}
  // Notes the coordinates exactly as the container hands them over, so a test can read the
  // translation made on the way down. The base handler is not called, so hovered is not updated
  // here.
  int OnMouseEvent(uint32_t, uintptr_t, int px, int py) override {
    seen.push_back(std::to_string(px) + "," + std::to_string(py));
    return mouseAnswer;
  }
  int OnKeyDownEvent(int) override {
    ++keys;
    return keyAnswer;
  }
  // Links the probe's own record at the parent origin plus its position. drawnOn keeps the layer
  // that was asked for even if the append drops the record, which is how the depth test tells the
  // two apart.
  void AddToDrawList(UISpriteLayer* layers, float px, float py, int layer, int) override {
    record.x = px + x, record.y = py + y;
    AppendSpriteToLayer(layers, &record, layer);
    drawnOn = layer;
  }
  std::vector<std::string> seen;
  int mouseAnswer = 0, keyAnswer = 0, keys = 0, drawnOn = -1;
  UISpriteRecord record;
};

class Container : public UIFixture {
protected:
  // Both globals change how presses and focus behave and outlive the fixture, so a test that sets
  // them must not pass them on to the next one.
  ~Container() override {
    g_LeftPressStarted = 0;
    g_FocusEditOnly = 0;
  }
  // Attaches the control to the given parent, or to the container's top level without one, and
  // returns it with its own type so that probe fields stay reachable.
  template <class T>
  T* Add(T* control, SControl* parent = nullptr) {
    if (parent != nullptr)
      parent->AddChild(control);
    else
      ui->AddControl(control);
    return control;
  }
};

TEST_F(Container, AShownModalSlotTakesTheMouseFromTheRoot) {
  Probe* under = Add(new Probe(0, 0, 100, 100));
  Probe* dialog = Add(new Probe(10, 10, 50, 50));
  dialog->modal = 1;
  ui->modalSlots[4] = dialog;
  EXPECT_EQ(ui->GetTopControl(), dialog);
  ui->OnMouseEvent(512, 0, 20, 20);
  EXPECT_TRUE(under->seen.empty());
  // The dialog sits at (10, 10) but hears (20, 20): coordinates are relative to the parent's
  // origin, not to the control itself.
  EXPECT_EQ(dialog->seen, std::vector<std::string>{"20,20"}) << "the top control's own parent origin";

  // A slot counts only while its control is both visible and modal. Each release breaks one of the
  // two conditions while the slot still points at the dialog. The unary plus turns both lambdas
  // into the same function pointer type, which the list needs.
  for (auto release : {+[](Probe* d) { d->SetVisible(0); }, +[](Probe* d) { d->modal = 0; }}) {
    under->seen.clear();
    // Restores both conditions, so that each release is tested alone.
    dialog->SetVisible(1), dialog->modal = 1;
    release(dialog);
    ui->OnMouseEvent(512, 0, 20, 20);
    EXPECT_EQ(under->seen.size(), 1u);
    EXPECT_EQ(ui->GetTopControl(), ui->root);
  }
}

TEST_F(Container, EveryControlGetsTheEventRelativeToItsParentWithTruncatedOrigins) {
  Probe* outer = Add(new Probe(10.7f, 20.2f, 300, 300));
  Probe* inner = Add(new Probe(5.9f, 5, 100, 100), outer);
  Probe* leaf = Add(new Probe(1, 1, 10, 10), inner);
  Probe* hidden = Add(new Probe(0, 0, 10, 10), outer);
  Add(new Probe(0, 0, 10, 10), hidden);
  hidden->SetVisible(0);
  inner->mouseAnswer = 1;
  // Each origin is truncated on its own: 100 - 10 = 90 for inner, then 90 - 5 = 85 for leaf.
  // Adding 10.7 and 5.9 first would truncate to 16 and give 84. One handler answering 1 is enough
  // for the result 1.
  EXPECT_EQ(ui->OnMouseEvent(513, 1, 100, 100), 1);
  EXPECT_EQ(outer->seen, std::vector<std::string>{"100,100"});
  EXPECT_EQ(inner->seen, std::vector<std::string>{"90,80"});
  EXPECT_EQ(leaf->seen, std::vector<std::string>{"85,75"}) << "a handler answering 1 stops nothing";
  EXPECT_TRUE(hidden->seen.empty());
  inner->mouseAnswer = 0;
  EXPECT_EQ(ui->OnMouseEvent(513, 1, 100, 100), 0);
}

TEST_F(Container, OverlappingButtonsBothReportAPress) {
  RecordingListener listener;
  for (uint32_t id : {1u, 2u}) {
    SButton* b = Add(new SButton(3, 10, 10, 50, 20, 0xFFFFFFFF, 0, nullptr));
    b->SetControlID(id);
    b->SetEventListener(&listener);
  }
  g_LeftPressStarted = 1;
  // Clears the debounce for both buttons. They then report at the same instant, so the click
  // interval of one does not swallow the report of the other.
  Wait(1000);
  EXPECT_EQ(ui->OnMouseEvent(513, 1, 20, 20), 1);
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(Container, APressOnAnEditLineMovesTheFocusThereAndShowsTheImeLabel) {
  auto* edit = Add(new SEditableText(-1, "", 20, 0, 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0));
  auto* button = Add(new SButton(3, 0, 100, 50, 20, 0xFFFFFFFF, 0, nullptr));
  g_LeftPressStarted = 1;
  ui->OnMouseEvent(513, 1, 10, 110);
  EXPECT_EQ(button->focused, 1);
  EXPECT_EQ(ui->focused, nullptr) << "a button's focus is its own";
  // Hidden by hand first, so that the check below can only pass if the focus change shows the
  // label again.
  scene->ImeModeText->SetVisible(0);
  ui->OnMouseEvent(513, 1, 10, 10);
  EXPECT_EQ(ui->focused, edit);
  EXPECT_EQ(scene->ImeModeText->visible, 1);

  // In this mode both calls below are ignored, the null one too, so the edit line keeps the focus.
  // Once the mode is off, null drops the focus and hides the label.
  g_FocusEditOnly = 1;
  ui->SetFocus(nullptr);
  ui->SetFocus(button);
  EXPECT_EQ(ui->focused, edit) << "only edit lines take the focus in that mode";
  g_FocusEditOnly = 0;
  ui->SetFocus(nullptr);
  EXPECT_EQ(edit->focused, 0);
  EXPECT_EQ(scene->ImeModeText->visible, 0);
}

// A control that keeps the item tooltip alive on the moves it takes, as an item grid does.
class TooltipKeeper : public Probe {
public:
  using Probe::Probe;
  // The flag is raised whatever the probe will answer, which makes the case "kept but not taken"
  // possible.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) override {
    if (keepAlive && message == 512) g_TooltipKeepAlive = 1;
    return Probe::OnMouseEvent(message, wParam, px, py);
  }
  bool keepAlive = false;
};

// A move needs both an answer of 1 and the keep-alive flag to leave the tooltip up; a press needs
// only the answer. The second case also shows that the flag raised in the first does not carry
// over to the next event.
TEST_F(Container, TheItemTooltipHidesUnlessAControlTakesTheEventAndKeepsItAlive) {
  auto* tooltip = Add(new SPanel(-1, 300, 300, 50, 50, 0xFF000000, 3));
  scene->TooltipPanel = tooltip;
  TooltipKeeper* grid = Add(new TooltipKeeper(0, 0, 100, 100));
  struct Case {
    uint32_t message;
    int answer;
    bool keepAlive, shown;
  } cases[] = {
      {512, 1, true, true},    // the grid shows a tooltip for the pointer
      {512, 1, false, false},  // taken, but nobody keeps the tooltip
      {512, 0, true, false},   // kept, but nobody took the move
      {513, 1, false, true},   // a taken press leaves it
      {513, 0, false, false},  // a press nobody takes hides it
  };
  for (const Case& c : cases) {
    // The previous case may have hidden the tooltip, so each one starts with it shown.
    tooltip->SetVisible(1);
    grid->mouseAnswer = c.answer;
    grid->keepAlive = c.keepAlive;
    ui->OnMouseEvent(c.message, 0, 10, 10);
    EXPECT_EQ(tooltip->visible, c.shown ? 1 : 0) << c.message << " " << c.answer << " " << c.keepAlive;
  }
  delete tooltip;
  EXPECT_EQ(scene->TooltipPanel, nullptr) << "the scene keeps no pointer to a deleted panel";
  // Dispatch must also work while the scene has no tooltip panel.
  ui->OnMouseEvent(512, 0, 10, 10);
}

TEST_F(Container, KeysWalkTheWholeTreeUntilOneTakesThem) {
  Probe* dialog = Add(new Probe(0, 0, 10, 10));
  dialog->modal = 1;
  ui->modalSlots[1] = dialog;
  Probe* hidden = Add(new Probe(0, 0, 10, 10));
  hidden->SetVisible(0);
  hidden->keyAnswer = 1;
  Probe* taker = Add(new Probe(0, 0, 10, 10));
  // Added after taker but asked before it: the key walk goes from the newest control to the
  // oldest, so dialog, the first one added, comes last.
  Probe* before = Add(new Probe(0, 0, 10, 10));
  taker->keyAnswer = 1;
  EXPECT_EQ(ui->OnKeyDownEvent(65), 1);
  EXPECT_EQ(before->keys, 1);
  EXPECT_EQ(taker->keys, 1);
  EXPECT_EQ(dialog->keys, 0) << "the walk stops at the first taker";
  EXPECT_EQ(hidden->keys, 0);
  // With no taker left the walk runs to its end, reaches dialog and returns 0. The hidden probe
  // would have answered 1 if asked.
  taker->keyAnswer = 0;
  EXPECT_EQ(ui->OnKeyDownEvent(65), 0);
  EXPECT_EQ(dialog->keys, 1) << "modal slots are not consulted for keys";
}

TEST_F(Container, FindControlSearchesHiddenControlsButNotRemovedOnes) {
  Probe* hidden = Add(new Probe(0, 0, 10, 10));
  hidden->SetVisible(0);
  Probe* inner = Add(new Probe(0, 0, 10, 10), hidden);
  inner->SetControlID(777);
  EXPECT_EQ(ui->FindControl(777), inner);
  // Removed on the parent cuts off the whole subtree for the search, while invisibility does not.
  hidden->Removed = 1;
  EXPECT_EQ(ui->FindControl(777), nullptr);
}

TEST_F(Container, DeepLevelsClimbTheLayersAndOverridesHoldTheirSubtrees) {
  // A chain of 30 levels below the root: the 30th lands on layer 30 and is dropped.
  SControl* parent = ui->root;
  std::vector<Probe*> chain;
  for (int depth = 1; depth <= 30; ++depth) {
    chain.push_back(new Probe(0, 0, 10, 10));
    parent->AddChild(chain.back());
    parent = chain.back();
  }
  ui->BuildDrawLayers();
  // Index 28 is the 29th level, so layer 29 is the last one that still takes a record.
  EXPECT_EQ(LayerOf(chain[28]->record), 29);
  EXPECT_EQ(chain[29]->drawnOn, 30);
  EXPECT_EQ(LayerOf(chain[29]->record), -1);

  // Nested overrides: after the inner subtree the outer override's layer comes back.
  chain[0]->Removed = 1;
  Probe* outer = Add(new Probe(0, 0, 10, 10));
  outer->drawLayer = 20;
  Probe* later = Add(new Probe(0, 0, 10, 10), outer);
  Probe* inner = Add(new Probe(0, 0, 10, 10), outer);
  inner->drawLayer = 25;
  Probe* innerChild = Add(new Probe(0, 0, 10, 10), inner);
  ui->BuildDrawLayers();
  // Below an override the layer stops climbing: the child stays on 25 and does not move to 26.
  EXPECT_EQ(innerChild->drawnOn, 25);
  EXPECT_EQ(later->drawnOn, 20);
}

TEST_F(Container, ANinthNestedOverrideIsIgnored) {
  SControl* parent = ui->root;
  std::vector<Probe*> chain;
  for (int i = 0; i < 9; ++i) {
    chain.push_back(Add(new Probe(0, 0, 10, 10), parent));
    // The overrides run from 10 to 18. Eight can nest, so the eighth probe sets 17 and the ninth,
    // asking for 18, stays on 17.
    chain.back()->drawLayer = 10 + i;
    parent = chain.back();
  }
  ui->BuildDrawLayers();
  EXPECT_EQ(chain[7]->drawnOn, 17);
  EXPECT_EQ(chain[8]->drawnOn, 17);
}

TEST_F(Container, TheCursorIsDrawnLastOnLayer29EvenWithNothingElseShown) {
  for (SControl* c : {static_cast<SControl*>(scene->ImeModeText)}) c->SetVisible(0);
  ui->root->SetVisible(0);
  ui->BuildDrawLayers();
  const std::vector<const UISpriteRecord*> top = Layer(29);
  // An assertion that ends the test, because back() on an empty vector is undefined.
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.back(), &ui->cursor->sprite);
  EXPECT_EQ(g_SCursor, ui->cursor);
  delete scene->ControlContainer;
  // The scene outlives this test body, so its pointer to the deleted container has to be cleared
  // by hand.
  scene->ControlContainer = nullptr;
  EXPECT_EQ(g_SCursor, nullptr) << "no dangling cursor after the container goes";
}

}  // namespace
