// The culling queries of a world object: view range, screen projection and whether it
// hides the followed character from the camera.
#include <algorithm>
#include <cmath>

#include "game/core/data/MoveWindow.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "game/world/WorldCoordinates.h"
#include "platform/d3dx/D3DXMath.h"

namespace {


// Null when there is no object manager; the queries below test for it before they read the eye or
// direction.
KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

D3DXVECTOR3 Eye(const KNCamera& camera) { return {camera.eye[0], camera.eye[1], camera.eye[2]}; }
D3DXVECTOR3 ViewDirection(const KNCamera& camera) { return {camera.viewDir[0], camera.viewDir[1], camera.viewDir[2]}; }

// The eight corners of the object's bounds box (meshes are modelled with the third axis up
// and the second axis pointing south).
struct BoundsBox {
  float x0, x1, za, zb, ha, hb;
};
// The mesh's second axis points south, so its bounds are subtracted from z: at z 10 with minY -1
// and maxY 2, za is 11 and zb is 8. The object's own scale is not applied.
BoundsBox MeshBox(const KNMesh& mesh, float x, float z, float height) {
  return {x + mesh.minX, x + mesh.maxX, z - mesh.minY, z - mesh.maxY, height + mesh.minZ, height + mesh.maxZ};
}

// Whether the scene's own UI cursor control exists and is hidden (the system cursor is
// shown instead).
bool UICursorHidden(const KNScene& scene) {
  const SControlContainer* container = scene.ControlContainer;
  return container != nullptr && container->cursor != nullptr && container->cursor->visible == 0;
}

// The movement-window value under a world point (clamped into the window).
int MoveWindowValue(const KNScene& scene, float x, float z) {
  // A point outside the 256 by 256 window reads the nearest edge cell: with an origin of 100, x
  // 90.5 gives -10, clamped to column 0. Rows run along z and columns along x.
  const int column = std::clamp(TruncCoordinate(x) - g_MoveOriginX, 0, 255);
  const int row = std::clamp(TruncCoordinate(z) - g_MoveOriginZ, 0, 255);
  return scene.MoveWindow[row][column];
}

}  // namespace

// Each path stores its answer in visible as well as returning it, so later steps of the frame can
// read the flag without repeating the tests.
int KNObject::IsInViewRange() {
  const KNScene* current = g_CurrentScene;
  const int32_t kind = current != nullptr ? current->Kind : 0;
  // These scene and type pairs are accepted before the mesh and camera are looked at, so they
  // count as visible even when either is null.
  if ((kind == kKindSelectChar && (type == 1562 || type == 3 || type == 506)) ||
      (kind == kKindDemo && type == 3 && UICursorHidden(*current)))
    return visible = 1;
  KNMesh* mesh = Mesh();
  KNCamera* camera = Camera();
  if (mesh == nullptr || camera == nullptr) return visible = 0;
  const D3DXVECTOR3 eye = Eye(*camera), dir = ViewDirection(*camera);
  const D3DXVECTOR3 d(x - eye.x, height - eye.y, z - eye.z);
  // This comes before the direction test because a large mesh can surround the eye while its
  // origin lies behind it.
  if (D3DXVec3Length(&d) <= mesh->radius) return visible = 1;
  if (D3DXVec3Dot(&d, &dir) > 0) return visible = OnScreen(*mesh, *camera);
  return visible = 0;
}

int KNObject::IsOnScreen() {
  const KNMesh* mesh = Mesh();
  const KNCamera* camera = Camera();
  return mesh != nullptr && camera != nullptr ? OnScreen(*mesh, *camera) : 0;
}

int KNObject::OnScreen(const KNMesh& mesh, const KNCamera& camera) const {
  const RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return 0;
  const D3DXVECTOR3 eye = Eye(camera);
  const float range = device->GetViewRange();
  // The distance is measured on the ground plane only, and the radius is added so that an object
  // whose edge still reaches into range is kept.
  if (std::hypot(x - eye.x, z - eye.z) > range + mesh.radius) return 0;
  // Point 0 is the object's own position and must stay first: it seeds the screen extents and
  // decides inFront. The eight corners follow it.
  D3DXVECTOR3 points[9] = {{x, height, z}};
  if (type == 3) {
    const float r = mesh.radius, sx = r * mesh.scaleXZ * scale, sy = r * mesh.scaleY * scale;
    // The bits of i choose the corner: bit 0 the x side, bit 1 the z side, bit 2 the height. For i
    // = 5 that is +sx, -sx in z and +sy.
    for (int i = 0; i < 8; ++i)
      points[i + 1] = {x + (i & 1 ? sx : -sx), height + (i & 4 ? sy : -sy), z + (i & 2 ? sx : -sx)};
  } else {
    const BoundsBox b = MeshBox(mesh, x, z, height);
    for (int i = 0; i < 8; ++i) points[i + 1] = {i & 1 ? b.x1 : b.x0, i & 4 ? b.hb : b.ha, i & 2 ? b.zb : b.za};
  }
  const D3DVIEWPORT9& viewport = device->viewport;
  const D3DXMATRIX projection(device->projection), view(device->view), world(device->world);
  const float width = static_cast<float>(viewport.Width), heightPx = static_cast<float>(viewport.Height);
  bool inFront = false;
  float left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < 9; ++i) {
    const D3DXVECTOR3 offset(points[i].x - eye.x, points[i].y - eye.y, points[i].z - eye.z);
    // If point 0 is skipped here, inFront stays false, and then only a corner that itself lands on
    // the screen can give 1.
    if (D3DXVec3Length(&offset) >= range + 3) continue;
    D3DXVECTOR3 s;
    D3DXVec3Project(&s, &points[i], &viewport, &projection, &view, &world);
    if (s.z >= -0.01f && s.z < 1 && s.x > 0 && s.x < width && s.y > 0 && s.y < heightPx) return 1;
    if (i == 0) {
      inFront = s.z < 1;
      left = right = s.x, top = bottom = s.y;
    } else {
      left = std::min(left, s.x), right = std::max(right, s.x);
      top = std::min(top, s.y), bottom = std::max(bottom, s.y);
    }
  }
  // The extents catch an object that covers the view with no point inside it: on a width of 800,
  // left -200 and right 1000 still overlap.
  if (!inFront) return 0;
  return left < width && right > 0 && top < heightPx && bottom > 0 ? 1 : 0;
}

// Returns 0 when nothing is hidden, otherwise 1, or 2 when the eye itself stands over a movement
// value above 125. The cheap cell test runs before the geometry.
int KNObject::OccludesCamera() {
  KNMesh* mesh = Mesh();
  KNCamera* camera = Camera();
  const KNScene* current = g_CurrentScene;
  if (mesh == nullptr || camera == nullptr || current == nullptr) return 0;
  if (MoveWindowValue(*current, x, z) < 126) return 0;
  const D3DXVECTOR3 dir = ViewDirection(*camera);
  if (const KNObject* followed = camera->GetTarget()) {
    const D3DXVECTOR3 toObject(x - followed->x, height - followed->height, z - followed->z);
    // An object farther along the view direction than the followed character cannot stand between
    // it and the camera. With no target this test is skipped.
    if (D3DXVec3Dot(&toObject, &dir) > 0) return 0;
  }
  const BoundsBox b = MeshBox(*mesh, x, z, height);
  const D3DXVECTOR3 c[8] = {{b.x0, b.ha, b.za}, {b.x1, b.ha, b.za}, {b.x0, b.ha, b.zb}, {b.x1, b.ha, b.zb},
                            {b.x0, b.hb, b.za}, {b.x1, b.hb, b.za}, {b.x0, b.hb, b.zb}, {b.x1, b.hb, b.zb}};
  // The box faces as eight triangles over the corners C1..C8 (0-based here).
  constexpr int kTriangles[8][3] = {{0, 1, 4}, {4, 5, 0}, {0, 3, 5}, {5, 7, 3},
                                    {2, 3, 6}, {6, 7, 3}, {0, 2, 4}, {4, 6, 2}};
  const D3DXVECTOR3 eye = Eye(*camera);
  for (const auto& t : kTriangles) {
    float u = 0, v = 0, distance = 0;
    // The ray runs from the eye along the view direction, and the first triangle it meets settles
    // the answer; u, v and distance are not read afterwards.
    if (D3DXIntersectTri(&c[t[0]], &c[t[1]], &c[t[2]], &eye, &dir, &u, &v, &distance))
      return MoveWindowValue(*current, eye.x, eye.z) > 125 ? 2 : 1;
  }
  return 0;
}
