/*
 * Cuts the chat texture into eleven sets on first use and lays them on the chat's controls. One
 * static ChatSkin holds the sets and the outcome of the attempt; ApplyChatSkin fetches it through
 * GetChatSkin and changes nothing when that gives null. Controls that are missing or of another
 * type are passed over one by one.
 */
#include "game/field/chat/FieldChatSkin.h"

#include <algorithm>

#include "game/render/texture/TextureFile.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

constexpr char kAlphaFlag = 65;
constexpr int kFirstUsableSet = 3;

ChatSkin& Kept() {
  static ChatSkin skin;
  return skin;
}

// Entry 0: the filter buttons' four frames; entries 1..10 one rectangle each.
bool MakeSets(TextureManager& textures, int texture, ChatSkin& skin) {
  UITextureSetEntry frames[4];
  // The frames lie side by side, 70 apart and 68 wide, so they start at x 1, 71, 141 and 211.
  for (int i = 0; i < 4; ++i) frames[i] = {texture, 1 + 70 * i, 1, 68, 18, 0, 0};
  skin.sets[0] = textures.AddUITextureSet(frames, 4);
  constexpr int kRects[10][4] = {{281, 1, 60, 18},  {1, 21, 290, 18},  {293, 21, 13, 20}, {308, 21, 13, 17},
                                 {323, 21, 13, 17}, {338, 21, 10, 17}, {1, 43, 58, 110},  {61, 43, 132, 154},
                                 {195, 43, 84, 18}, {195, 63, 266, 18}};
  for (int i = 0; i < 10; ++i)
    skin.sets[i + 1] = FindOrCreateUITextureSet(texture, kRects[i][0], kRects[i][1], kRects[i][2], kRects[i][3]);
  // One set number below the limit fails the whole skin, so it is never applied in part.
  return std::all_of(std::begin(skin.sets), std::end(skin.sets), [](int32_t s) { return s >= kFirstUsableSet; });
}

void SkinPart(SPanel* part, int32_t set) {
  if (part == nullptr || set < 0) return;
  part->SetTextureIndex(set);
  part->sprite.color = 0xFFFFFFFF;
}

}  // namespace

const ChatSkin* GetChatSkin() {
  ChatSkin& skin = Kept();
  if (skin.state != -2) return skin.state == 0 ? &skin : nullptr;
  // Marked as failed before anything is tried, so each early return below leaves that state and
  // later calls give null at once.
  skin.state = -1;
  if (g_TextureManager == nullptr || !TextureFileExists(kChatSkinFile)) return nullptr;
  const int texture = g_TextureManager->FindOrAddUITexture(kChatSkinFile, kAlphaFlag);
  if (texture < 0 || !MakeSets(*g_TextureManager, texture, skin)) return nullptr;
  skin.state = 0;
  return &skin;
}

// Resets the object in place: a pointer got earlier from GetChatSkin stays valid but then sees
// zeroed sets.
void ForgetChatSkin() { Kept() = ChatSkin{}; }

void ApplyChatSkin(SControlContainer* container, SListBox* chatList) {
  const ChatSkin* skin = GetChatSkin();
  if (skin == nullptr || container == nullptr) return;
  for (uint32_t id : {131074u, 65673u, 65674u, 65675u, 65676u})
    if (auto* button = dynamic_cast<SPanel*>(container->FindControl(id))) button->SetTextureIndex(skin->sets[0]);
  if (auto* panel = dynamic_cast<SPanel*>(container->FindControl(90113))) panel->SetTextureIndex(skin->sets[9]);
  if (auto* panel = dynamic_cast<SPanel*>(container->FindControl(90128))) panel->SetTextureIndex(skin->sets[8]);
  // Only direct children of the line panel are searched, and the first panel with the id ends the
  // search.
  if (SControl* channels = container->FindControl(65670))
    for (TreeNode* child = channels->FirstChild; child != nullptr; child = child->NextSibling)
      if (auto* part = dynamic_cast<SPanel*>(child); part != nullptr && part->GetControlID() == 73729) {
        // A negative texture index names a set.
        part->SetTextureIndex(-skin->sets[10]);
        break;
      }
  // The buttons and panels above are skinned even without a list; only the scroll bar parts need
  // one.
  if (chatList == nullptr || chatList->scrollBar == nullptr) return;
  SScrollBar& bar = *chatList->scrollBar;
  SkinPart(bar.track, skin->sets[3]);
  SkinPart(bar.upArrow, skin->sets[4]);
  SkinPart(bar.downArrow, skin->sets[5]);
  SkinPart(bar.thumb, skin->sets[6]);
}
