// The server-selection scene in a game folder with its layout, on a scripted clock, with
// the group's status served over HTTP on loopback and a recording game connection.
#include "SelectServerFixture.h"
#include "TerrainWriters.h"
#include "game/pregame/ServerLists.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/SkyVariant.h"
#include "platform/Clock.h"

namespace {

// The edge table row gives field 16,16 an east edge of kind 1, then 2, with the other edges at 2.
// Kind 1 makes the scene load field 17,16 and link it as the ground's east neighbour, while kind 2
// leaves the second field slot null.
TEST_F(SelectServer, TheBackdropLoadsTheEastFieldBesideItWhenThatEdgeIsOpen) {
  for (int east : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "east edge kind " << east);
    // Both fields are saved in both passes, so a missing neighbour in the second pass comes from
    // the edge kind and not from an absent file.
    for (int x : {16, 17}) ASSERT_TRUE(scenefiles::SaveEmptyField(folder.Path().string(), x, 16));
    folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{16, 16, 2, east, 2, 2}}));
    // The edge file differs from pass to pass, so the mark of an earlier attempt to read it is
    // cleared before the set-up.
    g_FieldEdgesTried = 0;
    KNSelectServerScene& scene = Start();
    ASSERT_NE(scene.Ground, nullptr);
    EXPECT_EQ(scene.FieldGrounds[0], scene.Ground);
    EXPECT_EQ(scene.Ground->Parent, scene.ObjectGroup);
    EXPECT_EQ(scene.FieldObjects[0]->Parent, scene.ObjectGroup);
    EXPECT_EQ(g_MoveOriginX, 2048);
    EXPECT_EQ(scene.FieldHalted, 0);
    if (east == 1) {
      ASSERT_NE(scene.FieldGrounds[1], nullptr);
      EXPECT_EQ(scene.FieldGrounds[1]->fieldX, 17);
      EXPECT_EQ(scene.Ground->eastField, scene.FieldGrounds[1]);
      // The two fields' object nodes must be siblings in load order, the start field first.
      EXPECT_EQ(scene.FieldObjects[0]->NextSibling, scene.FieldObjects[1]);
    } else {
      EXPECT_EQ(scene.FieldGrounds[1], nullptr);
    }
    // Going through another scene makes the next pass's Start build the selection scene anew with
    // the new edges.
    objects->ChangeScene(kSceneSelectChar);
  }
}

// The field is saved whole and then loses its object file, so the set-up fails part of the way
// through. ChangeScene is called directly because Start dereferences the current scene, which is
// null here. Two message boxes must come in order, first the lost file and then the failed set-up.
TEST_F(SelectServer, AMissingObjectFileEndsTheSetUpAndLeavesNoSceneCurrent) {
  ASSERT_TRUE(scenefiles::SaveEmptyField(folder.Path().string(), 16, 16));
  std::filesystem::remove(folder.Path() / "Env/Field1616.dat");
  objects->ChangeScene(kSceneSelectServer);
  EXPECT_EQ(g_CurrentScene, nullptr) << "no half-built scene is current";
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "DataFile NotFound.");
  EXPECT_EQ(boxes.shown[0].caption, "File Lost");
  EXPECT_EQ(boxes.shown[1].text, "Initialize Scene Fail.");
}

// The set-up moves g_SkyVariant on to the next day's sky, so its value afterwards is one step past
// the sky shown. The variant is the day modulo 4: day 6 shows 2 and leaves 3, and day 31 shows 3
// and wraps to 0.
TEST_F(SelectServer, TheSkyOfTheDayIsShownAndTheNextDaysLeftForTheFollowingScene) {
  for (int day : {1, 6, 8, 31}) {
    clock.local.day = day;
    // With the scene number still at the selection scene, the change would ask for the scene
    // already current; -1 matches no scene, so each day gets a set-up of its own.
    objects->SceneNumber = -1;
    KNSelectServerScene& scene = Start();
    ASSERT_NE(scene.Sky, nullptr);
    EXPECT_EQ(g_SkyVariant, ((day & 3) + 1) % 4) << "day " << day;
  }
}

// Rows and slots differ as soon as the server list has a gap, so text, user count, badge and the
// channel entered must all go by the slot. Here rows 0 to 3 stand for slots 1, 2, 3 and 5.
TEST_F(SelectServer, TheChannelListShowsCountsFullChannelsAndTheSlotsItStandsFor) {
  testsupport::StaticHttpServer http(folder.Path());
  ASSERT_GT(http.Port(), 0);
  // Counts of channels 1..9 (the first number belongs to no row), mode 1, day 8.
  folder.Write("status.txt", "0\\n120\\n600\\n601\\n0\\n0\\n0\\n0\\n0\\n0\\n1\\n8\\n");
  // The numbers in the status text are separated by a backslash and the letter n, two characters,
  // and not by line breaks. Counted from 0, entries 1 to 9 are the counts, entry 10 is the mode
  // and entry 11 the day.
  Servers(http.Url("status.txt"), {1, 2, 3, 5});  // slot 4 is a gap
  KNSelectServerScene& scene = Start();
  ASSERT_NE(scene.groupList, nullptr);
  ASSERT_EQ(scene.groupList->rowCount, 1);
  EXPECT_STREQ(scene.groupList->rows[0]->GetText(), "Rynhallow");
  ASSERT_EQ(scene.channelList->rowCount, 4);
  // The FULL suffix starts at 601 users, while entry is refused from 600 on, so the second row
  // looks open and still cannot be entered.
  const char* texts[] = {"Rynhallow-1", "Rynhallow-2", "Rynhallow-3FULL", "Rynhallow-5"};
  const int32_t users[] = {120, 600, 601, 0};
  // The last row shows that the badge follows the slot: slot 5 is odd and has none, whereas
  // counting by rows would make it channel 4 and give it one.
  const uint8_t badges[] = {0, 1, 0, 0};  // day 8: the even channels
  for (int row = 0; row < 4; ++row) {
    auto* item = dynamic_cast<SListBoxServerItem*>(scene.channelList->rows[row]);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->GetText(), texts[row]);
    EXPECT_EQ(item->userCount, users[row]) << row;
    EXPECT_EQ(item->hasBadge, badges[row]) << row;
  }
  // 600 and 601 users cannot be entered.
  for (int row : {1, 2}) {
    scene.channelList->selectedIndex = row;
    scene.OnControlEvent(kIdEnterButton, 0);
    EXPECT_EQ(Notice(), "entry 25");
    EXPECT_EQ(scene.LoginStage, 0);
  }
  // The row after the gap enters slot 5, the slot it shows.
  scene.channelList->selectedIndex = 3;
  scene.OnControlEvent(kIdEnterButton, 0);
  EXPECT_EQ(scene.LoginStage, 1);
  EXPECT_EQ(objects->ServerGroup, 0);
  EXPECT_EQ(objects->ServerChannel, 5);
  EXPECT_STREQ(scene.serverAddress, "127.0.0.1");
  EXPECT_EQ(scene.serverForm->visible, 0);
  EXPECT_EQ(scene.loginFrame->visible, 1);
}

// The day in the status text is the lowest 32-bit integer, which no month has. The badges must
// then equal those worked out for the current local day, with mode 1 as in the file.
TEST_F(SelectServer, AStatusDayOutsideTheMonthCountsAsToday) {
  testsupport::StaticHttpServer http(folder.Path());
  ASSERT_GT(http.Port(), 0);
  folder.Write("status.txt", "0\\n1\\n1\\n0\\n0\\n0\\n0\\n0\\n0\\n0\\n1\\n-2147483648\\n");
  Servers(http.Url("status.txt"), {1, 2});
  KNSelectServerScene& scene = Start();
  ASSERT_EQ(scene.channelList->rowCount, 2);
  const int today = platform::GetLocalTime().day;
  for (int row = 0; row < 2; ++row) {
    auto* item = dynamic_cast<SListBoxServerItem*>(scene.channelList->rows[row]);
    // Slots 1 and 2 have no gap between them, so row + 1 is the channel number here.
    EXPECT_EQ(item->hasBadge, ChannelBadge(row + 1, 1, today, 0) ? 1 : 0) << row;
  }
}

// Failing to fetch the status must not block the game: the counts stay below 1, which draws no bar
// and lies under the limit of 600, so the second row can still be entered as channel 2.
TEST_F(SelectServer, ADeadStatusServerLeavesNoCountsAndTheChannelsEnterable) {
  Servers("http://127.0.0.1:9/status.txt", {1, 2});
  KNSelectServerScene& scene = Start();
  ASSERT_EQ(scene.channelList->rowCount, 2);
  for (int row = 0; row < 2; ++row) {
    auto* item = dynamic_cast<SListBoxServerItem*>(scene.channelList->rows[row]);
    ASSERT_NE(item, nullptr);
    EXPECT_LT(item->userCount, 1) << "no bar";
  }
  scene.channelList->selectedIndex = 1;
  scene.OnControlEvent(kIdEnterButton, 0);
  EXPECT_EQ(scene.LoginStage, 1);
  EXPECT_EQ(objects->ServerChannel, 2);
}

TEST_F(SelectServer, ABadSelectionKeepsTheList) {
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  // An index of -1 means that no row is selected. The scene must check it before using it as a row
  // number, tell the player and stay at the list.
  scene.channelList->selectedIndex = -1;
  scene.OnControlEvent(kIdEnterButton, 0);
  EXPECT_EQ(Notice(), "entry 24");
  EXPECT_EQ(scene.LoginStage, 0);
}

// The cases sit on both sides of the limits: accounts of 4 to 12 characters pass, 3 and 13 do not,
// and passwords pass at 11 characters but fail at 3 and 12. Login writes straight into the edits'
// buffers, so the scene's own check is tested and not the edit's typing limit.
TEST_F(SelectServer, AccountAndPasswordLengthsDecideWhetherALoginIsSent) {
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  EXPECT_EQ(scene.passwordEdit->maxLength, 11u);
  scene.channelList->selectedIndex = 0;
  scene.OnControlEvent(kIdEnterButton, 0);
  struct Case {
    const char* account;
    const char* password;
    const char* notice;  // empty: the request goes out
  } cases[] = {
      {"abc", "senha1", "entry 3"},           {"abcd", "senha1", ""},
      {"abcdefghijkl", "senha1", ""},         {"abcdefghijklm", "senha1", "entry 4"},
      {"conta1", "abc", "entry 5"},           {"conta1", "12345678901", ""},
      {"conta1", "123456789012", "entry 5"},  // too long for the request: refused, never cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.account) + " / " + c.password);
    clock.Advance(2000);  // past the 1500 ms gate
    // The queue keeps the requests of the earlier cases, so each case compares with the count
    // taken just before its own press.
    const size_t before = LoginRequests();
    Login(scene, c.account, c.password);
    if (c.notice[0] != '\0') {
      EXPECT_EQ(Notice(), c.notice);
      EXPECT_EQ(LoginRequests(), before);
    } else {
      ASSERT_EQ(LoginRequests(), before + 1);
      const auto& sent = socket.Queued.back();
      EXPECT_STREQ(reinterpret_cast<const char*>(sent.data() + 24), c.account);
      // The password starts at byte 12 and the account at byte 24, which leaves 12 bytes: 11
      // characters and the terminating zero. A twelfth character would leave no room for the zero.
      EXPECT_STREQ(reinterpret_cast<const char*>(sent.data() + 12), c.password);
    }
  }
}

TEST_F(SelectServer, TheRequestCarriesTheAdapterAndASecondPressWithin1500MsSendsNothing) {
  platform::SetNetworkAdapterNameForTesting("{0A0B0C0D-1111-2222-3333-444455556666}");
  folder.Write("version.ini", "[client]\ncliver=4021\n");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  scene.channelList->selectedIndex = 0;
  scene.OnControlEvent(kIdEnterButton, 0);
  Login(scene, "jogador", "senha");
  ASSERT_EQ(LoginRequests(), 1u);
  const auto& sent = socket.Queued.back();
  // The adapter name's 32 hex digits make four 32-bit numbers from byte 100 on. The first is
  // 0A0B0C0D at 100 and the last 55556666 at 112, which is 100 + 3 * 4.
  EXPECT_EQ(ReadU32(sent.data() + 100), 0x0A0B0C0Du);
  EXPECT_EQ(ReadU32(sent.data() + 112), 0x55556666u);
  EXPECT_EQ(ReadU32(sent.data() + 96), 1u);
  EXPECT_EQ(Notice(), "entry 7");
  EXPECT_EQ(scene.loginButton->enabled, 0);
  EXPECT_TRUE(SessionSecretProtected) << "the password is kept only protected";
  EXPECT_STREQ(g_SessionAccount, "jogador");
  EXPECT_NE(objects->AccountTag[0], 0);

  // The gate is open at exactly 1500 ms, as 1499 + 1 shows, and the refused press in between does
  // not start it again. The event goes straight to the scene, so the disabled button plays no part
  // in holding back the second press.
  clock.Advance(1499);
  Login(scene, "jogador", "senha");
  EXPECT_EQ(LoginRequests(), 1u);
  clock.Advance(1);
  Login(scene, "jogador", "senha");
  EXPECT_EQ(LoginRequests(), 2u);
}

TEST_F(SelectServer, TheServersAnswers) {
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  scene.channelList->selectedIndex = 0;
  scene.OnControlEvent(kIdEnterButton, 0);
  Login(scene, "jogador", "senha");

  // Refused: entry 12, the form stays for another try.
  EXPECT_EQ(Send(Packet(0x11D, 12)), 1);
  EXPECT_EQ(Notice(), "entry 12");
  EXPECT_EQ(scene.loginButton->enabled, 1);

  // Enter in the password edit asks again once the 1500 ms gate has passed.
  scene.ControlContainer->SetFocus(scene.passwordEdit);
  clock.Advance(1500);
  scene.OnChar(13, 0);
  EXPECT_EQ(LoginRequests(), 2u);

  // The account value is kept; a short one is not read.
  auto value = Packet(0xADA, 16);
  WriteU32(value.data() + 12, 77);
  EXPECT_EQ(Send(value), 0);
  EXPECT_EQ(objects->AccountValue, 77);
  // The value takes bytes 12 to 15, so a packet needs 16 bytes. One of 14 ends in the middle of
  // the value and must leave the earlier 77 in place.
  EXPECT_EQ(Send(Packet(0xADA, 14)), 0);
  EXPECT_EQ(objects->AccountValue, 77);

  // An acceptance shorter than its record is ignored: nothing copied, no scene change.
  auto shortAccepted = Packet(0x10A, 1963);
  // The filler covers the bytes from 936 on, where the storage items start, so even a partial copy
  // would show as a nonzero first item. The packet is one byte short of 1964, the end of the gold
  // at 1960 + 4.
  std::memset(shortAccepted.data() + 936, 0x5A, 1963 - 936);
  EXPECT_EQ(Send(shortAccepted), 1);
  EXPECT_EQ(objects->StorageItems[0][0], 0);
  EXPECT_EQ(objects->SceneNumber, kSceneSelectServer);

  auto accepted = Packet(0x10A, 1964);
  WriteU32(accepted.data() + 8, 555000);
  // The sixteen key bytes run from 1 to 16, so a last send key of 16 shows that the copy reached
  // byte 27 of the packet.
  for (int i = 0; i < 16; ++i) accepted[12 + i] = static_cast<uint8_t>(i + 1);
  accepted[32] = 'A';
  accepted[936] = 0x34;
  WriteU32(accepted.data() + 1960, 4242);
  EXPECT_EQ(Send(accepted), 1);
  EXPECT_EQ(objects->CharacterPage[0], 'A');
  EXPECT_EQ(objects->StorageItems[0][0], 0x34);
  EXPECT_EQ(objects->storageGold, 4242);
  EXPECT_EQ(socket.SendKeys[15], 16);
  EXPECT_EQ(objects->SceneNumber, kSceneSelectChar);
}

// The form comes from a profile with automatic login on, so the loss schedules a retry in the same
// scene, 5000 ms at first. The scene object must stay the same, because a new one would lose the
// form and the retry state.
TEST_F(SelectServer, AClosedConnectionBeforeAnAnswerNeverBuildsTheSceneAgain) {
  KNSelectServerScene& scene = AtTheLoginForm();
  Login(scene, "jogador", "senha");
  ASSERT_EQ(scene.connecting, 1);
  // A closed connection reaches the scene as packet type 0 with a null packet, so that case must
  // be handled before any packet byte is read.
  EXPECT_EQ(g_CurrentScene->OnPacketEvent(0, nullptr), 0);
  EXPECT_EQ(g_CurrentScene, &scene);
  EXPECT_EQ(scene.connecting, 0);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginWaitRetry);
  EXPECT_EQ(scene.retryDelay, 5000u);
  EXPECT_EQ(scene.loginButton->enabled, 1);
  // Any packet cancels the pending retry.
  Send(Packet(0x7777, 12));
  EXPECT_EQ(scene.retryPending, 0);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginIdle);
}

// The same loss has two outcomes. At the login form the current scene stays and shows the notice,
// while in character selection a new selection scene is built, and the notice must outlast its
// set-up.
TEST_F(SelectServer, ALostConnectionIsToldWhereverItHappens) {
  // The fixture fills a few text entries and leaves the rest empty, so the entry for a lost
  // connection is set here.
  SetStrDef(13, "entry 13");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  scene.channelList->selectedIndex = 0;
  scene.OnControlEvent(kIdEnterButton, 0);
  // Closed while the login waits for its answer: the form stays and says so.
  Login(scene, "jogador", "senha");
  EXPECT_EQ(g_CurrentScene->OnPacketEvent(0, nullptr), 0);
  EXPECT_EQ(Notice(), "entry 13");
  EXPECT_EQ(scene.loginButton->enabled, 1);

  // Closed in character selection: a fresh server selection, still saying so once its
  // lists are read.
  clock.Advance(2000);
  Login(scene, "jogador", "senha");
  auto accepted = Packet(0x10A, 1964);
  ASSERT_EQ(Send(accepted), 1);
  ASSERT_EQ(objects->SceneNumber, kSceneSelectChar);
  g_CurrentScene->OnPacketEvent(0, nullptr);
  auto* fresh = dynamic_cast<KNSelectServerScene*>(g_CurrentScene);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, &scene);
  ASSERT_EQ(fresh->channelList->rowCount, 1);
  EXPECT_EQ(Notice(), "entry 13");
}

TEST_F(SelectServer, ALoginNeverAnsweredEndsWithTheFailedConnectionNotice) {
  KNSelectServerScene& scene = AtTheLoginForm();
  Run(scene, 6000);  // the login button is enabled from 6 s on
  Login(scene, "jogador", "senha");
  ASSERT_EQ(LoginRequests(), 1u);
  EXPECT_EQ(Notice(), "entry 7");
  // The wait ends 10 seconds after the press: at 9900 ms the login is still pending, and 200 ms
  // more, at 10100, takes it past the limit.
  Run(scene, 9900);
  EXPECT_EQ(scene.connecting, 1) << "still waiting";
  Run(scene, 200);
  EXPECT_EQ(scene.connecting, 0);
  EXPECT_EQ(Notice(), "entry 8");
  EXPECT_EQ(scene.loginButton->enabled, 1);
  EXPECT_EQ(socket.Socket, platform::kNoSocket) << "the silent connection is closed";
  EXPECT_EQ(scene.autoLoginState, kAutoLoginWaitRetry) << "an automatic login tries again";
}

// The profile counts channels from 0 and the scene from 1, so server_channel=1 enters channel 2.
// The road through the lists is chosen after about 2 seconds, then comes a pause of under a second
// before the channel is entered, and the login is pressed later from the form.
TEST_F(SelectServer, AutomaticLoginThroughTheListsPressesLoginByItself) {
  Profile("auto_login=1\nremember_user=1\naccount=jogador\nserver_channel=1\n");
  Servers("http://127.0.0.1:9/status.txt", {1, 2});
  KNSelectServerScene& scene = Start();
  EXPECT_EQ(scene.autoLoginState, kAutoLoginChooseRoad);
  EXPECT_STREQ(scene.accountEdit->GetEditText(), "jogador") << "the remembered account";
  // The profile has no password, so it is put into the edit by hand; with an empty one the
  // automatic press would be refused.
  std::strcpy(scene.passwordEdit->editText, "senha");
  Run(scene, 1900);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginChooseRoad);
  Run(scene, 200);
  Run(scene, 100);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginPause);
  Run(scene, 900);
  EXPECT_EQ(scene.LoginStage, 1);
  EXPECT_EQ(objects->ServerChannel, 2);
  Run(scene, 8000);
  // The 8 seconds run well past the press, so a count of exactly 1 also shows that the automatic
  // login does not press twice.
  EXPECT_EQ(LoginRequests(), 1u);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginIdle);
}

TEST_F(SelectServer, AutomaticLoginWithAnEmptyPasswordEndsWithEntry5) {
  Profile("auto_login=1\nremember_user=1\naccount=jogador\n");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  // The loop allows at most 400 * 50 ms, 20 seconds of game time, so a login that never comes to
  // rest fails the checks below instead of hanging the test.
  for (int frames = 0; frames < 400 && scene.autoLoginState != kAutoLoginIdle; ++frames) Run(scene, 50);
  EXPECT_EQ(scene.LoginStage, 1);
  EXPECT_EQ(LoginRequests(), 0u);
  // A refused password ends the automatic login for good. It is not a failed connection, so no
  // retry may be waiting.
  EXPECT_EQ(scene.autoLoginState, kAutoLoginIdle);
  EXPECT_EQ(Notice(), "entry 5");
}

// With a direct address the lists are passed over: the stored channel 2 becomes channel 3 although
// the server list holds channel 1 alone. Account and password come from the profile, and the form
// is up after about 2 seconds.
TEST_F(SelectServer, AutomaticLoginByDirectAddressSkipsTheLists) {
  Profile("auto_login=1\nuse_direct_ip=1\nserver_ip=127.0.0.1\naccount=jogador\npassword=senha\nserver_group=0\nserver_channel=2\n");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  Run(scene, 2100);
  EXPECT_EQ(scene.LoginStage, 1);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginWaitForm);
  EXPECT_EQ(objects->ServerChannel, 3);
  EXPECT_STREQ(scene.passwordEdit->GetEditText(), "senha");
  Run(scene, 6000);
  ASSERT_EQ(LoginRequests(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(socket.Queued.back().data() + 24), "jogador");
}

// Both stored numbers are the largest 32-bit integer. The channel must be limited before one is
// added to it, since 2147483647 + 1 overflows. The results are the last group, index 9, and the
// last channel, number 10.
TEST_F(SelectServer, AStoredChannelBeyondTheListsEntersTheLastChannel) {
  Profile("auto_login=1\nuse_direct_ip=1\nserver_ip=127.0.0.1\naccount=jogador\npassword=senha\n"
          "server_group=2147483647\nserver_channel=2147483647\n");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  Run(scene, 2100);
  EXPECT_EQ(scene.LoginStage, 1);
  EXPECT_EQ(objects->ServerGroup, 9);
  EXPECT_EQ(objects->ServerChannel, 10);
}

TEST_F(SelectServer, AStoredPasswordTooLongForTheRequestIsRefusedNeverCut) {
  Profile("auto_login=1\nuse_direct_ip=1\nserver_ip=127.0.0.1\naccount=jogador\npassword=123456789012\n");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  Run(scene, 2100);
  EXPECT_EQ(Notice(), "entry 5");
  // The edit stays empty and does not hold the first 11 of the 12 characters, so a shortened
  // password cannot be sent by a later press either.
  EXPECT_STREQ(scene.passwordEdit->GetEditText(), "");
  Run(scene, 8000);
  EXPECT_EQ(LoginRequests(), 0u);
  EXPECT_EQ(scene.autoLoginState, kAutoLoginIdle);
}

// Each failed connection doubles the wait, 5, 10 and 20 seconds, and after three retries the
// automatic login gives up.
TEST_F(SelectServer, FailedConnectionsRetryAfter5And10And20SecondsThenStop) {
  Profile("auto_login=1\nuse_direct_ip=1\nserver_ip=127.0.0.1\naccount=jogador\npassword=senha\n");
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  socket.sockets.failConnect = true;
  uint32_t delays[3] = {};
  for (uint32_t& delay : delays) {
    // This runs until the frame in which the connection fails, so the delay read afterwards is
    // measured from the present time. The limit of 2000 rounds is 100 seconds.
    for (int frames = 0; frames < 2000 && scene.autoLoginState != kAutoLoginWaitRetry; ++frames) Run(scene, 50);
    ASSERT_EQ(scene.autoLoginState, kAutoLoginWaitRetry);
    EXPECT_EQ(Notice(), "entry 8");
    delay = scene.retryDelay;
    // The two runs stand 100 ms on either side of the deadline: for a delay of 5000 they end at
    // 4900 and 5100. The second leaves the waiting state, which the next round needs in order to
    // find a new failure.
    Run(scene, delay - 100);
    EXPECT_EQ(scene.autoLoginState, kAutoLoginWaitRetry) << "still waiting";
    Run(scene, 200);
  }
  EXPECT_EQ(delays[0], 5000u);
  EXPECT_EQ(delays[1], 10000u);
  EXPECT_EQ(delays[2], 20000u);
  for (int frames = 0; frames < 2000 && scene.autoLoginState != kAutoLoginWaitRetry; ++frames) Run(scene, 50);
  EXPECT_EQ(scene.retryPending, 0) << "no fourth retry";
  // A further minute is longer than the longest delay, so a retry still to come would show in the
  // count.
  Run(scene, 60000);
  EXPECT_EQ(scene.retryCount, 3);
}

// The ticket is held in globals that outlive a scene. The first set-up uses it and leaves it
// active, the second clears it, so a return to the server selection does not log in again.
TEST_F(SelectServer, ARestartTicketDrivesOneAutomaticLoginAndNeverRetries) {
  g_AutoLogin.AutoLogin = 1;
  std::strcpy(g_AutoLogin.Account, "jogador");
  g_AutoLoginActive = true;
  g_AutoLoginUses = 0;
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& first = Start();
  EXPECT_TRUE(g_AutoLoginActive);
  EXPECT_EQ(first.autoLoginState, kAutoLoginChooseRoad);
  // The retry is requested directly, without waiting for a connection to fail, to show that
  // scheduling itself refuses while a ticket is in use.
  first.ScheduleAutoLoginRetry();
  EXPECT_EQ(first.retryPending, 0) << "a ticket's login never retries";
  // The second set-up from the same ticket clears it.
  objects->SceneNumber = -1;
  KNSelectServerScene& second = Start();
  EXPECT_FALSE(g_AutoLoginActive);
  EXPECT_EQ(second.autoLoginState, kAutoLoginIdle);
}

TEST_F(SelectServer, RememberUserKeepsOrClearsTheProfilesAccount) {
  Servers("http://127.0.0.1:9/status.txt", {1});
  folder.Write("ryn_login.ini", "remember_user=1\naccount=jogador\n");
  KNSelectServerScene& scene = Start();
  EXPECT_EQ(scene.RememberUser, 1);
  EXPECT_STREQ(scene.rememberMark->GetText(), "\xE2\x9C\x94");
  // Off with automatic login on: the account stays for the automatic login.
  g_LoginProfile.AutoLogin = 1;
  // The click turns the mark from 1 to 0 in both the scene and the profile; with AutoLogin at 1
  // the account survives, as the automatic login needs it.
  scene.OnControlEvent(kIdRememberUser, 0);
  EXPECT_EQ(scene.RememberUser, 0);
  EXPECT_EQ(g_LoginProfile.RememberUser, 0);
  EXPECT_STREQ(g_LoginProfile.Account, "jogador");
  // Off without it: the account goes.
  g_LoginProfile.RememberUser = 1;
  g_LoginProfile.AutoLogin = 0;
  // The scene's own mark is already 0 from the click above, so the call has to act on the profile
  // even when the mark does not change.
  scene.SetRememberUser(0);
  EXPECT_STREQ(g_LoginProfile.Account, "");
}

// The form's three buttons come back together when a channel is entered, from its first
// frame on and with no mouse move: the back button too (a button of alpha 0 draws neither
// its rectangle nor its caption).
TEST_F(SelectServer, TheFormsButtonsShowTogetherFromTheFirstFrame) {
  Servers("http://127.0.0.1:9/status.txt", {1});
  KNSelectServerScene& scene = Start();
  const SButton* buttons[] = {scene.loginButton, scene.siteButton, scene.backButton};
  for (const SButton* button : buttons) EXPECT_EQ(button->sprite.color >> 24, 0u) << button->controlID;
  scene.channelList->selectedIndex = 0;
  scene.OnControlEvent(kIdEnterButton, 0);
  // A single 50 ms frame must be enough, because the buttons may not wait for the form's fade or
  // for a mouse event to give them a colour.
  Run(scene, 50);
  for (const SButton* button : buttons) {
    SCOPED_TRACE(button->controlID);
    EXPECT_EQ(button->visible, 1);
    EXPECT_EQ(button->sprite.color, 0x01010101u) << "a see-through rectangle under a drawn caption";
  }
}

TEST_F(SelectServer, EscapeAsksAndConfirmingGoesBackToTheList) {
  Servers("http://127.0.0.1:9/status.txt", {1});
  SetStrDef(2, "entry 2");
  SetStrDef(22, "entry 22");
  KNSelectServerScene& scene = Start();
  scene.channelList->selectedIndex = 0;
  scene.OnControlEvent(kIdEnterButton, 0);
  scene.OnChar(27, 0);
  // The message box is shared by several questions, so it carries the id of the action it asks
  // about. The confirmation arrives under the box's own id, and this context tells the scene to go
  // back to the list.
  EXPECT_EQ(scene.QuestionBox->GetContext(), static_cast<int32_t>(kIdBackButton));
  EXPECT_STREQ(scene.QuestionBox->line1->GetText(), "entry 2");
  scene.OnControlEvent(kIdMessageBox, kMessageBoxOk);
  EXPECT_EQ(scene.LoginStage, 2);
  EXPECT_EQ(scene.serverForm->visible, 1);
  EXPECT_EQ(scene.loginFrame->visible, 0);
  // Back at the list the same key asks the other question, so the choice must follow the stage,
  // which is 2 after a return and not 0.
  scene.OnChar(27, 0);
  EXPECT_STREQ(scene.QuestionBox->line1->GetText(), "entry 22");
}

}  // namespace
