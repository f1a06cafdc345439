/*
 * Formats the message, cut at 511 characters, and logs it when a set kept for the whole run lacks
 * that text.
 */
#include "game/render/skin/SkinLogOnce.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "game/core/Log.h"

void LogOncePrintf(const char* format, ...) {
  static std::set<std::string> written;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (written.insert(line).second) LogPrintf("%s", line);
}
