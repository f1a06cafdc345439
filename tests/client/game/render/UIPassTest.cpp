// The scene tree's UI pass and close-up, and the cursor pick ray, on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "SceneDrawFixture.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/CursorPickRay.h"
#include "game/render/MeshManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/world/KNObject.h"

namespace render_testing {
namespace {

// A picked object that notes the view it was drawn with.
class CloseUpObject : public KNObject {
public:
  int Render() override {
    ++renders;
    // The eye is copied during the draw because RenderCloseUp puts the frame's view back before it
    // returns; read afterwards, it would be the frame's camera again.
    for (int i = 0; i < 3; ++i) eye[i] = g_RenderDevice->cameraEye[i];
    return 1;
  }
  int renders = 0;
  float eye[3] = {};
};

// Compares element by element with an absolute tolerance of 1e-5, since the expected matrices are
// computed separately from the device's.
bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a(r, c) - b(r, c)) > 1e-5f) return false;
  return true;
}

class UIPassTest : public SceneDrawFixture {
protected:
  void SetUp() override {
    SceneDrawFixture::SetUp();
    const float eye[3] = {3, 4, -10}, at[3] = {0, 1, 0};
    device->SetView(eye, at);
    // Forgets what the set-up recorded, so that each test counts from nothing.
    system.ClearCalls();
    system.ClearDraws();
  }
  // Texture index -1 makes a plain quad, so its colour alone tells which record a draw came from.
  UISpriteRecord* Quad(uint32_t colour, int layer) {
    UISpriteRecord& record = records.emplace_back();
    record.Set(2, -1, 10, 10, 20, 20, colour);
    AppendSpriteToLayer(container->layers, &record, layer);
    return &record;
  }

  // A deque, because the layers link the records by pointer: emplace_back leaves existing elements
  // where they are, while a growing vector would move them.
  std::deque<UISpriteRecord> records;
};

// Fills the layers out of order (3, 0, 29) and puts a model before the quad of layer 0. The
// model's empty mesh adds no draw, so four records give three draws.
TEST_F(UIPassTest, TheUIPassDrawsEveryLayerFlatAndEmptiesIt) {
  device->meshManager = new MeshManager;
  device->meshManager->meshes[500].mesh = new KNMesh;
  // Fog is on for the device, so the model really switches it back on; with it off, the fog check
  // on the next quad would prove nothing.
  device->fogEnabled = 1;
  Quad(0xFF000003, 3);
  UISpriteRecord& model = records.emplace_back();
  model.Set(5, 0, 50, 50, 10, 10, 0xFFFFFFFF);
  model.meshIndex = 500;
  AppendSpriteToLayer(container->layers, &model, 0);
  Quad(0xFF000000, 0);
  Quad(0xFF000029, 29);
  IDirect3DTexture9* stray = PlaceTexture(40, 4, 4);
  device->SetTexture(1, stray);
  device->SetTexture(2, stray);
  const D3DMATRIX worldProjection = device->projection;

  objects->RenderUI();

  // Layers in order, records in list order; every record drawn without fog or depth,
  // also the one after a model, which puts the device's fog back.
  ASSERT_EQ(3u, system.Draws().size());
  const uint32_t order[] = {0xFF000000, 0xFF000003, 0xFF000029};
  for (size_t i = 0; i < 3; ++i) {
    const auto& draw = system.Draws()[i];
    EXPECT_EQ(order[i], Vertices(draw)[0].colour);
    EXPECT_EQ(0u, draw.renderStates[D3DRS_FOGENABLE]);
    EXPECT_EQ(0u, draw.renderStates[D3DRS_ZENABLE]);
  }
  // Emptying a layer unlinks both ends: the layer's head and the next pointer of every record that
  // was in it.
  for (const UISpriteLayer& layer : container->layers) EXPECT_EQ(nullptr, layer.head);
  for (const UISpriteRecord& record : records) EXPECT_EQ(nullptr, record.next);
  uint32_t depth = 0;
  device->device->GetRenderState(D3DRS_ZENABLE, &depth);
  EXPECT_EQ(1u, depth);
  for (uint32_t stage : {1u, 2u}) {
    // Starts as the stray texture, so a GetTexture that wrote nothing would fail the check too.
    IDirect3DTexture9* bound = stray;
    device->device->GetTexture(stage, &bound);
    EXPECT_EQ(nullptr, bound) << stage;
  }

  // The device draws with the UI's narrow projection; the 3-D one stays for picking.
  D3DMATRIX drawn;
  device->device->GetTransform(D3DTS_PROJECTION, &drawn);
  D3DXMATRIX ui;
  // The aspect is 800 / 600 * 0.94, about 1.253. The planes at 10 and 100 enclose the origin,
  // which lies 50 in front of the UI's eye.
  D3DXMatrixPerspectiveFovLH(&ui, 0.1f, 800.0f / 600.0f * 0.94f, 10.0f, 100.0f);
  EXPECT_TRUE(SameMatrix(ui, drawn));
  // The field and the loaded transform differ on purpose: ThePickRayRunsThroughTheCursor
  // multiplies by the field.
  EXPECT_TRUE(SameMatrix(worldProjection, device->projection));
  device->device->GetTransform(D3DTS_VIEW, &drawn);
  D3DXMATRIX uiView;
  const D3DXVECTOR3 eye(0, 0, 50), origin(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&uiView, &eye, &origin, &up);
  EXPECT_TRUE(SameMatrix(uiView, drawn));
}

// A hidden UI does not consume its records: the layer's head must still be the same record after
// the pass.
TEST_F(UIPassTest, AHiddenUIDrawsNothingAndKeepsItsLayers) {
  UISpriteRecord* record = Quad(0xFF000001, 4);
  objects->UIVisible = 0;
  objects->RenderUI();
  EXPECT_TRUE(system.Draws().empty());
  EXPECT_EQ(record, container->layers[4].head);
}

TEST_F(UIPassTest, TheCloseUpClearsFirstAndPutsTheFramesViewBack) {
  CloseUpObject object;
  object.x = 10, object.z = 20, object.height = 3, object.angle = 0;
  objects->PickedObject = &object;
  device->presentParams.EnableAutoDepthStencil = 1;
  // The clear flags are target 1, depth 2 and stencil 4. D24S8 has stencil bits and gives 7; D24X8
  // has none and gives 3. In the last case the clear fails, so the object must not be drawn, yet
  // the view must still be put back.
  struct Case {
    D3DFORMAT depth;
    uint32_t flags;
    bool clearFails;
  } cases[] = {{D3DFMT_D24S8, 7, false}, {D3DFMT_D24X8, 3, false}, {D3DFMT_D24S8, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << (c.clearFails ? " failing" : ""));
    device->presentParams.AutoDepthStencilFormat = c.depth;
    const D3DMATRIX frameView = device->view;
    const float frameEye[3] = {device->cameraEye[0], device->cameraEye[1], device->cameraEye[2]};
    object.renders = 0;
    system.ClearCalls();
    if (c.clearFails) system.FailCall("Clear", E_FAIL);
    objects->RenderCloseUp(2.0f);
    EXPECT_EQ(1u, system.Count("Clear"));
    EXPECT_EQ(1u, system.CountWithArguments("Clear", "0, " + std::to_string(c.flags) + ", 0, 1, 0"));
    EXPECT_EQ(c.clearFails ? 0 : 1, object.renders);
    EXPECT_TRUE(SameMatrix(frameView, device->view));
    D3DMATRIX loaded;
    device->device->GetTransform(D3DTS_VIEW, &loaded);
    EXPECT_TRUE(SameMatrix(frameView, loaded));
    EXPECT_FLOAT_EQ(frameEye[0], device->cameraEye[0]);
  }
  // Offset 2 (c = 0): looking at (9.9, 3 + 4, 20) from 1.2 away on the far side, 0.2 up.
  EXPECT_NEAR(9.9f - 1.2f, object.eye[0], 1e-4);
  // The height is 3 + 4 + 0.2 = 7.2. The failing case never draws the object, so these values stem
  // from the second case.
  EXPECT_NEAR(7.2f, object.eye[1], 1e-4);
  EXPECT_NEAR(20.0f, object.eye[2], 1e-4);
  objects->PickedObject = nullptr;
  system.ClearCalls();
  objects->RenderCloseUp(2.0f);
  EXPECT_EQ(0u, system.Count("Clear"));
}

TEST_F(UIPassTest, ThePickRayRunsThroughTheCursor) {
  struct Case {
    float cursorX, cursorY;
    int32_t insetWidth;
  } cases[] = {{400, 300, 0}, {0, 0, 0}, {799, 599, 0}, {123, 456, 0}, {300, 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursorX << "," << c.cursorY << " inset " << c.insetWidth);
    device->viewInsetWidth = c.insetWidth;
    // The inset is set first, so that SetViewport runs with it in place.
    device->SetViewport(0, 0, 800, 600);
    g_SCursor->x = c.cursorX, g_SCursor->y = c.cursorY;
    float origin[3], direction[3];
    GetCursorPickRay(origin, direction);
    EXPECT_NEAR(3, origin[0], 1e-4);  // the camera
    EXPECT_NEAR(4, origin[1], 1e-4);
    EXPECT_NEAR(-10, origin[2], 1e-4);
    // A point along the ray projects back onto the cursor in the 3-D view.
    const D3DXVECTOR3 point(origin[0] + 7 * direction[0], origin[1] + 7 * direction[1],
                            origin[2] + 7 * direction[2]);
    D3DXMATRIX view(device->view), projection(device->projection), both;
    D3DXMatrixMultiply(&both, &view, &projection);
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, &point, &both);
    const float viewWidth = 800.0f - static_cast<float>(c.insetWidth);
    // Normalised x runs from -1 to 1 over the view's width without the inset: with inset 200 the
    // width is 600, so cursor x 300 is the centre and ndc.x is 0. Normalised y points up while the
    // cursor's y points down, hence 1 - ndc.y.
    EXPECT_NEAR(c.cursorX, (ndc.x + 1) / 2 * viewWidth, 1e-2);
    EXPECT_NEAR(c.cursorY, (1 - ndc.y) / 2 * 600, 1e-2);
  }
}

}  // namespace
}  // namespace render_testing
