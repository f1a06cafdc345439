#pragma once
// The first scene: a slowly moving field behind the server list, the login form and the
// options button. The player picks a server group and a channel, logs in by hand, or the
// login profile or a restart ticket drives the whole form by itself.
#include <cstdint>
#include <vector>

#include "game/core/scene/KNScene.h"
#include "game/effects/EffectLink.h"
#include "game/effects/weather/KNSnow.h"

class SButton;
class SControl;
class SEditableText;
class SListBox;
class SPanel;
class SText;
class SettingsPanel;
struct LoginProfile;

// The steps of the automatic login.
enum AutoLoginState : int32_t {
  kAutoLoginIdle = 0,
  kAutoLoginChooseRoad = 1,
  kAutoLoginPickGroup = 2,
  kAutoLoginPause = 3,
  kAutoLoginPickChannel = 4,
  kAutoLoginWaitForm = 5,
  kAutoLoginPress = 6,
  kAutoLoginWaitRetry = 7,
};

// Control ids of the scene's layout and of what it adds.
enum SelectServerControl : uint32_t {
  kIdTitleLeft = 311, kIdTitleRight = 312, kIdDecorationA = 5635, kIdDecorationB = 5636,
  kIdMessageBox = 4617, kIdServerForm = 65537, kIdEnterButton = 65538, kIdQuitButton = 65539,
  kIdFormLabelA = 65540, kIdFormLabelB = 65541, kIdGroupList = 65542, kIdChannelList = 65543,
  kIdLoginFrame = 65870, kIdAccountEdit = 65871, kIdPasswordEdit = 65872, kIdLoginButton = 65873,
  kIdBackButton = 65874, kIdSiteButton = 65875, kIdLoginLabel = 65876, kIdAccountLabel = 65877,
  kIdPasswordLabel = 65878, kIdRememberUser = 67001, kIdOptionsButton = 67023,
};

class KNSelectServerScene : public KNScene {
public:
  KNSelectServerScene();
  ~KNSelectServerScene() override;

  int InitializeScene() override;
  int FrameMove(uint32_t time) override;
  int OnCharEvent(int character, intptr_t lParam) override { return OnChar(static_cast<char>(character), static_cast<int>(lParam)); }
  int OnChar(char ch, int lparam);
  int OnControlEvent(uint32_t controlId, int code) override;
  int OnPacketEvent(int type, const uint8_t* packet) override;

  void FadeLoginPanels(uint32_t start, uint32_t now, uint32_t duration);
  void LayoutLoginPanel();
  void SplitLoginFrameImage();
  void BuildServerLists();
  void BuildRememberUserPanel();
  void SetRememberUser(uint8_t on);
  void ScheduleAutoLoginRetry();

  // The credentials that drive the automatic login: the restart ticket's copy while it is
  // active, else the login profile.
  static LoginProfile& Source();

  uint8_t LoginStage = 0;  // 0 list, 1 login form, 2 back from the form to the list
  uint32_t SceneStartTime = 0;
  uint32_t FadeStartTime = 0;

  AutoLoginState autoLoginState = kAutoLoginIdle;
  uint32_t autoLoginTime = 0;
  int32_t retryCount = 0;
  uint32_t retryStart = 0;
  uint32_t retryDelay = 0;
  uint8_t retryPending = 0;
  uint8_t connecting = 0;
  uint32_t lastLoginRequestTime = 0;
  uint8_t hasRequested = 0;  // a request was sent: the 1500 ms gate counts from it

  int32_t highestGroupEntry = 0;
  int32_t channelOfTheDay[10] = {};
  // What each row stands for: the group number of every group-list row and the channel
  // slot of every channel-list row, so a row enters the group and slot it shows.
  std::vector<int32_t> groupRowNumbers;
  std::vector<int32_t> channelRowSlots;
  int32_t channelListGroup = -1;  // the group index the channel list shows
  uint8_t RememberUser = 0;
  char serverAddress[64] = {};  // the channel's address the login connects to

  SPanel* loginFrame = nullptr;
  SButton* loginButton = nullptr;
  SButton* backButton = nullptr;
  SButton* siteButton = nullptr;
  SEditableText* accountEdit = nullptr;
  SEditableText* passwordEdit = nullptr;
  SText* formLabels[3] = {};
  SText* titles[2] = {};
  SControl* decorations[2] = {};
  SControl* serverForm = nullptr;
  SListBox* groupList = nullptr;
  SListBox* channelList = nullptr;
  SButton* optionsButton = nullptr;
  SText* rememberMark = nullptr;
  SButton* rememberButton = nullptr;
  SettingsPanel* settingsPanel = nullptr;  // owned by the UI root
  // The login frame's picture cut in three: the frame keeps the top, a stretched strip and
  // the body below it are children of the frame (null while the frame is drawn whole).
  SPanel* frameStrip = nullptr;
  SPanel* frameBody = nullptr;
  // The backdrop's snowfall, switched off (owned by the effect layer).
  EffectLink<KNSnow> snow;

private:
  void LookUpControls();
  void PlaceTitlesAndPanels();
  void AddSettingsPanel();
  void EnterAutoLoginAtSetUp(bool rebuilt);
  void ResetPlayerBlock();
  void ResetConnection();
  void HideLoginForm();
  void ShowLoginForm();
  bool LoadBackdrop();
  void AddSky();
  void OnMessageBoxAnswer(int code);
  void OnGroupChosen(int row);
  void OnEnterChannel();
  void OnLoginPressed();
  void StepAutoLogin(uint32_t now);
  void CheckLoginAnswerTime(uint32_t now);
  void Notice(int entry, int32_t duration);
  void ShowQuestion(int32_t context, int entry, const char* secondLine = nullptr);
  void SetLoginControlsEnabled(int flag);
  int HandleLoginAccepted(const uint8_t* packet, uint16_t size);
  bool IsSourceAutoLogin() const;
};

// Completes an update of an older launcher: a waiting copy "TMPRYNLauncher.exe" (or
// "TMPRIZEVavidiru.exe") replaces "RYNLauncher.exe" (or "RIZEVavidiru.exe") through a
// temporary file and a rename, and is deleted once the target is in place; a failed
// replacement keeps the copy for the next attempt.
void CompleteLauncherUpdate();

// The game's web page, opened by the site button.
inline constexpr const char* kGameSiteAddress = "https://www.rynhallow.com/";
