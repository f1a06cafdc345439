// Server selection and login in the running client under Xvfb, against the game-server
// peer and a status document served by nginx on loopback: the automatic login into
// character selection, a lost connection that starts a fresh server selection which reads
// the status again and logs in again, a refusal the player answers with Enter, and the
// login form's captions and rows at two window sizes.
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "CharacterRoad.h"
#include "ClientProcess.h"
#include "GamePeer.h"
#include "Script.h"
#include "SkipWithoutGl.h"
#include "TextureFileWriters.h"
#include "TlsServer.h"
#include "WindowPicture.h"
#include "ReadFile.h"

namespace {

using namespace roadtest;

TEST_F(LoginRoad, AutomaticLoginReachesCharacterSelectionAndALostConnectionLogsInAgain) {
  Install(RYN_BINARY);
  RunScript("accept 90000\nlogin account.txt 90000\nclose\naccept 90000\nlogin account.txt 90000\n");
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  // The second login came from a new server selection, which read the status again.
  EXPECT_GE(StatusFetches(), 2u);
  for (const std::string& line : peer.Transcript())
    EXPECT_EQ(line.find("73656e6861"), std::string::npos) << "a password in the transcript: " << line;
}

TEST_F(CharacterRoad, TheListComesAndTheClientEntersItsSlotByItselfIntoTheField) {
  Profile(true);
  // Whisper chat off: the field scene, once entered, tells the server so.
  std::ofstream(Game() / "client_settings.ini") << "chat_pvt=no\n";
  Install(RYN_BINARY);
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-enter-world 2 90000\nsend enter-world ana.character\nexpect-whisper \"whisper off\" 90000\n");
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  EXPECT_NE(Log().find("Character roster loaded: characters=2 selected=0 legacy=0"), std::string::npos) << Log();
}

TEST_F(CharacterRoad, TheFieldShowsItsNoticeAsksForAStrangerAndClosesWithTheServer) {
  Profile(true);
  std::ofstream(folder.Path() / "cara.character") << "name \"Ana\"\nclass 1\nlevel 41\nequip 0 11\nequip 1 100\nequip 2 101\n"
                                                      "equip 6 211\nequip 7 212\ntile 2100 2100\nown-id 77\nslot-code 2\nsync-mark\n";
  Install(RYN_BINARY);
  // A move of character 500, which the client has not seen: it asks for it.
  const std::string move = "send packet 0x366 500 " + std::string(88, '0') + "\n";
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-enter-world 2 90000\nsend enter-world cara.character\nsleep 3000\n"
            "send notice \"Bem-vindo a Velmora\"\n" + move + "expect-request-object 500 90000\n");
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  Shoot("field");
  // The server ends the session: the client closes by itself.
  RunScript("send server-close\nexpect-close 90000\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  EXPECT_EQ(WaitExit(client), 0) << Log();
  client = 0;
}

// In the field the player opens the chat line, says a line and the server receives it; the
// server's lines of speakers out of view (an allied-guild line, a party line without a party,
// a system text) show in the chat list.
TEST_F(CharacterRoad, ASaidLineReachesTheServerAndTheServersLinesShowInTheChat) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  RunScript("expect-whisper \"ola a todos\" 90000\n"
            "send chat 600 \"Bob\" \"--aliados, bom dia\" 3\n"
            "send chat 601 \"Caio\" \"=sem grupo\" 0\n"
            "send packet 0x5000 0 " + Hex("Servidor_de_teste", 128) + "AAFFAAFF\n");
  // Enter opens the chat line (set-up leaves it closed); the line is typed and sent with Enter.
  Key("Return");
  Type("ola a todos");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  if (const char* shots = std::getenv("LOGIN_SCREENSHOT_DIR")) {
    // The chat line lets go of the keys; "+" grows the chat list into view.
    Key("Escape");
    Key("plus");
    std::this_thread::sleep_for(1s);
    Output("import -window " + std::to_string(ClientWindow(client)) + " " + shots + "/field-chat.png");
  }
}

namespace {

// Where the grown chat list (left of the bottom bar), the system menu's channel button and
// the channel window's first rows stand in the 1024 x 768 window.
constexpr int kChatX = 0, kChatY = 384, kChatW = 220, kChatH = 384;
constexpr int kChannelButtonX = 512, kChannelButtonY = 330;
constexpr int kChannelRowsX = 385, kChannelRowsY = 275, kChannelRowsW = 100, kChannelRowsH = 50;

bool ChatYellow(long rgb) { return (rgb >> 16 & 0xFF) > 0xC8 && (rgb >> 8 & 0xFF) > 0xC8 && (rgb & 0xFF) < 0x60; }

}  // namespace

// A player out of view whispers to Ana: the line shows in the chat list in its yellow;
// "/limpar" typed on the chat line stays in the client. The system menu's channel button
// then reads the group's status document again and lists its channels in the channel window.
TEST_F(CharacterRoad, AWhisperShowsLimparStaysLocalAndTheChannelWindowListsTheChannels) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  const std::string window = std::to_string(ClientWindow(client));
  const auto chatYellow = [&] { return PixelsInWindow(client, kChatX, kChatY, kChatW, kChatH, ChatYellow); };
  Key("plus");  // the chat list grows into view
  RunScript("send chat 600 \"Bob\" \"psiu, aqui e o Bob\" 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  int yellow = 0;
  EXPECT_TRUE(WaitFor([&] { return (yellow = chatYellow()) > 40; })) << "yellow pixels " << yellow;
  Shoot("chat-whisper");
  // "/limpar" is the client's own word (the inventory's trash cleanup): it never reaches the
  // server and leaves the chat list as it is (a typed line that does go is the said-line
  // test's).
  RunScript("expect-none 0x334 6000\n");
  Key("Return");
  Type("/limpar");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  EXPECT_GT(chatYellow(), 40) << "the whisper stays";
  Shoot("chat-after-limpar");
  OpenSystemMenu();
  const size_t fetches = StatusFetches();
  Output("xdotool mousemove --window " + window + " " + std::to_string(kChannelButtonX) + " " +
         std::to_string(kChannelButtonY) + " click 1");
  EXPECT_TRUE(WaitFor([&] { return StatusFetches() > fetches; })) << "the status document read again";
  // "Rynhallow-1" to "Rynhallow-3" in white.
  int rows = 0;
  EXPECT_TRUE(WaitFor([&] {
    return (rows = WhitePixelsInWindow(client, kChannelRowsX, kChannelRowsY, kChannelRowsW, kChannelRowsH)) > 60;
  })) << "white row pixels " << rows;
  Shoot("channel-window");
}

// In the field the server announces a second player and a monster beside Ana: both are
// known to the client afterwards (their moves are not asked for). A transfer to channel 2
// then reconnects, logs in with the ticket and an empty password, and the new world entry
// builds the field again.
TEST_F(CharacterRoad, AnnouncedCharactersStandInTheFieldAndATransferBringsItBack) {
  Profile(true);
  std::ofstream(Game() / "client_settings.ini") << "chat_pvt=no\n";
  std::ofstream(folder.Path() / "golem.character") << "name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\n";
  Install(RYN_BINARY);
  const std::string move500 = "send move 500 0 2050 2051 2051 2051 \"\"\n";
  const std::string move1500 = "send move 1500 0 2046 2051 2046 2052 \"\"\n";
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-enter-world 2 90000\nsend enter-world ana.character\nexpect-whisper \"whisper off\" 90000\n");
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  const char* shots = std::getenv("LOGIN_SCREENSHOT_DIR");
  // For the picture only: the camera settles behind Ana first.
  if (shots != nullptr) std::this_thread::sleep_for(6s);
  RunScript("send create-human bia.character id=500 tile 2050 2051\n"
            "send create-human golem.character id=1500 tile 2046 2051 arrival=2\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  if (shots != nullptr) {
    // The arrival flash lasts three seconds: the picture is taken within the first, with
    // the pointer over the monster, whose tag shows only then.
    Output("xdotool mousemove --window " + std::to_string(ClientWindow(client)) + " 442 325");
    std::this_thread::sleep_for(700ms);
    Output("import -window " + std::to_string(ClientWindow(client)) + " " + shots + "/announced.png");
    // The tag stands in the flash's light: a second picture once the flash is gone.
    std::this_thread::sleep_for(3s);
    Output("import -window " + std::to_string(ClientWindow(client)) + " " + shots + "/announced-tag.png");
  }
  RunScript(move500 + move1500 + "expect-none 0x369 3000\n"
            "send server-transfer 77 \"*2\" jogador\naccept 90000\nlogin-transfer roster.txt \"*2\" 90000\n"
            "send enter-world ana.character\nexpect-whisper \"whisper off\" 90000\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  std::string transcript;
  for (const std::string& line : peer.Transcript()) transcript += line.substr(0, 120) + "\n";
  EXPECT_TRUE(result.ok) << Failures() << transcript << Log();
  ASSERT_TRUE(WaitFor([&] { return Count(Log(), ">> Init Field Scene::End") == 2; }, 90s)) << Log();
  EXPECT_EQ(Count(Log(), ">> New Field Scene"), 2u) << Log();
}

// Entering the town at night: the field reports its home zone, shows the night sky with
// fireflies around the knight, and a close from the desktop runs the quit countdown.
TEST_F(CharacterRoad, TheTownIsReportedTheNightHasFirefliesAndAClosingWindowCountsDown) {
  Profile(true);
  std::ofstream(folder.Path() / "cara.character") << "name \"Ana\"\nclass 1\nlevel 41\nequip 0 11\nequip 1 100\nequip 2 101\n"
                                                      "equip 6 211\nequip 7 212\nhp 310 400\nmp 90 120\ntile 2100 2100\nown-id 77\nslot-code 2\n"
                                                      "sync-mark\n";
  Install(RYN_BINARY);
  // Slot 11 of the two-hour day cycle: the night.
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-enter-world 2 90000\nsend enter-world cara.character tick=6600000\n"
            "expect-zone-report 0 90000 id=77\n");
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  // Yellow fireflies drift round the knight in the middle of the window.
  const auto fireflies = [&] {
    return PixelsInWindow(client, 200, 150, 400, 300, [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r > 0xB0 && g > 0xB0 && b < 0x60 ? 1 : 0;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return fireflies() > 3; }, 90s)) << Log();
  Shoot("night");
  // The desktop closes the window: the client tells the server, counts down and closes.
  RunScript("expect 0x3AE 90000 id=77\n");
  kill(client, SIGTERM);
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  int status = -1;
  EXPECT_TRUE(WaitFor([&] { return waitpid(client, &status, WNOHANG) == client; }, 7s)) << Log();
  EXPECT_NE(Log().find("Window closed after"), std::string::npos) << Log();
  if (status != -1) client = 0;
}

TEST_F(CharacterRoad, TheSetShowsTheCardPanelWithOneCardACharacter) {
  Profile(false);
  Install(RYN_BINARY);
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-none 0x213 3000\n");
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return Log().find("Character roster loaded") != std::string::npos; }, 90s)) << Log();
  const std::string size = WindowSize(client);
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
  // The panel's gold rim and its warm title and card texts in the right quarter.
  const auto warm = [&] {
    return PixelsInWindow(client, width * 3 / 4, 0, width / 4, height / 2, [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r > 0xA0 && g > 0x80 && b < 0x90 && r > b + 0x40 ? 1 : 0;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return warm() > 400; }, 90s)) << Log();
  Shoot("characters");
}

TEST_F(LoginRoad, ARefusedLoginShowsItsMessageAndEnterTriesAgain) {
  // Through the lists: the remembered account is there, the password is the player's to type.
  std::ofstream(Game() / "ryn_login.ini") << "save_credentials=1\nremember_user=1\nauto_login=1\naccount=jogador\n";
  Install(RYN_BINARY);
  RunScript("accept 90000\nlogin refused.txt 90000\n");
  client = Start(folder.Path() / "errors.txt");
  // The channel is entered by the automatic login; the password edit then has the focus.
  ASSERT_TRUE(WaitFor([&] { return Log().find("Servidor que conectara") != std::string::npos; }, 90s)) << Log();
  ASSERT_TRUE(WaitFor([&] { return ClientWindow(client) > 0; })) << Log();
  Type("senha");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  // The refusal leaves the form: Enter connects again and sends a new request, which is
  // accepted.
  RunScript("accept 90000\nlogin account.txt 90000\n");
  // Presses within 1500 ms of the last request are ignored: Enter until one goes out.
  ASSERT_TRUE(WaitFor([&] {
    if (!done) Key("Return");
    return done.load();
  }, 120s)) << Log();
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// The peer's ready check in the field: the window shows centred, "Pronto" sends the answer
// the server expects once, a second click sends nothing, and the server's end hides it.
TEST_F(CharacterRoad, TheReadyCheckTakesOneAnswerAndTheServerEndsIt) {
  std::ofstream(folder.Path() / "ready.check") << "dungeon \"Cripta de Velmora\"\ncountdown 10\n"
                                                   "member 77 0 41 \"Ana\"\nmember 5 1 40 \"Bia\"\n"
                                                   "member 9 2 7 \"Caio\"\nmember 12 0 33 \"Duda\"\n"
                                                   "member 14 1 52 \"Enzo\"\n";
  // The server's view once the player answered: the own row ready.
  std::ofstream(folder.Path() / "answered.check") << "dungeon \"Cripta de Velmora\"\ncountdown 10\n"
                                                      "member 77 1 41 \"Ana\"\nmember 5 1 40 \"Bia\"\n"
                                                      "member 9 2 7 \"Caio\"\nmember 12 0 33 \"Duda\"\n"
                                                      "member 14 1 52 \"Enzo\"\n";
  // The field in the optional status-frame skin's look.
  ASSERT_TRUE(texturefiles::SaveCharStateSkin(Game()));
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
  const std::string size = WindowSize(client);
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
  const double scale = std::min({width / 965.0, height / 600.0, 1.0});
  const double left = (width - 252 * scale) * 0.5, top = (height - 212 * scale) * 0.4;
  const std::string window = std::to_string(ClientWindow(client));
  // "Pronto", the left answer button.
  Output("xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(left + 70 * scale)) + " " +
         std::to_string(static_cast<int>(top + 190 * scale)));
  // The server repeats its state while it waits (a check 5 s old closes); each round clicks.
  const auto round = [&](const std::string& check, const std::string& wait) {
    RunScript("send dungeon-ready " + check + "\n" + wait);
    while (!done) {
      Output("xdotool mousedown 1");
      WaitFor([&] { return done.load(); }, 1s);
      Output("xdotool mouseup 1");
      WaitFor([&] { return done.load(); }, 1s);
    }
    return ScriptDone() && result.ok;
  };
  bool answered = false;
  for (int attempt = 0; attempt < 10 && !answered; ++attempt)
    answered = round("ready.check", "expect 0x3D8 2500 size=16 id=77 at=12:01000000\n");
  ASSERT_TRUE(answered) << Failures() << Log();
  EXPECT_TRUE(round("answered.check", "expect-none 0x3D8 2000\n")) << "one answer per check: " << Failures();
  Shoot("ready-check");
  RunScript("send dungeon-refused 2\nexpect-none 0x3D8 500\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures();
  Shoot("ready-check-ended");
}

// Escape on the real window refuses a shown ready check before any window takes the key:
// the server hears answer 0, once.
TEST_F(CharacterRoad, EscapeRefusesTheReadyCheck) {
  std::ofstream(folder.Path() / "ready.check") << "dungeon \"Cripta de Velmora\"\ncountdown 10\n"
                                                   "member 77 0 41 \"Ana\"\nmember 5 1 40 \"Bia\"\n";
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
  // The server repeats its state while it waits; Escape is pressed until the round ends.
  const auto round = [&](const std::string& wait) {
    RunScript("send dungeon-ready ready.check\n" + wait);
    while (!done) {
      Key("Escape");
      WaitFor([&] { return done.load(); }, 1s);
    }
    return ScriptDone() && result.ok;
  };
  bool refused = false;
  for (int attempt = 0; attempt < 10 && !refused; ++attempt)
    refused = round("expect 0x3D8 2500 size=16 id=77 at=12:00000000\n");
  ASSERT_TRUE(refused) << Failures() << Log();
  EXPECT_TRUE(round("expect-none 0x3D8 2000\n")) << "one answer per check: " << Failures();
  Shoot("ready-check-escaped");
}

// Pixels of the trading windows' gold text (0xFFD860, which the font draws a little lighter)
// in a rectangle of the client's window.
int GoldTextPixels(pid_t client, double x, double y, double w, double h) {
  return PixelsInWindow(client, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                        [](int64_t c) {
                          const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                          return r > 0xF0 && g > 0xD0 && b > 0x50 && b < 0x90 ? 1 : 0;
                        });
}

// The auctioneer stands beside Ana and the server opens the auction house: the window asks
// the first page the peer expects, lists the peer's page (its gold prices show), and ">"
// asks the next page. The exchange button then opens the platinum exchange, which asks
// the book; the peer's book fills its columns.
TEST_F(CharacterRoad, TheAuctionListsThePeersPageAndTheExchangeShowsItsBook) {
  std::ofstream(folder.Path() / "leiloeiro.character") << "name \"Leiloeiro\"\nlevel 50\nhp 900 900\nequip 0 317\n";
  std::string page = "page 0\ntotal 25\n";
  const char* const names[] = {"Bia", "Caio", "Duda", "Enzo"};
  for (int i = 0; i < 20; ++i)
    page += "row " + std::to_string(100 + i) + " " + std::to_string(i % 3 == 0 ? 1 : i % 3 == 1 ? 7 : 412) + " " +
            std::to_string(1 + i % 5) + " " + std::to_string(1234567 + 1000 * i) + " " + std::to_string(30 + 97 * i) + " " +
            (i == 2 ? "1" : "0") + " \"" + names[i % 4] + "\"" + (i % 3 == 0 ? " 41 5" : "") + "\n";
  std::ofstream(folder.Path() / "page.txt") << page;
  std::ofstream(folder.Path() / "book.txt") << "ask 1050 40 0\nask 1100 25 10\nask 1200 300 0\nbid 1000 60 0\nbid 950 15 15\n"
                                                "bid 900 120 0\nown 41 0 15 15 950 1440\nwaiting 12500 3\nlast 1020\n";
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
  RunScript("send create-human leiloeiro.character id=1001 tile 2051 2050\nsend packet 0x3FA 0 E9030000\n"
            "expect 0x3F0 5000 size=60 id=77 at=12:00000000,16:00000000,20:00000000,24:ffffffff,28:00000000,32:00\n"
            "send auction-page page.txt\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  const std::string size = WindowSize(client);
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
  const double scale = std::min({width / 965.0, height / 600.0, 1.0});
  const double left = (width - 640 * scale) * 0.5, top = (height - 420 * scale) * 0.4;
  // The rows' prices and totals in their gold colour.
  const auto gold = [&] { return GoldTextPixels(client, left + 350 * scale, top + 92 * scale, 250 * scale, 272 * scale); };
  const bool listed = WaitFor([&] { return gold() > 200; }, 60s);
  const std::string window = std::to_string(ClientWindow(client));
  Shoot("auction");
  ASSERT_TRUE(listed) << gold() << Log();
  // ">" asks the second page.
  const auto click = [&](double x, double y, const std::string& wait) {
    Output("xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(y)));
    RunScript(wait);
    while (!done) {
      Output("xdotool click 1");
      WaitFor([&] { return done.load(); }, 2s);
    }
    return ScriptDone() && result.ok;
  };
  EXPECT_TRUE(click(left + 382 * scale, top + 376 * scale, "expect 0x3F0 30000 size=60 id=77 at=16:01000000\n"))
      << Failures() << Log();
  // Escape closes the auction; the exchange's button on the HUD bar (at (244, 742) of the
  // layout's 1024 x 768) opens the exchange, which asks the book.
  Key("Escape");
  EXPECT_TRUE(click(252.0 * width / 1024, 750.0 * height / 768, "expect 0x3E2 30000 size=16 id=77\n"))
      << Failures() << Log();
  RunScript("send order-book book.txt\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  // The book's columns: the asks' salmon and the bids' green titles, and its gold prices.
  const double exLeft = (width - 492 * scale) * 0.5, exTop = (height - 420 * scale) * 0.4;
  const auto prices = [&] { return GoldTextPixels(client, exLeft + 14 * scale, exTop + 104 * scale, 460 * scale, 150 * scale); };
  EXPECT_TRUE(WaitFor([&] { return prices() > 100; }, 30s)) << prices() << Log();
  Shoot("exchange");
}

}  // namespace

namespace {

int Near(int64_t colour, int64_t expected) { return ColourNear(colour, expected) ? 1 : 0; }

TEST_F(LoginRoad, TheListsShowTheirBarsThenTheFormShowsItsRememberRow) {
  // No automatic login: the lists stay up with the status document's counts.
  std::ofstream(Game() / "ryn_login.ini") << "save_credentials=0\nremember_user=1\naccount=jogador\n";
  Install(RYN_BINARY);
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(WaitFor([&] { return ClientWindow(client) > 0; })) << Log();
  // The red user bars of channels 1-3 (120, 600 and 601 users) once the list has faded in.
  const auto redBars = [&] {
    return PixelsInWindow(client, 256, 192, 512, 384, [](int64_t c) { return Near(c, 0xFF0000); });
  };
  ASSERT_TRUE(WaitFor([&] { return redBars() > 60; }, 90s)) << Log();
  // Once faded in, the form shows its picture (a dark panel in a gold rim), never a white
  // sheet under its white labels.
  const auto gold = [&] {
    return PixelsInWindow(client, 256, 192, 512, 384, [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r > 0xB0 && g > 0x90 && g < 0xD0 && b < 0x70 ? 1 : 0;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return gold() > 1000; }, 90s)) << Log();
  EXPECT_LT(PixelsInWindow(client, 256, 192, 512, 384, [](int64_t c) { return Near(c, 0xFFFFFF); }), 6000);
  Shoot("lists");
  kill(client, SIGTERM);
  EXPECT_EQ(WaitExit(client), 0) << Log();

  // Automatic login by direct address to a port where nothing listens: the form stays.
  std::ofstream(Game() / "ryn_login.ini")
      << "save_credentials=0\nremember_user=1\nauto_login=1\nuse_direct_ip=1\nserver_ip=127.0.0.1\naccount=jogador\n";
  setenv("RYN_GAME_PORT", "9", 1);
  client = Start(folder.Path() / "errors.txt");
  ASSERT_TRUE(WaitFor([&] { return ClientWindow(client) > 0; })) << Log();
  // The login frame, faded in over the list's place: a dark blue body under white labels.
  const auto frame = [&] {
    return PixelsInWindow(client, 256, 192, 512, 384, [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r < 0x50 && g < 0x60 && b >= 0x30 && b < 0x70 && b > r ? 1 : 0;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return frame() > 20000; }, 90s)) << Log();
  // The picture's slate band (rows 90..102) is cut so that its 13 rows also fill the 24
  // units added under the remember-user row: about 37 rows, some 8000 pixels at this
  // window's scale; drawn whole the band would show about 3200. (The window's brightness
  // lightens it a little.) A quiet shelf under the row, not a yellow stripe that reads as a
  // selected row.
  const auto band = [&] {
    return PixelsInWindow(client, 256, 192, 512, 384, [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r >= 0x34 && r <= 0x50 && g >= 0x42 && g <= 0x5E && b >= 0x5C && b <= 0x78 ? 1 : 0;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return band() > 6000; }, 90s)) << Log();
  EXPECT_LT(band(), 11000);
  // "Login", "Voltar" and "Site" stand on plates (dark brown in a gold rim), so that they
  // read as buttons, not as labels on the form.
  const auto plates = [&] {
    return PixelsInWindow(client, 392, 284, 240, 200, [](int64_t c) { return Near(c, 0x352B21); });
  };
  EXPECT_TRUE(WaitFor([&] { return plates() > 3000; })) << plates();
  // Nothing of the scene stands alone over the backdrop: no slab down the left edge or
  // along the bottom (panels the set has no picture for), no scroll bar of the empty
  // notice list at the left of the form.
  const auto slab = [](int64_t c) { return Near(c, 0x242424); };
  EXPECT_LT(PixelsInWindow(client, 14, 100, 18, 560, slab), 500);
  EXPECT_LT(PixelsInWindow(client, 40, 736, 940, 28, slab), 2000);
  EXPECT_LT(PixelsInWindow(client, 262, 396, 28, 140, [](int64_t c) { return Near(c, 0x374052) + Near(c, 0x6D91DA); }), 100);
  Shoot("form");
}

// A window size the login form is met at: the option listing that gives it and the
// interface's scale there.
struct FormWindow {
  const char* options;
  int width, height;
  float scale;
};

class LoginFormAtSize : public LoginRoad, public ::testing::WithParamInterface<FormWindow> {
protected:
  const FormWindow& w = GetParam();
  // The login frame's top left corner: centred, as tall as its picture and the 24 units
  // added under the remember-user row.
  int FrameLeft() const { return static_cast<int>((static_cast<float>(w.width) - 255 * w.scale) / 2); }
  int FrameTop() const { return static_cast<int>((static_cast<float>(w.height) - 214 * w.scale) / 2); }
  int At(float v) const { return static_cast<int>(v * w.scale); }
  // White letters on the plate of a form button at (x, y), w x h units of the frame.
  int CaptionPixels(int x, int y, int width, int height) const {
    return WhitePixelsInWindow(client, FrameLeft() + At(x), FrameTop() + At(y), At(width), At(height));
  }
  // The first window row of the remember-user box's border (its brown grey), -1 for none.
  int RememberBoxTop() const {
    const Picture picture = GrabWindow(client);
    // 0x8C7C72 as the window's brightness shows it.
    const auto border = [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r >= 0x80 && r <= 0xB0 && g >= 0x70 && g <= 0xA0 && b >= 0x60 && b <= 0x90 && r - b >= 15 && r - b <= 45;
    };
    for (int row = FrameTop(); row < FrameTop() + At(214); ++row)
      if (CountIn(picture, FrameLeft(), row, At(255), 1, border) >= At(10)) return row;
    return -1;
  }
};

// The form as the automatic login leaves it when the server does not answer, at each window
// size: "Login", "Voltar" and "Site" show their captions on their plates from the first frame
// the form shows, with no pointer move, and the remember-user row stands under the password
// row, as far below the frame's top as the scale puts it.
TEST_P(LoginFormAtSize, TheFormsCaptionsShowAtOnceAndTheRememberRowStandsUnderThePassword) {
  std::ofstream(Game() / "ryn_login.ini")
      << "save_credentials=0\nremember_user=1\nauto_login=1\nuse_direct_ip=1\nserver_ip=127.0.0.1\naccount=jogador\n";
  if (*w.options != 0) {
    ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles(w.options), Game().string()));
  }
  Install(RYN_BINARY);
  setenv("RYN_GAME_PORT", "9", 1);
  client = Start(folder.Path() / "errors.txt");
  const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height);
  ASSERT_TRUE(WaitFor([&] { return WindowSize(client) == size; }, 90s)) << WindowSize(client) << Log();
  // The frame's dark blue body once the form has faded in over the lists' place.
  const auto body = [&] {
    return PixelsInWindow(client, FrameLeft(), FrameTop(), At(255), At(214), [](int64_t c) {
      const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      return r < 0x50 && g < 0x60 && b >= 0x30 && b < 0x70 && b > r ? 1 : 0;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return body() > At(255) * At(214) / 3; }, 90s)) << Log();
  EXPECT_GT(CaptionPixels(36, 129, 93, 20), 20) << "\"Login\" on its plate";
  EXPECT_GT(CaptionPixels(135, 129, 93, 20), 20) << "\"Voltar\" on its plate";
  EXPECT_GT(CaptionPixels(68, 157, 122, 22), 10) << "\"Site\" on its plate";
  const int boxTop = RememberBoxTop();
  EXPECT_GE(boxTop, FrameTop() + At(73 + 17)) << "under the password row";
  EXPECT_NEAR(boxTop, FrameTop() + At(101), 2);
  Shoot("login-form-" + size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoginFormAtSize,
                         ::testing::Values(FormWindow{"", 1024, 768, 1.0f},
                                           FormWindow{"res_index 2\ndisplay_mode 1\n", 800, 600, 800.0f / 965}),
                         [](const ::testing::TestParamInfo<FormWindow>& param) {
                           const FormWindow& w = param.param;
                           return "Window" + std::to_string(w.width) + "x" + std::to_string(w.height);
                         });

}  // namespace

// The fight road: the server announces a monster beside Ana, then the results of a blow
// of the monster on Ana and of Ana's critical hit on it: the numbers rise over both with
// the critical's "Critico!" in the red of a blow outside the skill table, and the client
// asks for neither character (both are in view).
TEST_F(CharacterRoad, AttackResultsOfTheServerShowTheirDamage) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("equip 6 211\n", ""));
  // The camera settles behind Ana first.
  std::this_thread::sleep_for(4s);
  const auto criticalRed = [](int64_t c) {  // 0xFF4444, not the bars' pure red
    const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return r > 0xE0 && g > 0x30 && g < 0x60 && b > 0x30 && b < 0x60;
  };
  const Picture still = ClientScreenshot(client, Game());
  const int numbersBefore = FloatingTextPixels(still, PureWhite), criticalBefore = FloatingTextPixels(still, criticalRed);
  // The numbers rise for about a second, which a screenshot on a busy machine can miss: the
  // blows come again until the client's own screenshots show both (Ana's 310 hit points
  // outlast twelve blows of 20, the golem's 900 twelve of 35).
  bool numbers = false, critical = false;
  std::string shown;  // the screenshot that showed the last of them
  for (int round = 0; round < 12 && !(numbers && critical); ++round) {
    RunScript("send attack 0x39D 1500 77:20\nsend attack 0x39D 77 flags=2 1500:35\n");
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
    for (int shot = 0; shot < 2 && !(numbers && critical); ++shot) {
      const Picture picture = ClientScreenshot(client, Game(), &shown);
      numbers = numbers || FloatingTextPixels(picture, PureWhite) > numbersBefore + 40;
      critical = critical || FloatingTextPixels(picture, criticalRed) > criticalBefore + 20;
    }
  }
  if (const char* shots = std::getenv("LOGIN_SCREENSHOT_DIR"); shots != nullptr && !shown.empty())
    Output("convert '" + shown + "' '" + shots + "/fight.png'");
  EXPECT_TRUE(numbers) << Log();
  EXPECT_TRUE(critical) << Log();
  RunScript("expect-none 0x369 1500\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// The HUD in the field: K switches the player attacks and the server hears the new state
// each time; I opens the inventory and C the character window beside it.
TEST_F(CharacterRoad, KSwitchesThePlayerAttacksAndIAndCOpenTheirWindows) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
  const std::string window = std::to_string(ClientWindow(client));
  const char* shots = std::getenv("LOGIN_SCREENSHOT_DIR");
  if (shots != nullptr) Output("import -window " + window + " " + shots + "/hud.png");
  // Escape takes the keys from the chat line set-up focuses.
  Key("Escape");
  const auto pressUntil = [&](const char* key, const std::string& wait) {
    RunScript(wait);
    while (!done) {
      Key(key);
      WaitFor([&] { return done.load(); }, 1s);
    }
    return ScriptDone() && result.ok;
  };
  EXPECT_TRUE(pressUntil("k", "expect 0x399 2500 size=16 id=77 at=12:01000000\n")) << Failures() << Log();
  EXPECT_TRUE(pressUntil("k", "expect 0x399 2500 size=16 id=77 at=12:00000000\n")) << Failures() << Log();
  // The inventory opens at the right of the screen, the character window beside it.
  const std::string size = WindowSize(client);
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
  const auto windowPixels = [&](int x, int y) {
    // The windows' dark blue, a little of the world showing through.
    return PixelsInWindow(client, x, y, 60, 60, [](long rgb) {
      const long r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
      return std::abs(r - 0x20) <= 24 && std::abs(g - 0x28) <= 24 && std::abs(b - 0x38) <= 24;
    });
  };
  const int inventoryX = width * 3 / 4, characterX = width / 6;
  EXPECT_LT(windowPixels(inventoryX, height * 2 / 5), 600);
  Key("i");
  int inventory = 0;
  EXPECT_TRUE(WaitFor([&] { return (inventory = windowPixels(inventoryX, height * 2 / 5)) > 2000; }))
      << "window pixels " << inventory;
  Key("c");
  int character = 0;
  EXPECT_TRUE(WaitFor([&] { return (character = windowPixels(characterX, height / 3)) > 2000; }))
      << "window pixels " << character;
  if (shots != nullptr) Output("import -window " + window + " " + shots + "/hud-windows.png");
}

namespace {

bool PureRed(int64_t c) { return (c >> 16 & 0xFF) > 0xC8 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }

}  // namespace

// The player's own blow: the golem the server announces beside Ana (outside the town, where
// blows are allowed; an ordinary monster: the plain one is FieldAgainstServerTest's) is
// outlined under the pointer, a click selects it and the next strikes it: the
// server reads the attack and answers with its result, and the golem's bar drops while the
// number rises over it.
TEST_F(CharacterRoad, AClickStrikesTheAnnouncedMonsterAndTheServerAnswers) {
  // The sword's own pair gives it a reach of one cell.
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("equip 6 211 27 1\n", "value4 1\n"));
  const std::string window = std::to_string(ClientWindow(client));
  // Where the golem stands once the camera has settled behind Ana; under the pointer its
  // body is outlined in red.
  const auto outlined = [&] { return PixelsInWindow(client, 500, 265, 100, 75, PureRed); };
  ASSERT_TRUE(WaitFor([&] {
    Output("xdotool mousemove --window " + window + " 552 298");
    return outlined() > 40;
  }, 90s)) << Log();
  // The first click selects: under the target frame at the top the golem's full bar stands,
  // and the golem's own bar shows over its head.
  const auto targetFrame = [&] { return PixelsInWindow(client, 380, 60, 270, 50, PureRed); };
  const auto headBar = [&] { return PixelsInWindow(client, 495, 257, 100, 10, PureRed); };
  ASSERT_TRUE(WaitFor([&] {
    Output("xdotool click 1");
    return targetFrame() > 1000;
  }, 30s)) << Log();
  const int fullFrame = targetFrame(), fullHeadBar = headBar();
  ASSERT_GT(fullHeadBar, 150) << Log();
  // The second strikes: one attack of 72 bytes from Ana's cell at the golem's.
  RunScript("expect-attack \"AttackerId=77 AttackerX=2048 AttackerY=2050 TargetX=2049 TargetY=2050 "
            "Target0=1500 Damage0=-2\" 30000 size=72 id=77\n");
  while (!done) {
    Output("xdotool click 1");
    WaitFor([&] { return done.load(); }, 2s);
  }
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  // Mid-swing: the local copy of the attack plays at once.
  Shoot("strike-swing");
  // The server's answers, until one's number is seen rising (it shows for about a second,
  // which a slow grab of the window can miss); the golem's 900 hit points outlast them.
  const auto number = [&] { return RimmedPixels(GrabWindow(client), 460, 200, 200, 110, PureWhite); };
  bool risen = false;
  for (int round = 0; round < 7 && !risen; ++round) {
    RunScript("send attack 0x39D 77 1500:120\n");
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
    risen = WaitFor([&] { return number() > 20; }, 3s);
  }
  Shoot("strike-number");
  EXPECT_TRUE(risen) << Log();
  EXPECT_LT(targetFrame(), fullFrame * 9 / 10) << Log();
  EXPECT_LT(headBar(), fullHeadBar * 9 / 10) << Log();
}

namespace {

// The demo item icons' pictures as the interface draws them, a little lighter: the potion's
// red (0xC03030), which items without an icon of their own also show, and the blade's steel
// (0x90A0C0), which the swords and the shield show.
bool PotionIcon(int64_t c) { return ColourNear(c, 0xD43A3A); }
bool BladeIcon(int64_t c) { return ColourNear(c, 0x9AAED4); }

// The centre of the pixels of a rectangle of the window whose colour matches, in window
// pixels; {-1, -1} when none does.
template <class Matches>
std::pair<int, int> CentreOf(pid_t pid, int x, int y, int width, int height, Matches matches) {
  int64_t sumX = 0, sumY = 0, n = 0, i = 0;
  PixelsInWindow(pid, x, y, width, height, [&](int64_t c) {
    if (matches(c)) sumX += i % width, sumY += i / width, ++n;
    return ++i, 0;
  });
  if (n == 0) return {-1, -1};
  return {x + static_cast<int>(sumX / n), y + static_cast<int>(sumY / n)};
}

// The skill-icon sheet's picture the buff icons show: green in a black rim.
bool IconGreen(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return g > 0x80 && g > r + 0x40 && g > b + 0x30;
}

// The guild mark nginx serves: magenta.
bool MarkMagenta(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0xC0 && b > 0xC0 && g < 0x50;
}

// The own affects record (0x3B9) as hex: 32 entries of {type, 0, sub-value u16, time i32}.
struct OwnAffect {
  int slot;
  uint8_t type;
  uint16_t subValue;
  int32_t value;
};
std::string OwnAffectsHex(std::initializer_list<OwnAffect> affects) {
  std::vector<uint8_t> bytes(32 * 8, 0);
  for (const OwnAffect& a : affects) {
    uint8_t* entry = bytes.data() + 8 * a.slot;
    entry[0] = a.type;
    entry[2] = static_cast<uint8_t>(a.subValue), entry[3] = static_cast<uint8_t>(a.subValue >> 8);
    for (int k = 0; k < 4; ++k) entry[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(a.value) >> (8 * k));
  }
  std::string hex;
  for (uint8_t byte : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    hex += pair;
  }
  return hex;
}

// The merchant's outline under the pointer.
bool MerchantGreen(int64_t c) { return (c >> 16 & 0xFF) < 0x40 && (c >> 8 & 0xFF) > 0xC8 && (c & 0xFF) < 0x40; }
// The golden long sword's blade (0xFFD040 to 0xB08010), lit or in shade.
bool GoldenBlade(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0x70 && g > 0x48 && r > g + 0x10 && g > b + 0x30;
}
// The item help line's orange text (0xCC9900) in the tooltip.
bool TooltipOrange(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0xA0 && g > 0x70 && g < 0xB0 && b < 0x40 && r > g + 0x20;
}

// The item-sized square areas of a colour, from the left of the picture to its right.
template <class Matches>
std::vector<Area> SquaresOf(const Picture& picture, Matches matches) {
  std::vector<Area> squares;
  for (const Area& a : AreasOf(picture, matches, 400))
    if (a.Width() <= 48 && std::abs(a.Width() - (a.bottom - a.top + 1)) <= 2) squares.push_back(a);
  std::sort(squares.begin(), squares.end(), [](const Area& a, const Area& b) { return a.left < b.left; });
  return squares;
}

// Where the areas lie, and their pixel counts unless left out (a tooltip passing over an
// area changes its count).
std::string Describe(const std::vector<Area>& areas, bool pixels = true) {
  std::ostringstream text;
  for (const Area& a : areas) {
    text << '(' << a.left << ',' << a.top << ")-(" << a.right << ',' << a.bottom << ") ";
    if (pixels) text << a.pixels << "; ";
  }
  return text.str();
}

}  // namespace

// The mixing road: on field 13/13 the server announces the mixer (the NPC of face 67) on
// the cell east of Ana. A click on it opens the item-mixing window beside the inventory,
// listing the two recipes the demo "Mixlist.bin" keeps for that face and field: the potion
// and the sword, in the first two cells; the rest of the list stays empty.
TEST_F(CharacterRoad, TheMixerOfFieldThirteenListsItsRecipes) {
  std::ofstream(folder.Path() / "mixer.character") << "name \"Ferreira\"\nlevel 50\nhp 900 900\nequip 0 67\nkind 8\n";
  // In the middle of field 13/13; the mixer stands where the golem stands on field 16/16,
  // beside Ana up the screen.
  ASSERT_NO_FATAL_FAILURE(EnterBeside(13 * 128 + 64, 1730, "equip 6 211\n", "mixer.character id=1700"));
  const std::string window = std::to_string(ClientWindow(client));
  // The list's first row in the client's 1024 x 768 window: the window stands centred at
  // the top, its cells 33 pixels wide and 50 apart from (345, 132).
  const auto cell = [&](int i, bool (*icon)(int64_t)) { return PixelsInWindow(client, 345 + 50 * i, 132, 33, 33, icon); };
  const auto listed = [&] { return cell(0, PotionIcon) > 500 && cell(1, BladeIcon) > 500; };
  // A click toggles the window: click again only when the last one found no mixer (the
  // camera still settling behind Ana).
  bool shown = false;
  for (int attempt = 0; attempt < 30 && !shown; ++attempt) {
    Output("xdotool mousemove --window " + window + " 552 298 click 1");
    shown = WaitFor(listed, 3s);
  }
  Shoot("mixing");
  ASSERT_TRUE(shown) << cell(0, PotionIcon) << " " << cell(1, BladeIcon) << Log();
  EXPECT_EQ(cell(2, PotionIcon) + cell(2, BladeIcon), 0) << "only the mixer's two recipes";
}

// The HUD with the server's affects, a guild member and the minimap: the affects record
// puts three icons on the buff bar with their times, the pointer over one shows its name
// and time; the guild member the server announces gets the mark nginx serves beside its
// name; M shows the small minimap, then the enlarged one, then hides it.
TEST_F(CharacterRoad, BuffIconsTheGuildMarkAndTheMinimapModesShowInTheField) {
  fs::create_directories(statusRoot / "guilds");
  fs::permissions(statusRoot / "guilds", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  const texturefiles::Bytes mark = texturefiles::WriteGuildMarkBmp(std::vector<uint32_t>(192, 0xFF00FF));
  std::ofstream(statusRoot / "guilds" / "b00010027.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(mark.data()), static_cast<std::streamsize>(mark.size()));
  fs::permissions(statusRoot / "guilds" / "b00010027.bmp",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  setenv("RYN_GUILD_MARK_URL", nginx->base_url("guilds/").c_str(), 1);
  // The effect names (type 3 "Escudo Sagrado"), type 8's switch names and the minimap's places.
  std::ofstream effects(Game() / "UI" / "EffectString.txt");
  for (int type = 1; type <= 49; ++type) effects << (type == 3 ? "Escudo_Sagrado" : "Efeito_" + std::to_string(type)) << "\n";
  effects.close();
  std::ofstream(Game() / "UI" / "EffectSubString.txt") << "Veloz\nFirme\nVisao\nOculto\nLeve\nA\nB\nC\nD\nE\n";
  std::ofstream(Game() / "minimap.dat") << "2060 2060 3 5 -5 Velmora\n2030 2040 1 5 -5 Portal\n2070 2030 2 5 -5 Mercado\n";
  // Bia of guild (1, 27): 1 x 4096 + 27.
  std::ofstream(folder.Path() / "guildmate.character") << kBia << "guild 4123\n";
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
  const std::string window = std::to_string(ClientWindow(client));
  const std::string size = WindowSize(client);
  const int width = std::atoi(size.c_str()), height = std::atoi(size.c_str() + size.find('x') + 1);
  FreeTheKeys();
  // The buff bar's row under the status frame, on the left.
  const int barTop = height * 60 / 768, barHeight = height * 60 / 768, barWidth = width / 3;
  const auto icons = [&] { return PixelsInWindow(client, 0, barTop, barWidth, barHeight, IconGreen); };
  EXPECT_LT(icons(), 20) << "no affects yet";
  RunScript("send packet 0x3B9 77 " +
            OwnAffectsHex({{0, 3, 0, 100}, {1, 57, 0, 0}, {2, 8, 0b101, 40}}) + "\n"
            "send create-human guildmate.character id=500 tile 2050 2051\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  // Three icons of some 24 x 24 pixels each.
  int shown = 0;
  EXPECT_TRUE(WaitFor([&] { return (shown = icons()) > 3 * 250; }, 30s)) << shown << Log();
  Shoot("buff-bar");

  // The pointer over the first icon: its tooltip, white letters on a dark band, below it.
  const auto [iconX, iconY] = CentreOf(client, 0, barTop, barWidth, barHeight, IconGreen);
  ASSERT_GE(iconX, 0);
  const auto tooltip = [&, iconX = iconX, iconY = iconY] {
    return WhitePixelsInWindow(client, std::max(0, iconX - 20), iconY + height * 20 / 768, width / 3, height * 30 / 768);
  };
  const int before = tooltip();
  int letters = 0;
  EXPECT_TRUE(WaitFor([&, iconX = iconX, iconY = iconY] {
    Output("xdotool mousemove --window " + window + " " + std::to_string(iconX) + " " + std::to_string(iconY));
    return (letters = tooltip()) > before + 30;
  }, 30s)) << before << " " << letters;
  Shoot("buff-tooltip");

  // The guild member's mark: fetched from nginx, drawn beside its name.
  EXPECT_TRUE(WaitFor([&] {
    return testsupport::ReadFile(statusRoot / "access.log").find("GET /guilds/b00010027.bmp") != std::string::npos;
  }, 30s)) << testsupport::ReadFile(statusRoot / "access.log");
  int magenta = 0;
  // Bia stands beside Ana, in the middle of the upper half.
  EXPECT_TRUE(WaitFor([&] {
    return (magenta = PixelsInWindow(client, width / 4, height / 8, width / 2, height / 2, MarkMagenta)) > 40;
  }, 30s)) << magenta;
  Shoot("guild-mark");

  // M cycles the minimap: small at the top right, enlarged in the middle, hidden. The map
  // panel draws the minimap view of the tiles around the player (green grass here), with the
  // places of "minimap.dat".
  Output("xdotool mousemove --window " + window + " " + std::to_string(width / 2) + " " + std::to_string(height - 5));
  const int side = width * 150 / 1024;
  const auto corner = [&] { return PixelsInWindow(client, width - side, height * 40 / 768, side - 4, side - 10, MapGreen); };
  const auto middle = [&] { return PixelsInWindow(client, width / 2 - side / 2, height / 2 - side / 2, side, side, MapGreen); };
  const int area = (side - 4) * (side - 10);
  int map = 0;
  EXPECT_LT(corner() + middle(), area / 10);
  Key("m");
  EXPECT_TRUE(WaitFor([&] { return (map = corner()) > area / 2; }, 30s)) << map;
  Shoot("minimap-small");
  Key("m");
  EXPECT_TRUE(WaitFor([&] { return (map = middle()) > side * side / 2; }, 30s)) << map;
  EXPECT_LT(corner(), area / 10) << "the map left the corner";
  Shoot("minimap-enlarged");
  Key("m");
  EXPECT_TRUE(WaitFor([&] { return (map = corner() + middle()) < area / 10; }, 30s)) << map;
  Shoot("minimap-hidden");

  // C opens the character window: its buff list names the affects in its right column. The
  // window stands at (20, 40) of the 965 x 600 layout, which the screen centres; the list
  // runs down from (548, 34) inside it.
  const auto names = [&] {
    return WhitePixelsInWindow(client, (width - 965) / 2 + 20 + 548, (height - 600) / 2 + 40 + 34, 128, 60);
  };
  const int unnamed = names();
  Key("c");
  int named = 0;
  EXPECT_TRUE(WaitFor([&] { return (named = names()) > unnamed + 40; }, 30s)) << unnamed << " " << named;
  Shoot("buff-list");
}

// The shop road: the server announces a merchant beside Ana, who holds her shield and no
// sword. A click on him asks for his goods, and his list opens the shop beside the
// inventory; the pointer over the golden long sword shows its tooltip, and a press buys it:
// the server gives it into the inventory's first cell. With the shop closed, I and C open the
// inventory and the character window; the sword taken from its cell and put down on the
// empty first hand goes out as a move, and the server's answer puts the golden blade in
// Ana's hand.
TEST_F(CharacterRoad, ASwordBoughtFromTheMerchantAndPutInTheHandShowsInAnasHand) {
  std::ofstream(folder.Path() / "merchant.character") << "name \"Mercador\"\nlevel 10\nhp 100 100\nkind 1\nequip 0 317\n";
  ASSERT_NO_FATAL_FAILURE(EnterBeside(2048, 2050, "", "merchant.character id=1500"));
  const std::string window = std::to_string(ClientWindow(client));
  const auto moveTo = [&](int x, int y) {
    Output("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
  };
  // Clicks where the pointer is until the server has read what the script waits for.
  const auto clickUntil = [&](const std::string& wait) {
    RunScript(wait);
    while (!done) {
      Output("xdotool click 1");
      WaitFor([&] { return done.load(); }, 2s);
    }
    return ScriptDone() && result.ok;
  };
  // For a second after a click on an NPC the field takes no pointer: the pointer keeps
  // moving inside the cell, as a player's hand would, until `shown` holds.
  const auto hoverUntil = [&](const Area& cell, const auto& shown) {
    int nudge = 0;
    return WaitFor([&] {
      moveTo(cell.CentreX() + (nudge ^= 1), cell.CentreY());
      return WaitFor(shown, 1s);
    }, 30s);
  };
  const auto blades = [&] { return AreasOf(GrabWindow(client), BladeIcon, 400); };
  // Escape closes the topmost window, until no item icon and no system menu shows; what
  // still shows comes back, empty when all closed. The next press waits until the window
  // shows what the last one did, a window's panel or an icon gone or come: on a loaded
  // machine a press made sooner was one too many and opened the system menu over Ana.
  const auto closeTheWindows = [&] {
    const auto left = [&] { return Describe(blades()) + (SystemMenuShown() ? "system menu" : ""); };
    const auto look = [&] {
      const Picture p = GrabWindow(client);
      return Describe(AreasOf(p, WindowBlue, 5000), false) + "/ " + Describe(AreasOf(p, BladeIcon, 400), false);
    };
    for (int press = 0; press < 6 && !left().empty(); ++press) {
      const std::string before = look();
      Key("Escape");
      WaitFor([&] { return look() != before; }, 30s);
    }
    return left();
  };
  const auto goldenBlade = [&] {
    const Picture p = GrabWindow(client);
    return CountIn(p, p.width / 3, p.height / 4, p.width / 3, p.height / 2, GoldenBlade);
  };
  const auto orange = [&] {
    const Picture p = GrabWindow(client);
    return CountIn(p, 0, 0, p.width, p.height, TooltipOrange);
  };
  // Where the merchant stands once the camera has settled behind Ana; under the pointer
  // he is outlined in green.
  const auto outlined = [&] { return PixelsInWindow(client, 500, 265, 100, 75, MerchantGreen) > 40; };
  ASSERT_TRUE(WaitFor([&] {
    moveTo(552, 298);
    return outlined();
  }, 90s)) << Log();
  // Her empty hand, counted once the camera has settled (while it swings in, the golden
  // brown of the slope passes through the middle) and with the pointer on the water below.
  moveTo(552, 600);
  ASSERT_TRUE(WaitFor([&] { return !outlined(); }, 30s));
  const int bareHanded = goldenBlade();
  moveTo(552, 298);
  ASSERT_TRUE(WaitFor(outlined, 30s));
  // 1500 = 0x05DC: the click names the merchant; his list opens the shop.
  ASSERT_TRUE(clickUntil("expect 0x27B 30000 id=77 size=16 at=12:DC05\n")) << Failures() << Log();
  RunScript("send shop-list 1 1500 210\n");
  ASSERT_TRUE(ScriptDone() && result.ok) << Failures() << Log();
  std::vector<Area> shown;
  ASSERT_TRUE(WaitFor([&] { return (shown = blades()).size() == 1; }, 30s)) << Describe(shown) << Log();
  const Area offered = shown[0];
  // The pointer over it: the tooltip with the orange help line.
  const int plain = orange();
  EXPECT_TRUE(hoverUntil(offered, [&] { return orange() > plain + 40; })) << plain << " " << orange();
  Shoot("shop-tooltip");
  // The buy: merchant 1500, shop slot 0, into inventory slot 0; the server gives the sword.
  ASSERT_TRUE(clickUntil("expect 0x379 30000 id=77 size=24 at=12:DC0500000000\n")) << Failures() << Log();
  RunScript("send item-received 77 0 210\n");
  ASSERT_TRUE(ScriptDone() && result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return (shown = blades()).size() == 2; }, 30s)) << Describe(shown) << Log();
  const Area bought = shown[0].left > offered.right ? shown[0] : shown[1];
  EXPECT_TRUE(hoverUntil(bought, [&] { return orange() > plain + 40; })) << plain << " " << orange();
  Shoot("inventory-tooltip");
  // Escape closes the shop with the inventory (the first may only take the keys from the
  // chat line); I and C open the inventory and the character window.
  ASSERT_EQ(closeTheWindows(), "");
  Key("i");
  Key("c");
  // The character window's first cell holds the helmet, pictured in red as an item without
  // its own icon; the first hand's cell lies 200 units right of it, a cell being 32. The
  // shield shows in the second hand's cell, under the helmet's: the bought sword is the
  // blade farther right, in the inventory beside the character window.
  std::vector<Area> helmets;
  ASSERT_TRUE(WaitFor([&] { return !(helmets = SquaresOf(GrabWindow(client), PotionIcon)).empty(); }, 30s)) << Log();
  ASSERT_TRUE(WaitFor([&] { return (shown = blades()).size() == 2; }, 30s)) << Describe(shown) << Log();
  const Area helmet = helmets[0], stowed = shown[0].left > shown[1].left ? shown[0] : shown[1];
  const double unit = (helmet.Width() - 1) / 32.0;
  const int handX = helmet.CentreX() + static_cast<int>(200 * unit), handY = helmet.CentreY();
  // Waits until one of the blade icons (and `only` of them, when given) is centred within
  // 20 pixels of x.
  const auto bladesAt = [&](int x, size_t only = 0) {
    return WaitFor([&] {
      shown = blades();
      return (only == 0 || shown.size() == only) &&
             std::any_of(shown.begin(), shown.end(), [&](const Area& a) { return std::abs(a.CentreX() - x) < 20; });
    }, 30s);
  };
  // Taken from its cell, the sword follows the pointer to the hand's cell.
  moveTo(stowed.CentreX(), stowed.CentreY());
  Output("xdotool click 1");
  moveTo(handX, handY);
  ASSERT_TRUE(bladesAt(handX)) << Describe(shown) << " hand " << handX << "," << handY;
  Shoot("shop-carried");
  // Put down there, once: equipment slot 6 from inventory slot 0; the answer names the source
  // first. A grid hears a release twice, from the window at once and from the mouse's poll a
  // frame later, at the pointer's place as the client last read it: on a loaded machine the
  // server's answer came between the two (or between two clicks), and the second took the
  // sword up from the hand again, to stay on the pointer with every window closed. So the
  // pointer leaves for the bare panel right of the equipment cells, and the answer waits
  // until the sword still carried shows there: the second release then finds no cell.
  RunScript("expect-item-move \"0 6 1 0 0\" 30000 id=77 size=20\n");
  Output("xdotool click 1");
  const int awayX = handX + static_cast<int>(120 * unit);
  moveTo(awayX, handY);
  ASSERT_TRUE(ScriptDone() && result.ok) << Failures() << Log();
  ASSERT_TRUE(bladesAt(awayX)) << Describe(shown) << " away " << awayX << "," << handY;
  RunScript("send item-move 77 1 0 0 6\n");
  ASSERT_TRUE(ScriptDone() && result.ok) << Failures() << Log();
  // The answer taken, the sword shows in the hand, beside the shield alone (no longer in its
  // cell nor on the pointer), and nothing but Escape changes the windows any more.
  ASSERT_TRUE(bladesAt(handX, 2)) << Describe(shown) << " hand " << handX << "," << handY;
  // With the windows closed (they cover her) and the pointer on the water below, clear of
  // Ana, her hand shows.
  ASSERT_EQ(closeTheWindows(), "");
  moveTo(handX, handY + static_cast<int>(300 * unit));
  int golden = 0;
  const bool held = WaitFor([&] { return (golden = goldenBlade()) > bareHanded + 30; }, 30s);
  Shoot("shop-held");
  EXPECT_TRUE(held) << golden << " golden pixels, " << bareHanded << " bare-handed";
}
