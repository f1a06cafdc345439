// "UI\strdef.bin": 2000 masked texts of 128 bytes and a check value.
#include <cstring>

#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/DataFormat.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "platform/MessageBox.h"

namespace {

constexpr size_t kStrDefBytes = sizeof g_StrDef;

const char* g_StrDefProblem = nullptr;  // of the last reading; null when it succeeded

// The constructor reads the table before the log is open; the note then goes to the
// platform's diagnostics at once and into the log when it opens (LogStrDefResult).
void ReportStrDefFailure(const char* why) {
  g_StrDefProblem = why;
  if (LogIsOpen()) {
    LogStrDefResult();
  } else {
    platform::Diagnostic(std::string("UI\\strdef.bin ") + why + ": string table cleared");
  }
}

}  // namespace

void LogStrDefResult() {
  if (g_StrDefProblem != nullptr) {
    LogPrintf("UI\\strdef.bin %s: string table cleared\r\n", g_StrDefProblem);
  }
}

int LoadStrDef() {
  g_StrDefProblem = nullptr;
  std::memset(g_StrDef, 0, kStrDefBytes);
  DataFile file = OpenDataFile("UI\\strdef.bin", "rb");
  if (!file) {
    ReportStrDefFailure("missing");
    return 0;
  }
  auto* table = reinterpret_cast<uint8_t*>(g_StrDef);
  uint8_t check[4] = {};
  const bool complete = std::fread(table, 1, kStrDefBytes, file.get()) == kStrDefBytes &&
                        std::fread(check, 1, 4, file.get()) == 4;
  if (!complete || dataformat::StrDefCheckValue(table, kStrDefBytes) != ReadU32(check)) {
    // A scrambled table would show garbage everywhere; empty texts fall back cleanly.
    std::memset(g_StrDef, 0, kStrDefBytes);
    ReportStrDefFailure(complete ? "has a wrong check value" : "is short");
    return 0;
  }
  for (size_t i = 0; i < kStrDefBytes; ++i) table[i] ^= dataformat::kTableMask;
  for (auto& entry : g_StrDef) entry[kStrDefEntrySize - 1] = '\0';
  return 1;
}
