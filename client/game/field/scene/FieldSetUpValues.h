#pragma once
// Fixed values of the field scene's set-up: the click markers, the lighting it starts
// with, the files its lists come from, and the layout constants it places controls at.
// The layout writer of the tools places the same controls from the same table, so the
// layout file and the set-up agree.
#include <cstdint>

class RenderDevice;

// The click-to-walk markers.
inline constexpr int32_t kGroundMarkerMesh = 316, kAttackMarkerMesh = 317;
inline constexpr uint32_t kGroundMarkerColour = 0xFF111188, kAttackMarkerColour = 0xFFFF0000;
inline constexpr int32_t kGroundMarkerTexture = 232;
inline constexpr uint32_t kGroundMarkerTint = 0xFF9999AA;

// The sun light colour (RGBA) and the second light's red and green until the sky's first
// step.
inline constexpr float kSetUpLighting[6] = {1.0f, 1.0f, 1.0f, 0.0f, 0.2f, 0.3f};
void ApplySetUpLighting(RenderDevice& device);

// The lists set-up fills from text-list files.
inline constexpr uint32_t kMixDescriptionList = 6439, kSkillMasterList = 65608;
inline constexpr char kMixDescriptionFile[] = "UI\\mix4desc.txt";
inline constexpr char kSkillMasterFile[] = "UI\\descskillm.txt";

// The minimap: its panel's turn (a diamond), its tint, and its two sets of marker texts.
inline constexpr float kMinimapRotation = -0.785398f;
inline constexpr uint32_t kMinimapColour = 0x80FFFFFF;

namespace fieldlayout {

// A control set-up places at a fixed x (and, when `width` is not 0, sizes to a fixed
// width), in units of the design size: set-up scales both with ScaleVectorX.
struct FixedX {
  uint32_t id;
  float x, width;
};

// The status panel's controls, the automatic-attack levels, the HUD bar's skill bars,
// item-hotkey cells and their key labels.
inline constexpr FixedX kFixedX[] = {
    {5638, 10, 0},       {66570, 10, 0},      {65637, 66, 0},      {65638, 100, 0},     {65639, 134, 0},
    {65655, 66, 40},     {65656, 66, 40},     {65657, 66, 40},     {65658, 66, 40},     {65659, 66, 40},
    {65660, 160, 40},    {65661, 160, 40},    {65662, 160, 40},    {65663, 160, 40},    {65664, 160, 40},
    {65775, 4, 0},       {65776, 18, 0},      {65777, 32, 0},      {65778, 46, 0},      {65779, 60, 0},
    {65780, 74, 0},      {65781, 88, 0},      {65782, 102, 0},     {65783, 116, 0},     {65784, 130, 0},
    {65643, 4, 0},
    // The HUD bar: the two skill bars of ten cells, the five item-hotkey cells and the
    // fifteen key labels above the cells.
    {65644, 20, 265},    {65645, 20, 265},
    {66560, 307, 0},     {66561, 335, 0},     {66562, 363, 0},     {66563, 391, 0},     {66564, 419, 0},
    {66559, 20, 0},      {66558, 47, 0},      {66527, 73, 0},      {66556, 100, 0},     {66555, 126, 0},
    {66554, 153, 0},     {66553, 179, 0},     {66552, 206, 0},     {66551, 232, 0},     {66550, 259, 0},
    {66549, 307, 0},     {66548, 335, 0},     {66547, 363, 0},     {66546, 391, 0},     {66545, 419, 0},
};

}  // namespace fieldlayout
