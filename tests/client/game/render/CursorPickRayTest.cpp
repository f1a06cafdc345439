// The ray under the cursor: from the eye, through the cursor's point of the view. The ray
// is kept between asks, so every input it is worked out from is changed in turn and the
// answer compared with one worked out afresh (a new thread keeps no ray of its own).
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "game/render/CursorPickRay.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SCursor.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// The tests place a camera and a cursor, ask for the pick ray and compare it with geometry or with
// a ray computed on another thread. Device and cursor are shared state that the ray function reads
// for itself, so a test changes them in place and asks again. A stale kept ray shows up as a
// difference between the two answers.
struct Ray {
  std::array<float, 3> origin{}, direction{};
  bool operator==(const Ray&) const = default;
};

Ray Asked() {
  Ray ray;
  GetCursorPickRay(ray.origin.data(), ray.direction.data());
  return ray;
}

// The join comes before the return, so the captured local outlives the thread, and the caller
// changes no input while the ray is computed.
Ray WorkedOutAfresh() {
  Ray ray;
  std::thread([&ray] { ray = Asked(); }).join();
  return ray;
}

class CursorPickRay : public ::testing::Test {
protected:
  void SetUp() override {
    // The eye looks from (40.5, 12, 30) to (40.5, 1, 41.5). The 4:3 aspect matches the 800 x 600
    // device, and the cursor at 400, 300 is its centre.
    const D3DXVECTOR3 eye(40.5f, 12, 30), at(40.5f, 1, 41.5f), up(0, 1, 0);
    D3DXMatrixLookAtLH(reinterpret_cast<D3DXMATRIX*>(&device.view), &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(reinterpret_cast<D3DXMATRIX*>(&device.projection), 0.8f, 4.0f / 3, 1, 500);
    cursor.x = 400, cursor.y = 300;
    g_SCursor = &cursor;
  }
  // The global points at a fixture member, so it must be cleared before that member is destroyed.
  void TearDown() override { g_SCursor = nullptr; }

  RenderDevice device{800, 600, 32, 0};
  SCursor cursor;
};

TEST_F(CursorPickRay, StartsAtTheEyeAndLooksAlongTheViewAtTheMiddle) {
  const Ray ray = Asked();
  EXPECT_NEAR(ray.origin[0], 40.5f, 1e-4);
  EXPECT_NEAR(ray.origin[1], 12, 1e-4);
  EXPECT_NEAR(ray.origin[2], 30, 1e-4);
  // The expected direction is target minus eye: (0, 1 - 12, 41.5 - 30). Both vectors are
  // normalised first, so a dot product of 1 means the same direction and the ray's own length does
  // not matter.
  D3DXVECTOR3 direction(ray.direction[0], ray.direction[1], ray.direction[2]), view(0, -11, 11.5f);
  D3DXVec3Normalize(&direction, &direction);
  D3DXVec3Normalize(&view, &view);
  EXPECT_NEAR(D3DXVec3Dot(&direction, &view), 1.0f, 1e-5);
}

TEST_F(CursorPickRay, FollowsEveryInputItIsWorkedOutFrom) {
  const struct {
    const char* change;
    void (*apply)(RenderDevice&, SCursor&);
  } changes[] = {
      {"cursor across", [](RenderDevice&, SCursor& c) { c.x = 120; }},
      {"cursor down", [](RenderDevice&, SCursor& c) { c.y = 410; }},
      {"view turned", [](RenderDevice& d, SCursor&) { d.view._31 += 0.25f; }},
      {"eye moved", [](RenderDevice& d, SCursor&) { d.view._43 -= 3; }},
      {"wider field of view", [](RenderDevice& d, SCursor&) { d.projection._11 *= 0.5f; }},
      {"taller field of view", [](RenderDevice& d, SCursor&) { d.projection._22 *= 0.5f; }},
      {"narrower view inset", [](RenderDevice& d, SCursor&) { d.viewInsetWidth = 160; }},
      {"lower view inset", [](RenderDevice& d, SCursor&) { d.viewInsetHeight = 100; }},
      {"larger back buffer", [](RenderDevice& d, SCursor&) { d.width = 1024, d.height = 768; }},
  };
  // This first ask gives the thread a kept ray before anything changes. The changes then pile up,
  // each one applied on top of those before it.
  Ray before = Asked();
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.apply(device, cursor);
    const Ray after = Asked();
    EXPECT_EQ(after, WorkedOutAfresh());
    // Without this check a change that had no effect on the ray would pass the comparison above
    // and prove nothing.
    EXPECT_FALSE(after == before) << "the change moves the ray";
    EXPECT_EQ(Asked(), after) << "asked again unchanged";
    before = after;
  }
}

}  // namespace
