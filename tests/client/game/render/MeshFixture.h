#pragma once
// A recording render device with a mesh manager, texture lists of a few names and a
// server clock that reads the scripted clock's milliseconds.
#include <cstring>
#include <string>

#include "MeshTestFiles.h"
#include "RenderFixture.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "platform/testing/ScriptedClock.h"

namespace mesh_testing {

class MeshFixture : public render_testing::RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_TRUE(Create());
    g_MeshManager = &manager;
    g_TimerManager = &timer;
    clock.ms = 0;  // the server time is the clock's time from here
    timer.SetServerTime(0);
  }
  void TearDown() override {
    manager.ReleaseAll();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
    RenderFixture::TearDown();
  }
  size_t CallsNamed(const std::string& name) {
    size_t n = 0;
    for (const std::string& call : system.Calls()) n += call.rfind(name + "(", 0) == 0;
    return n;
  }
  size_t Draws() { return CallsNamed("DrawIndexedPrimitive"); }
  // Names static mesh `index` and writes it as two triangles of the two-set format.
  KNMesh* WeaponMesh(uint32_t index) {
    const std::string name = "mesh\\w" + std::to_string(index) + ".msh";
    folder.Write("mesh/w" + std::to_string(index) + ".msh", AsText(meshfiles::WriteStaticMesh(Triangles(2))));
    std::strcpy(manager.meshes[index].name, name.c_str());
    return manager.GetMesh(index, 0, 1000);
  }

  platform::testing::ScriptedClock clock;
  TimerManager timer;
  FakeTextureLists lists{{"Effect\\tex01", "Effect\\fx02"}, {"mesh\\tex01", "mesh\\house01"}};
  MeshManager manager;
};

}  // namespace mesh_testing
