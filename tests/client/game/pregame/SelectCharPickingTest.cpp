// Picking characters in the set with the mouse, through the scene's own mouse handler:
// with the view straight at a character and the cursor in the middle of the view, a click
// selects a listed character in the selection view and picks a class figure in the
// creation view; what is not in the view's list, or lies under a question, is never picked.
#include <cstring>
#include <memory>
#include <utility>

#include "SelectCharFixture.h"
#include "game/characters/KNHuman.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/world/KNCamera.h"
#include "platform/Messages.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Two living characters (a character without hit points lies dead, and the dead are not
// picked): Ana in slot 2, Bia in slot 9.
RosterPages TwoCharacters() {
  RosterPages pages{};
  CharacterStatus alive;
  alive.Hp = alive.MaxHp = 100;
  const std::pair<size_t, const char*> characters[] = {{2, "Ana"}, {9, "Bia"}};
  for (const auto& [slot, name] : characters) {
    uint8_t* page = pages[slot / 4].data();
    std::memcpy(page + 16 + 16 * (slot % 4), name, 3);
    page::SetStatus(page, static_cast<int>(slot % 4), alive);
  }
  return pages;
}

class SelectCharPicking : public SelectChar {
protected:
  SelectCharPicking() {
    folder.Write("UI/selchar.txt", "11,100,101,0,7,1,0\r\n11,100,101,0,7,1,0\r\n11,100,101,0,7,1,0\r\n11,100,101,0,7,1,0\r\n");
    g_SCursor = &cursor;
    cursor.x = 400, cursor.y = 300;
  }
  ~SelectCharPicking() override { g_SCursor = nullptr; }
  // The view (and the camera's eye) 10 units south of the character, at its middle; the
  // pick ray's device (never created: it only holds the view) is made once the scene is.
  void LookAt(const KNHuman& h) {
    if (device == nullptr) device = std::make_unique<RenderDevice>(800, 600, 32, 0);
    const D3DXVECTOR3 eye(h.x, 1, h.z - 10), at(h.x, 1, h.z), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device->SetViewMatrix(view);
    KNCamera* camera = objects->GetCamera();
    camera->eye[0] = eye.x, camera->eye[1] = eye.y, camera->eye[2] = eye.z;
  }
  static int Click(KNSelectCharScene& scene) { return scene.OnMouseEvent(platform::WM_LBUTTONUP, 0, 400, 300); }

  std::unique_ptr<RenderDevice> device;
  SCursor cursor;
};

TEST_F(SelectCharPicking, AClickOnAListedCharacterSelectsIt) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  Run(scene, 1500);  // the ring stands the two apart
  ASSERT_EQ(NumericPasswordStage, 1) << "the layout has no keypad";
  const int other = scene.SelectedIndex == 2 ? 9 : 2;
  ASSERT_NE(scene.Characters[other], nullptr);
  LookAt(*scene.Characters[other]);
  EXPECT_EQ(Click(scene), 1);
  EXPECT_EQ(scene.SelectedIndex, other);
  // Under a question nothing is picked, neither by the click nor by the hover test.
  const int back = other == 2 ? 9 : 2;
  LookAt(*scene.Characters[back]);
  scene.QuestionBox->SetVisible(1);
  EXPECT_EQ(scene.Characters[back]->HitTestCursor(0, 0), 0);
  Click(scene);
  EXPECT_EQ(scene.SelectedIndex, other);
  scene.QuestionBox->SetVisible(0);
  EXPECT_EQ(scene.Characters[back]->HitTestCursor(0, 0), 1) << "the hover test takes part again";
  EXPECT_EQ(scene.Targets[0], scene.Characters[back]);
}

TEST_F(SelectCharPicking, InCreationAClickOnAClassFigurePicksTheClassAndTheCharacterCanBeMade) {
  KNSelectCharScene& scene = WithRoster(TwoCharacters());
  scene.OnControlEvent(kIdCardCreate, 0);
  ASSERT_EQ(scene.ViewMode, 0);
  ASSERT_NE(scene.Showcase[2], nullptr);
  // The roster's characters are not the creation view's list: never hovered there.
  KNHuman* listed = scene.Characters[scene.SelectedIndex];
  LookAt(*listed);
  EXPECT_EQ(listed->HitTestCursor(0, 0), 0);
  EXPECT_EQ(scene.Targets[0], nullptr);

  for (const KNHuman* figure : scene.Showcase) EXPECT_EQ(figure->Motion, 1) << "standing, not lying dead";
  LookAt(*scene.Showcase[2]);
  EXPECT_EQ(Click(scene), 1);
  EXPECT_EQ(scene.PickedClass, 2);
  EXPECT_EQ(scene.Showcase[2]->Selected, 1);
  EXPECT_EQ(scene.createPanel->visible, 1);
  scene.classNameEdit->SetEditText("Valente");
  scene.OnControlEvent(kIdCreateButton, 0);
  const auto requests = Sent(0x20F);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(requests[0].data() + 16), "Valente");
  EXPECT_EQ(ReadI32(requests[0].data() + 32), 2);
  // With the creation panel up, the figures are no longer clicked.
  LookAt(*scene.Showcase[0]);
  EXPECT_EQ(Click(scene), 0);
  EXPECT_EQ(scene.PickedClass, 2);
}

}  // namespace



