// UI layout files: one control per record, linked under its parent, and resource ids.
#include <cstring>

#include "SceneFixture.h"
#include "SceneFileWriters.h"
#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/GameTables.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"

namespace {

using scenefiles::LayoutControl;
using scenefiles::Panel;

// Keeps the log open around each test, since many of the results checked here are log lines.
class LayoutFiles : public SceneFixture {
protected:
  LayoutFiles() { LogOpen(); }
  ~LayoutFiles() override { LogClose(); }

  // Files are written with forward slashes, while the scene asks for them with backslashes as
  // "UI\\Test.bin". The loader has to map one to the other.
  void WriteLayout(const std::vector<LayoutControl>& controls, const char* name = "UI/Test.bin") {
    const auto bytes = scenefiles::WriteLayout(controls);
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // The log is closed while its text is read, then opened again so that later loads and the
  // destructor find it open.
  std::string Log() {
    LogClose();
    const std::string text = folder.Read("clientlogs.log");
    LogOpen();
    return text;
  }
};

TEST_F(LayoutFiles, EveryRecordTypeBuildsItsControl) {
  KNScene* scene = Install();
  // Records that carry string index 3 take this text, and its underscore is shown as a space.
  CopyBounded(g_UIStrings[3], kUIStringSize, "Entrar_agora");
  const int32_t c = static_cast<int32_t>(0xFF336699);
  // Each record is a type, its integers and an optional text. The integers start with the
  // control's id and its parent's id, so all the others hang under panel 10, which has to come
  // first.
  WriteLayout({
      Panel(10, 0, 0, 0, 400, 300),
      {2, {11, 10, 5, 10, 20, 80, 24, c, 1, 3}, {}},
      {3, {12, 10, 6, 10, 50, 16, 16, c}, {}},
      {6, {13, 10, 7, 50, 8, 10, 80, 200, 128, c, 4, 1, 2}, {}},
      {10, {14, 10, 8, 30, 100, 10, 220, 100, 8, c, static_cast<int32_t>(0xFFFF0000), 1}, {}},
      {12, {15, 10, -2, 10, 240, 100, 16, c, 1, 0, 1, 0, 3}, {}},
      {13, {16, 10, -2, 10, 260, 100, 16, c, 1, 0, 1, 0, 12, 1}, "conta_1"},
      {15, {17, 10, 321, 300, 10, 64, 64}, {}},
      {16, {18, 10, 9, 300, 100, 64, 64, 2, 3, 4}, {}},
  });
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Test.bin"), 1);
  SControlContainer& ui = *scene->ControlContainer;
  auto* button = dynamic_cast<SButton*>(ui.FindControl(11));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->captionTip, nullptr);
  EXPECT_STREQ(button->captionTip->GetText(), "Entrar agora");
  EXPECT_EQ(button->Parent, ui.FindControl(10));
  EXPECT_EQ(button->listener, &ui);
  auto* check = dynamic_cast<SCheckBox*>(ui.FindControl(12));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->offColor, static_cast<uint32_t>(c));
  // The record supplies a single colour, which becomes the off colour. The on colour is opaque
  // black whatever the record says.
  EXPECT_EQ(check->onColor, 0xFF000000u);
  auto* list = dynamic_cast<SListBox*>(ui.FindControl(13));
  ASSERT_NE(list, nullptr);
  // The capacity is the fourth integer of the list record.
  EXPECT_EQ(list->capacity, 50);
  EXPECT_NE(list->scrollBar, nullptr);
  auto* gauge = dynamic_cast<SProgressBar*>(ui.FindControl(14));
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->fillSprite.color, 0xFFFF0000u);
  auto* text = dynamic_cast<SText*>(ui.FindControl(15));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetText(), "Entrar agora");
  EXPECT_EQ(text->listener, nullptr) << "texts get no listener";
  auto* edit = dynamic_cast<SEditableText*>(ui.FindControl(16));
  ASSERT_NE(edit, nullptr);
  // The edit box takes the record's own text instead of a table string, with the same change from
  // underscore to space.
  EXPECT_STREQ(edit->GetEditText(), "conta 1");
  EXPECT_EQ(edit->password, 1);
  auto* model = dynamic_cast<S3DObj*>(ui.FindControl(17));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->sprite.meshIndex, 321);
  auto* grid = dynamic_cast<SGridControl*>(ui.FindControl(18));
  ASSERT_NE(grid, nullptr);
  // The last integer of the grid record, after the 2 and the 3.
  EXPECT_EQ(grid->equipSlotBit, 4);
  EXPECT_EQ(grid->listener, &ui);
}

TEST_F(LayoutFiles, BadFilesStopWithALogLineAndKeepWhatWasRead) {
  KNScene* scene = Install();
  struct Case {
    std::vector<uint8_t> bytes;
    int result;
    const char* logged;
  };
  auto truncated = scenefiles::WriteLayout({Panel(20, 0, 0, 0, 10, 10), Panel(21, 0, 0, 0, 10, 10)});
  // Losing six bytes damages only record 1, so the log names index 1 and panel 20 from record 0 is
  // kept.
  truncated.erase(truncated.end() - 6, truncated.end());  // the last record cut short
  // An empty file counts as success with nothing to build, unlike a cut record or an unknown type,
  // which return 0.
  const Case cases[] = {
      {{}, 1, nullptr},
      {truncated, 0, "Can't Read Resource Data[1] in [UI\\Bad.bin]\r\n"},
      {scenefiles::WriteLayout({{4, {30, 0}, {}}}), 0, "Not Support Control Type [4]\r\n"},
      {scenefiles::WriteLayout({{99, {31, 0}, {}}}), 0, "Not Support Control Type [99]\r\n"},
  };
  for (const Case& c : cases) {
    folder.Write("UI/Bad.bin", std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(scene->ReadLayoutFile("UI\\Bad.bin"), c.result);
    if (c.logged) {
      EXPECT_NE(Log().find(c.logged), std::string::npos) << c.logged;
    }
  }
  // The same scene served all the cases, so the later failures did not drop what the truncated
  // file had delivered.
  EXPECT_NE(scene->ControlContainer->FindControl(20), nullptr) << "read before the damage";
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Missing.bin"), 0);
}

TEST_F(LayoutFiles, ADamagedListRecordAndAHugeWindowOnlyLog) {
  RenderDevice device(965, 600, 32, 0);
  g_RenderDevice = &device;
  KNScene* scene = Install();
  const int32_t c = static_cast<int32_t>(0xFF336699);
  WriteLayout({
      Panel(60, 0, 0, 0, 800, 520),
      {6, {61, 60, 7, 0, 2, 10, 80, 200, 128, c, 4, 1, 2}, {}},
  });
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Test.bin"), 1);
  // The second load gives the "reported once" check at the end something to catch.
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Test.bin"), 1);
  auto* list = dynamic_cast<SListBox*>(scene->ControlContainer->FindControl(61));
  ASSERT_NE(list, nullptr);
  // The record asks for capacity 0, which is raised to 1.
  EXPECT_EQ(list->capacity, 1);
  // Two items go into a list with room for one, so one row remains.
  for (int i = 0; i < 2; ++i) list->AddItem(new SListBoxItem("linha", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0));
  EXPECT_EQ(list->rowCount, 1);
  // The device is a local of this test, so the global must let go of it before the test returns.
  g_RenderDevice = nullptr;
  const std::string log = Log();
  EXPECT_NE(log.find("capacidade 0"), std::string::npos);
  const std::string huge = "UILayout: controle 60 (800x520)";
  EXPECT_NE(log.find(huge), std::string::npos);
  // The first and last match being the same position means the line occurs exactly once.
  EXPECT_EQ(log.find(huge), log.rfind(huge)) << "reported once, however often loaded";
}

TEST_F(LayoutFiles, ControlsNeedTheirParentListedFirst) {
  KNScene* scene = Install();
  // Panel takes the id and then the parent id. 41 names panel 40 before it exists and 42 names a
  // parent that never appears, so both are dropped. 43 comes after 40 and is linked. The load as a
  // whole still succeeds.
  WriteLayout({Panel(41, 40, 0, 0, 10, 10), Panel(40, 0, 0, 0, 10, 10),
               Panel(42, 77, 0, 0, 10, 10), Panel(43, 40, 0, 0, 10, 10)});
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Test.bin"), 1);
  EXPECT_EQ(scene->ControlContainer->FindControl(41), nullptr);
  EXPECT_EQ(scene->ControlContainer->FindControl(42), nullptr);
  ASSERT_NE(scene->ControlContainer->FindControl(43), nullptr);
  EXPECT_EQ(scene->ControlContainer->FindControl(43)->Parent,
            scene->ControlContainer->FindControl(40));
}

TEST_F(LayoutFiles, LoadLayoutReadsTheCompiledNameIntoAFreshRoot) {
  KNScene* scene = Install();
  WriteLayout({Panel(50, 0, 0, 0, 10, 10)}, "UI/SelServerScene2.bin");
  WriteLayout({Panel(51, 0, 0, 0, 10, 10)}, "UI/Dialog.bin");
  // Resetting drops the root, so LoadLayout has to make a new one before it can add controls.
  scene->ResetScene();
  EXPECT_EQ(scene->ControlContainer, nullptr);
  // The extension is exchanged, so the .txt name opens UI/SelServerScene2.bin. In the second call
  // "_layout" is the seven characters that are cut, which leaves "Dialog" and opens UI/Dialog.bin.
  EXPECT_EQ(scene->LoadLayout("UI\\SelServerScene2.txt"), 1);
  ASSERT_NE(scene->ControlContainer, nullptr);
  EXPECT_NE(scene->ControlContainer->FindControl(50), nullptr);
  EXPECT_EQ(scene->LoadLayout("UI\\Dialog_layout"), 1) << "a name with '_' loses 7 characters";
  EXPECT_NE(scene->ControlContainer->FindControl(51), nullptr);
}

TEST_F(LayoutFiles, ResourceIdsComeFromTheResourceTable) {
  KNScene* scene = Install();
  const auto rc = scenefiles::WriteRCTable({{"IDC_LOGIN", 7001}, {"IDC_QUIT", 7002}});
  folder.Write("UI/RC.bin", std::string(rc.begin(), rc.end()));
  objects->LoadRC();
  EXPECT_EQ(scene->FindResourceId("IDC_QUIT"), 7002);
  // "NONE" is a legitimate way to say no id: it gives 0 without a log line, whereas an unknown
  // name gives 0 and logs.
  EXPECT_EQ(scene->FindResourceId("NONE"), 0);
  EXPECT_EQ(Log().find("Cannot Match"), std::string::npos);
  EXPECT_EQ(scene->FindResourceId("idc_quit"), 0) << "names match exactly";
  EXPECT_NE(Log().find("Cannot Match Resource ID [idc_quit] in [UI\\KNResource.h].\r\n"),
            std::string::npos);
}

// The controls of a layout file are real controls: geometry scaled at construction, type
// codes and serials set, and the dialogs left to the code centred on the back buffer.
TEST_F(LayoutFiles, RecordsBecomeScaledControlsAndDialogsAreCentred) {
  KNScene* scene = Install();
  RenderDevice device(800, 600, 32, 0);
  g_RenderDevice = &device;
  g_UIScaleX = 2.0f;
  // Both panels have the same geometry, so any difference between them comes from the id alone:
  // 4617 is centred and 4618 is not.
  WriteLayout({Panel(4617, 0, 10, 20, 100, 50), Panel(4618, 0, 10, 20, 100, 50)});
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Test.bin"), 1);
  // The scale is put back before the checks. The sizes stay scaled because they were computed when
  // the controls were built.
  g_UIScaleX = 1.0f;
  g_RenderDevice = nullptr;
  SControl* dialog = scene->ControlContainer->FindControl(4617);
  SControl* panel = scene->ControlContainer->FindControl(4618);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(dialog->width, 200);
  EXPECT_EQ(dialog->x, 300) << "(800 - 200) / 2";
  EXPECT_EQ(dialog->centred, 1);
  // 10 * 2: an ordinary panel keeps its own position, scaled.
  EXPECT_EQ(panel->x, 20);
  EXPECT_EQ(panel->centred, 0);
  EXPECT_EQ(panel->controlType, kControlPanel);
  // Serials are handed out in the order the records are read, one for each control here.
  EXPECT_EQ(panel->GetSerial(), dialog->GetSerial() + 1);
}

TEST_F(LayoutFiles, AGridRecordWithoutCellsLogsOnceAndHitsNoCell) {
  KNScene* scene = Install();
  objects->OwnCharacter.Status.Hp = 100;
  // The grid record asks for 3 by 0 cells.
  WriteLayout({Panel(70, 0, 0, 0, 800, 520), {16, {71, 70, -1, 10, 10, 210, 126, 3, 0, 0}, {}}});
  EXPECT_EQ(scene->ReadLayoutFile("UI\\Test.bin"), 1);
  auto* grid = dynamic_cast<SGridControl*>(scene->ControlContainer->FindControl(71));
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->HasCells());
  // These are the Windows messages for a mouse move and for the left and right button going down
  // and up. The point lies 5 units inside the grid, so the missing cells, not a miss of the
  // control, are what make the answer 0.
  for (uint32_t message : {512u, 513u, 514u, 516u, 517u})
    EXPECT_EQ(grid->OnMouseEvent(message, 0, static_cast<int>(grid->x) + 5, static_cast<int>(grid->y) + 5), 0);
  const std::string log = Log();
  const std::string line = "SGridControl: grade de 3 x 0 celulas";
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line)) << "one line for the one grid";
}

}  // namespace
