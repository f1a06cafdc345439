#pragma once
// A game folder for one test: the current folder, recorded message boxes, an open log on
// a scripted clock, and the table writers at hand.
#include <string>
#include <vector>

#include "TableWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

namespace testsupport {

class DataFolder {
public:
  DataFolder() { LogOpen(); }
  ~DataFolder() { LogClose(); }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void Write(const std::string& name, const std::string& text) const { folder.Write(name, text); }
  std::string Log() const { return folder.Read(kLogFileName); }
  std::string LastBox() const { return boxes.shown.empty() ? "" : boxes.shown.back().text; }

  TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::MessageBoxRecorder boxes;
};

}  // namespace testsupport
