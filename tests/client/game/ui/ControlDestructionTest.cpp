// A control that goes away leaves nothing of itself in its container: no linked record,
// no captured, focused or modal pointer (ASan reports any use after free).
#include <gtest/gtest.h>

#include <vector>

#include "../core/scene/SceneFixture.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"

namespace {

// Deletes panels while the container still points at them, then checks that each pointer and link
// is gone. The fixture binds ui to the container of an installed scene, and the tests write its
// layers, slots and focus directly instead of reaching them through events. Records live inside
// their controls, so a link left behind would lead into freed memory.
class ControlDestruction : public SceneFixture {
protected:
  ControlDestruction() : ui(*Install()->ControlContainer) {}

  SPanel* AddPanel(SControl* parent = nullptr) {
    auto* panel = new SPanel(-1, 0, 0, 10, 10, 0xFF000000, 3);
    if (parent != nullptr)
      parent->AddChild(panel);
    else
      ui.AddControl(panel);
    return panel;
  }
  // Follows next from the head only. A stale tail would not show here, which is why the tests
  // check tail separately.
  std::vector<UISpriteRecord*> Layer(int n) {
    std::vector<UISpriteRecord*> out;
    for (UISpriteRecord* r = ui.layers[n].head; r != nullptr; r = r->next) out.push_back(r);
    return out;
  }

  SControlContainer& ui;
};

TEST_F(ControlDestruction, ALinkedRecordLeavesItsLayer) {
  SPanel* first = AddPanel();
  SPanel* middle = AddPanel();
  SPanel* last = AddPanel();
  // Linked by hand, so the order on layer 7 is known without a draw pass.
  for (SPanel* p : {first, middle, last}) AppendSpriteToLayer(ui.layers, &p->sprite, 7);
  UISpriteRecord* kept[] = {&first->sprite, &last->sprite};
  delete middle;
  EXPECT_EQ(Layer(7), (std::vector<UISpriteRecord*>(std::begin(kept), std::end(kept))));
  delete last;
  EXPECT_EQ(ui.layers[7].tail, &first->sprite);
  SPanel* added = AddPanel();
  // The append continues from the tail, so a tail still naming the deleted panel would write into
  // freed memory and lose the new record.
  AppendSpriteToLayer(ui.layers, &added->sprite, 7);
  EXPECT_EQ(Layer(7), (std::vector<UISpriteRecord*>{&first->sprite, &added->sprite}));
}

TEST_F(ControlDestruction, CapturedFocusedAndModalPointersAreCleared) {
  SPanel* held = AddPanel();
  ui.captured = held;
  ui.focused = held;
  // One control may sit in several slots, and deleting it has to clear them all, not just the
  // first match.
  ui.modalSlots[0] = ui.modalSlots[5] = held;
  delete held;
  EXPECT_EQ(ui.captured, nullptr);
  EXPECT_EQ(ui.focused, nullptr);
  for (SControl* slot : ui.modalSlots) EXPECT_NE(slot, held);
  // Characters go to the focused control alone: a forgotten pointer would be called here.
  EXPECT_EQ(ui.OnCharEvent('a', 0), 0) << "no focused control to hear the character";
  EXPECT_EQ(ui.WantsImeOff(), 0);
}

TEST_F(ControlDestruction, AChildGoingWithItsParentIsForgottenToo) {
  SPanel* window = AddPanel();
  SPanel* child = AddPanel(window);
  AppendSpriteToLayer(ui.layers, &child->sprite, 2);
  ui.focused = child;
  ui.modalSlots[3] = child;
  // Only the window is deleted by the test; the child goes through the parent's destructor and
  // must clean up just the same. Its record was alone on layer 2, so head and tail both become
  // null.
  delete window;
  EXPECT_EQ(ui.focused, nullptr);
  EXPECT_EQ(ui.modalSlots[3], nullptr);
  EXPECT_EQ(ui.layers[2].head, nullptr);
  EXPECT_EQ(ui.layers[2].tail, nullptr);
}

}  // namespace
