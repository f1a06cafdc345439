/*
 * Reads the mouse once a poll and turns it into camera motion, list scrolling and mouse messages
 * for the current scene. PollMouse drives the rest: it stores the motion, offers the wheel to
 * ScrollListUnderCursor, lets DeliverButtons compare the buttons with those of the last poll, and
 * only then saves them as the previous ones. Messages carry the cursor's position, which
 * UpdateCursorFromSystem refreshes for left presses, left releases and the wheel. The input-method
 * functions stand apart and work on the window's current context. Until CreateMouse has made the
 * device, a poll reads nothing.
 */
#include "game/core/input/EventTranslator.h"

#include <algorithm>

#include "game/core/app/NewApp.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/FindScrollableListBox.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SListBox.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/CursorPosition.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

using namespace platform;

EventTranslator* g_EventTranslator = nullptr;
int32_t g_RightPressStarted = 0;
int32_t g_WheelRemainder = 0;

namespace {

// A DirectInput that keeps reporting a lost device would hold the frame forever; a few
// more tries are all a poll spends on it (the next poll tries again).
constexpr int kAcquireRetries = 8;
constexpr int kWheelRowStep = 40;  // wheel units per list row

constexpr uint32_t kLeftDown = WM_LBUTTONDOWN, kLeftUp = WM_LBUTTONUP,
                   kRightDown = WM_RBUTTONDOWN;

// The first modal slot holding a shown modal control, or null.
SControl* TopModal(const SControlContainer& container) {
  for (SControl* control : container.modalSlots)
    if (control != nullptr && control->visible != 0 && control->modal != 0) return control;
  return nullptr;
}

// A control's position on the screen: its own plus its parents'.
void ScreenOrigin(const SControl& control, float& x, float& y) {
  x = 0, y = 0;
  for (const TreeNode* node = &control; node != nullptr; node = node->Parent) {
    // The walk stops at the first parent that is not a control, so nodes above it add nothing.
    const auto* c = dynamic_cast<const SControl*>(node);
    if (c == nullptr) break;
    x += c->x, y += c->y;
  }
}

}  // namespace

EventTranslator::EventTranslator(WindowHandle window) : Window(window) {
  g_EventTranslator = this;
}

EventTranslator::~EventTranslator() {
  if (Mouse != nullptr) {
    Mouse->Unacquire();
    Acquired = 0;
    Mouse->Release();
    Mouse = nullptr;
  }
  if (DirectInput != nullptr) {
    DirectInput->Release();
    DirectInput = nullptr;
  }
  if (ImeContext != nullptr) {
    // The window gets its earlier context back before the translator's own is destroyed, so it is
    // not left with a dead one.
    ImmAssociateContext(Window, PreviousImeContext);
    ImmDestroyContext(ImeContext);
    ImeContext = nullptr;
  }
  if (g_EventTranslator == this) g_EventTranslator = nullptr;
}

int EventTranslator::CreateMouse() {
  using namespace platform::di;
  if (FAILED(DirectInput8Create(DIRECTINPUT_VERSION, &DirectInput))) return 0;
  if (FAILED(DirectInput->CreateDevice(GUID_SysMouse, &Mouse))) return 0;
  // This format fixes the layout of DIMOUSESTATE2, which PollMouse reads; the two have to change
  // together, and the format has to be set before the device is acquired.
  if (FAILED(Mouse->SetDataFormat(c_dfDIMouse2))) return 0;
  if (FAILED(Mouse->SetCooperativeLevel(Window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) return 0;
  // A window in the background cannot have the mouse yet; the first poll asks again.
  Mouse->Acquire();
  Acquired = 1;
  return 1;
}

void EventTranslator::AttachImeContext() {
  ImeContext = ImmCreateContext();
  PreviousImeContext = ImmAssociateContext(Window, ImeContext);
}

bool EventTranslator::KeyHeld(int virtualKey) const {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

void EventTranslator::ForgetUnreadButtons() {
  // Acquiring again starts the device from the buttons as they are held now.
  if (Mouse == nullptr || Acquired == 0) return;
  // Acquiring a device that is still acquired does nothing, so it is given up first.
  Mouse->Unacquire();
  Mouse->Acquire();
}

int EventTranslator::PollMouse() {
  using namespace platform::di;
  if (Mouse == nullptr) return 1;
  DIMOUSESTATE2 state;
  if (FAILED(Mouse->GetDeviceState(sizeof state, &state))) {
    HRESULT result = Mouse->Acquire();
    // Only a lost device is tried again, up to 9 calls in all; any other result ends the tries at
    // once.
    for (int i = 0; result == DIERR_INPUTLOST && i < kAcquireRetries; ++i) result = Mouse->Acquire();
    // Nothing was read: no motion this frame, the buttons stay as they were.
    HorizontalMotion = VerticalMotion = ZoomMotion = WheelMotion = 0;
    return 1;
  }
  const int sign = g_InvertCamera ? -1 : 1;
  HorizontalMotion = sign * state.lX;
  ZoomMotion = sign * state.lZ;
  WheelMotion = state.lZ;
  VerticalMotion = state.lY;
  // A wheel turn used by a list or the scene is taken away from the zoom, so the camera does not
  // move with it.
  if (state.lZ != 0 && ScrollListUnderCursor(state.lZ)) ZoomMotion = WheelMotion = 0;

  LeftButton = state.rgbButtons[0] & 0x80;
  RightButton = state.rgbButtons[1] & 0x80;
  MiddleButton = state.rgbButtons[2] & 0x80;
  DeliverButtons();

  // With Alt alone, vertical motion replaces the wheel as zoom, three times as strong: 10 units
  // give 30. The right button is left out because UpdateCamera orbits with Alt and that button.
  if (Alt && !RightButton) ZoomMotion = WheelMotion = 3 * VerticalMotion;
  PrevLeftButton = LeftButton;
  PrevRightButton = RightButton;
  PrevMiddleButton = MiddleButton;
  return 1;
}

void EventTranslator::DeliverButtons() {
  KNScene* scene = g_CurrentScene;
  if (LeftButton) {
    // A held button is delivered on every poll; the flag marks the first.
    g_LeftPressStarted = PrevLeftButton ? 0 : 1;
    if (g_LeftPressStarted) g_UIMouseLatch = 0;
    if (scene != nullptr) {
      UpdateCursorFromSystem();
      if (IsCursorInView()) SendToScene(kLeftDown, static_cast<int>(g_SCursor->x), static_cast<int>(g_SCursor->y));
    }
    // Cleared once delivered, so code that runs outside the delivery does not see a fresh press.
    g_LeftPressStarted = 0;
  } else if (PrevLeftButton && scene != nullptr) {
    UpdateCursorFromSystem();
    if (IsCursorInView()) SendToScene(kLeftUp, static_cast<int>(g_SCursor->x), static_cast<int>(g_SCursor->y));
  }

  if (RightButton) {
    g_RightPressStarted = PrevRightButton ? 0 : 1;
    // The right press goes where the cursor already is, inside the 3-D view.
    if (g_SCursor != nullptr && g_RenderDevice != nullptr && scene != nullptr) {
      const float x = g_SCursor->x, y = g_SCursor->y;
      const float right = static_cast<float>(static_cast<int32_t>(g_RenderDevice->width) - g_RenderDevice->viewInsetWidth);
      const float bottom = static_cast<float>(static_cast<int32_t>(g_RenderDevice->height) - g_RenderDevice->viewInsetHeight);
      if (x > 0 && y > 0 && x < right && y < bottom) SendToScene(kRightDown, static_cast<int>(x), static_cast<int>(y));
    }
    g_RightPressStarted = 0;
  } else {
    RightPressUsed = 0;
  }
}

void EventTranslator::SendToScene(uint32_t message, int x, int y) {
  // Reads g_CurrentScene again, since a left press handled just before may have changed the scene.
  // ButtonState comes from the last window message, not from this poll.
  if (g_CurrentScene != nullptr) g_CurrentScene->OnMouseEvent(message, ButtonState, x, y);
}

void EventTranslator::UpdateCursorFromSystem() {
  if (g_SCursor == nullptr || !IsWindow(Window)) return;
  POINT point;
  if (!GetCursorPos(&point) || !ScreenToClient(Window, &point)) return;
  if (g_App != nullptr) g_App->ClientToBackBuffer(point.x, point.y);
  g_SCursor->SetPos(static_cast<float>(point.x), static_cast<float>(point.y));
}

bool EventTranslator::IsCursorInView() const {
  if (g_SCursor == nullptr || g_RenderDevice == nullptr) return false;
  const float x = g_SCursor->x, y = g_SCursor->y;
  return x >= 0 && y >= 0 &&
         x < static_cast<float>(static_cast<int32_t>(g_RenderDevice->width) - g_RenderDevice->viewInsetWidth) &&
         y < static_cast<float>(static_cast<int32_t>(g_RenderDevice->height) - g_RenderDevice->viewInsetHeight);
}

bool EventTranslator::ScrollListUnderCursor(int delta) {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->ControlContainer == nullptr || g_SCursor == nullptr) return false;
  UpdateCursorFromSystem();
  const float px = g_SCursor->x, py = g_SCursor->y;
  if (scene->OnMouseWheel(static_cast<int>(px), static_cast<int>(py), delta) == 1) return true;

  SControlContainer& container = *scene->ControlContainer;
  if (container.root == nullptr || container.root->visible == 0) {
    g_WheelRemainder = 0;
    return false;
  }
  SListBox* found[2] = {nullptr, nullptr};
  if (SControl* modal = TopModal(container)) {
    float x, y;
    ScreenOrigin(*modal, x, y);
    const bool inside = px >= x && py >= y && px < x + modal->width && py < y + modal->height;
    FindScrollableListBoxAt(modal, px, x, y, py, inside, 0, found);
  } else {
    FindScrollableListBoxAt(container.root, px, container.root->x, container.root->y, py, 0, 1, found);
  }
  SListBox* list = found[0] != nullptr ? found[0] : found[1];
  if (list == nullptr) {
    // Without a list to scroll, the leftover is dropped, so it can't add to a later turn over
    // another list.
    g_WheelRemainder = 0;
    return false;
  }
  // The leftover carries over between polls: two turns of 30 give 0 rows with 30 left, then 60,
  // which is 1 row with 20 left. Division drops towards zero, so the sign is kept: -50 gives -1
  // row and -10 left.
  const int total = delta + g_WheelRemainder;
  const int rows = total / kWheelRowStep;
  g_WheelRemainder = total - kWheelRowStep * rows;
  // Too little for a row, but the list still takes the turn, or the camera would zoom meanwhile.
  if (rows == 0) return true;
  const int lastTop = list->rowCount - list->visibleRows;
  // A bar standing past the last top row is pulled back first, so the turn shows at once: with 100
  // rows and 10 visible, a bar at 95 counts as 90 and 3 rows up lead to 87.
  const int top = std::min(list->scrollBar->GetValue(), lastTop);
  list->scrollBar->SetValue(std::clamp(top - rows, 0, lastTop));
  return true;
}

int EventTranslator::IsImeNative() {
  HIMC context = ImmGetContext(Window);
  uint32_t conversion = 0, sentence = 0;
  ImmGetConversionStatus(context, &conversion, &sentence);
  ImmReleaseContext(Window, context);
  return (conversion & IME_CMODE_NATIVE) != 0 ? 1 : 0;
}

void EventTranslator::SetImeNative() {
  HIMC context = ImmGetContext(Window);
  uint32_t conversion = 0, sentence = 0;
  // The status is read first to hand the sentence mode back unchanged; the conversion mode is
  // replaced as a whole.
  if (ImmGetConversionStatus(context, &conversion, &sentence))
    ImmSetConversionStatus(context, IME_CMODE_NATIVE, sentence);
  ImmReleaseContext(Window, context);
}

void EventTranslator::ForceImeAlphanumeric() {
  HIMC context = ImmGetContext(Window);
  uint32_t conversion = 0, sentence = 0;
  // Changes nothing unless the input method is open and in a native or katakana mode.
  if (ImmGetOpenStatus(context) && ImmGetConversionStatus(context, &conversion, &sentence) &&
      (conversion & (IME_CMODE_NATIVE | IME_CMODE_KATAKANA)) != 0)
    ImmSetConversionStatus(context, IME_CMODE_ALPHANUMERIC, sentence);
  ImmReleaseContext(Window, context);
}
