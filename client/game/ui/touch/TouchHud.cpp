// The touch HUD's controls and its frame update: the quick-slot buttons with their
// cool-downs, the page switch, the item hotkeys and the selected states, then the joystick
// and the panels.
#include "game/ui/touch/TouchHud.h"

#include <cstdio>

#include "game/field/KNFieldScene.h"
#include "game/render/KNFont2.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SWindowPanel.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

constexpr uint32_t kButtonColour = 0x90303840, kIconWhite = 0xFFFFFFFF, kIconGrey = 0xFF606060;
constexpr uint32_t kLabelColour = 0xFFF0E8D8, kBarColour = 0xC0101010, kWindowColour = 0xE0181818;
constexpr uint32_t kExpBackColour = 0x80000000, kExpFillColour = 0xFFE0B040;
constexpr uint32_t kJoystickBaseColour = 0x60FFFFFF;
constexpr int kQuickSlotButtons = 5, kPageButton = 6, kHotkeyQ = 7, kHotkeyW = 8;
// The labels of the buttons the frame update does not write (quick slots and page do).
constexpr const char* kFixedLabels[kTouchButtons] = {"Atacar", "", "", "", "", "", "", "Q", "W",
                                                     "Inv", "Pers", "Téc", "Mapa", "Chat", "Mais", "Mirar"};

// Texture -2: a plain quad blended by its colour's alpha, so the world shows through.
constexpr int32_t kBlendedQuad = -2;

SPanel* PlainPanel(uint32_t colour) { return new SPanel(kBlendedQuad, 0, 0, 0, 0, colour, 4); }

// A centred label in the HUD's pale text colour.
SText* Label(const char* text) { return new SText(-1, text, kLabelColour, 0, 0, 0, 0, 0, 0, 0, 1); }

// A button that reports nothing: touch input drives it, not the mouse.
SButton* PlainButton() { return new SButton(kBlendedQuad, 0, 0, 0, 0, kButtonColour, 1, nullptr); }

// A round button of the HUD, reporting its id to the scene.
SButton* HudButton(KNFieldScene* scene, int n) {
  SButton* button = PlainButton();
  // The id carries the button number, so button 7 reports 990007 to the scene.
  button->SetControlID(kTouchButtonFirstId + static_cast<uint32_t>(n));
  button->SetEventListener(scene->ControlContainer);
  return button;
}

// A control of the tree, hidden until the first layout places it.
template <class T>
T* Hidden(T* control, SControl* parent) {
  // Hides the control before it joins the tree, and returns it in its own type so that the call
  // can be nested in OnLayer and assigned in one statement.
  control->SetVisible(0);
  parent->AddChild(control);
  return control;
}

// Over the field's own HUD, under the windows (26), message boxes (27), tooltip and cursor.
constexpr int32_t kHudLayer = 25, kWindowLayer = 26;

template <class T>
T* OnLayer(T* control, int32_t layer) {
  control->drawLayer = layer;
  return control;
}

}  // namespace

// Without a scene or a control container the constructor stops early and every control pointer
// stays null. Update and Layout test buttons[0].background for this case before they touch the
// scene.
TouchHud::TouchHud(KNFieldScene* owner) : scene(owner) {
  SControlContainer* container = scene != nullptr ? scene->ControlContainer : nullptr;
  if (container == nullptr) return;
  // A parent's first child draws first; each control here is added before what it lies under.
  SControl* root = container->root;
  statusWindow = OnLayer(Hidden(new SWindowPanel(kBlendedQuad, 0, 0, 300, 260, kWindowColour, 4), root), kWindowLayer);
  extraWindow = OnLayer(Hidden(new SWindowPanel(kBlendedQuad, 0, 0, 300, 260, kWindowColour, 4), root), kWindowLayer);
  pickerBar = OnLayer(Hidden(PlainPanel(kBarColour), root), kHudLayer);
  pickerButton.button = PlainButton();
  pickerBar->AddChild(pickerButton.button);
  pickerButton.caption = Label("");
  pickerButton.button->AddChild(pickerButton.caption);
  pickerText = Label("");
  pickerBar->AddChild(pickerText);
  pickerPartA = Hidden(Label(""), pickerBar);
  pickerPartB = Hidden(Label(""), pickerBar);
  assignBar = OnLayer(Hidden(PlainPanel(kBarColour), root), kHudLayer);
  clearToggle.button = PlainButton();
  assignBar->AddChild(clearToggle.button);
  clearToggle.caption = Label("Limpar");
  clearToggle.button->AddChild(clearToggle.caption);
  // Colour 0 has no alpha, so the backdrop is invisible until it is given another colour.
  clearToggle.backdrop = PlainPanel(0);
  clearToggle.button->AddChild(clearToggle.backdrop);
  for (AssignSlot& slot : assignSlots) {
    slot.button = PlainButton();
    assignBar->AddChild(slot.button);
    slot.icon = Hidden(PlainPanel(kIconWhite), slot.button);
  }
  assignLabel = Label("");
  assignBar->AddChild(assignLabel);
  for (int n = 0; n < kTouchButtons; ++n) {
    Button& b = buttons[static_cast<size_t>(n)];
    b.background = OnLayer(Hidden(HudButton(scene, n), root), kHudLayer);
    b.label = Label(kFixedLabels[n]);
    b.background->AddChild(b.label);
    b.icon = Hidden(PlainPanel(kIconWhite), b.background);
  }
  joystickKnob = OnLayer(Hidden(PlainPanel(kIconWhite), root), kHudLayer);
  joystickBase = OnLayer(Hidden(PlainPanel(kJoystickBaseColour), root), kHudLayer);
  expBarFill = OnLayer(Hidden(PlainPanel(kExpFillColour), root), kHudLayer);
  expBarBack = OnLayer(Hidden(PlainPanel(kExpBackColour), root), kHudLayer);
  // Comes last because the toggle's button, caption and backdrop must exist by then.
  UpdateToggleButton();
}

// Looked up anew on each Update, so the buttons follow the player when the second bar is opened or
// closed. The result may be null, which ShowQuickSlotButtons treats as a bar of empty cells.
SGridControl* TouchHud::ShownSkillBar() const {
  SGridControl* second = scene->skillBarGrids[1];
  return second != nullptr && second->visible != 0 ? second : scene->skillBarGrids[0];
}

// Also false when the scene has no control container. The joystick and the buttons that
// HideCoveredButtons handles are hidden while this is false.
bool TouchHud::TopIsRoot() const {
  SControlContainer* container = scene->ControlContainer;
  return container != nullptr && container->GetTopControl() == container->root;
}

// The y is counted from the button's top and depends on its current height, so Layout calls this
// after sizing the background. For a button 56 high and a line of 12, the label sits at 22 when
// centred and at 56 - 12 - 5.04 = 38.96 under an icon.
void TouchHud::PlaceLabel(int n, bool underIcon) {
  const Button& b = buttons[static_cast<size_t>(n)];
  if (b.label == nullptr || b.background == nullptr) return;
  const float h = b.background->height, line = static_cast<float>(g_TextFontHeight);
  b.label->SetPos(0, underIcon ? h - line - 0.09f * h : (h - line) / 2);
}

void TouchHud::SetButtonIcon(int n, int32_t textureIndex, int32_t setEntry, bool greyed) {
  if (n < 0 || n >= kTouchButtons) return;
  SPanel* icon = buttons[static_cast<size_t>(n)].icon;
  if (icon == nullptr) return;
  if (textureIndex < 0) {
    // A hidden icon leaves the whole circle to the label, which goes back to the middle.
    icon->SetVisible(0);
    PlaceLabel(n, false);
    return;
  }
  icon->sprite.textureIndex = textureIndex;
  icon->sprite.setEntry = setEntry;
  icon->sprite.color = greyed ? kIconGrey : kIconWhite;
  icon->SetVisible(1);
  PlaceLabel(n, true);
}

// Cells are numbered from 0 along the bar and the page picks a run of five: on page 1, button 3
// shows cell 1 * 5 + 3 - 1 = 7. UseQuickSlot uses the same sum, so what a button shows and what it
// triggers must change together.
void TouchHud::ShowQuickSlotButtons(SGridControl* bar) {
  for (int k = 1; k <= kQuickSlotButtons; ++k) {
    const int q = page * kQuickSlotButtons + k - 1;
    SGridControlItem* cell = bar != nullptr ? bar->GetItemAt(q, 0) : nullptr;
    char text[16];
    // While a cell cools down, its remaining seconds replace the slot number and its icon turns
    // grey, so 2.34 seconds left reads "2.3".
    if (cell != nullptr && cell->cooldownSeconds > 0) {
      std::snprintf(text, sizeof text, "%.1f", static_cast<double>(cell->cooldownSeconds));
      SetButtonIcon(k, cell->sprite.textureIndex, cell->sprite.setEntry, true);
    } else {
      // The label is the keyboard digit of the slot: cell 7 gives 8, and the tenth cell, 9, gives
      // 10 % 10 = 0.
      std::snprintf(text, sizeof text, "%d", (q + 1) % 10);
      if (cell != nullptr) SetButtonIcon(k, cell->sprite.textureIndex, cell->sprite.setEntry, false);
      else SetButtonIcon(k, -1, 0, false);
    }
    if (SText* label = buttons[static_cast<size_t>(k)].label) label->SetText(text);
  }
}

// A missing grid and an empty one look the same: no icon, with the fixed letter centred in the
// button.
void TouchHud::ShowHotkeyButton(int n, SGridControl* grid) {
  SGridControlItem* item = grid != nullptr ? grid->GetItemByOrigin(0, 0) : nullptr;
  if (item == nullptr) SetButtonIcon(n, -1, 0, false);
  else SetButtonIcon(n, item->sprite.textureIndex, item->sprite.setEntry, false);
}

// The order matters. Icons are shown or hidden first, because Layout sizes an icon only while it
// is shown and places the label to match. Layout comes before the joystick and panel updates,
// which work with the positions and sizes it sets.
void TouchHud::Update() {
  if (buttons[0].background == nullptr) return;
  ShowQuickSlotButtons(ShownSkillBar());
  // Names the page a press leads to, not the current one: page 0 shows slots 1 to 5 and offers
  // "6-0".
  if (SText* label = buttons[kPageButton].label) label->SetText(page == 1 ? "1-5" : "6-0");
  ShowHotkeyButton(kHotkeyQ, scene->itemHotkeyGrids[0]);
  ShowHotkeyButton(kHotkeyW, scene->itemHotkeyGrids[1]);
  for (int n = 0; n < kTouchButtons; ++n) {
    // The attack button is also lit for as long as the scene's attack lock holds, without anyone
    // setting its highlighted entry.
    const bool lit = highlighted[static_cast<size_t>(n)] != 0 || (n == 0 && scene->attackLock != 0);
    buttons[static_cast<size_t>(n)].background->SetSelected(lit ? 1 : 0);
  }
  // Normally true once. Clearing laidOut, or a version other than the current one, makes the next
  // frame place everything again.
  if (laidOut != 1 || layoutVersion != kTouchLayoutVersion) Layout();
  UpdateJoystick();
  UpdatePanels();
  LayoutTopRightPanels();
  UpdateTargetPicker();
}
