// Cursor picking: whether the pick ray hits a character (its name tag, or a box from its
// skin size), and which character keeps the scene's hovered place: the nearest to the
// camera's eye, never one within 1.5 of it, and a player before a summoned monster.
#include <algorithm>
#include <cmath>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/SelectCharPicking.h"
#include "game/characters/drawing/HumanDrawTables.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/CursorPickRay.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr int kResurrectSkill = 31;

struct Ray {
  D3DXVECTOR3 origin, direction;
};

bool HitsQuad(const Ray& ray, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
              const D3DXVECTOR3& d) {
  float u = 0, v = 0, t = 0;
  return D3DXIntersectTri(&a, &b, &c, &ray.origin, &ray.direction, &u, &v, &t) ||
         D3DXIntersectTri(&a, &c, &d, &ray.origin, &ray.direction, &u, &v, &t);
}

// A horizontal square of half-side r around (x, z) at height y.
bool HitsFloor(const Ray& ray, float x, float y, float z, float r) {
  return HitsQuad(ray, {x - r, y, z - r}, {x + r, y, z - r}, {x + r, y, z + r}, {x - r, y, z + r});
}

// An upright rectangle across the x axis through z, of half-width r, from y to y + h.
bool HitsBoard(const Ray& ray, float x, float y, float z, float r, float h) {
  return HitsQuad(ray, {x - r, y, z}, {x + r, y, z}, {x + r, y + h, z}, {x - r, y + h, z});
}

// The four upright faces of the box of half-side r around (x, z), from y to y + h.
bool HitsBox(const Ray& ray, float x, float y, float z, float r, float h) {
  const float xs[4] = {x - r, x + r, x + r, x - r}, zs[4] = {z - r, z - r, z + r, z + r};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    if (HitsQuad(ray, {xs[i], y, zs[i]}, {xs[j], y, zs[j]}, {xs[j], y + h, zs[j]}, {xs[i], y + h, zs[i]}))
      return true;
  }
  return false;
}

// Whether the ray passes clear of the upright box of half-side r around (x, z), from y to
// y + h, grown by a margin far above float rounding: then none of the box's faces can be
// hit, and the twenty triangle tests are skipped for the characters away from the cursor.
bool MissesBounds(const Ray& ray, float x, float y, float z, float r, float h) {
  const float sideR = std::fabs(r), top = std::max(y, y + h), bottom = std::min(y, y + h);
  const float margin = 1e-4f + 1e-5f * (sideR + std::fabs(h) + std::fabs(x) + std::fabs(y) + std::fabs(z));
  const float low[3] = {x - sideR - margin, bottom - margin, z - sideR - margin};
  const float high[3] = {x + sideR + margin, top + margin, z + sideR + margin};
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  float enter = 0, leave = HUGE_VALF;
  for (int axis = 0; axis < 3; ++axis) {
    if (direction[axis] == 0) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return true;
      continue;
    }
    float a = (low[axis] - origin[axis]) / direction[axis], b = (high[axis] - origin[axis]) / direction[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a), leave = std::min(leave, b);
    if (enter > leave) return true;
  }
  return false;
}

float EyeDistance(const KNObject& o, const float eye[3]) { return std::hypot(o.x - eye[0], o.z - eye[2]); }

}  // namespace

int KNHuman::HitTestCursor(int, int) {
  if (RemovedTime != 0) return 0;
  KNScene* current = g_CurrentScene;
  if (current == nullptr) return 0;
  KNHuman*& hover = current->Targets[0];
  const auto leave = [&]() {
    if (hover == this) hover = nullptr;
    CursorOver = 0;
    return 0;
  };
  if (current->Kind == kKindSelectServer || current->Kind == kKindDemo) return CursorOver = 0;
  if (current->Kind == kKindSelectChar && !SelectCharSceneAllowsPicking(*current, *this)) return leave();
  const KNHuman* player = current->Player;
  if (Concealed != 0 || (Invisible != 0 && player != this && (player == nullptr || player->SeeInvisible == 0)))
    return CursorOver = 0;
  const bool dead = Motion == 11 || Motion == 12 || Dying != 0;
  KNFieldScene* field = CurrentFieldScene();
  const ObjectManager* objects = g_ObjectManager;
  const bool resurrecting = field != nullptr && objects != nullptr && objects->SelectedSkillBarSlot < kQuickSlots &&
                            objects->SkillBar[objects->SelectedSkillBarSlot] == kResurrectSkill;
  if (resurrecting ? !dead
                   : dead && !(field != nullptr && field->resurrectionEnabled == 1 && field->IsDeadPartyMember(this)))
    return leave();

  Ray ray{{0, 0, 0}, {0, 0, 0}};  // no device or cursor: an empty ray hits nothing
  GetCursorPickRay(&ray.origin.x, &ray.direction.x);
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const float noEye[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float* eye = camera != nullptr ? camera->eye : noEye;
  KNHuman* previous = hover;
  const int32_t sizeRow = Mounted != 0 ? MountType : skinType;
  const float r = SkinSizeOf(sizeRow).Radius * scale, h = SkinSizeOf(sizeRow).Height * scale;
  const bool bigBody = ClassCode == 56 && LookParts[0].Mesh == 0;
  const int32_t statue = LookParts[7].Mesh;
  bool hit = NameTag != nullptr && NameTag->hovered != 0;
  if (!hit && (statue == kStatueMeshLarge || statue == kStatueMeshSmall))
    hit = HitsFloor(ray, x, height, z, statue == kStatueMeshLarge ? 3.0f : 4.0f);
  if (!hit && bigBody) hit = HitsBoard(ray, x, height, z, r + 0.5f - 0.2f, h);
  if (!hit && !MissesBounds(ray, x, height, z, r, h))
    hit = HitsBoard(ray, x, height, z, r, h) || HitsBox(ray, x, height, z, r, h);
  if (!hit && bigBody) hit = HitsFloor(ray, x, height, z, r);
  if (hit && player == nullptr) hover = this;

  if (player != this) {
    if (hit && (previous == nullptr || EyeDistance(*previous, eye) > EyeDistance(*this, eye))) {
      if (previous != nullptr && previous != this) previous->CursorOver = 0;
      hover = this;
    } else if (!hit && hover == this) {
      hover = nullptr;
    }
  }
  if (hit) {
    if (EyeDistance(*this, eye) < 1.5f) {
      hit = false;
      hover = previous;
    } else if (Id < 1000 && player != this && previous != nullptr && previous != this && previous->Id > 1000 &&
               previous->NameColorFlag == 1) {
      previous->CursorOver = 0;
      hover = this;  // a player before the monster it summoned
    }
  }
  CursorOver = hit ? 1 : 0;
  return CursorOver;
}
