// Set-up of the field scene's minimap panel: a diamond over the world map, hidden until the
// player opens it, with a marker text and a label text for each fixed place of the map.
#include "game/characters/KNHuman.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

using namespace fieldcontrols;
using namespace fieldplacing;

namespace {

constexpr uint32_t kPlayerNameText = 65611, kPositionMarker = 291, kMinimapButton = 296;
constexpr char kMarkerGlyph[] = "+";

SText* MapText(const char* text, uint32_t colour, SControl& panel) {
  auto* label = new SText(-2, text, colour, 0, 0, 60, 10, 0, 0, 0, 0);
  label->SetVisible(0);
  WithoutEvents(label);
  panel.AddChild(label);
  return label;
}

}  // namespace

void KNFieldScene::SetUpMinimap() {
  if (Player != nullptr) SetText(Control(kPlayerNameText), Player->Name);
  auto* panel = As<SPanel>(kMinimapPanel);
  mapPanel = panel;
  WithoutEvents(Control(kPositionMarker));
  if (auto* button = As<SButton>(kMinimapButton)) button->SetSelected(0);
  if (panel == nullptr) return;
  panel->sprite.rotation = kMinimapRotation;
  WithoutEvents(panel);
  panel->SetVisible(0);
  panel->sprite.color = kMinimapColour;
  for (int i = 0; i < kMinimapRecords; ++i) {
    const MinimapRecord& place = g_MinimapRecords[i];
    minimapTexts[0][i] = MapText(kMarkerGlyph, place.colour, *panel);
    minimapTexts[1][i] = MapText(place.label, place.colour, *panel);
  }
}
