#pragma once
// Writers of the files the client's scenes and start-up read: the control-name table
// "UI\RC.bin", the motion table "AniSound4.txt", compiled UI layout files, the UI text
// lists, camera paths, "version.ini" and "sn.bin". Each returns the whole file.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace scenefiles {

// "UI\RC.bin": always the full 2560 records; names cut to 47 characters.
std::vector<uint8_t> WriteRCTable(const std::vector<std::pair<std::string, int32_t>>& entries);

// One motion of AniSound4.txt. Skin types 0 and 1 carry four variants of animation index
// and frame time; the others one.
struct Motion {
  int32_t animation[4] = {};
  int32_t frameTime[4] = {};
  int32_t sound = 0;
};
struct MotionBlock {
  int32_t skinType = 0;
  std::vector<Motion> motions;  // 56 are written; missing ones are zero
};
std::string WriteAniSound(const std::vector<MotionBlock>& blocks);

// One control record of a layout file: its type and the record's 32-bit fields in file
// order (control id and parent id first). An edit line (13) also takes its initial text.
struct LayoutControl {
  uint32_t type = 0;
  std::vector<int32_t> fields;
  std::string text;  // type 13 only: the 128-byte initial text
};
std::vector<uint8_t> WriteLayout(const std::vector<LayoutControl>& controls);
// A panel record (type 1) at a place, for the common case.
LayoutControl Panel(int32_t id, int32_t parent, int32_t x, int32_t y, int32_t width,
                    int32_t height);

// The server-selection layout "UI\SelServerScene2.bin", parents first: the server-list
// form with its group and channel lists, enter and quit buttons and labels; the two titles
// and decoration panels; the login frame with the account and password edits (password
// limit 11), its three buttons and three labels.
std::vector<LayoutControl> SelectServerLayout();

// The character-selection layout "UI\SelCharScene2.bin", parents first: the information
// panel with its captions and values and the enter button (in frame 1281, which the
// creation view hides), the back and delete buttons, the creation panel (class values,
// description list, name edit, create and cancel), the delete panel and the name panel. No
// numeric keypad unless the login asks for one (SelectCharKeypad).
std::vector<LayoutControl> SelectCharLayout();
// The numeric (second) password's keypad: its panel, the starred edit, the ten digit
// buttons (captioned by the scene) and OK, close and change; placed by the scene.
std::vector<LayoutControl> SelectCharKeypad();

// The field-scene layout "UI\FieldScene2.bin", parents first: the HUD (status frame, bottom
// bar with skill bars and item-hotkey cells, chat, message log), the windows with their
// item grids (each equipment grid with its slot's bit), and every other control the
// scene's set-up looks up as an invisible panel.
std::vector<LayoutControl> FieldSceneLayout();
// The layout, with the description lists its windows fill ("UI\mix4desc.txt",
// "UI\descskillm.txt").
bool SaveFieldSceneLayout(const std::string& folder);
// "minimap.dat": one line per fixed place of the minimap.
struct MinimapPlace {
  int x, z, kind, labelOffsetX, labelOffsetZ;
  std::string label;
};
std::string WriteMinimapData(const std::vector<MinimapPlace>& places);
// The field's text lists and "minimap.dat" (part of SaveFieldSceneLayout): the help lists,
// the destinations of "UI\PotalPos.txt" and four minimap places around the demo town.
bool SaveFieldTextLists(const std::string& folder);

// A colour-text list ("RRGGBB text" lines) and a numbered list ("n RRGGBB text").
std::string WriteColorLines(const std::vector<std::pair<uint32_t, std::string>>& lines);
std::string WriteNumberedLines(
    const std::vector<std::pair<int32_t, std::pair<uint32_t, std::string>>>& lines);

struct CameraPointSpec {
  uint32_t time = 0;
  uint16_t relative = 0;
  float x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
};
// A camera path "<name>.bin"; `count` overrides the stored count when not negative.
std::vector<uint8_t> WriteCameraPath(const std::vector<CameraPointSpec>& points,
                                     int64_t count = -1);

std::string WriteVersionIni(int32_t version);
std::string WriteServerGroups(const std::vector<std::pair<int32_t, std::string>>& groups);

// "Mesh\MeshList.txt": "index path" lines.
std::string WriteMeshList(const std::vector<std::pair<int32_t, std::string>>& meshes);

// One line of "Mesh\BoneAni4.txt".
struct SkinSpec {
  int32_t skinType = 0, motionCount = 1, partCount = 1;
  std::string prefix;
};
std::string WriteSkinList(const std::vector<SkinSpec>& skins);

// A bone file "<prefix>.bon": (parent, bone) pairs.
std::vector<uint8_t> WriteBoneFile(const std::vector<std::pair<int32_t, int32_t>>& pairs);
// An animation file "<prefix>NNNN.ani" of that many frames and bones; the key of bone b in
// frame f is the identity moved by (f, b, 0).
std::vector<uint8_t> WriteAnimation(uint32_t frames, uint32_t bones);

// "object.bin" from the plain footprint masks (missing bytes are 0, extra ones dropped):
// scrambled, with its check value.
std::vector<uint8_t> WriteObjectBin(const std::vector<uint8_t>& plain);

// A RIFF "WAVE" file of 16-bit mono PCM: a sine tone of `hertz` for `milliseconds`.
std::vector<uint8_t> WriteToneWave(int hertz, int milliseconds, uint32_t rate = 22050);
// "sound\soundlist.txt": one "index name copies" line a sound.
struct SoundSpec {
  int32_t index;
  std::string name;
  int32_t copies;
};
std::string WriteSoundList(const std::vector<SoundSpec>& sounds);

// Debian's DejaVu Sans (fonts-dejavu-core), the face the client's texts are drawn with.
inline constexpr const char* kSystemFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A whole game folder the client starts in: every table and text the start-up reads,
// the server-selection layout, the texture lists and textures, the loading screen's pictures
// and tips and the files above, with a game server at `serverAddress`. A plain folder's
// server selection has no controls over its backdrop. What a game folder that logs in by
// itself holds beyond the plain one: the status
// document's address as group 1's slot 0 (channels 1-3 at the game server), the whole
// server-selection layout with its texts, and "ryn_login.ini" with automatic login by
// direct address to the game server with this account.
struct LoginSetup {
  std::string statusUrl;
  std::string account;
  std::string password;
  int32_t characterSlot = 0;  // the roster slot the client enters by itself
  bool numericKeypad = false;  // the character scene asks for the numeric password first
};

// The demo knight's item indices in the made folder's item list. His short sword and oak
// shield lie above 40, beside the golden sword: the game shows no item numbered 40 or below
// in a grid when the field is set up, so the character window would show empty hands.
inline constexpr int kDemoFaceItem = 11, kDemoHelmItem = 100, kDemoArmourItem = 101, kDemoMountItem = 2362;
inline constexpr int kDemoSwordItem = 211, kDemoShieldItem = 212;
// The demo's potions: numbers the game drinks as a life and a mana potion (Q and W).
inline constexpr int kDemoLifePotionItem = 400, kDemoManaPotionItem = 405;
// The sword's and the shield's static meshes in "Mesh\MeshList.txt": a weapon in a hand is
// drawn from the static mesh its item names, which must lie in 13..999 (or 2701..3000).
inline constexpr int kDemoSwordMesh = 20, kDemoShieldMesh = 21;
// The golden long sword a merchant sells: a one-handed weapon of the knight's class, which
// either hand may hold beside the shield, drawn from its own static mesh.
inline constexpr int kDemoLongSwordItem = 210, kDemoLongSwordMesh = 22;
// The item the client puts in the last cell of every merchant's goods, a cell that sends
// the merchant a request of its own when clicked: without an icon of its own it would show
// the first icon, the potion's.
inline constexpr int kShopStoreItem = 4998;
// The potions' flask: what a potion dropped on the ground draws.
inline constexpr int kDemoPotionMesh = 23;

// The demo game folder's "Mixlist.bin": two recipes of the crafting skill (a shield from a
// sword and three potions, a sword from a shield) and one of the mixing NPC of face 67 on
// field (13, 13).
std::vector<uint8_t> DemoMixList();

// What a folder is made for: a test fixture keeps one-colour pictures and short texts that
// tests measure and match; the demo's folder holds the art and the texts a player reads
// (DemoFolderArt.h).
enum class FolderUse { kFixture, kDemo };

bool MakeGameFolder(const std::string& folder, const std::string& serverAddress,
                    const LoginSetup* login = nullptr, FolderUse use = FolderUse::kFixture);

// Field (x, y), flat, with an empty object file, and "cdata.bin": what a scene needs to
// enter that field.
bool SaveEmptyField(const std::string& folder, int x, int y);

// The character scene's set "env\character.trn" and ".dat" (flat, empty) and its layout:
// what that scene needs to stand.
bool SaveCharacterSet(const std::string& folder);

// A server group's status document: the values in order (the first belongs to no channel,
// then channels 1-9, the badge mode and the day), each followed by the two characters
// backslash and n, or by a line break.
std::string WriteServerStatus(const std::vector<int32_t>& values, bool lineBreaks = false);

// "ryn_login.ini" for automatic login by direct address and automatic entry of the
// login's character slot.
std::string WriteLoginProfile(const std::string& serverAddress, const LoginSetup& login);
// The field layout's texts in "UI\UIString.txt": the party panel's hint that there is no
// party, the automatic answer's caption, the leave button's caption and the panel's title.
inline constexpr int32_t kNoPartyText = 60, kAutoAnswerText = 61, kLeavePartyText = 62, kPartyTitleText = 63;

// "UI\UIString.txt": "number word" lines ('_' shows as a blank).
std::string WriteUIStrings(const std::map<int, std::string>& strings);

}  // namespace scenefiles
