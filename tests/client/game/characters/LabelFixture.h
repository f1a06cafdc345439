#pragma once
// The character fixture with what the labels, chat and look records use of the field
// scene: its chat lists and switches, an own character, records built as the server sends
// them, and a view that looks straight at a point.
#include <cstring>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace character_testing {

class LabelFixture : public CharacterFixture {
protected:
  template <class T>
  T* Add(T* control) {
    scene->ControlContainer->AddControl(control);
    return control;
  }
  SListBox* NewList() { return Add(new SListBox(-2, 50, 10, 0, 0, 280, 160, 0, 4, 1, 0)); }
  SButton* NewSwitch(int selected) {
    auto* button = Add(new SButton(-2, 0, 0, 10, 10, 0xFFFFFFFF, 0, nullptr));
    button->selected = selected;
    return button;
  }
  // The chat list and the three switches, all on.
  void BindChat() {
    scene->chatList = NewList();
    scene->whisperButtons[0] = NewSwitch(1);
    scene->citizenButtons[0] = NewSwitch(1);
    scene->guildButtons[0] = NewSwitch(1);
  }
  KNHuman* NewLocalPlayer(int32_t id = 7) {
    KNHuman* own = NewHuman(id);
    scene->Player = own;
    return own;
  }
  static std::vector<uint8_t> Record(uint16_t type, uint16_t id, size_t size) {
    std::vector<uint8_t> bytes(size);
    PacketHeader header;
    header.Size = static_cast<uint16_t>(size), header.Type = type, header.ID = id;
    header.Write(bytes.data());
    return bytes;
  }
  static void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
    std::memcpy(bytes.data() + at, text.data(), text.size());
  }
  static std::vector<uint8_t> Say(uint16_t id, const std::string& text) {
    auto bytes = Record(0x333, id, 272);
    PutText(bytes, 16, text);
    return bytes;
  }
  static std::vector<uint8_t> Chat(uint16_t id, const std::string& sender, const std::string& text, int channel) {
    auto bytes = Record(0x334, id, 288);
    PutText(bytes, 12, sender);
    PutText(bytes, 28, text);
    WriteU16(bytes.data() + 284, static_cast<uint16_t>(channel));
    return bytes;
  }
  static std::vector<std::string> Rows(const SListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->rowCount; ++i) rows.emplace_back(list->GetItem(i)->GetText());
    return rows;
  }
  // A view that sees world (x, y, z) at the centre of the screen at depth 0.5.
  void LookAt(float px, float py, float pz) {
    device->view = D3DMATRIX::Identity();
    device->view._41 = -px, device->view._42 = -py, device->view._43 = 0.5f - pz;
    device->projection = D3DMATRIX::Identity();
  }
  // Looks at the head point of a character standing on the ground.
  void LookAtHead(const KNHuman& h) { LookAt(h.x, h.height + h.scale * SkinSizeOf(h.skinType).Height + 0.2f, h.z); }
};

}  // namespace character_testing
