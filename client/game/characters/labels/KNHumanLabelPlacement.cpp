// Placing the labels over a character each frame it is drawn: which of them show, the
// bars' layout under the name, the target bar at the top of the screen and their colours.
// A statue figure uses the same walk with its own bar layout.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/labels/HumanLabelRules.h"
#include "game/core/TimerManager.h"
#include "game/core/data/ScreenProjection.h"
#include "game/field/social/GuildMarkCache.h"
#include "game/render/RenderDevice.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/world/KNCamera.h"

namespace {

// Null entries are skipped, so callers can list labels that were not built and can pass nullptr to
// leave one out.
void Show(std::initializer_list<SControl*> labels, int flag) {
  for (SControl* label : labels)
    if (label != nullptr) label->SetVisible(flag);
}

bool IsShown(const SControl* label) { return label != nullptr && label->visible == 1; }

bool OneOf(int v, std::initializer_list<int> list) {
  for (int item : list)
    if (v == item) return true;
  return false;
}

// Faces whose monsters always keep their labels.
bool KeepsLabels(int face) { return OneOf(face, {51, 54, 55, 56, 57, 67, 68}); }

void SetFill(SProgressBar* bar, uint32_t color) {
  if (bar != nullptr) bar->fillSprite.color = ApplyBrightness(color);
}

// The result is in pixels and leaves out the device's inset; without a device it is 0.
float ViewWidth() {
  const RenderDevice* d = g_RenderDevice;
  return d != nullptr ? static_cast<float>(static_cast<int>(d->backBufferDesc.Width) - d->viewInsetWidth) : 0.0f;
}

float ViewHeight() {
  const RenderDevice* d = g_RenderDevice;
  return d != nullptr ? static_cast<float>(static_cast<int>(d->backBufferDesc.Height) - d->viewInsetHeight - 1) : 0.0f;
}

float TextWidth(SText* text) { return static_cast<float>(text->fonts[0].GetTextWidth()); }

// One bar's place: its y from yb, its size and what its fill leaves of it, all in pixels.
struct BarPlace {
  float Y, Width, Height, InsetWidth, InsetHeight;
};

void PlaceBar(SProgressBar* bar, float x, const BarPlace& place) {
  if (bar == nullptr) return;
  bar->x = x, bar->y = place.Y;
  bar->SetSize(place.Width, place.Height);
  bar->Update();
  bar->fillInsetWidth = place.InsetWidth, bar->fillInsetHeight = place.InsetHeight;
}

}  // namespace

void KNHuman::PlaceLabels() { PlaceLabelsAs(false); }
void KNHuman::PlaceStatueLabels() { PlaceLabelsAs(true); }

// The point projected is 0.2 above the top of the skin, whose height grows with the character's
// scale. Without a device, or with an unusable depth, sx and sy keep the caller's values; when the
// point merely falls off screen they have already been written, so use them only on true.
bool KNHuman::ProjectHead(int* sx, int* sy) const {
  if (g_RenderDevice == nullptr) return false;
  const float point[3] = {x, height + scale * SkinSizeOf(skinType).Height + 0.2f, z};
  const auto* view = reinterpret_cast<const float(*)[4]>(g_RenderDevice->view.Data());
  const auto* projection = reinterpret_cast<const float(*)[4]>(g_RenderDevice->projection.Data());
  const ProjectedPoint p = ProjectPoint(view, projection, point);
  if (!p.valid || p.depth < 0 || p.depth >= 1) return false;
  const float w = ViewWidth(), h = ViewHeight();
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  // Camera distance moves the labels: down by 3.5 per unit when mounted, up by 3 per whole unit on
  // foot. With h 600, p.y 0 and distance 10, sy is 35 + 228 = 263 mounted and -30 + 348 = 318 on
  // foot. No camera counts as distance 0.
  const float d = camera != nullptr ? camera->distance : 0.0f;
  *sx = static_cast<int>((p.x + 1) * w * 0.5f);
  if (Mounted == 1)
    *sy = static_cast<int>(3.5f * d) + static_cast<int>(0.5f * h * (0.76f - p.y));
  else
    *sy = -3 * static_cast<int>(d) + static_cast<int>(0.5f * h * (1.16f - p.y));
  // ViewHeight already takes one pixel off, and h + 1 gives it back for this test.
  return *sx > 0 && static_cast<float>(*sx) < w && *sy > 0 && static_cast<float>(*sy) < h + 1;
}

// Visibility is settled in layers, a later step overriding an earlier one, so the order of calls
// matters. The early returns also skip ApplyFinalLabelRules, which means each of them has to leave
// the labels in their final state for the frame.
void KNHuman::PlaceLabelsAs(bool statue) {
  if (BadgeText != nullptr) BadgeText->SetVisible(0);
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || IsRemoved()) return;
  KNHuman* local = field->Player;
  // Concealed hides the labels even from the character's own player. Invisible spares the own
  // character and viewers whose SeeInvisible is set; with no local player it hides too.
  if (Concealed == 1 || (Invisible == 1 && local != this && (local == nullptr || local->SeeInvisible == 0))) {
    Show({NameTag, HpBar, MpBar, ThirdBar, GuildMark, BadgeText, TargetBar, TargetBarName}, 0);
    return;
  }
  // The HUD's mount gauge follows the own character only: its values are the own record's.
  if (local == this && field->MountBar != nullptr && field->mountBarFrame != nullptr) {
    // The gauge stays away for mount codes 27 to 30 and while a ride is active.
    const int shown = Mounted == 1 && (MountCode < 27 || MountCode > 30) && field->rideActive == 0 ? 1 : 0;
    field->MountBar->SetVisible(shown);
    field->mountBarFrame->SetVisible(shown);
  }
  const float s = g_UIScale;
  // Hiding both first means a character that stopped being the target loses its bar this frame;
  // the steps below turn it back on where it is still due.
  Show({TargetBarName, TargetBar}, 0);
  if (TargetBar != nullptr) {
    // The banner at the top is the scene's target frame, its height the frame's lower edge
    // (0 while it is hidden): the bar stands below the frame rather than across its name.
    const SControl* banner = field->targetPanel;
    const float bannerBottom = field->targetPanelBottom;
    TargetBar->x = (ViewWidth() - TargetBar->width) * 0.5f;
    // The bar drops below the banner only if the two overlap horizontally. At scale 1, a view of
    // 1024 and a bar of 250 give a span of 387 to 637; a banner crossing it with its bottom at 40
    // puts the bar at y 43, otherwise it sits at 5.
    const bool underBanner = banner != nullptr && bannerBottom > 0 && banner->x < TargetBar->x + TargetBar->width &&
                             TargetBar->x < banner->x + banner->width;
    TargetBar->y = underBanner ? 3 * s + bannerBottom : 5 * s;
  }
  const bool targeted = local != nullptr && local->LastTargetId == static_cast<uint32_t>(Id) && Dying == 0;
  if (targeted && TargetBar != nullptr) TargetBar->SetVisible(1);
  const bool hovered = field->Targets[0] == this;
  // These faces show labels only under the pointer. TargetBar is not in the list, so one switched
  // on just above for the current target stays visible.
  if (!hovered && OneOf(FaceItem, {216, 226, 298})) {
    Show({NameTag, HpBar, MpBar, ThirdBar, GuildMark, BadgeText, GuildText}, 0);
    return;
  }
  if (g_ObjectManager != nullptr && g_ObjectManager->guildMarkRefreshCountdown > 0 && Id < 1000 && GuildId != 0)
    RefreshGuildMark();
  const int kind = Status.KindByte & 0x0F;
  const bool bigBody = ClassCode == 56 && LookParts[0].Mesh == 0;
  // Membership of a party or guild, being the target or sitting in Targets[1] each takes a monster
  // out of this class. Hovering does not: it is tested separately below, and the final rules still
  // strip a hovered plain monster's bars.
  const bool plainMonster = Id >= 1000 && (kind == 0 || kind == 15) && !KeepsLabels(FaceItem) &&
                            !(FaceItem == 271 && kind == 15) && PartyMember == 0 && GuildId == 0 && !targeted &&
                            field->Targets[1] != this;
  // Off screen every label goes; a plain monster keeps its balloon. The big body keeps its
  // target bar either way.
  auto hideKeepingBigBodyTarget = [&](SControl* balloon) {
    Show({NameTag, BadgeText, HpBar, MpBar, ThirdBar, GuildMark, GuildText, balloon, TargetBar, TargetBarName}, 0);
    // This has to follow the hiding above, which includes the same two labels.
    if (bigBody && Dying == 0) Show({TargetBar, TargetBarName}, 1);
  };
  int sx = 0, sy = 0;
  // ShowOnScreen uses NameTag without a check, so a character without one must go straight to the
  // final rules.
  if (NameTag == nullptr) {
  } else if (g_NoLabelsArea == 1) {
    // Nothing is hidden here: apart from the target bar and mount gauge handled above, the labels
    // keep the visibility they had.
    return;
  } else if (plainMonster && !hovered) {
    // Passing nullptr leaves the chat balloon as it was, while the off-screen case below hides it.
    hideKeepingBigBodyTarget(nullptr);
  } else if (!ProjectHead(&sx, &sy)) {
    hideKeepingBigBodyTarget(ChatBalloon);
  } else {
    ShowOnScreen(statue, local, sx, sy, bigBody, hovered);
  }
  ApplyFinalLabelRules(statue, plainMonster, targeted, *field);
}

// Needs a non-null NameTag. It sets default visibility, places the labels, then lets
// ShowBarsByPlace and ColourBars correct those defaults, so these two must stay last.
void KNHuman::ShowOnScreen(bool statue, const KNHuman* local, int sx, int sy, bool bigBody, bool hovered) {
  const float s = g_UIScale, sX = g_UIScaleX, sY = g_UIScaleY;
  if (NameHue == 0 && g_TimerManager != nullptr) {
    // The name pulses from black to red and back over 2000 units of server time. At 1000 the phase
    // is 0.5, the sine 1 and the colour 0xFFFF0000; at 0 it is opaque black.
    const float phase = static_cast<float>(g_TimerManager->GetServerTime() % 2000) / 2000.0f;
    const auto v = static_cast<uint32_t>(static_cast<int>(255 * std::sin(3.14159265f * phase)));
    NameTag->SetTextColor(0xFF000000 + (v << 16));
  }
  // Tier 2 counts as 400 levels more, so an own level of 10 is compared as 410. ColourBars may
  // replace this colour later in the same call.
  if (FaceItem > 40 && local != nullptr)
    SetFill(TargetBar, TargetLevelColor(local->Status.Level + (GetLocalPlayerClassTier() == 2 ? 400 : 0), Status.Level));
  NameTag->SetVisible(1);
  // This reads the visibility PlaceLabelsAs has just given the target bar, so the name follows the
  // bar.
  if (TargetBarName != nullptr && IsShown(TargetBar)) TargetBarName->SetVisible(1);
  ShowGuildMark();
  if (GuildText != nullptr) GuildText->SetVisible(1);
  if (Dying != 0) NameTag->SetVisible(0);
  // These are defaults for other characters; the own character's bars are decided in
  // ShowBarsByPlace and ColourBars.
  if (local != this) {
    Show({HpBar}, bigBody ? 0 : 1);
    Show({MpBar}, statue && !bigBody ? 1 : 0);
    Show({ThirdBar}, 0);
  }
  const bool mounted = Mounted == 1;
  // Truncating each part keeps yb on a whole pixel. With sy 300 and a vertical scale of 1 it is
  // 313 + 8 = 321 mounted and 313 - 32 = 281 on foot.
  const float yb = std::trunc(static_cast<float>(sy) + 13 * sY) + std::trunc(mounted ? 8 * sY : -32 * sY);
  const float fsx = static_cast<float>(sx);
  // These heights hold only for the big body, which has no bars laid out; PlaceBars overwrites
  // both for the rest.
  float nameY = mounted ? yb - 20 * s : yb, guildY = nameY - 40 * sX;
  if (bigBody)
    Show({TargetBar, TargetBarName}, 1);
  else
    PlaceBars(statue, fsx, yb, &nameY, &guildY);
  const float nameWidth = TextWidth(NameTag);  // sizing the tag leaves its text alone
  NameTag->SetSize(nameWidth + 12 * s, 16 * s);
  if (ChatBalloon != nullptr) {
    ChatBalloon->x = fsx - ChatBalloon->width / 2;
    // A balloon grown past the long balloon's height for its lines grows upward.
    const float grown = std::max(0.0f, ChatBalloon->height - ChatBalloonSize(kLongBalloon).Height * g_UIScaleY);
    ChatBalloon->y = (statue ? yb - 120 * s : yb - (mounted ? 85 : 75) * s) - grown;
  }
  // The tag must be placed before the guild mark, which takes its x from it.
  NameTag->x = fsx - nameWidth / 2 - 8 * s, NameTag->y = nameY;
  if (GuildMark != nullptr) GuildMark->x = NameTag->x - 10 * s, GuildMark->y = nameY + 2 * s;
  if (GuildText != nullptr) GuildText->x = fsx - TextWidth(GuildText) / 2 - 8 * s, GuildText->y = guildY;
  ShowBarsByPlace(statue, local, bigBody, hovered);
  if (local != nullptr) ColourBars(statue, local);
}

void KNHuman::ShowGuildMark() {
  if (GuildMark == nullptr || GuildMarkIndex == -1 || GuildMark->sprite.dynamicSlot < 0) return;
  // The emblem cache has 64 slots: a slot beyond them, or one reused for another guild,
  // empties the panel and asks again (the guild's mark is downloaded anew).
  if (!GuildMarkSlotHolds(GuildMark->sprite.dynamicSlot, GuildMarkKey(GuildMarkServer, GuildMarkIndex))) {
    // Clearing the slot makes later calls return at the top until a new one is assigned. Resetting
    // GuildMarkRequested lets ApplyFinalLabelRules send the request again in this same frame.
    GuildMark->sprite.dynamicSlot = -1;
    GuildMark->SetVisible(0);
    GuildMarkRequested = 0;
  } else if (NoGuildMark == 0) {
    GuildMark->SetVisible(1);
  }
}

void KNHuman::PlaceBars(bool statue, float sx, float yb, float* nameY, float* guildY) {
  const float s = g_UIScale, sX = g_UIScaleX;
  const bool mounted = Mounted == 1;
  BarPlace hp, mp, third;
  float barX = 0;
  if (statue) {
    barX = sx - 34 * s;
    const float y = mounted ? yb - 5 * s : yb - 25 * s;
    hp = {y, 72 * s, 7 * s, 0, 4 * s}, mp = {y, 75 * s, 8 * s, 0, 5 * s}, third = {yb - 30 * s, 72 * s, 7 * s, 0, 4 * s};
  } else {
    barX = sx - 42.21875f * sX;
    const float w = 86.85f * sX, thin = 6 * s + 1.809375f * sX;
    // On foot at scale 1 with yb 281, the HP bar is at 266.525 and 7.809 high, so the name lands
    // at 278.334; the MP bar at 260.494 puts the guild line at 242.494.
    hp = {mounted ? yb - 16.284374f * sX - 12.5f * s : yb - 14.475f * sX, w, thin, 4 * s, 4 * s};
    mp = {mounted ? yb - 18.696874f * sX - 15.6f * s : yb - 20.506248f * sX, w, 7 * s + 1.809375f * sX, 3.5f * s, 5 * s};
    third = {yb - 21.7125f * sX - 18 * s, w, thin, 4 * s, 4 * s};
  }
  PlaceBar(HpBar, barX, hp);
  PlaceBar(MpBar, barX, mp);
  PlaceBar(ThirdBar, barX, third);
  *guildY = (statue ? hp.Y : mp.Y) - 18 * s;
  *nameY = statue ? hp.Y + 7 * s + 4 * s : hp.Y + hp.Height + 4 * s;
}

// Rules run from place, to class, to the viewer's relation, and the last to apply wins. The
// closing block can therefore bring back HP and MP bars that the class test hid.
void KNHuman::ShowBarsByPlace(bool statue, const KNHuman* local, bool bigBody, bool hovered) {
  const int kind = Status.KindByte & 0x0F;
  const int tx = static_cast<int>(x), tz = static_cast<int>(z);
  // A shift by 7 gives blocks of 128 units, so bx from 2 to 10 covers x from 256 to 1407.
  const int bx = tx >> 7, bz = tz >> 7;
  if (bx >= 2 && bx <= 10 && tz < 640) {
    Show({HpBar, MpBar}, 1);
    Show({ThirdBar, TargetBar, TargetBarName}, 0);
  } else if (OneOf(ClassCode, {1, 2, 4, 8, 26}) || (ClassCode == 33 && LookParts[0].Mesh == 0) ||
             (FaceItem == 271 && kind != 0)) {
    // One block, x 1792 to 1919 and z 3584 to 3711, keeps the bars of face 51 despite the hiding
    // in the other branch.
    if (bz == 28 && bx == 14 && FaceItem == 51) {
      Show({HpBar, MpBar}, 1);
      Show({ThirdBar}, 0);
    } else {
      Show({HpBar, MpBar, ThirdBar, TargetBar, TargetBarName}, 0);
    }
  }
  if (local == nullptr) return;
  if (statue) {
    const bool bothSided = local->Side > 0 && Side > 0;
    // A statue's bars are turned on for party members, when the cell bit is set, when both sides
    // are above zero, or for the own mounted character. Without such a tie they keep their earlier
    // state.
    if (PartyMember == 1 || GetCellBit6() == 1 || bothSided || (local == this && Mounted == 1))
      Show({HpBar, MpBar}, hovered && bigBody ? 0 : 1);
    return;
  }
  if ((kind == 0 || kind == 15) && !KeepsLabels(FaceItem)) {
    if (FaceItem <= 43) Show({MpBar}, 1);
    Show({HpBar}, 1);
    if (hovered && bigBody && local != this) Show({HpBar}, 0);
  }
}

// TargetBar may be filled several times here, and the last match wins: friendly dark green over
// special-zone red, over the green of a matching face byte, over the level colour set in
// ShowOnScreen.
void KNHuman::ColourBars(bool statue, const KNHuman* local) {
  const bool mounted = local == this && Mounted == 1;
  Show({ThirdBar}, mounted && (MountCode < 27 || MountCode > 30) ? 1 : 0);
  if (mounted && g_ObjectManager != nullptr) {
    // Mount items 3980 to 3999 in equipment slot 14 have no third bar, whatever the mount code
    // says.
    const int mount = g_ObjectManager->OwnCharacter.Equipment[14].ItemIndex;
    if (mount >= 3980 && mount <= 3999) Show({ThirdBar}, 0);
  }
  SetFill(HpBar, 0xFFFF0000);
  SetFill(MpBar, statue ? 0xFF0000FF : 0xFF6A5ACD);
  if (local != this && FaceItemByte7 == local->FaceItemByte7 && FaceItem < 40) SetFill(TargetBar, 0xFF00FF00);
  if (IsInSpecialZone() != 0 && g_SpecialFieldFlag == 0) SetFill(TargetBar, 0xFFFF0000);
  if (local == this || PartyMember == 1 || InFriendlyGuild(local))
    SetFill(TargetBar, 0xFF006400);
}

void KNHuman::ApplyFinalLabelRules(bool statue, bool plainMonster, bool targeted, KNFieldScene& field) {
  if (!statue && GetCellBit0() == 1 && ClassCode == 16) Show({HpBar}, 0);
  // A hovered plain monster went through ShowOnScreen, which may have turned its bars on; here it
  // is cut back to its name.
  if (plainMonster) Show({HpBar, MpBar}, 0);
  if (GuildMarkRequested == 0 && GuildMarkRank != 0 && GuildMarkIndex != -1) field.RequestGuildMark(this);
  if (RideActive == 1) Show({ThirdBar}, 0);
  // With labels switched off, the hovered and the targeted character keep theirs. The chat balloon
  // is not in the list, so speech still shows.
  if (!statue && field.labelsShown == 0 && field.Targets[0] != this && !targeted)
    Show({NameTag, HpBar, MpBar, ThirdBar, GuildMark, BadgeText, GuildText}, 0);
}
