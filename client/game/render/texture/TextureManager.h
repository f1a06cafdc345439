#pragma once
// The one owner of every texture loaded from the client's texture files: four lists of file
// names (UI, effect, model, environment) whose textures load on first use and age out when
// unused, the UI texture sets, the minimap composite and the 64 guild-mark slots.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "game/render/texture/TextureFile.h"
#include "game/render/texture/UITextureSet.h"

class IDirect3DTexture9;

// The texture detail level chosen at start-up: how many lists get mip chains.
extern int32_t g_TextureDetail;

// One entry of a texture list file (528 bytes, stored as held in memory, little-endian).
struct TextureListEntry {
  char fileName[510];  // relative path, NUL-terminated
  char formatFlag;     // 'A', 'a', 'C', 'N' or another letter
  char unused1;
  uint32_t lastUse;     // timeGetTime of the last use
  uint32_t timeToLive;  // ms after lastUse the texture stays loaded
  uint8_t unused2[8];
};
static_assert(sizeof(TextureListEntry) == 528);

// A guild-mark slot: its texture, the guild key it holds (-1 free) and its last draw.
struct DynamicTextureSlot {
  IDirect3DTexture9* texture = nullptr;
  int32_t key = -1;
  uint32_t lastUse = 0;
};

// A stored UI texture set; free when count is 0 and the array is null. A private set
// belongs to the control that made it, which rewrites it in place: it is never shared.
struct UITextureSetSlot {
  int32_t count = 0;
  std::unique_ptr<UITextureSetEntry[]> entries;
  bool privateSet = false;
};

// Times-to-live of the callers, in ms.
inline constexpr uint32_t kUITextureLife = 2000;           // sprites, floating texts
inline constexpr uint32_t kUIDecorationTextureLife = 20000;  // UI texture 338 of the sprite drawer
inline constexpr uint32_t kLoadingScreenTextureLife = 15000;
inline constexpr uint32_t kEffectTextureLife = 5000;       // effects, characters, sky, objects
inline constexpr uint32_t kPartTextureLife = 10000;        // skinned parts, weapon glow, decals
inline constexpr uint32_t kEnvTextureLife = 5000;          // terrain

class TextureManager {
public:
  static constexpr int kUIListSize = 512;
  static constexpr int kEffectListSize = 512;
  static constexpr int kModelListSize = 3000;
  static constexpr int kEnvListSize = 512;
  static constexpr int kDynamicSlotCount = 64;
  static constexpr int kMinimapTexture = 4;   // UI index of the minimap composite
  static constexpr int kMinimapViewSet = 11;  // the set whose first entry frames the minimap view
  static constexpr int kFirstRuntimeSet = 3;  // AddUITextureSet never hands out 0..2
  static constexpr uint32_t kAgeingInterval = 900;

  // Throws std::runtime_error("TextureManager already initialized") when one exists.
  TextureManager();
  virtual ~TextureManager();
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  // Reads the four list files and the UI texture sets; 1 on success, 0 on the first failure.
  int InitTextureLists();
  // Reads "UI\UITextureSetList.txt" into the set slots; 1 on success, 0 on failure.
  int LoadUITextureSets();

  // Loads the texture of one entry: 1 when this call loaded it; 0 when it was loaded already,
  // the index is outside the list or loading failed. Nothing is stamped.
  int GetUITexture(int index, bool tryDoubleResolution);
  int GetEffectTexture(int index);
  int GetModelTexture(int index);
  int GetEnvTexture(int index);

  // The use protocol every drawing caller follows: null for an index outside the list;
  // otherwise loads the texture when needed, stamps the entry with now and `timeToLive`, and
  // returns the handle (null when it cannot be loaded).
  IDirect3DTexture9* UseTexture(TextureList list, int index, uint32_t timeToLive,
                                bool tryDoubleResolution = false);

  // The UI index of a file (case-insensitive), adding an entry from the top when missing;
  // -1 for a null or empty name or a full list.
  int FindOrAddUITexture(const char* name, char formatFlag);
  // Stores a copy of a set in the highest free slot 639..3; the slot, or -1.
  int AddUITextureSet(const UITextureSetEntry* entries, int count);
  // The same for a one-entry private set; its maker frees it with FreeUITextureSet.
  int AddPrivateUITextureSet(const UITextureSetEntry& entry);
  // Empties a slot a set was added to at run time (3..639); others are left alone.
  void FreeUITextureSet(int set);
  // The index of the entry whose name equals `name` but for the last three characters,
  // which are overwritten with the compared entry's; -1 when none or the name is shorter
  // than three characters (then the buffer is untouched).
  int FindUITextureIndex(char* name);
  int FindEffectTextureIndex(char* name);
  int FindModelTextureIndex(char* name);

  // The ageing pass, at most once every 900 ms.
  void ReleaseUnused();
  // Releases every list texture; the entries stay and reload on their next use.
  void ReleaseAll();

  // The minimap from nine UI tiles (row by row from the south) at double resolution; false
  // when that path does not apply (the caller then blits each tile).
  bool ComposeMinimap(const int tiles[9]);
  // Copies one tile into the minimap composite at (x, y); 1 on success, 0 on failure.
  int BlitMinimapTile(int source, int x, int y);

  // Guild-mark slots. The slot, or null outside 0..63.
  DynamicTextureSlot* DynamicSlot(int slot);
  // Any thread: hands over a downloaded 16 x 12 bitmap file for a slot claimed for `key`.
  void PostDynamicPicture(int slot, int32_t key, std::vector<uint8_t> bitmapFile);
  // Window thread, once a frame: makes the textures of the handed-over pictures whose slot
  // still holds their key and has no texture yet.
  void CreatePostedDynamicTextures();
  void ReleaseDynamicTextures();

  // An entry of a stored set, or null when the set or the entry does not exist.
  UITextureSetEntry* SetEntry(int set, int entry);
  // A list entry, or null outside the list.
  TextureListEntry* Entry(TextureList list, int index);
  // The loaded texture of an entry (null when not loaded or outside the list); no stamp.
  IDirect3DTexture9* Handle(TextureList list, int index) const;
  bool IsDoubleResolution(IDirect3DTexture9* texture) const { return doubleResolution.count(texture) != 0; }

  // Tells managers apart over their lifetimes: a set number is only meaningful to the
  // manager that handed it out.
  const uint64_t serial;
  std::array<DynamicTextureSlot, kDynamicSlotCount> dynamicSlots{};
  uint32_t lastAgeing = 0;
  std::array<UITextureSetSlot, kUITextureSetCount> textureSets{};
  std::vector<TextureListEntry> uiList, effectList, modelList, envList;
  std::vector<IDirect3DTexture9*> uiHandles;
  std::unordered_set<IDirect3DTexture9*> doubleResolution;
  std::vector<IDirect3DTexture9*> effectHandles, modelHandles, envHandles;

private:
  struct PostedPicture {
    int slot;
    int32_t key;
    std::vector<uint8_t> file;
  };

  std::vector<TextureListEntry>& List(TextureList list);
  std::vector<IDirect3DTexture9*>& Handles(TextureList list);
  const std::vector<IDirect3DTexture9*>& Handles(TextureList list) const;
  int Load(TextureList list, int index, bool tryDoubleResolution);
  int FindIndexIgnoringExtension(std::vector<TextureListEntry>& list, char* name);
  void ReleaseHandle(IDirect3DTexture9*& handle);

  std::mutex postedMutex_;
  std::vector<PostedPicture> posted_;
};

extern TextureManager* g_TextureManager;
