/*
 * Turns the combined matrix of one skeleton node into points on the model's owner object, or into
 * the model's captured matrix. WriteBoneAnchors handles one node per call: it picks a case by skin
 * type and compares the node's id with the few bones that matter for that skin, so other bones
 * write nothing. Matches go through a short-lived Anchors object, where anchors and hand points
 * both end in Write on the owner's BodyPoints while Capture fills capturedBone. The node's
 * combined matrix must already be up to date, and model.owner must be set wherever a point is
 * written.
 */
#include "game/render/skin/BoneAnchors.h"

#include <initializer_list>

#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"

namespace {

class Anchors {
public:
  Anchors(KNSkinMesh& model, const SkinFrame& node) : model_(model), node_(node) {}

  int Bone() const { return node_.id; }
  void Anchor(int k, float x = 0, float y = 0, float z = 0) { Write(k, x, y, z); }
  // Hand points share the BodyPoints array with the anchors, so which is an offset from
  // kHandPointA and is not range checked.
  void Hand(int which, float x, float y, float z) { Write(kHandPointA + which, x, y, z); }
  // Anchors first, first + 1, ... at the origin of the bones listed, whichever this is.
  bool Origins(std::initializer_list<int> boneIds, int first = 0) { return Offsets(boneIds, 0, 0, 0, first); }
  // The same at one offset from each bone.
  bool Offsets(std::initializer_list<int> boneIds, float x, float y, float z, int first = 0) {
    // The place in the list picks the anchor, so {27, 32} with first = 1 puts bone 27 in anchor 1
    // and bone 32 in anchor 2.
    int k = first;
    for (int id : boneIds) {
      if (id == Bone()) {
        Anchor(k, x, y, z);
        return true;
      }
      ++k;
    }
    return false;
  }
  // Copies the combined matrix into the model's captured matrix, rows in the order given
  // (numbered 1..4; a negative number stores that row negated).
  void Capture(std::initializer_list<int> rows = {1, 2, 3, 4}) {
    const D3DXMATRIX& m = node_.combined;
    int to = 0;
    for (int row : rows) {
      // Row -3 gives from = 2 and sign = -1. Counting from 1 lets the first row carry a sign too,
      // which 0 could not.
      const int from = (row < 0 ? -row : row) - 1;
      const float sign = row < 0 ? -1.0f : 1.0f;
      for (int c = 0; c < 4; ++c) model_.capturedBone(to, c) = sign * m(from, c);
      ++to;
    }
  }

private:
  void Write(int point, float x, float y, float z) {
    const D3DXMATRIX& m = node_.combined;
    WorldPoint& p = model_.owner->BodyPoints[point];
    // Row-vector transform of the bone-local point (x, y, z, 1): row 4 adds the translation, so a
    // zero offset yields the bone's origin.
    p.x = x * m._11 + y * m._21 + z * m._31 + m._41;
    p.y = x * m._12 + y * m._22 + z * m._32 + m._42;
    p.z = x * m._13 + y * m._23 + z * m._33 + m._43;
  }

  KNSkinMesh& model_;
  const SkinFrame& node_;
};

// The first matching branch wins. A negative seventh means that the left hand has no anchor.
void HumanAnchors(Anchors& a, float handY, int right, int left, int seventh) {
  if (a.Bone() == 8) {
    a.Hand(0, 0.16f, handY, 0.035f);
    a.Hand(1, 0.16f, handY, -0.035f);
    a.Hand(2, 0.07f, 0.1f, 0.0f);
    a.Anchor(0, 0.4f, 0.2f, 0.0f);
  } else if (a.Bone() == 7) {
    a.Anchor(1);
  } else if (a.Bone() == right) {
    a.Anchor(6);
  } else if (a.Bone() == left && seventh >= 0) {
    a.Anchor(seventh);
  } else if (a.Bone() == 29) {
    a.Anchor(2);
  } else if (a.Bone() == 34) {
    a.Anchor(3);
  } else if (a.Bone() == 6) {
    a.Capture();
  }
}

}  // namespace

void WriteBoneAnchors(KNSkinMesh& model, const SkinFrame& node) {
  Anchors a(model, node);
  const int bone = node.id;
  switch (model.skinType) {
    case 0:
    case 1:
      return HumanAnchors(a, 0.079f, RightHandBone(model.skinType), LeftHandBone(model.skinType), 7);
    case 54:
    case 56:
    case 57:  // both hands read as the root
      // With both hands given as bone 0, the root node takes the right-hand branch and writes
      // anchor 6.
      return HumanAnchors(a, 0.08f, 0, 0, -1);
    case 2:
      if (bone == 8) a.Anchor(0, 0.0f, 0.2f, 0.0f);
      else if (bone == 7) a.Capture();
      else a.Origins({27, 32}, 1);
      return;
    case 4:
      if (bone == 8) a.Anchor(0, -0.5f, 0.0f, 0.0f);
      else if (bone == 7) a.Capture();
      else a.Origins({25, 31}, 1);
      return;
    case 29:
      if (bone == 8) a.Anchor(0);
      else if (bone == 7 || bone == 5) a.Capture();
      return;
    case 3: if (bone == 9) a.Capture(); return;
    case 30: if (bone == 4) a.Capture(); return;
    case 39: if (bone == 7) a.Capture(); return;
    case 40: if (bone == 15) a.Capture(); return;
    case 59: if (bone == 29) a.Capture(); return;
    case 6: if (bone == 18) a.Anchor(0, 0.0f, 0.5f, 0.5f); return;
    case 7: a.Origins({6, 7, 12, 18, 23, 28}); return;
    case 8:
      if (!a.Origins({33, 34, 35, 40, 41, 42, 5}) && bone == 16) a.Capture();
      return;
    case 20:
      if (bone == 7) {
        a.Hand(0, 0.05f, 0.37f, 0.1f);
        a.Hand(1, 0.05f, 0.37f, -0.1f);
      } else {
        a.Origins({8, 9, 13, 16, 11, 18, 24, 31});
      }
      if (bone == (model.look[0][0] == 7 ? 3 : 4)) a.Capture();
      return;
    case 22: if (bone == 25) a.Anchor(0); return;
    case 25:
    case 28:
      if (bone == (model.skinType == 25 ? 6 : 10)) a.Anchor(0);
      else if (bone == 3) a.Capture();
      return;
    case 26:
      a.Offsets({14, 22}, 0.25f, 0.15f, 0.0f);
      return;
    case 31:
      if (bone == 4) a.Capture();
      else if (bone == 10) a.Anchor(4, -0.5f, -0.25f, 0.1f);
      else
        a.Offsets({14, 19, 24, 29}, 0.3f, 0.1f, 0.0f);
      return;
    case 38:
      if (bone == 3) a.Capture();
      else if (model.owner->type == 38) a.Origins({33, 16, 11, 21, 26, 5, 2});
      return;
    case 41:
      a.Offsets({4, 9, 12}, 0.0f, 0.0f, -0.4f);
      return;
    case 45:
      if (bone == 8) a.Hand(0, -0.5f, 0.0f, 0.05f);
      else if (bone == 14) a.Hand(1, -0.1f, 0.0f, -0.1f);
      else if (bone == 20) a.Hand(2, -0.1f, 0.0f, -0.1f);
      return;
    case 46:
      if (bone == 8) {
        a.Hand(0, 0.11f, 0.059f, 0.15f);
        a.Hand(1, 0.11f, -0.029f, 0.15f);
      } else if (bone == 9) {
        a.Hand(2, -0.11f, 0.02f, -0.15f);
      }
      return;
    // The first three rows are reordered and flipped to turn the captured axes, while row 4 stays
    // last so that the position is kept.
    case 48: if (bone == 1) a.Capture({2, -3, 1, 4}); return;
    case 49:
    case 52: if (bone == 3) a.Capture({-1, -3, 2, 4}); return;
    case 50: if (bone == 2) a.Capture({-1, -3, 2, 4}); return;
    case 51: if (bone == 4) a.Capture({1, 3, 2, 4}); return;
    default: return;
  }
}
