// The UI's text list files (colour lines and numbered lines, "UI\QuestMessage.txt", the
// field's description lists). The first byte picks the reader, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ClientWorld.h"
#include "game/core/scene/TextLists.h"
#include "game/ui/controls/SListBox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::World();
  const uint8_t reader = data[0] % 6;
  const char* name = reader == 4 ? "UI\\QuestMessage.txt" : "UI\\FuzzList.txt";
  fuzz::WriteGameFile(name, data + 1, size - 1);
  auto list = std::make_unique<SListBox>(0, 100, 10, 0.0f, 0.0f, 200.0f, 100.0f, 0xFFFFFFFF, 0, 1, 0);
  switch (reader) {
    case 0: FillListFromColorText(list.get(), name); break;
    case 1: FillListFromColorTextRange(list.get(), name, 2, 40); break;
    case 2: FillListFromNumberedText(list.get(), name, 300, 2); break;
    case 3: {
      uint8_t table[500] = {};
      MarkNumberedEntries(table, name, 1);
      break;
    }
    case 5: LoadTextListFile(list.get(), name); break;
    default: {
      char text[512];
      for (int quest : {1, 7, 250}) ReadQuestMessage(text, quest, quest % 3);
      break;
    }
  }
  return 0;
}
