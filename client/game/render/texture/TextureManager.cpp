/*
 * Keeps four texture lists, each an entry table beside a handle table of the same length, and
 * loads their textures on demand. InitTextureLists fills the entries from files; UseTexture then
 * loads a missing texture and stamps its time, and ReleaseUnused frees those idle for too long.
 * Entries outlive their textures, so a released one can be loaded again by the same index. Texture
 * sets for the UI live in separate slots, handed out from the top.
 */
#include "game/render/texture/TextureManager.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "game/core/Log.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/d3d9/Resources.h"

TextureManager* g_TextureManager = nullptr;

namespace {

constexpr size_t kAddedNameLimit = 254;
constexpr int kProbedEffect = 461;
constexpr const char* kProbedEffectFallback = "Effect\\zefcross.rns";

// The empty name marks the entry as free for FindOrAddUITexture.
TextureListEntry EmptyEntry() {
  TextureListEntry entry{};
  entry.formatFlag = 'N';
  return entry;
}

struct ListFile {
  const char* name;
  const char* firstMessage;
  const char* secondMessage;
};

// Reads one list file over the table; a shorter file leaves the rest as it was.
bool ReadListFile(const ListFile& file, std::vector<TextureListEntry>& list) {
  // A file that does not open logs both messages and leaves the table unchanged.
  std::FILE* stream = platform::OpenFile(file.name, "rb");
  if (!stream) {
    LogPrintf("%s", file.firstMessage);
    LogPrintf("%s", file.secondMessage);
    return false;
  }
  // The file is a raw image of the entry array, so the struct's layout is the file format. Bytes
  // beyond the table's size are not read.
  const size_t read = std::fread(list.data(), 1, list.size() * sizeof(TextureListEntry), stream);
  std::fclose(stream);
  // Names from the file end within their field, whatever the file holds.
  const size_t touched = std::min(list.size(), (read + sizeof(TextureListEntry) - 1) / sizeof(TextureListEntry));
  // The count is rounded up, so an entry the file covers just partly is terminated too: two and a
  // half entries read means three are touched.
  for (size_t i = 0; i < touched; ++i) list[i].fileName[sizeof list[i].fileName - 1] = '\0';
  return true;
}

}  // namespace

namespace {
// Incremented before use, so the first manager gets serial 1.
std::atomic<uint64_t> g_ManagerSerials{0};
}  // namespace

TextureManager::TextureManager()
    : serial(++g_ManagerSerials),
      uiList(kUIListSize, EmptyEntry()),
      effectList(kEffectListSize, EmptyEntry()),
      modelList(kModelListSize, EmptyEntry()),
      envList(kEnvListSize, EmptyEntry()),
      uiHandles(kUIListSize, nullptr),
      effectHandles(kEffectListSize, nullptr),
      modelHandles(kModelListSize, nullptr),
      envHandles(kEnvListSize, nullptr) {
  // Throwing before the global is set leaves the existing manager in place; the destructor does
  // not run for the object that failed.
  if (g_TextureManager) throw std::runtime_error("TextureManager already initialized");
  g_TextureManager = this;
}

TextureManager::~TextureManager() {
  ReleaseAll();
  for (UITextureSetSlot& slot : textureSets) slot = {};
  ReleaseDynamicTextures();
  if (g_TextureManager == this) g_TextureManager = nullptr;
}

// Stops at the first failure and returns 0, with the lists read so far left filled.
int TextureManager::InitTextureLists() {
  if (!ReadListFile({"UI\\UITextureListN.bin", "Cannot init UI Texture List\n", "Error in Init Dynamic Texture\r\n"},
                    uiList))
    return 0;
  if (!LoadUITextureSets()) {
    LogPrintf("Error in Init UI Texture Set\r\n");
    return 0;
  }
  if (!ReadListFile({"Effect\\EffectTextureList.bin", "Cannot init Effect Textur List\n",
                     "Error in Init Dynamic Texture\r\n"},
                    effectList))
    return 0;
  // Must follow the reading of the effect list, which would overwrite the substituted name. The
  // fallback is used when the listed file cannot be opened under its plain path.
  TextureListEntry& probed = effectList[kProbedEffect];
  if (std::FILE* file = platform::OpenFile(probed.fileName, "rb"))
    std::fclose(file);
  else
    std::snprintf(probed.fileName, sizeof probed.fileName, "%s", kProbedEffectFallback);
  if (!ReadListFile({"Mesh\\MeshTextureList.bin", "Cannot init model texture list \n", "Error in Init Model Texture\r\n"},
                    modelList))
    return 0;
  if (!ReadListFile({"Env\\EnvTextureList3.bin", "Cannot init env texture list \n",
                     "Error in Init Environment Texture\r\n"},
                    envList))
    return 0;
  return 1;
}

// Env sits behind the switch so that the function returns a list on every path.
std::vector<TextureListEntry>& TextureManager::List(TextureList list) {
  switch (list) {
    case TextureList::UI: return uiList;
    case TextureList::Effect: return effectList;
    case TextureList::Model: return modelList;
    case TextureList::Env: break;
  }
  return envList;
}

std::vector<IDirect3DTexture9*>& TextureManager::Handles(TextureList list) {
  switch (list) {
    case TextureList::UI: return uiHandles;
    case TextureList::Effect: return effectHandles;
    case TextureList::Model: return modelHandles;
    case TextureList::Env: break;
  }
  return envHandles;
}

const std::vector<IDirect3DTexture9*>& TextureManager::Handles(TextureList list) const {
  // Dropping const is harmless here, since the other overload merely selects a table.
  return const_cast<TextureManager*>(this)->Handles(list);
}

TextureListEntry* TextureManager::Entry(TextureList list, int index) {
  std::vector<TextureListEntry>& entries = List(list);
  return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)] : nullptr;
}

// Neither loads nor stamps the time, so asking for a handle this way does not keep the texture
// from ageing.
IDirect3DTexture9* TextureManager::Handle(TextureList list, int index) const {
  const std::vector<IDirect3DTexture9*>& handles = Handles(list);
  return index >= 0 && static_cast<size_t>(index) < handles.size() ? handles[static_cast<size_t>(index)] : nullptr;
}

// These four load without setting lastUse or timeToLive; UseTexture is the call that does both.
int TextureManager::GetUITexture(int index, bool tryDoubleResolution) {
  return Load(TextureList::UI, index, tryDoubleResolution);
}
int TextureManager::GetEffectTexture(int index) { return Load(TextureList::Effect, index, true); }
int TextureManager::GetModelTexture(int index) { return Load(TextureList::Model, index, true); }
int TextureManager::GetEnvTexture(int index) { return Load(TextureList::Env, index, true); }

IDirect3DTexture9* TextureManager::UseTexture(TextureList list, int index, uint32_t timeToLive,
                                              bool tryDoubleResolution) {
  TextureListEntry* entry = Entry(list, index);
  if (!entry) return nullptr;
  IDirect3DTexture9*& handle = Handles(list)[static_cast<size_t>(index)];
  // The handle is a reference into the table, so it shows what Load stored. Load's result is not
  // needed.
  if (!handle) Load(list, index, tryDoubleResolution);
  if (!handle) return nullptr;
  // Stamped on every successful use, with the latest caller's lifetime replacing the earlier one.
  entry->lastUse = platform::timeGetTime();
  entry->timeToLive = timeToLive;
  return handle;
}

// The search ignores case and returns a match whatever its format flag. A new name goes into the
// free entry nearest the end; -1 means an empty name or a full list.
int TextureManager::FindOrAddUITexture(const char* name, char formatFlag) {
  if (!name || !*name) return -1;
  for (int i = 0; i < kUIListSize; ++i)
    if (strcasecmp(name, uiList[static_cast<size_t>(i)].fileName) == 0) return i;
  for (int i = kUIListSize - 1; i >= 0; --i) {
    TextureListEntry& entry = uiList[static_cast<size_t>(i)];
    // An entry without a name may still hold a texture, and then it is not free.
    if (entry.fileName[0] != '\0' || uiHandles[static_cast<size_t>(i)]) continue;
    std::snprintf(entry.fileName, kAddedNameLimit + 1, "%s", name);
    entry.formatFlag = formatFlag;
    return i;
  }
  return -1;
}

int TextureManager::AddUITextureSet(const UITextureSetEntry* entries, int count) {
  if (!entries || count < 0) return -1;
  for (int set = kUITextureSetCount - 1; set >= kFirstRuntimeSet; --set) {
    UITextureSetSlot& slot = textureSets[static_cast<size_t>(set)];
    // Both tests matter: a set added with count 0 still owns an empty array, and that keeps its
    // slot taken.
    if (slot.count != 0 || slot.entries) continue;
    slot.entries = std::make_unique<UITextureSetEntry[]>(static_cast<size_t>(count));
    // The entries are copied, so the caller's array may go away afterwards.
    std::copy(entries, entries + count, slot.entries.get());
    slot.count = count;
    return set;
  }
  return -1;
}

int TextureManager::AddPrivateUITextureSet(const UITextureSetEntry& entry) {
  const int set = AddUITextureSet(&entry, 1);
  if (set >= 0) textureSets[static_cast<size_t>(set)].privateSet = true;
  return set;
}

void TextureManager::FreeUITextureSet(int set) {
  // Sets below kFirstRuntimeSet cannot be freed this way. Clearing the slot destroys its array and
  // the private mark, and ends the life of pointers obtained from SetEntry.
  if (set >= kFirstRuntimeSet && set < kUITextureSetCount) textureSets[static_cast<size_t>(set)] = {};
}

// The pointer leads into the slot's own array, so changes through it alter the set.
UITextureSetEntry* TextureManager::SetEntry(int set, int entry) {
  if (set < 0 || set >= kUITextureSetCount) return nullptr;
  UITextureSetSlot& slot = textureSets[static_cast<size_t>(set)];
  if (!slot.entries || entry < 0 || entry >= slot.count) return nullptr;
  return &slot.entries[static_cast<size_t>(entry)];
}

// Writes into the caller's buffer, which must be modifiable: its last three characters are
// replaced by each candidate's before a case-sensitive comparison. Searching "UI\a.tga" in a list
// with "UI\a.rns" returns that index and leaves the buffer as "UI\a.rns". After a miss the buffer
// holds the ending of the last candidate tried.
int TextureManager::FindIndexIgnoringExtension(std::vector<TextureListEntry>& list, char* name) {
  if (!name) return -1;
  const size_t length = std::strlen(name);
  if (length < 3) return -1;
  char* extension = name + length - 3;
  for (size_t i = 0; i < list.size(); ++i) {
    const char* candidate = list[i].fileName;
    const size_t candidateLength = std::strlen(candidate);
    if (candidateLength < 3) continue;
    std::memcpy(extension, candidate + candidateLength - 3, 3);
    if (std::strcmp(name, candidate) == 0) return static_cast<int>(i);
  }
  return -1;
}

int TextureManager::FindUITextureIndex(char* name) { return FindIndexIgnoringExtension(uiList, name); }
int TextureManager::FindEffectTextureIndex(char* name) { return FindIndexIgnoringExtension(effectList, name); }
int TextureManager::FindModelTextureIndex(char* name) { return FindIndexIgnoringExtension(modelList, name); }

void TextureManager::ReleaseHandle(IDirect3DTexture9*& handle) {
  if (!handle) return;
  // Has to happen while the handle still holds the address. A mark left behind could be taken for
  // a later texture created at the same address.
  doubleResolution.erase(handle);
  ReleaseAndClear(handle);
}

// Meant to be called often; passes closer together than kAgeingInterval return at once.
void TextureManager::ReleaseUnused() {
  const uint32_t now = platform::timeGetTime();
  // Measured as elapsed time, so that passes go on when the clock wraps.
  if (now - lastAgeing < kAgeingInterval) return;
  lastAgeing = now;
  for (TextureList list : {TextureList::UI, TextureList::Effect, TextureList::Model, TextureList::Env}) {
    std::vector<TextureListEntry>& entries = List(list);
    std::vector<IDirect3DTexture9*>& handles = Handles(list);
    // Unsigned subtraction gives the right idle time across a clock wrap. With last use at 1000
    // and a lifetime of 5000, a texture is kept at 6000 and freed at 6001.
    for (size_t i = 0; i < handles.size(); ++i)
      if (handles[i] && now - entries[i].lastUse > entries[i].timeToLive) ReleaseHandle(handles[i]);
  }
}

// The marks are dropped together, so the handles need no separate erasing. Entries, texture sets
// and the dynamic slots are not touched.
void TextureManager::ReleaseAll() {
  doubleResolution.clear();
  for (TextureList list : {TextureList::UI, TextureList::Effect, TextureList::Model, TextureList::Env})
    for (IDirect3DTexture9*& handle : Handles(list)) ReleaseAndClear(handle);
}
