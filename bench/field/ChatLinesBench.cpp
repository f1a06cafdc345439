// A chat line of a speaker out of view that splits into two rows, added to a full chat list
// by OnChatMessage (the record read, styled and split), against adding the same two rows to
// the list directly.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace {

// A scene with only its chat list, filled to the 1000 rows a full list holds.
struct ChatScene {
  ChatScene() {
    scene.chatList = new SListBox(-2, SListBox::kMaxRows, 5, 0, 0, 300, 80, 0, 4, 1, 0);
    for (int i = 0; i < SListBox::kMaxRows; ++i)
      scene.chatList->AddItem(new SListBoxItem("[Ana]> linha antiga", 0xFFFFFF00, 0, 0, 280, 16, 0x77777777, 1));
  }
  ~ChatScene() { delete scene.chatList; }
  KNFieldScene scene;
};

std::vector<uint8_t> GuildLine() {
  std::vector<uint8_t> p(288, 0);
  WriteU16(p.data(), 288);
  WriteU16(p.data() + 4, 0x334);
  WriteU16(p.data() + 6, 600);
  std::memcpy(p.data() + 12, "Bob", 3);
  const std::string text = "--" + std::string(70, 'a');
  std::memcpy(p.data() + 28, text.data(), text.size());
  WriteU16(p.data() + 284, 3);
  return p;
}

void ChatMessageIntoAFullList(benchmark::State& state) {
  ChatScene chat;
  const std::vector<uint8_t> line = GuildLine();
  for (auto _ : state) benchmark::DoNotOptimize(chat.scene.OnChatMessage(line.data()));
}

void RowsIntoAFullList(benchmark::State& state) {
  ChatScene chat;
  const std::string first = "[Bob]> " + std::string(41, 'a'), second = std::string(29, 'a');
  for (auto _ : state) {
    chat.scene.chatList->AddItem(new SListBoxItem(first.c_str(), 0xFF00FFFF, 0, 0, 280, 16, 0x77777777, 1));
    chat.scene.chatList->AddItem(new SListBoxItem(second.c_str(), 0xFF00FFFF, 0, 0, 280, 16, 0x77777777, 1));
  }
}

}  // namespace

BENCHMARK(ChatMessageIntoAFullList);
BENCHMARK(RowsIntoAFullList);
