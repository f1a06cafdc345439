// Attack results (0x367, 0x39D, 0x39E) offered to a field scene holding the own character
// (id 7), another player (500) and a monster (1500) in view of a screen, so that texts and
// effects are made: the input is a run of plain packets, each as long as its own size
// field says (at least a header, at most what is left), handed to the scene tree as the
// window procedure hands them; every character then takes a frame step. Skills 30 (a
// heal), 17 (an area skill) and 47 (three targets) have table rows.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FieldCharacters.h"
#include "PlainPackets.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "platform/testing/ScriptedClock.h"

namespace {

// Every point within 100 units of (100, 100) lies on an 800 x 600 screen.
ScreenView& View() {
  static ScreenView view = [] {
    ScreenView v;
    v.View[0][0] = v.View[2][1] = 0.01f;
    v.View[3][0] = v.View[3][1] = -1.0f, v.View[3][2] = 0.5f, v.View[3][3] = 1;
    for (int i = 0; i < 4; ++i) v.Projection[i][i] = 1;
    v.Width = 800, v.Height = 600;
    return v;
  }();
  return view;
}

void SetSkillRows() {
  g_SkillData[30].Kind = 6;
  g_SkillData[17].TargetKind = 3;
  g_SkillData[47].MaxTargets = 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  g_TimerManager = &timer;
  timer.SetServerTime(100000);
  static RecordingConnection& connection = *new RecordingConnection;
  connection.Queued.clear();
  connection.sockets.sent.clear();
  g_PacketSocket = &connection;
  g_ScreenView = &View();
  SetSkillRows();
  {
    auto objects = std::make_unique<ObjectManager>();
    KNFieldScene* scene = fuzz::MakeFieldWithCharacters(*objects);
    for (auto& packet : fuzz::PlainPackets(data, size)) {
      WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));  // as the connection cuts it
      objects->OnPacketEvent(ReadU16(packet.data() + 4), packet.data());
      clock.Advance(16);
      fuzz::StepCharacters(*objects, *scene);
    }
  }
  g_ScreenView = nullptr;
  g_PacketSocket = nullptr;
  g_TimerManager = nullptr;
  return 0;
}
