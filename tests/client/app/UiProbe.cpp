// The client as RYN, plus what a server would send and a small window of controls that
// the tests drive from outside with the mouse and keyboard. Once server selection is up,
// the probe gives the scene's own controls something to show (twelve chat rows, three
// message lines and a notice without time limit), and adds a draggable panel holding an
// edit line and a button, and a list of 30 rows with its scroll bar. It writes where they
// are and what they hold to "ui-state.txt" in the game folder whenever that changes, and
// every event they report to "ui-events.txt", one per line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameHookClock.h"
#include "game/core/app/NewApp.h"
#include "game/core/app/WinMain.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SScrollBar.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWindowId = 71001, kEditId = 71002, kButtonId = 71003, kListId = 71004;

// Appends every reported event as "id code".
class EventFile final : public IEventListener {
public:
  explicit EventFile(fs::path path) : path_(std::move(path)) {}
  int OnControlEvent(uint32_t id, int code) override {
    std::ofstream(path_, std::ios::app) << id << ' ' << code << '\n';
    return 1;
  }

private:
  fs::path path_;
};

// The screen rectangle of a control: its position plus its ancestors'.
std::string Rect(const SControl& control) {
  float x = 0, y = 0;
  for (const TreeNode* n = &control; n != nullptr; n = n->Parent)
    if (const auto* c = dynamic_cast<const SControl*>(n)) x += c->x, y += c->y;
  std::ostringstream out;
  out << static_cast<int>(x) << ' ' << static_cast<int>(y) << ' ' << static_cast<int>(control.width) << ' '
      << static_cast<int>(control.height);
  return out.str();
}

class Probe {
public:
  explicit Probe(const fs::path& folder) : folder_(folder), events_(folder / "ui-events.txt") {}

  // Runs at every frame of the client's window thread.
  void Step() {
    KNScene* scene = g_CurrentScene;
    if (scene == nullptr || scene->Kind != kKindSelectServer || scene->ControlContainer == nullptr) return;
    // A scene built again (a new container) gets the controls again.
    if (scene->ControlContainer != container_) {
      container_ = scene->ControlContainer;
      FillSceneControls(*scene);
      Build(*container_);
    }
    WriteState(*scene);
  }

private:
  // What the chat and notice packets would show: rows in the chat list (the scene's
  // control 65667), lines in the message lines and a notice in the notice bar.
  static void FillSceneControls(KNScene& scene) {
    if (auto* chat = dynamic_cast<SListBox*>(scene.ControlContainer->FindControl(65667)))
      for (int i = 0; i < 12; ++i)
        chat->AddItem(new SListBoxItem(("chat line " + std::to_string(i)).c_str(), 0xFFCCAAFF, 0, 0, 280, 16, 0x77777777, 1));
    for (int i = 0; i < 3; ++i)
      if (SText* line = scene.MessageLines[i]) {
        line->SetText(("message line " + std::to_string(i)).c_str());
        line->SetVisible(1);
      }
    if (SMessagePanel* notice = scene.NoticePanel) {
      notice->SetText("Servidor em manutencao.", 0);
      notice->Show(1, 0);
    }
  }

  void Build(SControlContainer& ui) {
    window_ = new SPanel(-2, 60, 220, 260, 140, 0xFF304060, 4);
    window_->draggable = 1;
    window_->SetControlID(kWindowId);
    edit_ = new SEditableText(-2, "", 16, 0, 0xFFFFFFFF, 20, 40, 200, 20, 1, 0xFF101010, 1, 0);
    edit_->SetControlID(kEditId);
    edit_->SetEventListener(&events_);
    button_ = new SButton(-2, 20, 90, 100, 30, 0xFFC0C0C0, 0, "OK");
    button_->SetControlID(kButtonId);
    button_->SetEventListener(&events_);
    window_->AddChild(edit_);
    window_->AddChild(button_);
    ui.AddControl(window_);

    list_ = new SListBox(-2, 100, 5, 420, 220, 220, 100, 0xFF203020, 4, 1, 2);
    list_->SetControlID(kListId);
    list_->SetEventListener(&events_);
    for (int i = 0; i < 30; ++i)
      list_->AddItem(new SListBoxItem(("row " + std::to_string(i)).c_str(), 0xFFFFFFFF, 0, 0, 200, 20, 0, 1));
    ui.AddControl(list_);
  }

  // 1 while the client's mouse poll sees the left button down.
  static int LeftHeld() { return g_EventTranslator != nullptr && g_EventTranslator->LeftButton != 0 ? 1 : 0; }

  void WriteState(KNScene& scene) {
    std::ostringstream out;
    // The scene's own controls as the scene placed them.
    if (const SControl* chat = scene.ControlContainer->FindControl(65667)) out << "chat " << Rect(*chat) << "\n";
    if (scene.MessageLines[0] != nullptr) out << "line0 " << Rect(*scene.MessageLines[0]) << "\n";
    if (scene.NoticePanel != nullptr) out << "notice " << Rect(*scene.NoticePanel) << "\n";
    out << "window " << Rect(*window_) << "\nedit " << Rect(*edit_) << "\nbutton " << Rect(*button_) << "\nlist "
        << Rect(*list_) << "\ntop " << list_->topRow << "\nfocused " << (edit_->focused != 0 ? 1 : 0) << "\ntext "
        << edit_->GetEditText() << "\nheld " << LeftHeld() << "\n";
    if (out.str() == written_) return;
    written_ = out.str();
    const fs::path file = folder_ / "ui-state.txt", part = folder_ / "ui-state.part";
    std::ofstream(part) << written_;
    std::error_code ec;
    fs::rename(part, file, ec);  // whole or not at all for the reader
  }

  fs::path folder_;
  EventFile events_;
  SControlContainer* container_ = nullptr;
  SPanel* window_ = nullptr;
  SEditableText* edit_ = nullptr;
  SButton* button_ = nullptr;
  SListBox* list_ = nullptr;
  std::string written_;
};

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  Probe probe(platform::ExecutableDirectory());
  FrameHookClock clock(platform::Clock(), [&probe] { probe.Step(); });
  platform::SetClock(&clock);
  const int result = WinMain();
  platform::SetClock(nullptr);
  return result;
}
