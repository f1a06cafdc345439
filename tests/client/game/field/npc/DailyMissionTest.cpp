// The daily mission through the field's dispatch and the quest window's daily page: the
// objectives rule, the action list's codes, the collect's five seconds, the tracker's six
// lines and the page's rows from fixture records, and where the monsters are hunted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "../../windows/FieldWindowFixture.h"
#include "Found.h"
#include "game/core/data/GameTables.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/hunt/HuntLocations.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"

namespace {

// Builds daily mission records byte by byte, sends them through the field scene and checks what
// the scene then shows, allows and sends back. A test fills a Mission, Receive turns it into a
// 0x347 record and passes it on, and the test reads the lists and the tracker or clicks a row and
// looks at the queued records. Each received record replaces the mission before it, so one scene
// can serve a whole table of cases. The last test needs no scene: it looks monster names up in the
// hunting table.
constexpr uint16_t kTurnIn = 0x348, kAnswer = 0x349, kCollect = 0x34A;
constexpr uint32_t kActions = 1054276, kDetails = 1054277;

struct Mission {
  bool accepted = false;
  std::string title = "Caca";
  std::vector<std::tuple<std::string, int32_t, int32_t>> hunts;  // monster, required, done
  std::vector<std::tuple<int32_t, int32_t, int32_t>> collects;   // item, required, done
  std::vector<int16_t> rewards;
  int32_t gold = 0;
  uint64_t exp = 0;
};

// The buffer is brought to 384 bytes whatever size is passed, so a record made as 383 bytes can
// still take each write below.
std::vector<uint8_t> MissionRecord(const Mission& m, uint16_t size = 384) {
  auto p = FieldWindowFixture::Record(0x347, size);
  p.resize(384);
  p[12] = m.accepted ? 1 : 0;
  // The title may fill bytes 13 to 46; byte 47 is not written here, and the hunts start at 48.
  std::memcpy(p.data() + 13, m.title.data(), std::min<size_t>(m.title.size(), 34));
  for (size_t i = 0; i < m.hunts.size(); ++i) {
    const auto& [name, required, done] = m.hunts[i];
    // Each hunt takes 24 bytes: 16 for the name, then the required and the done count. Hunt 1
    // therefore has its name at 72 and its counts at 88 and 92. Five hunts end at 168, where the
    // collects begin, so a sixth would run into them.
    std::memcpy(p.data() + 48 + 24 * i, name.data(), std::min<size_t>(name.size(), 16));
    WriteU32(p.data() + 64 + 24 * i, static_cast<uint32_t>(required));
    WriteU32(p.data() + 68 + 24 * i, static_cast<uint32_t>(done));
  }
  for (size_t i = 0; i < m.collects.size(); ++i) {
    const auto& [item, required, done] = m.collects[i];
    WriteU32(p.data() + 168 + 12 * i, static_cast<uint32_t>(item));
    WriteU32(p.data() + 172 + 12 * i, static_cast<uint32_t>(required));
    WriteU32(p.data() + 176 + 12 * i, static_cast<uint32_t>(done));
  }
  for (size_t i = 0; i < m.rewards.size(); ++i) WriteU16(p.data() + 228 + 8 * i, static_cast<uint16_t>(m.rewards[i]));
  WriteU32(p.data() + 324, static_cast<uint32_t>(m.gold));
  // The 64-bit experience goes out as two words, low one first: 12345678901 becomes 3755744309 and
  // 2.
  WriteU32(p.data() + 328, static_cast<uint32_t>(m.exp)), WriteU32(p.data() + 332, static_cast<uint32_t>(m.exp >> 32));
  return p;
}

class DailyMission : public FieldWindowFixture {
protected:
  // Only items 412 and 900 get names. The tests use other numbers, such as 6600 and 7000, to see
  // what is shown for an item without one.
  DailyMission() {
    clock.Advance(100000);
    std::strcpy(g_ItemList[412].Name, "Pocao");
    std::strcpy(g_ItemList[900].Name, "Pele");
  }
  ~DailyMission() override { g_ItemList[412] = g_ItemList[900] = ItemListEntry{}; }
  uint32_t Now() { return timer.GetServerTime(); }
  void Receive(const Mission& m) { ASSERT_EQ(Send(MissionRecord(m)), 1); }
  SListBox* List(uint32_t id) { return testsupport::Found(scene->As<SListBox>(id)); }
  std::vector<std::string> Rows(uint32_t id) {
    std::vector<std::string> rows;
    SListBox* list = List(id);
    for (int i = 0; i < list->rowCount; ++i) rows.emplace_back(list->GetItem(i)->GetText());
    return rows;
  }
  // The tracker's shown lines, title first.
  std::vector<std::string> Tracker() {
    std::vector<std::string> lines;
    // Hidden lines are left out, not returned as blanks, so comparing the whole vector also proves
    // that no further line is shown.
    for (SText* text : {scene->dailyMissionText, scene->dailyMissionText2[0], scene->dailyMissionText2[1],
                        scene->dailyMissionText2[2], scene->dailyMissionText2[3], scene->dailyMissionText2[4],
                        scene->dailyMissionText2[5]})
      if (testsupport::Found(text)->visible != 0) lines.emplace_back(text->GetText());
    return lines;
  }
  void Click(uint32_t list, int row) { scene->OnControlEvent(list, row); }
};

TEST_F(DailyMission, ObjectivesAreMetOnlyWhenAcceptedAskedAndReached) {
  struct Row {
    bool accepted;
    std::vector<std::tuple<std::string, int32_t, int32_t>> hunts;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> collects;
    bool met;
  } rows[] = {
      {false, {{"Javali", 5, 5}}, {}, false},
      {true, {}, {}, false},                                // nothing asked
      {true, {{"Javali", 0, 0}, {"", -1, 0}}, {}, false},   // no count above 0
      {true, {{"Javali", 5, 5}}, {}, true},
      {true, {{"Javali", 5, 9}}, {}, true},
      {true, {{"Javali", 5, 4}}, {}, false},
      {true, {{"Javali", 0, 0}}, {{412, 3, 3}}, true},
      {true, {{"Javali", 5, 5}}, {{412, 3, 2}}, false},
      {true, {}, {{0, 2, 2}}, true},                        // an item objective without an item still counts
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    Mission m;
    m.accepted = row.accepted, m.hunts = row.hunts, m.collects = row.collects;
    Receive(m);
    EXPECT_EQ(scene->AreDailyObjectivesMet(), row.met);
  }
  // The hunt is accepted and at 1 of 1, so the empty title alone makes the answer false.
  Mission none;
  none.title.clear(), none.accepted = true, none.hunts = {{"Javali", 1, 1}};
  Receive(none);
  EXPECT_FALSE(scene->AreDailyObjectivesMet()) << "no title, no mission";
}

TEST_F(DailyMission, TheActionListAcceptsRefusesAndTurnsInOnlyAMetMission) {
  Mission m;
  m.hunts = {{"Javali", 5, 5}};
  Receive(m);
  // The code is the clicked row of the action list. On an offered mission row 1 accepts (value 1)
  // and row 2 refuses (value 0); on an accepted one row 1 turns the mission in, but only with the
  // counts reached: 4 of 5 sends nothing.
  struct Row {
    bool accepted;
    int32_t done;
    int code;
    uint16_t type;  // 0: nothing sent
    int32_t value;
  } rows[] = {
      {false, 5, 1, kAnswer, 1}, {false, 5, 2, kAnswer, 0}, {false, 5, 0, 0, 0}, {false, 5, 3, 0, 0},
      {true, 5, 1, kTurnIn, 0},  {true, 4, 1, 0, 0},        {true, 5, 2, 0, 0},   {true, 5, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.accepted << " done " << row.done << " code " << row.code);
    m.accepted = row.accepted, m.hunts = {{"Javali", 5, row.done}};
    Receive(m);
    socket.Queued.clear();
    Click(kActions, row.code);
    const auto sent = socket.Queued;
    socket.Queued.clear();
    if (row.type == 0) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 16u);
    EXPECT_EQ(ReadU16(sent[0].data() + 4), row.type);
    EXPECT_EQ(ReadU16(sent[0].data() + 6), kOwnId);
    EXPECT_EQ(ReadI32(sent[0].data() + 12), row.value);
  }
}

TEST_F(DailyMission, TheTeleportRowCollectsOncePerFiveSeconds) {
  Mission m;
  m.accepted = true, m.hunts = {{"Lobo Cinzento", 5, 2}};
  Receive(m);
  scene->ShowDailyMissionPanel(true);
  // Holds the teleport row's index in the details list, or -1 when there is no such row.
  const int32_t teleport = scene->dailyMissionValues[1];
  ASSERT_GE(teleport, 0);
  EXPECT_EQ(Rows(kDetails)[static_cast<size_t>(teleport)], ">> TELEPORTAR <<");
  Click(kDetails, teleport - 1);
  EXPECT_TRUE(Sent(kCollect).empty()) << "another row";
  Click(kDetails, teleport);
  EXPECT_EQ(Sent(kCollect).size(), 1u);
  // At 4999 ms the click is still refused, at 5000 it passes. The refused click does not start the
  // wait anew, or the one a millisecond later would fail too.
  clock.Advance(4999);
  Click(kDetails, teleport);
  EXPECT_TRUE(Sent(kCollect).empty());
  clock.Advance(1);
  Click(kDetails, teleport);
  EXPECT_EQ(Sent(kCollect).size(), 1u);
  // Not accepted: no teleport row, nothing collected.
  m.accepted = false;
  Receive(m);
  EXPECT_EQ(scene->dailyMissionValues[1], -1);
  // Lets the wait run out first, so the silence that follows is due to the missing row and not to
  // the time.
  clock.Advance(5000);
  Click(kDetails, teleport);
  EXPECT_TRUE(Sent(kCollect).empty());
}

TEST_F(DailyMission, TheTrackerShowsTheAcceptedMissionsObjectivesInSixLines) {
  Mission m;
  // A hunt without a name is shown as Mob if its count is above 0 and dropped otherwise, while a
  // named one stays even at 0/0. That leaves four hunt lines; items 412 and 6600 take the last
  // two, and item 900 finds no line free.
  m.hunts = {{"Lobo Cinzento", 5, 2}, {"", 3, 1}, {"", 0, 0}, {"Javali", 0, 0}, {"Urso", 2, 2}};
  m.collects = {{412, 4, 1}, {6600, 1, 0}, {900, 1, 1}};
  Receive(m);
  EXPECT_TRUE(Tracker().empty()) << "not accepted yet";
  m.accepted = true;
  Receive(m);
  EXPECT_EQ(Tracker(), (std::vector<std::string>{"[Diaria] Caca", "Lobo Cinzento: 2/5", "Mob: 1/3", "Javali: 0/0",
                                                 "Urso: 2/2", "Pocao: 1/4", "Item: 0/1"}));
  EXPECT_EQ(scene->dailyMissionText->TextColor(), 0xFFFFFF66u);
  EXPECT_EQ(scene->dailyMissionText2[0]->TextColor(), 0xFFFFCC88u);
  EXPECT_EQ(scene->dailyMissionText2[3]->TextColor(), 0xFF88FF88u) << "a reached count";
  // Complete, with no line to show: the hint to collect.
  m.hunts = {}, m.collects = {{0, 2, 2}};
  // Item 0 yields no line, yet its 2 of 2 still counts as met, so the first line is free for the
  // hint.
  Receive(m);
  EXPECT_EQ(Tracker(), (std::vector<std::string>{"[Diaria] Caca - Completa!", "Clique em COLETAR no painel"}));
  EXPECT_EQ(scene->dailyMissionText->TextColor(), 0xFF55FF55u);
}

TEST_F(DailyMission, ThePageListsTheObjectivesWhereToGoAndTheRewards) {
  Mission m;
  m.hunts = {{"Lobo Cinzento", 5, 2}, {"Dragao Rosa", 1, 0}, {"SERPENTE", 2, 0}};
  m.collects = {{412, 4, 1}};
  // Of these only item 900 has a name: 0 and the nameless 7000 give no row.
  m.rewards = {900, 0, 7000};
  m.gold = 500, m.exp = 12345678901;
  Receive(m);
  scene->ShowDailyMissionPanel(true);
  EXPECT_TRUE(fieldwindows::Shown(scene->questWindow));
  EXPECT_TRUE(fieldwindows::Shown(List(kActions)));
  EXPECT_EQ(Rows(kActions), (std::vector<std::string>{"Caca", ">> ACEITAR <<", ">> RECUSAR <<"}));
  EXPECT_EQ(List(kActions)->GetSelectedIndex(), 0);
  const std::vector<std::string> shared = {"-- Mapas --", "Va ate Vale Verde", "-- Recompensas --", "EXP: 12345678901",
                                           "Gold: 500", "Itens:", "- Pele"};
  // An offered mission shows 0 as done whatever the record says: the wolf hunt carries 2 and the
  // page prints 0/5.
  std::vector<std::string> offered = {"Missao: Caca", "Status: Pendente - aceite abaixo",
                                      "Tempo limite: 6 horas apos aceitar", "-- Objetivos (onde ir) --",
                                      "Cace Lobo Cinzento em Vale Verde: 0/5", "  Coord ~2100,2100 (NPCGener)",
                                      "Cace Dragao Rosa: 0/1", "  Local incerto nos dados",
                                      "Cace SERPENTE em Vale Verde: 0/2", "  Coord ~2116,2108 (NPCGener)",
                                      "Coletar Pocao: 0/4"};
  offered.insert(offered.end(), shared.begin(), shared.end());
  offered.push_back("Clique em ACEITAR/RECUSAR na lista.");
  EXPECT_EQ(Rows(kDetails), offered);
  // Accepted: the counts done, the teleport to the first unfinished hunt's region.
  m.accepted = true;
  Receive(m);
  EXPECT_EQ(Rows(kActions), (std::vector<std::string>{"Caca", "(Em andamento)"}));
  const std::vector<std::string> details = Rows(kDetails);
  EXPECT_EQ(details[1], "Status: Aceita (em andamento)");
  // Rows 0 to 3 are the heading. Each of the three hunts takes two rows, a goal and its place, so
  // the first collect is at 4 + 3 * 2 = 10.
  EXPECT_EQ(details[4], "Cace Lobo Cinzento em Vale Verde: 2/5");
  EXPECT_EQ(details[10], "Coletar Pocao: 1/4");
  EXPECT_EQ(std::vector<std::string>(details.end() - 3, details.end()),
            (std::vector<std::string>{"Cumpra os objetivos e volte para coletar.", ">> TELEPORTAR <<",
                                      "(leva a Vale Verde — 1o objetivo)"}));
  // Complete: collect.
  m.hunts = {{"Lobo Cinzento", 5, 5}}, m.collects = {};
  Receive(m);
  EXPECT_EQ(Rows(kActions)[1], ">> COLETAR <<");
  EXPECT_EQ(Rows(kDetails).back(), "Missao completa! Clique em COLETAR.");
  EXPECT_EQ(scene->dailyMissionValues[1], -1);
  // No mission.
  Mission none;
  none.title.clear();
  Receive(none);
  EXPECT_EQ(Rows(kActions), std::vector<std::string>{"Nenhuma missao"});
  EXPECT_EQ(Rows(kDetails), (std::vector<std::string>{"Sem missao diaria no momento.", "Aguarde a proxima carta/SMS."}));
}

TEST_F(DailyMission, AnOfferedMissionBlinksTheQuestButtonAndAShortRecordChangesNothing) {
  auto* quest = testsupport::Found(scene->As<SButton>(65793));
  Mission m;
  m.hunts = {{"Javali", 1, 0}};
  Receive(m);
  EXPECT_EQ(quest->blink, 1);
  EXPECT_EQ(scene->dailyMissionValues[0], 1);
  m.accepted = true;
  Receive(m);
  EXPECT_EQ(quest->blink, 0);
  Mission other;
  other.title = "Outra";
  // The dispatch returns 0 for 383 bytes, one short of a full record, and the stored mission must
  // stay as it was.
  EXPECT_EQ(Send(MissionRecord(other, 383)), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(scene->dailyMissionState + 13)), "Caca");
  // Another quest tab hides the daily page.
  scene->ShowDailyMissionPanel(true);
  scene->OnControlEvent(1054259, 0);
  EXPECT_FALSE(fieldwindows::Shown(List(kActions)));
  EXPECT_FALSE(fieldwindows::Shown(List(kDetails)));
}

TEST(HuntLocations, NamesAreFoundWithoutCaseAndWithTheirBlanksTidied) {
  ASSERT_EQ(HuntLocationTable().size(), 58u);
  const HuntLocation* wolf = FindHuntLocation("Lobo Cinzento");
  ASSERT_NE(wolf, nullptr);
  EXPECT_STREQ(wolf->region, "Vale Verde");
  EXPECT_EQ(FindHuntLocation("  lobo   CINZENTO  "), wolf);
  EXPECT_EQ(FindHuntLocation(""), nullptr);
  EXPECT_EQ(FindHuntLocation("    "), nullptr);
  // A first word is not enough: the tidied name must match in full.
  EXPECT_EQ(FindHuntLocation("Lobo"), nullptr);
  // A second argument is searched in place of the built-in table, so this case does not depend on
  // its contents.
  const HuntLocation mine[] = {{"Rato do Porao", "Cidade", 10, 20}};
  const HuntLocation* rat = FindHuntLocation(" rato  do porao", mine);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(rat->x, 10);
  // Past 31 characters the tidied name is cut.
  const HuntLocation longName[] = {{"abcdefghijklmnopqrstuvwxyz01234", "R", 1, 1}};
  // Cut to 31 characters the name ends at 01234, which is the entry's whole name: 26 letters and 5
  // digits.
  EXPECT_NE(FindHuntLocation("abcdefghijklmnopqrstuvwxyz0123456789 ", longName), nullptr);
}

}  // namespace
