// The field-object type table: what each record type creates and where it hangs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/weather/KNDrop.h"
#include "game/field/KNFieldScene.h"
#include "game/world/KNLight.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/scenery/KNBike.h"
#include "game/world/scenery/KNButterFly.h"
#include "game/world/scenery/KNDust.h"
#include "game/world/scenery/KNFish.h"
#include "game/world/scenery/KNFloat.h"
#include "game/world/scenery/KNLeaf.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/scenery/KNShip.h"
#include "game/world/scenery/KNTree.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kLongEffectPeriod = 5000;  // ms of the slow pulse of braziers and water
constexpr uint32_t kWhite = 0xFFFFFFFF;

bool In(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// House kinds by type; -1 for a type that is no house.
int32_t HouseKind(int32_t type) {
  switch (type) {
    case 474: return 1;
    case 195: case 273: case 274: case 697: case 699: case 1520: case 1535: case 1695: case 1993: return 2;
    case 292: case 490: case 1526: case 1665: case 2005: return 3;
    case 607: return 4;
    case 610: return 5;
    case 614: return 6;
    case 1750: return 7;
    case 1739: return 8;
    case 1711: return 9;
    case 1855: return 11;
    // Kind 0 is a real house, which is why "no house" has to be -1 and the caller tests for kind
    // >= 0.
    case 251: case 252: case 253: case 254: case 1696: return 0;
    default: return -1;
  }
}

// The mesh a glowing statue of these types shows beside itself, or 0.
int32_t StatueGlowMesh(int32_t type) {
  switch (type) {
    case 1528: return 1555;
    case 1540: return 1556;
    case 1541: return 1557;
    case 1542: return 1558;
    case 1543: return 1559;
    case 1597: return 1598;
    default: return 0;
  }
}

// Per channel (alpha, red, green, blue) the average of the ground colour and the light's.
uint32_t BlendWithGround(float worldX, float worldZ, uint32_t light) {
  // Full white stands in when there is no scene to ask.
  float g[4] = {1, 1, 1, 1};
  if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(g, worldX, worldZ);
  const int order[4] = {3, 0, 1, 2};  // ARGB from the colour value's r, g, b, a
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    // A full channel (1.0) stays 255 instead of wrapping to 0.
    const uint32_t ground = std::min(static_cast<uint32_t>(std::clamp(g[order[i]], 0.0f, 1.0f) * 256.0f), 255u);
    const uint32_t lit = (light >> (24 - 8 * i)) & 0xFF;
    // With a ground red of 0.5 and the light 0x00FFAA00, red becomes (128 + 255) / 2 = 191. The
    // average of two bytes never exceeds 255, so no channel spills into its neighbour.
    out |= ((ground + lit) / 2) << (24 - 8 * i);
  }
  return out;
}

}  // namespace

// CreateScenery must come last: it turns whatever type it does not know into a plain object, so it
// would swallow creatures and effects if asked earlier.
void KNObjectContainer::CreateForRecord(const Placement& p) {
  if (CreateCreatures(p) || CreateEffects(p)) return;
  CreateScenery(p);
}

bool KNObjectContainer::CreateCreatures(const Placement& p) {
  const int32_t t = p.record.type;
  switch (t) {
    case 2: AddSea(p); return true;
    // Five creatures come from one record, so they bypass Place and the record's slot in objects[]
    // stays empty.
    case 343: case 4: case 6: case 7: case 344: case 12: Scatter(p, t, 5); return true;
    default: break;
  }
  if (In(t, 311, 322)) {
    AddLeaf(p);
    return true;
  }
  return false;
}

bool KNObjectContainer::CreateScenery(const Placement& p) {
  const int32_t t = p.record.type;
  KNObject* object = nullptr;
  // The gap between the two tree ranges holds 343 and 344, which CreateCreatures has already
  // taken.
  if (In(t, 331, 342) || In(t, 351, 378)) {
    auto* tree = new KNTree;
    tree->SetTreeType(t);
    object = tree;
  } else if (In(t, 487, 489)) {
    // The last argument numbers the ships from 0: type 487 gives 0 and 489 gives 2.
    object = new KNShip(t, 60, t - 487);
  } else if (t == 3 || t == 5) {
    object = new KNFloat(t, 62);
  } else if (const int32_t kind = HouseKind(t); kind >= 0) {
    auto* house = new KNHouse;
    // Set before Place, so that the kind is already known when Place runs InitObject.
    house->houseKind = kind;
    object = house;
  } else if (t == 531 || t == 8 || t == 9 || t == 13) {
    // Types 531 and 8 share mode 0, 9 takes 2 and 13 takes 1. Only 531 reads its size from the
    // record; the others use 1.
    auto* dust = new KNDust(t == 531 ? 0 : t == 8 ? 0 : t == 9 ? 2 : 1);
    dust->size1 = dust->size2 = t == 531 ? p.record.sizeB : 1.0f;
    object = dust;
  } else if (In(t, 1549, 1551)) {
    object = new KNBike;
  } else if (t == 121) {
    // Type 121 counts as handled but creates nothing, so it never reaches Place.
    return true;
  } else {
    object = new KNObject;
  }
  Place(object, p);
  return true;
}

bool KNObjectContainer::CreateEffects(const Placement& p) {
  const FieldObjectRecord& r = p.record;
  const int32_t t = r.type;
  // Makes an additive effect mesh at the record's position, links it and returns it for further
  // changes. The block is settled by the record's key, so a caller that moves the mesh afterwards
  // does not move it to another block.
  auto mesh = [&](int32_t number, uint32_t argb, float scaleH, float scaleV) {
    auto* effect = new KNEffectMesh(number, argb, 0, r.angle - kPi / 2);
    effect->x = p.worldX, effect->height = r.height, effect->z = p.worldZ;
    effect->additiveBlend = 1;
    effect->scaleXZ = scaleH, effect->scaleY = scaleV;
    LinkEffect(effect, p.key);
    return effect;
  };
  if (In(t, 501, 505)) {
    AddLampBillboards(p);
    // Types 504 and 505 have billboards only; the first three also light their surroundings.
    if (t <= 503) AddGlow(p, t == 503 ? 0x00AA00FFu : 0x00FFAA00u, 0);
  } else if (t == 506) {
    AddFireMesh(p);
  } else if (t == 2035) {
    AddSpecialStatue(p);
  } else if (In(t, 511, 518)) {
    AddLight(p);
  } else if (In(t, 520, 530)) {
    mesh(t, 0x00223333, r.sizeA, r.sizeB);
  } else if (const int32_t glow = StatueGlowMesh(t); glow != 0) {
    mesh(glow, 0x00223333, 1, 1);
    // Returning true keeps CreateScenery from running, so the statue itself has to be placed here
    // beside its glow.
    Place(new KNObject, p);
  } else if (In(t, 533, 599)) {
    Place(new KNObject, p);
  } else if (t == 532) {
    KNEffectMesh* effect = mesh(532, 0xAAAAAAAA, r.sizeA, r.sizeB);
    effect->pulse = effect->scrollMode = 1;
    effect->period = kLongEffectPeriod;
  } else if (t == 10) {
    LinkEffect(new KNDrop(p.worldX, p.worldZ), p.key);
  } else if (t == 1980) {
    mesh(1980, 0xAAAAAAAA, 1, 1);
    // The water's height is fixed at 0.3 below, so its vertical scale follows the record's height
    // instead: a height of 15.4 gives 1 + 0.72 = 1.72.
    KNEffectMesh* water = mesh(1979, 0xAAAAAAAA, 0.98f, r.height / 15.4f + 0.72f);
    water->x = p.worldX + 4.58f, water->height = 0.3f, water->z = p.worldZ + 4.5f;
    water->pulse = water->scrollMode = 1;
    water->period = kLongEffectPeriod;
    KNEffectMesh* rim = mesh(1981, 0x88888888, 1, 1);
    // The rim copies the water's position, so it must be set after the water has been moved off
    // the record's spot.
    rim->x = water->x, rim->height = 0.3f, rim->z = water->z;
  } else if (t == 1846) {
    // Replaces the blend value 1 that the helper has just set.
    mesh(1846, 0xFFFFFFFF, 1, 1)->additiveBlend = 3;
    AddPavilion(p);
  } else {
    return false;
  }
  return true;
}

void KNObjectContainer::Scatter(const Placement& p, int kind, int count) {
  const bool fish = kind == 344 || kind == 12;
  // Steps of the random offsets. Butterflies spread up to 4 * 0.1 = 0.4 sideways and 9 * 0.2 = 1.8
  // upwards, fish up to 0.2 and 0.18.
  const float s = fish ? 0.05f : 0.1f, t = fish ? 0.02f : 0.2f;
  const FieldObjectRecord& r = p.record;
  for (int i = 0; i < count; ++i) {
    KNObject* creature = nullptr;
    KNButterFly* fly = nullptr;
    switch (kind) {
      case 343: creature = fly = new KNButterFly(343, 0, nullptr); break;
      case 4: creature = fly = new KNButterFly(4, 1, nullptr); break;
      case 6: creature = fly = new KNButterFly(6, 3, nullptr); break;
      case 7: creature = fly = new KNButterFly(7, 2, nullptr); break;
      case 344: creature = new KNFish(344, 0); break;
      default: creature = new KNFish(12, 3); break;
    }
    creature->InitObject();
    if (kind == 7) {
      creature->SetAngleAlias(0, -kPi / 2, 0);
    } else if (!fish) {
      // One of four headings: 0, 15, 30 or 45 degrees.
      creature->SetAngleAlias(0, static_cast<float>(platform::rand() % 4) * kPi / 12, 0);
    }
    // Drawn in separate declarators to fix their order; as arguments of one call they could be
    // evaluated in any order.
    const int r1 = platform::rand(), r2 = platform::rand(), r3 = platform::rand();
    creature->SetPositionAlias(p.worldX + static_cast<float>(r3 % 5) * s, r.height + static_cast<float>(r2 % 10) * t,
                               p.worldZ + static_cast<float>(r1 % 5) * s);
    // fly is null for fish, but kinds 6 and 7 are both butterflies, so it can be used in these
    // branches.
    if (kind == 6) {
      fly->swingRadius *= 0.5f, fly->bobAmplitude *= 0.5f;
      fly->waveRate = static_cast<float>(i + 8);
    } else if (kind == 7) {
      // Start times 200 ms apart (0 to 800 for five) and wave rates from 8 upwards keep the group
      // from moving in step.
      fly->startTime = 200u * static_cast<uint32_t>(i);
      fly->swingRadius = fly->bobAmplitude = 5.0f;
      fly->waveRate = static_cast<float>(i + 8);
    }
    LinkObject(creature, p.key);
  }
}

void KNObjectContainer::AddSea(const Placement& p) {
  const FieldObjectRecord& r = p.record;
  auto* sea = new KNSea;
  sea->type = 2;
  // The rectangle covers the 128-unit squares 27 to 30 in x and 21 to 24 in z, the same area
  // AddLeaf singles out. Seas there, in the field scene only, get flag 0.
  sea->blendFlag = p.sceneKind == kKindField && In(p.ix, 3456, 3967) && In(p.iz, 2688, 3199) ? 0 : 1;
  if (ground != nullptr) {
    if (ground->seaCount < kFieldSeas) {
      ground->seas[ground->seaCount++] = sea;
    } else {
      // The ground's table is full: the sea stands but the water queries never see it.
      LogOnce(&seasFullLogged_, "more than 10 seas on one field; the extra ones hold no water");
    }
  }
  sea->param1 = r.param1, sea->param2 = r.param2;
  sea->InitObject();
  sea->SetAngleAlias(0, r.angle, 0);
  sea->SetPositionAlias(p.worldX, r.height, p.worldZ);
  // The sea hangs directly below the container, not in a block, so it is never the parent of other
  // objects nor the child of one.
  AddChild(sea);
}

void KNObjectContainer::AddLeaf(const Placement& p) {
  const FieldObjectRecord& r = p.record;
  const int32_t t = r.type;
  // Types 311 to 316 give motions 0 to 5, and 317 to 322 give 4 to 9.
  int32_t motion = t <= 316 ? t - 311 : t - 313;
  if (t <= 316 && In(p.ix >> 7, 27, 30) && In(p.iz >> 7, 21, 24)) motion = 9;
  auto* leaf = new KNLeaf(t, 61, t <= 316 ? 0 : 2, motion);
  if (ground != nullptr) {
    // Marks the leaf's cell and its neighbours at +1 in x and z, with z as the first index. The
    // double modulo wraps both ways: 128 becomes 0 and -1 becomes 127, so the index stays inside
    // the table.
    const int lx = static_cast<int>(r.x), lz = static_cast<int>(r.z);
    for (const int dz : {0, 1})
      for (const int dx : {0, 1}) ground->cellMarks[((lz + dz) % 128 + 128) % 128][((lx + dx) % 128 + 128) % 128] = 1;
  }
  leaf->param1 = r.param1, leaf->param2 = r.param2;
  leaf->InitObject();
  leaf->SetAngleAlias(0, r.angle, 0);
  leaf->SetPositionAlias(p.worldX, r.height, p.worldZ);
  // Leaves of this type in this one square hang straight below the effect holder, without a block
  // key.
  if (t == 312 && p.sceneKind == kKindField && p.ix >> 7 == 28 && p.iz >> 7 == 24) {
    effectHolder->AddChild(leaf);
  } else {
    LinkEffect(leaf, p.key);
  }
}

void KNObjectContainer::AddLight(const Placement& p) {
  // Checked before anything is made, so lightCount never passes the end of lights[].
  if (lightCount >= kContainerLights) {
    LogOnce(&lightsFullLogged_, "more than 6 lights on one field; the extra ones are not made");
    return;
  }
  const bool selectChar = p.sceneKind == kKindSelectChar;
  // In character selection the counter rises with each light made, so the number picks the colour:
  // from a start of 2, the first two are red, the next two green and the rest yellow. In other
  // scenes it is not advanced here, and every light is yellow.
  const int32_t number = g_FieldLightCounter;
  D3DCOLORVALUE colour{1, 1, 0, 1};
  if (selectChar && (number == 2 || number == 3)) colour = {1, 0, 0, 1};
  if (selectChar && (number == 4 || number == 5)) colour = {0, 0.6f, 0, 1};
  auto* light = new KNLight(number, colour, selectChar && number == 6 ? 5.0f : 4.0f);
  lights[lightCount++] = light;
  light->SetPosition(p.worldX, p.record.height, p.worldZ);
  if (selectChar) ++g_FieldLightCounter;
}

void KNObjectContainer::AddGlow(const Placement& p, uint32_t lightColour, int32_t meshStart) {
  const FieldObjectRecord& r = p.record;
  // In the field scene the source is only registered, with no shade made and no ground tinted. The
  // other scenes do both at once below.
  if (p.sceneKind == kKindField) {
    lightSources.push_back({p.worldX, r.height, p.worldZ, r.type, meshStart});
    return;
  }
  const bool selectChar = p.sceneKind == kKindSelectChar;
  KNShade* shade = nullptr;
  if (r.type == 506) {
    // Fires set a fixed ground colour, while lamps blend theirs with what is there. That is why
    // AddFireMesh can pass 0 as the light colour.
    SetGroundColor(p.worldX, p.worldZ, 0xFFFFDDDD);
    shade = new KNShade(selectChar ? 5 : 3, 118, 1.0f);
    shade->SetColor(0x88998888);
  } else {
    SetGroundColor(p.worldX, p.worldZ, BlendWithGround(p.worldX, p.worldZ, lightColour));
    shade = new KNShade(selectChar ? 9 : 5, 7, 1.0f);
    shade->SetColor(r.type == 503 ? 0x00011033u : 0x33331100u);
  }
  shade->additiveBlend = 1;
  shade->SetPosition(p.worldX, p.worldZ);
  LinkEffect(shade, p.key);
}

void KNObjectContainer::AddFireMesh(const Placement& p) {
  const FieldObjectRecord& r = p.record;
  const bool selectChar = p.sceneKind == kKindSelectChar;
  uint32_t colour = 0x44554444;
  // The field-scene case below needs x squares 17 to 19 and a z square beyond 29, as 3712 is 29 *
  // 128: z 3800 rounds down to 3712 and fails, z 3840 passes.
  if (selectChar) colour = 0xFF887777;
  else if (p.sceneKind == kKindField && In(p.ix >> 7, 17, 19) && (p.iz & ~127) > 3712) colour = 0xFF222288;
  auto* fire = new KNEffectMesh(506, colour, 0, r.angle - kPi / 2);
  fire->x = p.worldX, fire->height = r.height, fire->z = p.worldZ;
  fire->additiveBlend = 1;
  fire->pulse = 1;
  fire->period = selectChar ? 10000 : kLongEffectPeriod;
  fire->scaleXZ = r.sizeA, fire->scaleY = r.sizeB;
  // In character selection the fire hangs straight below the effect holder, outside the block
  // grouping.
  if (selectChar) {
    effectHolder->AddChild(fire);
  } else {
    LinkEffect(fire, p.key);
  }
  // Must follow the construction of the mesh, whose start time goes into the light record.
  AddGlow(p, 0, static_cast<int32_t>(fire->start));
}

KNEffectBillBoard* KNObjectContainer::AddBillboard(const Placement& p, int32_t texture, float sx, float sy, float sz,
                                                   int32_t mode, uint32_t argb, float heightOffset) {
  auto* board = new KNEffectBillBoard(texture, 0, sx, sy, sz, 0, mode, 80);
  board->x = p.worldX, board->height = p.record.height + heightOffset, board->z = p.worldZ;
  board->additiveBlend = 1;
  board->colourCurve = 0;  // endless: a curve over its life would scale its colour by 0
  // A default that callers may override through the returned pointer, as type 504 does.
  board->hideable = 0;
  board->SetColor(argb);
  LinkEffect(board, p.key);
  return board;
}

void KNObjectContainer::AddLampBillboards(const Placement& p) {
  const float a = p.record.sizeA, b = p.record.sizeB;
  switch (p.record.type) {
    case 501:
      // Types 501 to 503 pair a flame of the record's size with a halo 2.8 times as large.
      AddBillboard(p, 11, a, b, a, 8, 0xEEEECC00);
      AddBillboard(p, 2, 2.8f * a, 2.8f * b, 2.8f * a, 1, 0x55553300);
      break;
    case 502:
      AddBillboard(p, 61, a, b, a, 6, kWhite);
      AddBillboard(p, 2, 2.8f * a, 2.8f * b, 2.8f * a, 1, 0x55553300);
      break;
    case 503:
      AddBillboard(p, 101, a, b, a, 8, 0xFF5500FF);
      // A white core at half size, lowered by a fifth of the height: 0.4 for a b of 2.
      AddBillboard(p, 101, a / 2, b / 2, a / 2, 8, 0xFFFFFFFF, -0.2f * b);
      AddBillboard(p, 2, 2.8f * a, 2.8f * b, 2.8f * a, 1, 0xFF330055);
      break;
    case 504:
      AddBillboard(p, 56, a, b, a, 1, 0xFFFF0000)->hideable = 2;
      break;
    // CreateEffects passes only 501 to 505, so this is type 505. It takes its turn from the
    // record's angle.
    default: {
      KNEffectBillBoard* board = AddBillboard(p, 79, a, b, a, 1, 0x33330000);
      board->facing = 0;
      board->spinAngle = p.record.angle;
      break;
    }
  }
}

void KNObjectContainer::AddSpecialStatue(const Placement& p) {
  KNEffectBillBoard* upper = AddBillboard(p, 423, 1.7f, 3.6f, 1.7f, 1, 0xFFFFFFFF, 3.57f);
  KNEffectBillBoard* lower = AddBillboard(p, 424, 1, 1, 1, 1, 0xFFFFFFFF, 0.5f);
  upper->pulseMode = lower->pulseMode = 1;
  auto* statue = new KNObject;
  Place(statue, p);
  // The field scene keeps the one at this exact spot; the destructor takes it back.
  auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  // Halves are exact in a float, so comparing with == works for this spot. A later statue at the
  // same place would replace the pointers.
  if (field != nullptr && p.worldX == 2366.5f && p.worldZ == 3926.5f) {
    field->specialObject = statue;
    field->specialBillboards[0] = upper, field->specialBillboards[1] = lower;
  }
}

void KNObjectContainer::AddPavilion(const Placement& p) {
  const FieldObjectRecord& r = p.record;
  // Spaces billboards evenly on a circle centred 0.5 off the record in x. With 12 of them the step
  // is 30 degrees, so i = 3 lies at z + radius. The copied placement keeps the record's key, so
  // the whole ring shares one block.
  const auto ring = [&](int count, float radius, float lift, bool withFlame) {
    for (int i = 0; i < count; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
      Placement at = p;
      at.worldX = p.worldX + 0.5f + radius * std::cos(a);
      at.worldZ = p.worldZ + radius * std::sin(a);
      at.record.height = r.height + lift;
      AddBillboard(at, 2, 2.8f, 2.8f, 2.8f, 1, 0x55553300);
      if (withFlame) AddBillboard(at, 11, 1, 1, 1, 8, 0xEEEECC00);
    }
  };
  ring(12, 3.0f, 2.9f, true);
  ring(8, 2.25f, 4.65f, false);
}
