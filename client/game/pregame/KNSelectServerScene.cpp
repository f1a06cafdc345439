/*
 * Builds the login scene and runs it frame by frame: a field under a moving camera, with the
 * server form, the login form and a question box in front. InitializeScene loads the layout,
 * caches its controls by id, places them and then loads the field. LoginStage is the state shared
 * by the rest: FrameMove picks the running fade from it, and the answer to a leave question
 * depends on it. Button presses and the Enter key both end in OnControlEvent, and a question's
 * answer returns there too. FrameMove also steps the automatic login while its state is above
 * idle.
 */
#include "game/pregame/KNSelectServerScene.h"

#include <algorithm>
#include <cstring>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/RestartTicket.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/pregame/LoginRequest.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/core/sound/SoundManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/SettingsPanel.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"
#include "game/world/sky/SkyVariant.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/Window.h"

namespace {

// The list fade doubles its alpha when g_LoginFadeFlag is set, so with 12000 ms the panels are
// practically opaque after 6000 ms, about when the login controls are enabled.
constexpr uint32_t kListFadeMs = 12000, kStageFadeMs = 250, kLoginEnableDelayMs = 6000;
constexpr int kEnterSound = 102;
constexpr int32_t kNoticeRows = 8;

// Without a timer manager the time is 0, which the fades read as "not started" and answer with
// alpha 0.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Sets the alpha of a control's picture (panels and buttons) or its text (labels).
void SetAlpha(SControl* control, uint32_t alpha) {
  // The alpha sits in the top byte and the lower 24 bits keep their colour: alpha 128 on
  // 0xFF336699 gives 0x80336699.
  if (auto* panel = dynamic_cast<SPanel*>(control))
    panel->sprite.color = alpha << 24 | (panel->sprite.color & 0xFFFFFF);
  else if (auto* text = dynamic_cast<SText*>(control))
    text->SetTextColor(alpha << 24 | (text->TextColor() & 0xFFFFFF));
}

void SetColor(SControl* control, uint32_t color) {
  // A null control fails both casts and nothing happens, so callers may pass a control that the
  // layout lacks.
  if (auto* panel = dynamic_cast<SPanel*>(control))
    panel->sprite.color = color;
  else if (auto* text = dynamic_cast<SText*>(control))
    text->SetTextColor(color);
}

void Show(SControl* control, int flag) {
  if (control != nullptr) control->SetVisible(flag);
}

}  // namespace

KNSelectServerScene::KNSelectServerScene() {
  Kind = kKindSelectServer;
  NumericPasswordStage = 0;  // a new login asks for the numeric password again
  if (g_App != nullptr && g_App->Music != nullptr) g_App->Music->PlayState(0);  // login music
}

KNSelectServerScene::~KNSelectServerScene() {
  // Stops every buffer of the sound, so that none plays on after the scene is gone. A missing
  // manager or sound leaves the pointer null and the loop does not run.
  CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(kEnterSound) : nullptr;
  for (size_t i = 0; sound != nullptr && i < sound->BufferCount(); ++i) sound->Buffer(i).Stop();
}

LoginProfile& KNSelectServerScene::Source() { return g_AutoLoginActive ? g_AutoLogin : g_LoginProfile; }

bool KNSelectServerScene::IsSourceAutoLogin() const { return Source().AutoLogin != 0; }

int KNSelectServerScene::InitializeScene() {
  // A rebuilt scene is the same visit built again, so it leaves the restart ticket alone, does not
  // count another use of the automatic login and does not start that login again.
  const bool rebuilt = g_App != nullptr && g_App->RebuildingScene != 0;
  if (!rebuilt && g_RestartRequested) {
    // The ticket serves one start only: the flag and the file go together, so neither is found by
    // a later set-up.
    g_RestartRequested = 0;
    platform::DeleteFile(kRestartTicketFile);
  }
  LoadLayout("UI\\SelServerScene2.txt");
  // The rows that server notices add to the scene's chat list (65667). It keeps only the
  // rows it shows, the newest last, and so needs no scroll bar: an empty list's bar would
  // stand alone over the backdrop.
  auto* chat = new SListBox(-1, kNoticeRows, kNoticeRows, 0, 400, 280, 128, 0, 4, 1, 0);
  chat->SetControlID(65667);
  ControlContainer->AddControl(chat);
  // The cursor stays hidden during the set-up; FrameMove shows it again unless the cursor mode is
  // 2.
  if (g_SCursor != nullptr) g_SCursor->SetVisible(0);
  if (g_RenderDevice != nullptr) g_RenderDevice->fogColour = 0;
  std::fill(std::begin(channelOfTheDay), std::end(channelOfTheDay), 0);
  BuildServerLists();
  // The steps from here to the automatic login work on the pointers cached by this call, so it has
  // to come after LoadLayout and before them.
  LookUpControls();
  PlaceTitlesAndPanels();
  LayoutLoginPanel();
  LoadLoginProfile();
  // The count rises only for a fresh scene with an active automatic login. Counting from 0, the
  // first set-up leaves it at 1 and keeps the credentials, and the second reaches 2 and clears
  // them.
  if (!rebuilt && g_AutoLoginActive && ++g_AutoLoginUses >= 2) ClearAutoLogin();
  BuildRememberUserPanel();
  SplitLoginFrameImage();
  AddSettingsPanel();
  EnterAutoLoginAtSetUp(rebuilt);
  ResetPlayerBlock();
  ResetConnection();
  // The flag is consumed here, so the message appears once. Its context 0 matches no case in
  // OnMessageBoxAnswer, so confirming it triggers no action.
  if (g_ObjectManager != nullptr && g_ObjectManager->LoginSceneFlag == 1) {
    g_ObjectManager->LoginSceneFlag = 0;
    ShowQuestion(0, 132);
  }
  LoginStage = 0;
  HideLoginForm();
  // The form starts transparent as well as hidden, so that it does not flash at full strength when
  // it is shown before its first fade step.
  for (SControl* c : {static_cast<SControl*>(loginButton), static_cast<SControl*>(siteButton),
                      static_cast<SControl*>(backButton), static_cast<SControl*>(loginFrame)})
    if (c != nullptr) SetAlpha(c, 0);
  if (g_RenderDevice != nullptr) g_RenderDevice->viewInsetHeight = 0;
  std::memset(MoveWindow, 0, sizeof MoveWindow);

  // Without its field objects the scene cannot stand: the window is closing.
  if (!LoadBackdrop()) return 0;
  // LoadBackdrop stamps the path's start as its last step, so the time spent loading does not use
  // up the list fade or the delay before login is enabled.
  SceneStartTime = CameraPathStart;
  CompleteLauncherUpdate();
  return KNScene::InitializeScene();
}

// The backdrop: field 16/16 under the camera, which runs the demo path over it. False when
// the field's object file is missing (the player is told and the window closes).
bool KNSelectServerScene::LoadBackdrop() {
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (camera != nullptr) camera->SetMode(0);
  auto* ground = new KNGround;
  // A terrain that fails to load is not fatal, unlike a missing object file: the ground is
  // deleted, HaltFieldOnce is called, and the sun, sky, snow and camera are still set up.
  if (ground->LoadField("env\\Field1616.trn") == 0) {
    delete ground;
    HaltFieldOnce(14);
  } else {
    auto* fieldObjects = new KNObjectContainer(ground);
    SetCurrentField(ground, fieldObjects, ObjectGroup);
    if (fieldObjects->LoadObjects("env\\Field1616.dat") == 0) {
      LogPrintf("DataFile Not Found : %s\r\n", "env\\Field1616.dat");
      platform::MessageBox(g_hWnd, "DataFile NotFound.", "File Lost", platform::MB_OK);
      // The close message is posted, not sent, so this function and InitializeScene return before
      // the window handles it.
      platform::PostMessage(g_hWnd, platform::WM_CLOSE, 0, 0);
      return false;
    }
    LoadField(KNGround::kEast);
  }
  Sun = new KNSun;
  Sun->InitObject();
  EffectGroup->AddChild(Sun);
  AddSky();
  // The backdrop's snow stays off until something switches it on.
  auto* snowfall = new KNSnow(1.0f);
  snowfall->enabled = 0;
  EffectGroup->AddChild(snowfall);
  snow = snowfall;
  if (camera != nullptr) {
    camera->lockMode = 2;
    camera->followX = 2112.55f, camera->followZ = 2088.0f;
    camera->yaw = 4.71f, camera->pitch = 0.26f;
  }
  ReadCameraPos("UI\\DemoCamAction4");
  // The clock is read after the path is loaded and just before the state returns to 0, so the path
  // runs from its beginning.
  if (g_TimerManager != nullptr) CameraPathStart = g_TimerManager->GetServerTime();
  CameraPathState = 0;
  return true;
}

// The overcast sky of the day (the device clears to its colour behind the scene); the
// next scene gets the following day's sky.
void KNSelectServerScene::AddSky() {
  Sky = new KNSky;
  AddChild(Sky);
  // The low two bits of the day of the month pick the sky: day 14 gives 2. After the sky is set
  // the variant moves on to 3, wrapped by kSkyVariants.
  g_SkyVariant = platform::GetLocalTime().day & 3;
  Sky->SetSkyState(1, 0, -1);
  g_SkyVariant = (g_SkyVariant + 1) % kSkyVariants;
}

// Returns null for a missing container, an unknown id or a control of another type. Every cached
// pointer may therefore be null, and code that uses one has to check it.
template <class T>
static T* FindAs(SControlContainer* container, uint32_t id) {
  return container != nullptr ? dynamic_cast<T*>(container->FindControl(id)) : nullptr;
}

void KNSelectServerScene::LookUpControls() {
  loginFrame = FindAs<SPanel>(ControlContainer, kIdLoginFrame);
  loginButton = FindAs<SButton>(ControlContainer, kIdLoginButton);
  backButton = FindAs<SButton>(ControlContainer, kIdBackButton);
  siteButton = FindAs<SButton>(ControlContainer, kIdSiteButton);
  accountEdit = FindAs<SEditableText>(ControlContainer, kIdAccountEdit);
  passwordEdit = FindAs<SEditableText>(ControlContainer, kIdPasswordEdit);
  // The password field of the login request holds 11 characters and its terminator,
  // whatever limit the layout gives.
  if (passwordEdit != nullptr && passwordEdit->maxLength > static_cast<uint32_t>(kMaxPasswordLength))
    passwordEdit->maxLength = kMaxPasswordLength;
  const uint32_t labels[3] = {kIdLoginLabel, kIdAccountLabel, kIdPasswordLabel};
  for (int i = 0; i < 3; ++i) formLabels[i] = FindAs<SText>(ControlContainer, labels[i]);
  titles[0] = FindAs<SText>(ControlContainer, kIdTitleLeft);
  titles[1] = FindAs<SText>(ControlContainer, kIdTitleRight);
  decorations[0] = FindAs<SControl>(ControlContainer, kIdDecorationA);
  decorations[1] = FindAs<SControl>(ControlContainer, kIdDecorationB);
  serverForm = FindAs<SControl>(ControlContainer, kIdServerForm);
  groupList = FindAs<SListBox>(ControlContainer, kIdGroupList);
  channelList = FindAs<SListBox>(ControlContainer, kIdChannelList);
}

void KNSelectServerScene::PlaceTitlesAndPanels() {
  for (SText* title : titles) Show(title, 1);
  // These offsets are added to the positions from the layout, so the method must run once per
  // loaded layout; a second run would shift the decorations again.
  if (decorations[0] != nullptr) decorations[0]->y += 5;
  if (decorations[1] != nullptr) decorations[1]->x += 13;
  const float screenW = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->width) : kReferenceWidth;
  const float screenH = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->height) : kReferenceHeight;
  // Centres the frame at its full layout height. SplitLoginFrameImage centres it again if it cuts
  // the picture, because the frame then shows taller.
  if (loginFrame != nullptr)
    loginFrame->SetPos((screenW - loginFrame->width) / 2, (screenH - loginFrame->height) / 2);
  // The two titles meet at the middle of the screen: the left one ends there and the right one
  // begins there.
  if (titles[0] != nullptr) titles[0]->SetPos(screenW / 2 - titles[0]->width, 10 * g_UIScaleY);
  if (titles[1] != nullptr) titles[1]->SetPos(screenW / 2, 10 * g_UIScaleY);
  for (SText* title : titles)
    if (title != nullptr) title->alignment = 1;
}

void KNSelectServerScene::LayoutLoginPanel() {
  // Positions and sizes are given in reference units and scaled here: at a scale of 2 on both
  // axes, the enter button at 26, 226 lands at 52, 452 and measures 190 by 54.
  const auto place = [](SControl* c, float x, float y, float w, float h) {
    if (c == nullptr) return;
    c->SetPos(x * g_UIScaleX, y * g_UIScaleY);
    c->SetSize(w * g_UIScaleX, h * g_UIScaleY);
  };
  if (ControlContainer == nullptr) return;
  place(ControlContainer->FindControl(kIdEnterButton), 26, 226, 95, 27);
  place(ControlContainer->FindControl(kIdQuitButton), 164, 226, 95, 27);
  for (uint32_t id : {kIdFormLabelA, kIdFormLabelB, kIdLoginLabel}) {
    if (auto* label = FindAs<SText>(ControlContainer, id)) {
      // The label already has scaled coordinates, so they are divided back to reference units
      // before the call: a width of 100 at a scale of 2 is passed as 50.
      const float rect[4] = {label->x / g_UIScaleX, label->y / g_UIScaleY, label->width / g_UIScaleX,
                             label->height / g_UIScaleY};
      PlaceTrimmedLabel(label, rect);
    }
  }
  place(loginButton, 36, 129, 93, 20);
  place(backButton, 135, 129, 93, 20);
  place(siteButton, 68, 157, 122, 22);
  place(accountEdit, 118, 51, 100, 17);
  place(passwordEdit, 118, 73, 100, 17);
  place(formLabels[1], 57, 51, 50, 17);
  place(formLabels[2], 57, 73, 50, 17);
}

// The options button and the options window, modal above the scene's controls; a display
// switch just applied (the scene built again for it) opens the window at once.
void KNSelectServerScene::AddSettingsPanel() {
  optionsButton = AddOptionsButton(ControlContainer, kIdOptionsButton);
  // The leading :: selects the free function; without it the name would find this method, which
  // takes no arguments.
  settingsPanel = ::AddSettingsPanel(ControlContainer);
}

void KNSelectServerScene::EnterAutoLoginAtSetUp(bool rebuilt) {
  if (rebuilt) return;
  if (!g_LoginProfileLoaded) LoadLoginProfile();
  // Source() is asked only after the use count has been checked, so the credentials in force at
  // this moment decide. Only the first state is set here; FrameMove carries the login on from it.
  if (IsSourceAutoLogin()) {
    autoLoginState = kAutoLoginChooseRoad;
    autoLoginTime = Now();
  }
}

void KNSelectServerScene::ResetPlayerBlock() {
  ObjectManager* objects = g_ObjectManager;
  if (objects == nullptr) return;
  objects->SelectedSlotIndex = 255;
  objects->SelectedSlotPage = 0;
  objects->SelectedSkillBarSlot = 0;
  std::memset(objects->CharacterPage, 0, sizeof objects->CharacterPage);
  std::memset(objects->StorageItems, 0, sizeof objects->StorageItems);
  objects->OwnCharacter = CharacterRecord{};
  std::memset(objects->SkillBar, 255, 4);
}

void KNSelectServerScene::ResetConnection() {
  if (g_PacketSocket != nullptr) g_PacketSocket->Close();
}

void KNSelectServerScene::HideLoginForm() {
  for (SControl* c : {static_cast<SControl*>(loginButton), static_cast<SControl*>(siteButton),
                      static_cast<SControl*>(backButton), static_cast<SControl*>(loginFrame)})
    Show(c, 0);
}

void KNSelectServerScene::ShowLoginForm() {
  Show(serverForm, 0);
  for (SControl* c : {static_cast<SControl*>(loginButton), static_cast<SControl*>(siteButton),
                      static_cast<SControl*>(backButton), static_cast<SControl*>(loginFrame)})
    Show(c, 1);
  // This time is the zero point of the form's fade in FrameMove, so it is set together with the
  // stage. A leftover time from an earlier fade would show the form at full strength at once.
  FadeStartTime = Now();
  LoginStage = 1;
}

int KNSelectServerScene::FrameMove(uint32_t time) {
  KNScene::FrameMove(time);
  const uint32_t now = Now();
  // The strip and the body are panels with colours of their own, so the frame's alpha is copied to
  // them on each call. Without this they would stay visible while the frame fades.
  if (loginFrame != nullptr)
    for (SPanel* strip : {frameStrip, frameBody})
      if (strip != nullptr) SetAlpha(strip, loginFrame->sprite.color >> 24);
  // The game's own cursor shows unless the desktop draws it (cursor mode 2).
  if (g_CursorMode != 2 && g_SCursor != nullptr) g_SCursor->SetVisible(1);
  if (LoginStage == 0) {
    FadeLoginPanels(SceneStartTime, now, kListFadeMs);
  } else if (LoginStage == 1) {
    // The form's three buttons look alike: the back button, faded out with the others at the
    // set-up, comes back with them (left out, it showed its plate without its caption until
    // a mouse move updated its look).
    if (FadeStartTime == 0) {
      for (SControl* c : {static_cast<SControl*>(loginButton), static_cast<SControl*>(siteButton),
                          static_cast<SControl*>(backButton), static_cast<SControl*>(loginFrame)})
        if (c != nullptr) SetAlpha(c, 0);
    } else {
      for (SButton* button : {loginButton, siteButton, backButton}) SetColor(button, 0x01010101);
      // The alpha grows linearly over 250 ms and is capped: 125 ms after the start t is 0.5 and
      // the alpha 127, and from 250 ms on it stays 255.
      const float t = std::min(1.0f, static_cast<float>(now - FadeStartTime) / kStageFadeMs);
      if (loginFrame != nullptr) SetColor(loginFrame, static_cast<uint32_t>(t * 255) << 24 | 0xFFFFFF);
    }
  } else {
    FadeLoginPanels(FadeStartTime, now, kStageFadeMs);
  }
  // This runs on every frame once the delay has passed, so disabling these controls after that
  // lasts only until the next frame.
  if (now - SceneStartTime >= kLoginEnableDelayMs) SetLoginControlsEnabled(1);
  CheckLoginAnswerTime(now);
  if (autoLoginState > kAutoLoginIdle) StepAutoLogin(now);
  return 1;
}

void KNSelectServerScene::FadeLoginPanels(uint32_t start, uint32_t now, uint32_t duration) {
  // A start of 0 means that no fade has begun: the titles are kept transparent and the server form
  // is left as it is.
  if (start == 0) {
    for (SText* title : titles)
      if (title != nullptr) SetAlpha(title, 0);
    return;
  }
  if (now - start < duration) {
    // With the flag set, 3000 ms of 12000 give 63, doubled to 126, and the cap of 255 holds for
    // the second half. With the flag at 0 the panels are opaque from the first frame.
    uint32_t a = static_cast<uint32_t>(static_cast<float>(now - start) / duration * 255);
    a = g_LoginFadeFlag == 0 ? 255 : std::min<uint32_t>(2 * a, 255);
    const uint32_t color = a << 24 | 0xFFFFFF;
    SetColor(serverForm, color);
    for (SText* title : titles) SetColor(title, color);
    return;
  }
  for (SText* title : titles) SetColor(title, 0xFFFFFFFF);
}

void KNSelectServerScene::SetLoginControlsEnabled(int flag) {
  if (loginButton != nullptr) loginButton->SetEnabled(flag);
  if (passwordEdit != nullptr) passwordEdit->SetEnabled(flag);
}

int KNSelectServerScene::OnChar(char ch, int lparam) {
  // While the options window is open it takes Escape and Enter, so neither can raise the leave
  // question or send a login behind it.
  if (settingsPanel != nullptr && settingsPanel->visible) {
    if (ch == 27) settingsPanel->Close();
    if (ch == 27 || ch == 13) return 1;
  }
  SControl* focus = ControlContainer != nullptr ? ControlContainer->focused : nullptr;
  if (ch == 9 && focus != nullptr) {
    if (focus == accountEdit && passwordEdit != nullptr) ControlContainer->SetFocus(passwordEdit);
    else if (focus == passwordEdit && accountEdit != nullptr) ControlContainer->SetFocus(accountEdit);
  } else if (ch == 13) {
    // Enter counts as a press of the login button only from the password field and only while the
    // button is enabled, so the delay after the scene's start holds for the keyboard too.
    if (focus == passwordEdit && passwordEdit != nullptr && loginButton != nullptr && loginButton->enabled)
      OnControlEvent(kIdLoginButton, 0);
  } else if (ch == 27) {
    ShowQuestion(kIdBackButton, LoginStage == 1 ? 2 : 22);
  }
  // The login press above may have led to another scene, so the key goes on to the controls only
  // while this scene is still the current one.
  if (!IsCurrent() || ControlContainer == nullptr) return 0;
  return ControlContainer->OnCharEvent(ch, lparam) == 1 ? 1 : 0;
}

void KNSelectServerScene::ShowQuestion(int32_t context, int entry, const char* secondLine) {
  // The context travels with the box and is read back in OnMessageBoxAnswer, where it decides what
  // confirming does.
  QuestionBox->SetMessage(StrDef(entry), context, secondLine);
  QuestionBox->SetVisible(1);
}

void KNSelectServerScene::Notice(int entry, int32_t duration) {
  NoticePanel->SetText(StrDef(entry), duration);
  NoticePanel->Show(1, 1);
}

int KNSelectServerScene::OnControlEvent(uint32_t controlId, int code) {
  switch (controlId) {
    case kIdOptionsButton:
      if (settingsPanel != nullptr) settingsPanel->Open();
      break;
    // Quit uses the back button's context on purpose: both questions end in the same branch, and
    // LoginStage decides between returning to the list and closing the window.
    case kIdQuitButton: ShowQuestion(kIdBackButton, 22); break;
    case kIdBackButton: ShowQuestion(kIdBackButton, 11); break;
    case kIdSiteButton: ShowQuestion(kIdSiteButton, 9, StrDef(10)); break;
    case kIdMessageBox: OnMessageBoxAnswer(code); break;
    case kIdGroupList: OnGroupChosen(code); break;
    case kIdEnterButton: OnEnterChannel(); break;
    case kIdLoginButton: OnLoginPressed(); break;
    case kIdRememberUser: SetRememberUser(RememberUser == 0 ? 1 : 0); break;
    default: break;
  }
  return 1;
}

void KNSelectServerScene::OnMessageBoxAnswer(int code) {
  // Any code other than cancel counts as a confirmation.
  if (code == kMessageBoxCancel) {
    QuestionBox->SetVisible(0);
    return;
  }
  const int32_t context = QuestionBox->GetContext();
  if (context == kIdBackButton) {
    if (LoginStage == 1) {
      Show(serverForm, 1);
      HideLoginForm();
      // The focus is dropped because the form is hidden now, and further typing should not reach
      // its fields.
      if (ControlContainer != nullptr) ControlContainer->SetFocus(nullptr);
      // Stage 2 brings the list back with the 250 ms fade counted from this moment, instead of the
      // long one counted from the scene's start.
      LoginStage = 2;
      FadeStartTime = Now();
    } else {
      platform::PostMessage(platform::Window::Main(), platform::WM_CLOSE, 0, 0);
    }
  } else if (context == kIdSiteButton) {
    platform::OpenInBrowser(kGameSiteAddress);
  }
}
