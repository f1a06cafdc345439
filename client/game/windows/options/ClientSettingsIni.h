#pragma once
// "client_settings.ini": key=value lines for the options Config.bin has no word for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ClientSettings;

// The file's first line, with its line end.
inline constexpr std::string_view kClientSettingsIniHeader =
    "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n";

// Applies the lines of an ini text to `g_Settings` in place (no sanitising of its own).
void ParseClientSettingsIni(std::string_view text);
// The client's own lines for the record: header, options, custom graphics values.
std::string FormatClientSettingsIni(const ClientSettings& settings);
// The key=value lines of `oldText` whose key the client does not know, each as it stood
// (without its line end) and ended by LF, in their order: a save writes them after its
// own lines so that keys of other writers survive.
std::string ForeignIniLines(std::string_view oldText);

// "yes", "true", "1", "sim" give 1; "no", "false", "0", "nao" give 0 (case of A..Z
// ignored); anything else gives `fallback`.
uint8_t ParseYesNo(std::string_view text, uint8_t fallback);
int32_t ParseYesNoInt(std::string_view text, int32_t fallback);
// "auto" .. "custom" (case ignored) into 0..5; false for any other text.
bool ParseGraphicsPresetName(std::string_view text, int32_t& preset);
// Leading white space, one sign and decimal digits up to the first other character;
// saturates at the 32-bit limits. Nothing when no digit follows.
std::optional<int32_t> ParseDecimal(std::string_view text);
