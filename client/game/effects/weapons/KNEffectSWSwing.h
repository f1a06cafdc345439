#pragma once
// The light trail that follows a weapon through an attack swing, with what a carried weapon
// shows around it: a fire or frost aura along the blade, small decorations for character
// states, smoke and drips, a spinning glow after a special attack and short bolts for
// refined weapons. One trail hangs in each weapon slot of a body model, which creates it
// and feeds it the weapon's matrices every frame; the character and the field scene switch
// the decorations through the public flags and start a swing by writing its start time.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"
#include "platform/d3dx/D3DXMath.h"

class KNEffectBillBoard;
class KNSkinMesh;

inline constexpr int kSwingKeys = 48;
inline constexpr int kSwingStripVertices = 32;  // 16 pairs, oldest first

// The blade length factor of a weapon value: 1.3 for 33, 1.0 for the other known values,
// 0 for an unknown one (a strip of no width).
float BladeLengthFactor(int32_t ownerKindCode);

class KNEffectSWSwing : public KNEffect {
public:
  KNEffectSWSwing();
  // Ends the endless glow it keeps (a glow of no life would otherwise stay lit with its
  // weapon gone).
  ~KNEffectSWSwing() override;

  // 0 when the model, its owner or the owner's visibility is missing, else 1.
  int FrameMove(uint32_t now) override;
  int Render() override;
  // Keeps the colour's red, green and blue; nothing reads them.
  virtual void SetColor(uint32_t rgb);
  // The fire (1) or frost (2) stream along the blade.
  void EmitBladeAura(int32_t mode, uint32_t now);

  uint32_t swingStart = 0;  // 0 = no swing
  KNSkinMesh* model = nullptr;
  EffectLink<KNEffectBillBoard> endlessGlow;  // lit while the smoke flag is set
  EffectVertex strip[kSwingStripVertices];
  float rootKeys[kSwingKeys][16];           // the root matrix at each key of the swing
  int32_t frameChain[kSwingKeys] = {};      // frame ids from the weapon towards the root
  int32_t frameChainCount = 0;
  float chainKeys[kSwingKeys][16];          // the weapon frame's matrix at each key
  float rootMatrix[16] = {};
  float weaponMatrix[16] = {};
  int32_t keyCount = 15;
  int32_t ownerKindCode = 0;  // selects the blade length factor
  int32_t drawFlag = 0;
  float bladeLength = 0, bladeReach = 0;
  uint8_t fireAuraFlag = 0, sparkleFlag = 0;
  int32_t smokeFlag = 0;
  uint8_t redGlowFlag = 0, dripFlag = 0, violetFlag = 0;
  uint8_t refineByte = 0;  // high nibble grade, low nibble level
  int8_t glowMode = 0;     // 0 none, 1..5 the spinning glow
  int32_t auraKind = 0;    // 0 none, 1 dark sparks, 4 frost
  int32_t auraMode = 0;    // the aura last run: 0, 1 fire, 2 frost
  uint32_t auraNextEmission = 0;
  EffectLink<KNEffectBillBoard> auraGlow;  // ends by its own life
  uint32_t auraGlowTime = 0;
  int32_t boneId = 0;
  int32_t texture = 221;
  int32_t suppressFlag = 0;
  int32_t colour[3] = {255, 255, 255};
  uint32_t lastEmission = 0;  // shared by the timed decorations
  uint32_t lastRefineBolt = 0;

private:
  // The model, its owner and the owner's visibility are there.
  bool HasVisibleOwner() const;
  void Decorate(uint32_t now);
  void TimedDecorations(uint32_t now, D3DXVECTOR3& work);
  void SmokeAndGlow(const D3DXVECTOR3& work);
  void Drips(const D3DXVECTOR3& work) const;
  void SampleSwing(uint32_t now);
  void SampleStrip(int32_t tick, int32_t key);
  void RefineBolt(uint32_t now);
  void ResetKeys();
  void DrawGlow(uint32_t now) const;
  // The world matrix applied to a point of the blade at `along` units from the hilt.
  D3DXVECTOR3 BladePoint(float along) const;
};
