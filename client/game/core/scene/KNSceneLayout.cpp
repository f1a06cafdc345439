// Compiled UI layout files: one control record after another, each a u32 control type
// followed by that type's record, read into controls of the scene's UI root.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

namespace {

// Record sizes by control type; 0 = not allowed in a layout file.
int RecordSize(uint32_t type) {
  // Sizes leave out the 4-byte type word in front of the record. The largest, 184, is also the
  // size of the read buffer in ReadLayoutFile, so a longer record needs that buffer to grow too.
  switch (type) {
    case 1: return 40;   // panel
    case 2: return 40;   // button
    case 3: return 32;   // check box
    case 6: return 52;   // list box
    case 10: return 48;  // progress bar
    case 12: return 52;  // text
    case 13: return 184; // edit line
    case 15: return 28;  // 3-D model view
    case 16: return 40;  // item grid
    default: return 0;
  }
}

// A view for reading little-endian fields at byte offsets from the record's start. It checks no
// bounds, so each offset used must fit the size RecordSize gives for that type.
class Record {
public:
  explicit Record(const uint8_t* bytes) : bytes_(bytes) {}
  int32_t I(int offset) const { return ReadI32(bytes_ + offset); }
  uint32_t U(int offset) const { return ReadU32(bytes_ + offset); }
  // Converts an integer's value, not its bits: a stored 120 becomes 120.0f.
  float F(int offset) const { return static_cast<float>(I(offset)); }
  const uint8_t* At(int offset) const { return bytes_ + offset; }

private:
  // Borrowed, not owned: the buffer belongs to the reading loop and is refilled for the next
  // record.
  const uint8_t* bytes_;
};

// The control of one record; `placeAt` receives the offset of its x, y, width, height.
SControl* CreateControl(uint32_t type, const Record& r, int& placeAt) {
  // Offsets 0 and 4 hold the control's id and parent id, which ReadLayoutFile handles itself; the
  // fields used here start at 8.
  switch (type) {
    case 1: {
      placeAt = 12;
      auto* panel = new SPanel(r.I(8), r.F(12), r.F(16), r.F(20), r.F(24), r.U(28), r.I(32));
      panel->draggable = static_cast<uint8_t>(r.I(36) != 0);
      return panel;
    }
    case 2:
      placeAt = 12;
      return new SButton(r.I(8), r.F(12), r.F(16), r.F(20), r.F(24), r.U(28), r.I(32),
                         UIString(r.I(36)).c_str());
    case 3:
      placeAt = 12;
      return new SCheckBox(r.I(8), r.F(12), r.F(16), r.F(20), r.F(24), r.U(28));
    case 6:
      // Three integers come before the rectangle in this record, which moves it from 12 to 20.
      placeAt = 20;
      return new SListBox(r.I(8), r.I(12), r.I(16), r.F(20), r.F(24), r.F(28), r.F(32), r.U(36),
                          r.I(40), r.I(44), r.I(48));
    case 10:
      placeAt = 20;
      // The word at 40 is passed ahead of the one at 36, the reverse of their order in the record.
      return new SProgressBar(r.I(8), r.I(12), r.I(16), r.F(20), r.F(24), r.F(28), r.F(32),
                              r.U(40), r.U(36), r.I(44));
    case 12:
      placeAt = 12;
      return new SText(r.I(8), UIString(r.I(48)).c_str(), r.U(28), r.F(12), r.F(16), r.F(20),
                       r.F(24), static_cast<uint8_t>(r.I(32)), r.U(36), r.I(40), r.I(44));
    case 13: {
      placeAt = 12;
      // The extra zeroed byte ends the string even when all 128 bytes of the record's text are in
      // use. The array is local, so the pointer is good only during the constructor call.
      char text[129] = {};
      std::memcpy(text, r.At(56), 128);
      return new SEditableText(r.I(8), text, r.I(48), r.I(52), r.U(28), r.F(12), r.F(16),
                               r.F(20), r.F(24), static_cast<uint8_t>(r.I(32)), r.U(36),
                               r.I(40), r.I(44));
    }
    case 15:
      placeAt = 12;
      return new S3DObj(r.F(12), r.F(16), r.F(20), r.F(24), r.I(8));
    case 16:
      placeAt = 12;
      return new SGridControl(r.I(8), r.I(28), r.I(32), r.F(12), r.F(16), r.F(20), r.F(24),
                              r.I(36));
    default: return nullptr;
  }
}

}  // namespace

// Creates the UI root on first use, so a second layout adds its controls to the same root. Returns
// what ReadLayoutFile returns.
int KNScene::LoadLayout(const char* name) {
  if (ControlContainer == nullptr) ControlContainer = new SControlContainer(this);
  // At most 127 characters of the name are used. An underscore anywhere in it drops the last seven
  // characters: "UI\Main_en.txt" is read as "UI\Main.bin".
  std::string file(name, strnlen(name, 127));
  // "UI\FieldScene2.txt" is read as "UI\FieldScene2.bin".
  if (file.find('_') != std::string::npos)
    file = file.substr(0, file.size() >= 7 ? file.size() - 7 : 0) + ".bin";
  else
    file = file.substr(0, file.size() >= 3 ? file.size() - 3 : 0) + "bin";
  return ReadLayoutFile(file.c_str());
}

// Returns 1 when the records run out, and 0 when the file cannot be opened or a record fails.
// Controls added before a failure stay in the container.
int KNScene::ReadLayoutFile(const char* fileName) {
  DataFile file = OpenDataFile(fileName, "rb");
  if (!file) return 0;
  for (;;) {
    uint8_t head[4];
    // Fewer than four bytes left counts as the normal end of the file. UILayout runs only here,
    // once all the controls exist.
    if (std::fread(head, 1, 4, file.get()) != 4) {
      if (ControlContainer != nullptr) UILayout(ControlContainer);
      return 1;
    }
    const uint32_t type = ReadU32(head);
    const int size = RecordSize(type);
    // Records carry no length, so an unknown type cannot be skipped and reading has to stop.
    if (size == 0) {
      LogPrintf("Not Support Control Type [%d]\r\n", static_cast<int>(type));
      return 0;
    }
    uint8_t bytes[184];
    if (std::fread(bytes, 1, static_cast<size_t>(size), file.get()) != static_cast<size_t>(size)) {
      LogPrintf("Can't Read Resource Data[%d] in [%s]\r\n", static_cast<int>(type), fileName);
      return 0;
    }
    const Record r(bytes);
    int placeAt = 12;
    SControl* control = CreateControl(type, r, placeAt);
    if (control == nullptr) {
      LogPrintf("Can't Create [%d] in Scene [%d]\r\n", r.I(0), Kind);
      return 0;
    }
    const int32_t id = r.I(0), parentId = r.I(4);
    control->SetControlID(id);
    control->ApplyLayoutPlacement(id, r.F(placeAt), r.F(placeAt + 4), r.F(placeAt + 8),
                                  r.F(placeAt + 12));
    IEventListener* listener = ControlContainer;
    // A grid gets its listener before it joins a parent; the other types that take one get it
    // after.
    if (type == 16) control->SetEventListener(listener);
    SControl* parent = nullptr;
    if (parentId == 0) {
      ControlContainer->AddControl(control);
    } else if ((parent = ControlContainer->FindControl(parentId)) != nullptr) {
      // The parent has to be in the container already, so a layout must list a parent before its
      // children.
      parent->AddChild(control);
    } else {
      // No control has that parent id: the control would never be shown or reached.
      delete control;
      continue;
    }
    if (type == 2 || type == 3 || type == 6 || type == 10 || type == 13)
      control->SetEventListener(listener);
  }
}

// Returns the id of the first entry with exactly this name. "NONE" gives 0 silently, while an
// unknown name gives 0 and a log line, so the result alone does not tell them apart.
int32_t KNScene::FindResourceId(const char* name) {
  if (std::strcmp(name, "NONE") == 0) return 0;
  if (g_ObjectManager != nullptr)
    for (const RCEntry& entry : g_ObjectManager->RCTable)
      if (std::strcmp(entry.name, name) == 0) return entry.id;
  LogPrintf("Cannot Match Resource ID [%s] in [%s].\r\n", name, "UI\\KNResource.h");
  return 0;
}
