// The current scene as the field scene: the field scene itself and scenes of classes made
// from it are field scenes; any other scene, and no scene, are not.
#include <gtest/gtest.h>

#include "game/characters/CurrentFieldScene.h"

namespace {

class DerivedField : public KNFieldScene {};

TEST(CurrentFieldScene, IsTheCurrentSceneWhenItIsAFieldScene) {
  KNScene* const saved = g_CurrentScene;
  KNScene other;
  KNFieldScene field;
  DerivedField derived;
  const struct {
    KNScene* current;
    KNFieldScene* expected;
  } cases[] = {{&field, &field}, {&derived, &derived}, {&other, nullptr}, {nullptr, nullptr}, {&field, &field}};
  for (const auto& c : cases) {
    g_CurrentScene = c.current;
    EXPECT_EQ(CurrentFieldScene(), c.expected);
  }
  g_CurrentScene = saved;
}

}  // namespace
