#pragma once
// Placing the top-level windows on the real screen: the layouts are designed on a
// 965 x 600 reference, and a window keeps the distance to the nearer screen edge (or to
// the centre) that it had there. Also the rescale pass that multiplies control geometry
// exactly once per control, and the placement helpers of scenes and windows.
#include <cstdint>

class SControl;
class SControlContainer;
class SPanel;
class SText;

inline constexpr float kReferenceWidth = 965, kReferenceHeight = 600;

// The new position of one coordinate: p and size the control's, refExtent and refMargin
// the old screen's extent and margin, screenExtent and offset the new ones, factor the
// change of scale.
float AnchorByThirds(float p, float size, float refExtent, float refMargin, float screenExtent,
                     float offset, float factor);
float ScaleByUI(float v);

// After a layout file: stretches the full-screen controls and anchors the others.
void UILayout(SControlContainer* container);
// After a display or UI-scale change: rescales and re-anchors the top-level controls from
// the old size and margins to the new ones (the new margins already in the globals), then
// lets the current scene react.
void RelayoutForResolution(SControlContainer* container, int oldWidth, int oldHeight,
                           float oldOffsetX, float oldOffsetY, int newWidth, int newHeight,
                           float factor);

// The rescale pass: a control met twice in one pass is scaled once.
extern int32_t g_UIRescaleGeneration;
extern int32_t g_UIRescaleDepth;
// One control and its subtree, as a pass of its own.
void RescaleControl(SControl* control, float factor);
// A control, its following siblings and their subtrees, as one pass.
void RescaleControlList(SControl* first, float factor);
// One control and its subtree inside the current pass.
void RescaleControlTree(SControl* control, float factor);
void BeginRescalePass();
void EndRescalePass();

// Re-anchors one top-level panel as UILayout does.
void PlaceScaledPanel(SControl* panel);
// Places a panel at reference (x, y) times the UI scale; a top-level panel of the current
// scene is re-anchored.
void SetPanelPosScaled(SControl* panel, float x, float y);
// Shows the label's text without surrounding blanks and "_", centred in rect (reference
// units: x, y, width, height).
void PlaceTrimmedLabel(SText* label, const float rect[4]);
// Right-aligned labels of `parent` end before the buttons to their right.
void FitLabelWidths(SControl* parent);
// Places a control in the middle of the back buffer, moved `shiftX` pixels to the right.
void CentreOnScreen(SControl* control, float shiftX = 0);
