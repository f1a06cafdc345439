#pragma once
// A field scene with the own character (object 77, class 0) standing at (2100.5, 2100.5)
// on an open movement window, a recording connection, the skill table saved and restored,
// a chat list that keeps the refusal lines, and the attack copies the scene hands itself
// noted with how many records had gone out before each.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "../../characters/CharacterFixture.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace skill_testing {

// A character whose two cell bits (no attack, player combat) the test chooses.
class CellHuman : public KNHuman {
public:
  explicit CellHuman(KNScene* owner) : KNHuman(owner) {}
  int GetCellBit0() override { return noAttack; }
  int GetCellBit6() override { return combat; }
  int noAttack = 0, combat = 1;
};

struct Echo {
  std::vector<uint8_t> bytes;
  size_t sentBefore = 0;  // records on the wire when the copy was handed over
};

class EchoScene : public KNFieldScene {
public:
  int OnPacketEvent(int type, const uint8_t* packet) override {
    if (packet != nullptr && IsAttackType(static_cast<uint16_t>(type)))
      echoes.push_back({std::vector<uint8_t>(packet, packet + kAttackRecordSize), queued != nullptr ? queued->size() : 0});
    return KNFieldScene::OnPacketEvent(type, packet);
  }
  std::vector<Echo> echoes;
  const std::vector<std::vector<uint8_t>>* queued = nullptr;
};

class SkillFixture : public character_testing::CharacterFixture {
protected:
  KNFieldScene* MakeScene() override { return new EchoScene; }
  void SetUp() override {
    CharacterFixture::SetUp();
    savedSkills = g_SkillData;
    if (RecordsLocally()) {
      recording.emplace();
      g_PacketSocket = &*recording;
      Echoes().queued = &recording->Queued;
    }
    g_LastSentType = 0;
    g_ChanceCursor = 0;
    g_PkMode = 0, g_EventAreaState = 0, g_LastMoveType = 0;
    objects->OwnObjectId = 77;
    objects->OwnCharacter = CharacterRecord{};
    objects->OwnCharacter.Status.Hp = 100;
    objects->OwnCharacter.Status.Mp = 1000;
    objects->OwnCharacter.Status.Level = 50;
    player = Place(77, 2100.5f, 2100.5f);
    scene->Player = player;
    g_MoveOriginX = g_MoveOriginZ = 2000;
    chat = new SListBox(-2, 50, 4, 0, 0, 300, 80, 0, 4, 1, 0);
    scene->ControlContainer->AddControl(chat);
    scene->chatList = chat;
    std::fill(std::begin(objects->SkillBar), std::end(objects->SkillBar), 255);
    Step(60000);
  }
  void TearDown() override {
    g_SkillData = savedSkills;
    if (recording) g_PacketSocket = nullptr;
    CharacterFixture::TearDown();
  }
  // The loopback tests send through real sockets instead.
  virtual bool RecordsLocally() const { return true; }
  EchoScene& Echoes() { return *static_cast<EchoScene*>(scene); }
  CellHuman* Place(int32_t id, float px, float pz) {
    auto* human = new CellHuman(scene);
    human->Id = id;
    scene->CharacterGroup->AddChild(human);
    human->x = px, human->z = pz;
    human->CellX = static_cast<int32_t>(px), human->CellZ = static_cast<int32_t>(pz);
    human->Motion = 0;
    return human;
  }
  CellHuman* Monster(float px, float pz, int32_t id = 1001) {
    CellHuman* m = Place(id, px, pz);
    m->CursorOver = 1;
    return m;
  }
  // A learned class-0 skill (0..23) in slot 0, selected, with its table row.
  SkillDataEntry& Learn(int skill, int targetKind, int maxTargets, int range = 5, int harmful = 1) {
    objects->OwnCharacter.LearnedSkills |= 1u << (skill % 24);
    objects->SkillBar[0] = static_cast<uint8_t>(skill);
    objects->SelectedSkillBarSlot = 0;
    SkillDataEntry& row = g_SkillData[static_cast<size_t>(skill)];
    row = SkillDataEntry{};
    row.TargetKind = targetKind, row.MaxTargets = maxTargets, row.Range = range, row.Aggressive = harmful;
    row.Delay = 1;
    return row;
  }
  uint32_t Now() { return timer.GetServerTime(); }
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : recording->Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }
  std::vector<std::vector<uint8_t>> Attacks() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : recording->Queued)
      if (IsAttackType(ReadU16(p.data() + 4))) out.push_back(p);
    return out;
  }
  // The target ids and damages of a record on the wire.
  static std::vector<std::pair<int, int>> TargetsOf(const std::vector<uint8_t>& p) {
    std::vector<std::pair<int, int>> out;
    for (size_t at = 60; at + 8 <= p.size(); at += 8)
      if (ReadU16(p.data() + at) != 0) out.emplace_back(ReadU16(p.data() + at), ReadI32(p.data() + at + 4));
    return out;
  }
  int Cast(KNHuman* target, const float* point = nullptr) {
    const float none[3] = {0, -10000, 0};
    return scene->UseSkill(point != nullptr ? point : none, Now(), 1, target);
  }
  std::string LastChatLine() const {
    const SListBoxItem* row = chat->rowCount > 0 ? chat->GetItem(chat->rowCount - 1) : nullptr;
    return row != nullptr ? row->GetText() : "";
  }

  std::optional<RecordingConnection> recording;
  CellHuman* player = nullptr;
  SListBox* chat = nullptr;
  std::array<SkillDataEntry, kSkillCount> savedSkills{};
};

}  // namespace skill_testing
