// The character-state skin of the field's status and target frames: the ten sets made from
// "NUI\charstate.rnt" (or none without it), the restyle done once with its decorations in
// their places, the layout, the follow panels, the bar pictures moving a bar's own crop
// (never the shared set) and the skinned target frame.
#include <algorithm>
#include <memory>
#include <vector>

#include "../../core/scene/SceneFixture.h"
#include "../../field/TestField.h"
#include "Found.h"
#include "SceneFileWriters.h"
#include "TextureFileWriters.h"
#include "game/field/KNFieldScene.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/windows/status/CharStateHud.h"
#include "game/windows/status/CharStateSkin.h"
#include "game/windows/status/FollowPanel.h"

namespace {

// Each test calls Enter first, because scene, frame and box stay null until then and Piece walks
// box without a check. Enter decides whether the skin file exists, and the other helpers then read
// the live scene: Piece finds a child of the status box by id, Bar narrows it to a progress bar,
// and Hud packs the pieces into the record that ApplySkin takes.
class CharStateField : public SceneFixture {
protected:
  // The field scene over the test layout, with the skin file or without it.
  void Enter(bool withSkin) {
    // The file has to be in the folder before the scene is entered, since it is the scene's own
    // set-up that applies the skin.
    if (withSkin) {
      ASSERT_TRUE(texturefiles::SaveCharStateSkin(folder.Path()));
    }
    scene = EnterTestField(*objects, folder.Path().string());
    ASSERT_NE(scene, nullptr);
    frame = dynamic_cast<SPanel*>(scene->control69634);
    ASSERT_NE(frame, nullptr);
    // The skin puts its decorations beside the frame, not inside it, so the frame's parent is what
    // Piece and ChildIds walk.
    box = dynamic_cast<SControl*>(frame->Parent);
  }
  ~CharStateField() override {
    // Members of this class are destroyed before those of the base, so without this reset the
    // texture manager would go first and the bars would free their crops in a dead manager.
    objects.reset();  // the scene's bars free their crops in this texture manager
    textures.reset();
  }
  SProgressBar* Bar(uint32_t id) const { return testsupport::Found(dynamic_cast<SProgressBar*>(Piece(id))); }
  // A control the skin added to the status box.
  SControl* Piece(uint32_t id) const {
    // Only direct children are looked at, and the first match wins, so a control nested deeper
    // gives null.
    for (TreeNode* n = box->FirstChild; n != nullptr; n = n->NextSibling)
      if (static_cast<SControl*>(n)->controlID == id) return static_cast<SControl*>(n);
    return nullptr;
  }
  // The box's children by control id, in their order.
  std::vector<uint32_t> ChildIds() const {
    std::vector<uint32_t> ids;
    for (TreeNode* n = box->FirstChild; n != nullptr; n = n->NextSibling) ids.push_back(static_cast<SControl*>(n)->controlID);
    return ids;
  }
  CharStateHud Hud() const {
    CharStateHud hud;
    // smallBar is left as the record's default, which is what the test without a small bar relies
    // on.
    hud.frame = frame, hud.barA = Bar(65621), hud.barB = Bar(65623);
    for (int i = 0; i < 2; ++i) {
      // The scene keeps the four value texts in one array: 0 and 1 are the pair of bar A, 2 and 3
      // the pair of bar B.
      hud.valuesA[i] = dynamic_cast<SText*>(scene->statusFrameControls[i]);
      hud.valuesB[i] = dynamic_cast<SText*>(scene->statusFrameControls[2 + i]);
    }
    return hud;
  }

  std::unique_ptr<TextureManager> textures = std::make_unique<TextureManager>();
  KNFieldScene* scene = nullptr;
  SPanel* frame = nullptr;
  SControl* box = nullptr;
};

TEST_F(CharStateField, WithoutTheFileTheFramesKeepTheirClassicLook) {
  Enter(false);
  EXPECT_EQ(GetCharStateSkin()->active, 0);
  CharStateHud hud = Hud();
  EXPECT_FALSE(CharStateHud::ApplySkin(&hud));
  EXPECT_FLOAT_EQ(Bar(65621)->x, 78 * g_UIScaleX) << "the classic place";
  EXPECT_NE(Bar(65621)->mode, 3);
  TargetFrameParts parts;
  // The panel is set beforehand so that a null afterwards proves the call cleared it, not that it
  // was null from the start.
  parts.panel = frame;
  EXPECT_FALSE(ApplyTargetFrameSkin(scene->ControlContainer, &parts));
  EXPECT_EQ(parts.panel, nullptr) << "the record is emptied";
}

TEST_F(CharStateField, TheSkinMakesTenSetsAndTheFillsAreSetsOfTheirOwn) {
  Enter(true);
  const CharStateSkin& skin = *GetCharStateSkin();
  ASSERT_EQ(skin.active, 1);
  EXPECT_EQ(skin.applied, 1) << "the scene's set-up restyled its frame";
  const int32_t sets[] = {skin.frame, skin.portraits, skin.barOverlay, skin.smallBarFrame, skin.smallBarCap,
                          skin.barAFill, skin.barBFill, skin.smallBarFill, skin.targetBarAFill, skin.targetBarBFill};
  // A bar stores its fill set negated, as the restyle test checks with -barAFill, so a set index
  // has to be positive for the sign to tell the two uses apart.
  for (int32_t set : sets) EXPECT_GT(set, 2);
  EXPECT_NE(skin.barAFill, skin.targetBarAFill) << "one rectangle, two sets";
  EXPECT_NE(skin.barBFill, skin.targetBarBFill);
  const UITextureSetEntry* portrait = textures->SetEntry(skin.portraits, 11);
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->x, 744);
  EXPECT_EQ(portrait->y, 152);
  EXPECT_EQ(textures->SetEntry(skin.frame, 0)->width, 580);
}

TEST_F(CharStateField, TheRestyleHappensOnceAndTheLayoutEveryTime) {
  Enter(true);
  CharStateHud hud = Hud();
  ASSERT_TRUE(CharStateHud::ApplySkin(&hud));  // the second call, after the set-up's
  // The ids are taken after the second ApplySkin, so a count of one shows that the call found the
  // decorations of the first and added no second copy.
  const std::vector<uint32_t> ids = ChildIds();
  for (uint32_t id : {kSmallBarFrameId, kBarAOverlayId, kBarBOverlayId, kSmallBarCapId})
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << std::hex << id;
  // Under the frame, then after the last bar in their order (a list draws in its order).
  const auto at = [&](uint32_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  EXPECT_EQ(at(kSmallBarFrameId) + 1, at(69634));
  EXPECT_LT(at(69634), at(65621)) << "the frame under the bars";
  // The later of the two bars is the anchor, so the check holds whichever bar comes first in the
  // box. The three decorations then sit at one, two and three places after it.
  EXPECT_EQ(at(kBarAOverlayId), std::max(at(65621), at(65623)) + 1);
  EXPECT_EQ(at(kBarBOverlayId), at(kBarAOverlayId) + 1);
  EXPECT_EQ(at(kSmallBarCapId), at(kBarBOverlayId) + 1);
  EXPECT_EQ(frame->sprite.textureIndex, GetCharStateSkin()->frame);
  // Places are in unscaled units and are multiplied by the UI scale in the loop. Each bar's
  // overlay has to cover its bar exactly, so bar A and its overlay share one rectangle.
  const struct { SControl* control; float x, y, w, h; } places[] = {
      {frame, 0, 0, 335, 84.33f},
      {Bar(65621), 90.91f, 34.89f, 225.95f, 14.56f},
      {Piece(kBarAOverlayId), 90.91f, 34.89f, 225.95f, 14.56f},
      {Bar(65623), 90.91f, 57.99f, 225.95f, 14.56f},
      {Piece(kSmallBarFrameId), 85.48f, 82.02f, 138.62f, 17.33f}};
  for (const auto& p : places) {
    ASSERT_NE(p.control, nullptr);
    EXPECT_FLOAT_EQ(p.control->x, p.x * g_UIScaleX);
    EXPECT_FLOAT_EQ(p.control->y, p.y * g_UIScaleY);
    EXPECT_FLOAT_EQ(p.control->width, p.w * g_UIScaleX);
    EXPECT_FLOAT_EQ(p.control->height, p.h * g_UIScaleY);
  }
  EXPECT_EQ(Bar(65621)->mode, 3);
  EXPECT_EQ(Bar(65621)->fillTexture, -GetCharStateSkin()->barAFill);
  // Both pairs centred together over the bar's picture, 4 apart.
  for (SText* const* pair : {hud.valuesA, hud.valuesB}) {
    // The text widths are measured here because the centring depends on the digits shown at that
    // moment, not on a constant.
    const float w1 = static_cast<float>(pair[0]->fonts[0].GetTextWidth());
    const float w2 = static_cast<float>(pair[1]->fonts[0].GetTextWidth());
    // The picture is 229.88 wide from 88.95, and both texts plus the gap of 4 are centred in it.
    // At scale 1 with texts 40 and 60 wide, the first starts at (225.88 - 100) / 2 + 88.95 =
    // 151.89 and the second at 151.89 + 40 + 4 = 195.89.
    EXPECT_NEAR(pair[0]->x, ((229.88f - 4) * g_UIScaleX - w1 - w2) / 2 + 88.95f * g_UIScaleX, 1e-3);
    EXPECT_NEAR(pair[1]->x, pair[0]->x + w1 + 4 * g_UIScaleX, 1e-3);
    EXPECT_EQ(pair[0]->alignment, 1);
  }
  EXPECT_NEAR(hud.valuesB[0]->y, 56.03f * g_UIScaleY, 1e-3);
}

TEST_F(CharStateField, WithoutASmallBarTheFollowPanelsFollowNothing) {
  Enter(true);
  // Both panels are made even when no small bar is given, so that a later layout only has to point
  // them at one.
  for (uint32_t id : {kSmallBarFrameId, kSmallBarCapId}) {
    auto* follower = dynamic_cast<FollowPanel*>(Piece(id));
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->followed, nullptr);
  }
  // A small bar given later is followed from the next layout on.
  auto* small = new SProgressBar(-2, 1, 2, 0, 0, 10, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  box->AddChild(small);
  CharStateHud hud = Hud();
  // Joining the box is not enough to be followed: the bar has to be named in the record, and the
  // ApplySkin call below passes it on to the existing panels and places it.
  hud.smallBar = small;
  ASSERT_TRUE(CharStateHud::ApplySkin(&hud));
  EXPECT_EQ(testsupport::Found(dynamic_cast<FollowPanel*>(Piece(kSmallBarCapId)))->followed, small);
  EXPECT_FLOAT_EQ(small->y, 87.45f * g_UIScaleY);
}

// A follow panel draws while it follows nothing or a shown control, never a hidden one.
TEST(FollowPanel, ItDrawsOnlyWhileItsControlIsShown) {
  SControl followed(0, 0, 1, 1);
  struct Case { SControl* followed; int visible; bool drawn; };
  for (const Case c : {Case{nullptr, 0, true}, Case{&followed, 1, true}, Case{&followed, 0, false}}) {
    // The control is hidden in the first case too, where the panel follows nothing, so that case
    // also shows that a control it does not follow has no say.
    followed.visible = c.visible;
    FollowPanel panel(5, c.followed);
    UISpriteLayer layers[kDrawLayerCount];
    panel.AddToDrawList(layers, 0, 0, 3, 0);
    EXPECT_EQ(layers[3].head != nullptr, c.drawn) << c.visible;
    // The panel and the layers are locals of this loop, so the sprite is taken out of the list
    // before either goes out of scope.
    if (layers[3].head != nullptr) UnlinkSpriteFromLayer(layers, &panel.sprite, 3);
  }
  SPanel* skinPanel = NewSkinPanel(7, 0x7A510002);
  EXPECT_EQ(skinPanel->controlID, 0x7A510002u);
  EXPECT_EQ(skinPanel->acceptsMouse, 0);
  EXPECT_EQ(skinPanel->sprite.kind, 4);
  EXPECT_EQ(skinPanel->sprite.color, 0xFFFFFFFFu);
  // This panel was given no parent, so the test has to free it itself.
  delete skinPanel;
}

TEST_F(CharStateField, ABarPictureMovesTheBarsOwnCropNotTheSharedSet) {
  Enter(true);
  SProgressBar* bar = Bar(65621);
  // Half full, 5 of 10, so each draw below has a part of the fill to crop.
  bar->SetMax(10), bar->SetValue(5);
  const int32_t set = GetCharStateSkin()->barAFill;
  // The pictures lie 395 apart across and 29 apart down, starting from the set's own corner: 546
  // is at 2 + 395 = 397, and 547 at 256 + 2 * 29 = 314. The last case returns to (2, 256), which
  // shows that a move starts from the set's corner and does not add up with the moves before it.
  const struct { int32_t code, x, y; } cases[] = {{545, 2, 285}, {546, 397, 285}, {547, 2, 314}, {538, 2, 256}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCharStateIconFrame(bar, c.code)) << c.code;
    // The crop is read after a draw, so the check also covers a draw that would put the crop back
    // to the corner of the shared set.
    UISpriteLayer layers[kDrawLayerCount];
    bar->AddToDrawList(layers, 0, 0, 3, 0);
    // A bar links two sprites, its fill and its own, and both have to leave the local layers
    // before the next round makes new ones.
    UnlinkSpriteFromLayer(layers, &bar->fillSprite, 3);
    UnlinkSpriteFromLayer(layers, &bar->sprite, 3);
    EXPECT_EQ(bar->crop.x, c.x) << c.code;
    EXPECT_EQ(bar->crop.y, c.y) << c.code;
    EXPECT_EQ(textures->SetEntry(set, 0)->x, 2) << "the shared set stays";
    EXPECT_EQ(textures->SetEntry(set, 0)->y, 256);
  }
  EXPECT_FALSE(SetCharStateIconFrame(scene->targetHpBar, 545) && scene->targetHpBar->mode != 3);
  auto plain = std::make_unique<SProgressBar>(-2, 0, 1, 0, 0, 10, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  EXPECT_FALSE(SetCharStateIconFrame(plain.get(), 545)) << "not a set-cropping bar";
}

TEST_F(CharStateField, TheTargetFrameIsTheStatusFrameAtThreeQuarters) {
  Enter(true);
  ASSERT_NE(scene->targetPanel, nullptr);
  EXPECT_EQ(scene->targetPanel->fixedPlacement, 1);
  // Three quarters of the status frame: 335 * 0.75 = 251.25 and 84.33 * 0.75 = 63.2475. The second
  // bar's y below follows the same way, 57.99 * 0.75 = 43.4925.
  EXPECT_FLOAT_EQ(scene->targetPanel->width, 251.25f * g_UIScaleX);
  EXPECT_FLOAT_EQ(scene->targetPanel->height, 63.2475f * g_UIScaleY);
  int children = 0;
  for (TreeNode* n = scene->targetPanel->FirstChild; n != nullptr; n = n->NextSibling) {
    ++children;
    EXPECT_EQ(static_cast<SControl*>(n)->acceptsMouse, 0);
  }
  EXPECT_EQ(children, 10);
  // Drawn in the list's order: the frame's picture under everything, the texts over the bars.
  std::vector<const TreeNode*> order;
  for (const TreeNode* n = scene->targetPanel->FirstChild; n != nullptr; n = n->NextSibling) order.push_back(n);
  const auto at = [&](const SControl* part) { return std::find(order.begin(), order.end(), part) - order.begin(); };
  // The picture is recognised by its width, since it alone has to span the whole panel. Anywhere
  // later in the list it would be drawn over the parts before it.
  EXPECT_FLOAT_EQ(static_cast<const SControl*>(order.front())->width, 251.25f * g_UIScaleX) << "the frame's picture first";
  for (const SControl* bar : {static_cast<SControl*>(scene->targetHpBar), static_cast<SControl*>(scene->targetMpBar)})
    for (const SControl* text : {scene->targetHpText, scene->targetMpText, scene->targetLevelText, scene->targetNameText})
      EXPECT_LT(at(bar), at(text));
  EXPECT_EQ(scene->targetHpBar->mode, 3);
  // The target bar uses its own fill set, not the status bar's, although both cut the same
  // rectangle.
  EXPECT_EQ(scene->targetHpBar->fillTexture, -GetCharStateSkin()->targetBarAFill);
  EXPECT_FLOAT_EQ(scene->targetMpBar->y, 43.4925f * g_UIScaleY);
  EXPECT_FLOAT_EQ(scene->targetNameText->x, 111 * g_UIScaleX);
  EXPECT_EQ(scene->targetFacePanel->sprite.textureIndex, GetCharStateSkin()->portraits);
}

}  // namespace
