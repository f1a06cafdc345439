// Two neighbouring fields whose object files are missing: the game-server peer, over
// loopback TCP through the real send path, reads one critical-data report, code 12.
#include <gtest/gtest.h>

#include <memory>

#include "../../core/net/PeerLoopback.h"
#include "../SceneOnField.h"
#include "Records.h"
#include "TempFolder.h"
#include "TerrainWriters.h"
#include "game/core/Log.h"
#include "platform/testing/ScriptedClock.h"

namespace {

// A scene is placed on a field whose neighbours have terrain files but no object files, and both
// neighbours are then loaded. Each load fails and logs its own missing file, while the loopback
// peer must receive a single report. The log is closed before it is read, and the received frames
// are filtered by type because other traffic may arrive too.
std::string Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

terrain::FieldSpec Field(uint8_t x, uint8_t y) {
  terrain::FieldSpec field;
  field.name = "Test";
  field.fieldX = x, field.fieldY = y;
  return field;
}

TEST(FieldLoadingLoopback, TwoMissingObjectFilesSendOneReport) {
  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  PeerLoopback loopback;
  loopback.Connect();
  g_FieldEdgesTried = 0;
  g_CDataPending = 0;  // no report for "cdata.bin" before the field's
  LogOpen();
  folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{16, 16, 1, 1, 2, 2}}));
  // The terrain of the middle field and both neighbours is written, but no .dat file, so a load
  // gets past the terrain and fails on the objects.
  for (uint8_t x : {15, 16, 17}) {
    char name[32];
    std::snprintf(name, sizeof name, "Env/Field%02d16.trn", x);
    folder.Write(name, Bytes(terrain::WriteField(Field(x, 16))));
  }
  {
    // The inner scope destroys the scene while the log is still open.
    ObjectManager objects;
    KNScene* scene = SceneOnField(objects, kKindField, "Env\\Field1616.trn");
    EXPECT_EQ(scene->LoadField(KNGround::kEast), 0);
    EXPECT_EQ(scene->LoadField(KNGround::kWest), 0);
    // Failing to load a neighbour leaves the scene halted.
    EXPECT_EQ(scene->FieldHalted, 1);
    loopback.Flush(1);
  }
  LogClose();
  std::vector<gameserver::CriticalDataReport> reports;
  for (const gameserver::Frame& f : loopback.peer.Received())
    if (f.type == gameserver::kCriticalDataType) reports.push_back(gameserver::ReadCriticalData(f));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].problem, "");
  EXPECT_EQ(reports[0].code, 12);
  EXPECT_TRUE(loopback.peer.Problems().empty());
  const std::string log = folder.Read(kLogFileName);
  EXPECT_NE(log.find("DataFile Not Found : Env\\Field1716.dat\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("DataFile Not Found : Env\\Field1516.dat\r\n"), std::string::npos);
}

}  // namespace
