#pragma once
// The field's controls for playing by touch: sixteen round buttons (attack with a ring of
// five quick-slot skills, the page switch, two item hotkeys, six window buttons and the aim
// marker), a joystick in the lower left corner, a thin experience bar, a shortcut-assignment
// bar and a target-picking bar. It also lines up the field's top-right windows and hides the
// buttons they cover. The field scene holds at most one and deletes it; the HUD's controls
// belong to the scene's control tree, the HUD only points at them.
#include <array>
#include <cstdint>

class KNFieldScene;
class SButton;
class SControl;
class SGridControl;
class SPanel;
class SText;
class SWindowPanel;

inline constexpr int kTouchButtons = 16;
inline constexpr uint32_t kTouchButtonFirstId = 990000;  // button n has id 990000 + n
inline constexpr int32_t kTouchLayoutVersion = 100;     // `layoutVersion` after a layout

// The circle of one button in screen pixels.
struct TouchCircle {
  float centerX = 0, centerY = 0, radius = 0;
};

// The sixteen circles for a screen: the attack ring in the lower right corner, the hotkeys
// above it, the window row along the top edge and the aim marker beside the ring.
std::array<TouchCircle, kTouchButtons> BuildJoystickGeometry(float screenW, float screenH, float marginX,
                                                             float marginY, float scale);

class TouchHud {
public:
  // Makes the HUD's controls, hidden until the first Update lays them out, in the scene's
  // control tree with the scene as their listener.
  explicit TouchHud(KNFieldScene* scene);

  // Places everything for the current screen; nothing without button 0 or a render device.
  void Layout();
  // Per frame: the buttons from the quick slots and hotkeys, the joystick, the panels.
  void Update();
  // Shows button n's icon from a texture set entry (greyed or white), or hides it for a
  // negative texture; the label moves under the icon or to the middle.
  void SetButtonIcon(int n, int32_t textureIndex, int32_t setEntry, bool greyed);
  void UpdateJoystick();
  void UpdatePanels();
  void LayoutTopRightPanels();
  void UpdateShortcutAssign();
  void UpdateTargetPicker();
  void UpdateToggleButton();
  // Keeps the scene's target while it is attackable, else takes the nearest monster the
  // automatic target filter lets through; 0 when neither is there.
  int RefreshTarget();
  // The action of button n (0..15).
  void OnAction(int n);
  // Escape closes the shown one of the status window, the extra window and the picking
  // bar, in this order; false when none was shown.
  bool CloseOnEscape();

  struct Button {
    SButton* background = nullptr;
    SPanel* icon = nullptr;   // child of the background
    SText* label = nullptr;   // child of the background
  };
  struct ToggleButton {
    SButton* button = nullptr;
    SText* caption = nullptr;
    SPanel* backdrop = nullptr;
    uint8_t usable = 1, lit = 0, on = 1;
  };
  struct AssignSlot {
    SButton* button = nullptr;
    SPanel* icon = nullptr;
  };
  struct CaptionButton {
    SButton* button = nullptr;
    SText* caption = nullptr;
  };

  KNFieldScene* scene;  // owner, not owned
  std::array<Button, kTouchButtons> buttons{};
  std::array<TouchCircle, kTouchButtons> geometry{};
  std::array<uint8_t, kTouchButtons> highlighted{};
  int32_t page = 0;        // 0: quick slots 1-5 on buttons 1-5; 1: slots 6-10
  int32_t aimButton = -1;  // the quick-slot button whose skill waits for a ground point
  float hudScale = 1.0f;
  float buttonSize = 66.0f;
  float joystickHomeX = 0, joystickHomeY = 0;
  uint8_t joystickActive = 0;  // a finger holds the joystick
  float joystickBaseX = 0, joystickBaseY = 0;
  float joystickKnobX = 0, joystickKnobY = 0;
  SPanel* joystickBase = nullptr;
  SPanel* joystickKnob = nullptr;
  uint8_t steering = 0;  // the joystick drives the player
  uint8_t laidOut = 0;
  int32_t layoutVersion = 0;
  float bottomBarHomeX = -1;  // negative until the HUD first moves the bottom bar
  SPanel* expBarBack = nullptr;
  SPanel* expBarFill = nullptr;
  float expBarWidth = 0;
  SPanel* pickerBar = nullptr;
  SText* pickerText = nullptr;
  SControl* pickerPartA = nullptr;
  SControl* pickerPartB = nullptr;
  CaptionButton pickerButton;
  uint8_t pickerInfo = 0, pickerInfoWide = 0;
  SPanel* assignBar = nullptr;
  SText* assignLabel = nullptr;
  std::array<AssignSlot, 10> assignSlots{};
  ToggleButton clearToggle;
  int32_t assignSkill = 0;  // item-list index of the skill being assigned; below 1 none
  uint8_t assignPassive = 0;
  uint8_t clearMode = 0;  // touching a shortcut clears it
  SWindowPanel* statusWindow = nullptr;
  SWindowPanel* extraWindow = nullptr;

private:
  // The skill bar the quick-slot buttons show: the second while it is shown, else the first.
  SGridControl* ShownSkillBar() const;
  // No modal control is up.
  bool TopIsRoot() const;
  void ShowQuickSlotButtons(SGridControl* bar);
  void ShowHotkeyButton(int n, SGridControl* grid);
  void PlaceLabel(int n, bool underIcon);
  void SteerTowardKnob(float ux, float uy);
  void UpdateExperienceBar(bool bigWindowOpen);
  // Lines up the top-right windows; the left edge they leave free.
  float LineUpWindows();
  void HideCoveredButtons();
  void ShowPromptPicker();
  void ShowInfoPicker();
  void UseQuickSlot(int n);
};
