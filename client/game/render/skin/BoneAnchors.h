#pragma once
// The points of particular bones a skinned model hands to its owner object each frame:
// ten anchors (where effects and hits are shown), three hand points, and the captured
// matrix of the bone a rider sits on. Which bones, by skin type.
struct SkinFrame;
class KNSkinMesh;

void WriteBoneAnchors(KNSkinMesh& model, const SkinFrame& node);
