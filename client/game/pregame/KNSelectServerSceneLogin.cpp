// The login form of the server-selection scene: the login request, the server's answers,
// the remember-user row and the automatic login that drives the form by itself.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/SessionSecret.h"
#include "game/core/scene/AccountData.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/pregame/KNSelectServerScene.h"
#include "game/pregame/LoginRequest.h"
#include "game/render/KNFont2.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/Random.h"
#include "platform/secrets/SecretProtection.h"

namespace {

constexpr uint16_t kLoginRefused1 = 0x11C, kLoginRefused2 = 0x11D, kAccountValue = 0xADA;
constexpr uint32_t kLoginGateMs = 1500, kNoticeMs = 4000;
// A login request without any answer for this long has failed: a server that accepted the
// connection and never speaks would otherwise leave the form waiting with nothing said.
constexpr uint32_t kLoginAnswerTimeoutMs = 10000;
constexpr uint32_t kRoadDelayMs = 2000, kPauseMs = 800, kFormDelayMs = 1000;
constexpr int kMaxRetries = 3;
constexpr int kConnectFailedEntry = 8, kConnectionLostEntry = 13;
// The wait doubles with each retry: 5000 << 0, << 1 and << 2 give 5, 10 and 20 seconds.
constexpr uint32_t kRetryBaseMs = 5000;
constexpr const char* kRememberText = "Lembrar usu\xC3\xA1rio";
constexpr const char* kCheckMark = "\xE2\x9C\x94";

// Without a timer manager the time stays at 0.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

std::string ThirteenDigits() {
  std::string digits;
  for (int i = 0; i < 13; ++i) digits += static_cast<char>('0' + platform::rand() % 10);
  return digits;
}

// Protects the password as the session secret for this process and keeps the account.
void KeepSessionSecret(const char* account, const char* password) {
  // The old secret goes first, so an empty account or a failed protection never leaves the
  // previous login's secret in place.
  ClearSessionSecret();
  if (account[0] == '\0') return;
  uint8_t secret[kSessionSecretSize] = {};
  std::memcpy(secret, password, strnlen(password, 15));
  if (ProtectSecretBlob(secret, g_SessionSecret, false)) {
    // The flags and the account are set only once protection has succeeded, so a set flag means
    // the protected blob was written.
    SessionSecretProtected = true;
    SessionSecretSet = true;
    std::memcpy(g_SessionAccount, account, strnlen(account, 15));
  } else {
    ClearSessionSecret();
  }
  // The plain password is wiped from the stack whether or not it could be protected.
  platform::SecureZero(secret, sizeof secret);
}

}  // namespace

// Checks the typed account and password, connects, queues the request and records its time for the
// answer timeout. A refused length returns before any control is disabled, so the player can
// correct the text and press again.
void KNSelectServerScene::OnLoginPressed() {
  const uint32_t now = Now();
  // StepAutoLogin leaves its state at kAutoLoginPress while it presses the button. In any other
  // state the press is taken as the player's, which stops the automatic login and forgets its
  // retries.
  if (autoLoginState != kAutoLoginPress) {
    autoLoginState = kAutoLoginIdle;
    retryCount = 0, retryStart = 0, retryDelay = 0, retryPending = 0;
  }
  // The gate counts from the last request that was sent. A failed connection does not update that
  // time, so it does not hold back the next press.
  if (hasRequested && now - lastLoginRequestTime < kLoginGateMs) return;
  const char* account = accountEdit != nullptr ? accountEdit->GetEditText() : "";
  const char* password = passwordEdit != nullptr ? passwordEdit->GetEditText() : "";
  const size_t accountLength = std::strlen(account), passwordLength = std::strlen(password);
  if (accountLength < kMinAccountLength) return Notice(3, kNoticeMs);
  if (accountLength > kMaxAccountLength) return Notice(4, kNoticeMs);
  // A password the request cannot carry whole is refused like a short one, never cut.
  if (passwordLength < kMinPasswordLength || passwordLength > kMaxPasswordLength) return Notice(5, kNoticeMs);

  SetLoginControlsEnabled(0);
  Notice(7, kNoticeMs);
  // Set while an answer is outstanding. OnPacketEvent uses it to tell a lost login from any other
  // closed connection, and CheckLoginAnswerTime does nothing without it.
  connecting = 1;
  const char* address = g_App != nullptr ? g_App->ServerAddress : serverAddress;
  // A missing socket object is handled like a failed connection: the button comes back, the notice
  // says so, and an automatic login may schedule a retry.
  if (g_PacketSocket == nullptr || ConnectToServer(address) == platform::kNoSocket) {
    if (loginButton != nullptr) loginButton->SetEnabled(1);
    Notice(kConnectFailedEntry, kNoticeMs);
    connecting = 0;
    ScheduleAutoLoginRetry();
    return;
  }
  uint32_t adapter[4];
  CurrentAdapterWords(adapter);
  LoginRequestBytes request = BuildLoginRequest(account, password, static_cast<uint32_t>(GetClientVersion("version.ini")), adapter);

  // The tags are stored in the object manager for later use; they are not part of the request
  // built above.
  const LoginTags tags = MakeLoginTags(account, password, ThirteenDigits());
  if (g_ObjectManager != nullptr) {
    std::memcpy(g_ObjectManager->AccountTag, tags.account, 16);
    std::memcpy(g_ObjectManager->SessionTag, tags.session, 16);
  }
  // The profile is loaded before its fields are changed, so that the save below does not replace
  // stored settings with unloaded ones.
  if (!g_LoginProfileLoaded) LoadLoginProfile();
  g_LoginProfile.RememberUser = RememberUser;
  // With the box off, the stored account is erased unless automatic login is on, since that login
  // may need the account to fill the form.
  if (RememberUser != 0) {
    std::memset(g_LoginProfile.Account, 0, sizeof g_LoginProfile.Account);
    std::memcpy(g_LoginProfile.Account, account, std::min<size_t>(accountLength, 15));
  } else if (g_LoginProfile.AutoLogin == 0) {
    std::memset(g_LoginProfile.Account, 0, sizeof g_LoginProfile.Account);
  }
  SaveLoginProfile();
  // Logging in with another account ends the active automatic login. Case is ignored, so "Player"
  // and "PLAYER" count as the same account.
  if (g_AutoLoginActive && strcasecmp(account, g_AutoLogin.Account) != 0) ClearAutoLogin();
  KeepSessionSecret(account, password);
  g_NameDeleteMode = 0;  // the server says again when the account deletes by name

  g_PacketSocket->QueuePacket(request.data(), kLoginRequestSize, g_PacketSocket->NextSendKey());
  g_PacketSocket->Flush();
  // The request carries the password in plain form, so this copy is wiped, but only after it has
  // been queued and flushed.
  platform::SecureZero(request.data(), request.size());
  // This is the time read on entry, so the time spent connecting counts towards both the press
  // gate and the answer timeout.
  lastLoginRequestTime = now;
  hasRequested = 1;
}

// Handles a closed connection, given as a null packet, and the login answers. The base scene sees
// each packet first, and its result of 1 ends the handling here.
int KNSelectServerScene::OnPacketEvent(int type, const uint8_t* packet) {
  if (!IsCurrent()) return 0;
  // A closed connection never builds this scene again: a pending login waits for a retry.
  if (packet == nullptr) {
    if (connecting != 0) {
      connecting = 0;
      Notice(kConnectionLostEntry, kNoticeMs);
      ScheduleAutoLoginRetry();
      SetLoginControlsEnabled(1);
    }
    return 0;
  }
  // Any packet shows that the server is speaking, so it ends the answer timeout and drops a
  // waiting retry, whatever its type.
  connecting = 0;
  retryPending = 0;
  if (autoLoginState == kAutoLoginWaitRetry) autoLoginState = kAutoLoginIdle;
  const uint16_t size = ReadU16(packet);
  // A packet shorter than the 12-byte header gets type 0 instead of a type read from bytes that
  // may not be there.
  const uint16_t packetType = size >= 12 ? ReadU16(packet + 4) : 0;
  if (KNScene::OnPacketEvent(type, packet) == 1) {
    // A text notice from the server brings the login frame back, and a disabled login button is
    // taken as the sign that the form still needs unlocking.
    if (packetType == PacketType::NoticeText && loginFrame != nullptr) loginFrame->SetVisible(1);
    if (loginButton != nullptr && loginButton->enabled == 0) SetLoginControlsEnabled(1);
    return 1;
  }
  switch (packetType) {
    case kLoginAcceptedType: return HandleLoginAccepted(packet, size);
    case kLoginRefused1:
    case kLoginRefused2:
      Notice(12, kNoticeMs);
      if (loginButton != nullptr) loginButton->SetEnabled(1);
      if (loginFrame != nullptr) loginFrame->SetVisible(1);
      return 1;
    case kAccountValue:
      // The value is four bytes at offset 12, so a message needs at least 16 bytes to hold it.
      if (size < 16) {
        LogPrintf("Account value message of %d bytes ignored\r\n", size);
        return 0;
      }
      if (g_ObjectManager != nullptr) g_ObjectManager->AccountValue = ReadI32(packet + 12);
      return 0;
    default: return 0;
  }
}

// Takes over the server's clock, the send keys and the account data, and then changes the scene.
// The size is checked before any of them is read.
int KNSelectServerScene::HandleLoginAccepted(const uint8_t* packet, uint16_t size) {
  if (size < kLoginAcceptedSize) {
    LogPrintf("Login accepted message of %d bytes ignored\r\n", size);
    return 1;
  }
  NoticePanel->Show(0, 0);
  if (g_TimerManager != nullptr) g_TimerManager->SetServerTime(ReadU32(packet + 8));
  if (g_PacketSocket != nullptr) {
    // Both key positions restart at 0 together with the new keys. A position left over from the
    // old ones would pick the wrong key for the next packet.
    std::memcpy(g_PacketSocket->SendKeys, packet + 12, 16);
    g_PacketSocket->SendKeyPosition = 0;
    g_PacketSocket->ReceiveKeyPosition = 0;
  }
  if (g_ObjectManager != nullptr) {
    // The account data must be in place before the scene change, so that the character scene finds
    // it.
    ApplyAccountData(packet, *g_ObjectManager);
    g_ObjectManager->ChangeScene(kSceneSelectChar);
  }
  return 1;
}

// Gives up on a login request the server never answered: the connection goes, the player
// is told the connection failed and may press again (an automatic login retries).
void KNSelectServerScene::CheckLoginAnswerTime(uint32_t now) {
  // Runs only while a sent request waits for its answer; the first packet or a closed connection
  // clears connecting and stops the clock.
  if (connecting == 0 || hasRequested == 0 || now - lastLoginRequestTime < kLoginAnswerTimeoutMs) return;
  // Cleared before the close, so that a closing event reaching OnPacketEvent finds no pending
  // login and does not report the failure a second time.
  connecting = 0;
  if (g_PacketSocket != nullptr) g_PacketSocket->Close();
  Notice(kConnectFailedEntry, kNoticeMs);
  SetLoginControlsEnabled(1);
  ScheduleAutoLoginRetry();
}

// Plans the next automatic attempt. A retry already pending keeps its start and delay, so two
// failure reports for one attempt do not use up two retries. After three retries it returns
// without planning another.
void KNSelectServerScene::ScheduleAutoLoginRetry() {
  // With nothing pending, the wait state set below simply idles, because StepAutoLogin leaves it
  // only for a pending retry.
  if (Source().AutoLogin == 0 || g_AutoLoginActive) {
    retryPending = 0;
  } else if (retryPending == 0) {
    if (retryCount >= kMaxRetries) return;
    retryStart = Now();
    retryDelay = kRetryBaseMs << retryCount;
    ++retryCount;
    retryPending = 1;
  }
  autoLoginState = kAutoLoginWaitRetry;
}

// Advances the automatic login by at most one state per call, so it has to be called repeatedly.
// The usual path is road, group, pause, channel, form and press; a stored direct address goes from
// the road straight to the form. autoLoginTime marks the last step, and the delays are measured
// from it.
void KNSelectServerScene::StepAutoLogin(uint32_t now) {
  const LoginProfile& source = Source();
  if (source.AutoLogin == 0) return;
  const uint32_t elapsed = now - autoLoginTime;
  switch (autoLoginState) {
    case kAutoLoginChooseRoad:
      if (elapsed < kRoadDelayMs) return;
      autoLoginTime = now;
      if (source.UseDirectIp != 0 && source.ServerIp[0] != '\0') {
        std::snprintf(serverAddress, sizeof serverAddress, "%s", source.ServerIp);
        if (g_App != nullptr) std::snprintf(g_App->ServerAddress, sizeof g_App->ServerAddress, "%s", source.ServerIp);
        if (g_ObjectManager != nullptr) {
          g_ObjectManager->ServerGroup = source.ServerGroup;
          g_ObjectManager->ServerChannel = source.ServerChannel + 1;
        }
        ShowLoginForm();
        // Empty stored values are skipped, so they do not wipe what the fields already hold.
        if (accountEdit != nullptr && source.Account[0] != '\0') accountEdit->SetEditText(source.Account);
        // A stored password the request cannot carry whole is refused, never cut to fit.
        if (strnlen(source.Password, sizeof source.Password) > static_cast<size_t>(kMaxPasswordLength)) {
          Notice(5, kNoticeMs);
          autoLoginState = kAutoLoginIdle;
          return;
        }
        if (passwordEdit != nullptr && source.Password[0] != '\0') passwordEdit->SetEditText(source.Password);
        autoLoginState = kAutoLoginWaitForm;
      } else {
        autoLoginState = kAutoLoginPickGroup;
      }
      return;
    case kAutoLoginPickGroup: {
      // Stays in this state until the group list has rows.
      if (groupList == nullptr || groupList->rowCount == 0) return;
      // A stored row that no longer exists falls back to the first one: row 5 in a list of 3
      // becomes row 0.
      const int row = source.ServerGroup >= 0 && source.ServerGroup < groupList->rowCount ? source.ServerGroup : 0;
      groupList->selectedIndex = row;
      OnControlEvent(kIdGroupList, row);
      autoLoginTime = now;
      autoLoginState = kAutoLoginPause;
      return;
    }
    case kAutoLoginPause:
      if (elapsed < kPauseMs) return;
      autoLoginTime = now;
      autoLoginState = kAutoLoginPickChannel;
      return;
    case kAutoLoginPickChannel: {
      // If the chosen group has no channels, the login waits here and does not move on to the
      // form.
      if (channelList == nullptr || channelList->rowCount == 0) return;
      const int row = source.ServerChannel >= 0 && source.ServerChannel < channelList->rowCount ? source.ServerChannel : 0;
      channelList->selectedIndex = row;
      OnControlEvent(kIdEnterButton, 0);
      autoLoginTime = now;
      autoLoginState = kAutoLoginWaitForm;
      return;
    }
    case kAutoLoginWaitForm:
      // The delay alone is not enough. If entering the channel was refused and the form did not
      // come up, LoginStage is not 1 and the press never happens.
      if (elapsed < kFormDelayMs || LoginStage != 1) return;
      autoLoginTime = now;
      autoLoginState = kAutoLoginPress;
      return;
    case kAutoLoginPress:
      if (loginButton == nullptr || loginButton->enabled == 0) return;
      // The state must still be kAutoLoginPress during this call, or OnLoginPressed would treat it
      // as the player's press and reset the retry count.
      OnControlEvent(kIdLoginButton, 0);
      // A failed connection may already have moved the state to the retry wait, and that must not
      // be overwritten with idle.
      if (autoLoginState == kAutoLoginPress) autoLoginState = kAutoLoginIdle;
      return;
    case kAutoLoginWaitRetry:
      // A due retry starts over at the choice of road, whose 2-second delay applies again, so the
      // first retry begins about 7 seconds after the failure.
      if (retryPending == 0 || now - retryStart < retryDelay) return;
      retryPending = 0;
      autoLoginTime = now;
      autoLoginState = kAutoLoginChooseRoad;
      return;
    default: return;
  }
}

// Builds the row once; a second call finds rememberButton set and returns.
void KNSelectServerScene::BuildRememberUserPanel() {
  if (loginFrame == nullptr || rememberButton != nullptr) return;
  KNFont2 font;
  font.SetText(kRememberText, 0xFFFFFFFF, 0);
  // The measured width is in screen pixels, so it is divided by the UI scale to get reference
  // units. The 2 added leave some slack.
  const float w = static_cast<float>(font.GetTextWidth()) / g_UIScaleX + 2;
  // Centres the row on 127.5. The 21 is the 15-wide box plus a gap of 6: a label width of 79 makes
  // the row 100 wide and starts it at 77.5.
  const float x0 = 127.5f - (w + 21) / 2;
  // Reference units: every control scales its own rectangle by the UI scale when it is made.
  rememberMark = new SText(-2, "", 0xFFFFFFFF, x0, 101, 15, 15, 0, 0, 1, 1);
  auto* box = new SPanel(-2, x0 + 2, 103, 11, 11, 0xFF1E1917, 4);
  auto* border = new SPanel(-2, x0, 101, 15, 15, 0xFF8C7C72, 4);
  auto* label = new SText(-2, kRememberText, 0xFFFFFFFF, x0 + 21, 101, w, 15, 0, 0, 1, 0);
  // The button has no caption and spans box, gap and label, so a click on any of them counts.
  rememberButton = new SButton(-2, x0, 101, w + 21, 15, 0, 0, "");
  rememberButton->SetControlID(kIdRememberUser);
  rememberButton->SetEventListener(ControlContainer);
  for (SControl* child : {static_cast<SControl*>(rememberMark), static_cast<SControl*>(box),
                          static_cast<SControl*>(border), static_cast<SControl*>(label),
                          static_cast<SControl*>(rememberButton)})
    loginFrame->AddChild(child);
  const LoginProfile& source = Source();
  // Called after the mark exists, so that the check shows from the start.
  SetRememberUser(source.RememberUser);
  if (source.RememberUser != 0 && source.Account[0] != '\0' && accountEdit != nullptr)
    accountEdit->SetEditText(source.Account);
}

// Turning the box off updates the stored profile at once, while turning it on is stored only with
// the next login request. Any non-zero value becomes 1.
void KNSelectServerScene::SetRememberUser(uint8_t on) {
  RememberUser = on != 0 ? 1 : 0;
  if (rememberMark != nullptr) rememberMark->SetText(RememberUser != 0 ? kCheckMark : "");
  if (RememberUser == 0 && Source().RememberUser != 0) {
    g_LoginProfile.RememberUser = 0;
    // The account stays when automatic login is on, as in OnLoginPressed.
    if (g_LoginProfile.AutoLogin == 0) std::memset(g_LoginProfile.Account, 0, sizeof g_LoginProfile.Account);
    SaveLoginProfile();
  }
}
