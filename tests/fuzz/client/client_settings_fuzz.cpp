// "Config.bin" and "client_settings.ini" as the client reads them, and the save over what
// was read. Input: one byte of flags (bit 0 Config.bin there, bit 1 the ini there), the
// length of Config.bin (u16, little-endian), its bytes, then the ini's bytes.
// Checks: a load leaves a sanitised record; the save succeeds, keeps every byte of
// Config.bin the client does not own, and reads back as the same record; a second save
// writes the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "game/windows/options/ClientSettings.h"
#include "game/windows/options/ConfigBin.h"
#include <sstream>

namespace {

constexpr size_t kOwnedOffsets[] = {2, 6, 8, 12, 14, 18, 22, 24, 26};
constexpr uint8_t kTemplate[30] = {0x58, 0x1B, 7, 0, 2, 0, 50, 0, 50, 0, 0xFF, 0xFF, 57, 0, 2,
                                   0,    1,    0, 1, 0, 1, 0, 0,  0, 0,  0,    0,    0,  1, 0};

void Check(bool condition) {
  if (!condition) std::abort();
}

void Place(const char* name, bool present, std::span<const uint8_t> bytes) {
  std::error_code ec;
  std::filesystem::remove(fuzz::ScratchFolder::root() / name, ec);
  if (present) fuzz::ScratchFolder::write(name, bytes.data(), bytes.size());
}

std::string ReadBack(const char* name) {
  std::ifstream in(fuzz::ScratchFolder::root() / name, std::ios::binary);
  std::ostringstream bytes;  // through the stream buffer: an iterator copy draws false GCC 12 warnings
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

bool Owned(size_t offset) {
  for (size_t owned : kOwnedOffsets)
    if (offset == owned || offset == owned + 1) return true;
  return false;
}

bool SameRecord(const ClientSettings& a, const ClientSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const bool inFolder = [] {
    std::filesystem::current_path(fuzz::ScratchFolder::root());
    return true;
  }();
  (void)inFolder;
  const bool hasConfig = data[0] & 1, hasIni = data[0] & 2;
  const size_t configSize = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
  const std::span<const uint8_t> config(data + 3, configSize);
  const std::span<const uint8_t> ini(data + 3 + configSize, size - 3 - configSize);
  Place(kConfigBinFile, hasConfig, config);
  Place(kClientSettingsIniFile, hasIni, ini);

  g_SettingsLoaded = 0;
  Check(LoadClientSettings() == hasConfig);
  const ClientSettings loaded = g_Settings;
  Check(SameRecord(loaded, ClientSettings::Sanitize(loaded)));

  g_SettingsLoaded = 1;
  Check(loaded.Save());
  const std::string saved = ReadBack(kConfigBinFile);
  Check(saved.size() == std::max<size_t>(30, hasConfig ? config.size() : 0));
  for (size_t i = 0; i < saved.size(); ++i) {
    if (Owned(i)) continue;
    const uint8_t expected = hasConfig && i < config.size() ? config[i] : i < 30 ? kTemplate[i] : 0;
    Check(static_cast<uint8_t>(saved[i]) == expected);
  }

  const std::string savedIni = ReadBack(kClientSettingsIniFile);
  LoadClientSettings();
  Check(SameRecord(g_Settings, loaded));
  Check(g_Settings.Save());
  Check(ReadBack(kConfigBinFile) == saved && ReadBack(kClientSettingsIniFile) == savedIni);
  return 0;
}
