// The options window's controls: building them in reference units, the tab selection and
// showing the edited copy in them.
#include <algorithm>
#include <cmath>

#include "game/core/app/NewApp.h"
#include "game/render/DisplayModes.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SettingsSlider.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/ChatCheck.h"
#include "game/windows/options/ChatChannels.h"
#include "game/windows/options/SettingsPanel.h"
#include "game/windows/options/SettingsSkin.h"
#include "game/windows/options/SliceButton.h"

namespace {

constexpr uint32_t kTitleColour = 0xFFFFE8A0, kTextColour = 0xFFE8DCC0, kGreyColour = 0xFFA09888;
constexpr uint32_t kTabOff = 0xFF8C8478, kTabOnSlices = 0xFFFFFFFF, kRowShade = 0x12FFFFFF;
// These ids must match the ones OnControlEvent decodes in SettingsPanelEvents.cpp, or a control's
// clicks go to the wrong action or to none.
constexpr uint32_t kIdTabs = 67190, kIdClose = 67230, kIdApply = 67195, kIdCancel = 67196,
                   kIdDefaults = 67197, kIdPromptYes = 67198, kIdPromptNo = 67199;
constexpr uint32_t kIdValue = 67100, kIdLeft = 67140, kIdRight = 67290, kIdSlider = 67250,
                   kIdChat = 67240;
// The narrower pair leaves room for the resolution arrows: 26 units on each side, of which an
// arrow takes 22 and the gap 4.
constexpr float kValueX = 262, kValueWidth = 204, kArrowedX = 288, kArrowedWidth = 152;

enum class RowKind { kButton, kSlider };
// Places one option: the tab picks the page and the row times 30 gives the top. The table is
// indexed by option number, so its entries must follow the Option enum exactly; a swapped pair
// would put the wrong label on a control.
struct RowSpec {
  int tab, row;
  const char* label;
  RowKind kind;
};
// By option number.
constexpr RowSpec kRows[SettingsPanel::kRowOptionCount] = {
    {0, 0, "Resolução", RowKind::kButton},
    {0, 1, "Modo de exibição", RowKind::kButton},
    {0, 2, "Brilho", RowKind::kSlider},
    {0, 3, "Escala da interface", RowKind::kSlider},
    {0, 4, "Texturas DXT (desempenho)", RowKind::kButton},
    {0, 5, "Distância de visão", RowKind::kButton},
    {0, 6, "Ocultar cenário", RowKind::kButton},
    {0, 7, "Ocultar efeitos", RowKind::kButton},
    {0, 8, "Ocultar efeitos de skill/buff", RowKind::kButton},
    {0, 9, "Mostrar FPS", RowKind::kButton},
    {1, 0, "Predefinição", RowKind::kButton},
    {1, 1, "Filtro anisotrópico", RowKind::kButton},
    {1, 2, "Antialiasing (MSAA)", RowKind::kButton},
    {1, 3, "VSync", RowKind::kButton},
    {1, 4, "Limite de FPS", RowKind::kButton},
    {1, 5, "Sombras", RowKind::kButton},
    {1, 6, "Suavização (FXAA)", RowKind::kButton},
    {1, 7, "Nitidez", RowKind::kButton},
    {1, 8, "Bloom", RowKind::kButton},
    {1, 9, "Distância do capim", RowKind::kButton},
    {2, 0, "Efeitos sonoros", RowKind::kSlider},
    {2, 1, "Música", RowKind::kSlider},
    {3, 0, "Cursor", RowKind::kButton},
    {3, 1, "Inverter câmera", RowKind::kButton},
    {3, 2, "Bloquear câmera", RowKind::kButton},
    {3, 3, "Teclas", RowKind::kButton},
};
// Follows the four table rows, 0 to 3, of that tab. The chat boxes are not in the table, so
// BuildPages accounts for this row separately.
constexpr int kChatRow = 4;  // tab 3
struct ChatSpec {
  const char* label;
  float x, width, boxX;
};
// The order must match the chat ids and the flags in RefreshControls. Each box starts 4 units
// right of its cell.
constexpr ChatSpec kChats[4] = {
    {"Reino", 92, 76, 96}, {"Cidadão", 168, 90, 172}, {"Sussurros", 258, 104, 262}, {"Guilda", 362, 104, 366}};

// A panel that shows a skin piece (or nothing without the piece) and never takes the mouse.
SPanel* AddPiece(SControl* parent, int32_t set, float x, float y, float width, float height) {
  auto* piece = new SPanel(set >= 0 ? -set : -2, x, y, width, height, set >= 0 ? 0xFFFFFFFFu : 0u, 4);
  piece->acceptsMouse = 0;
  parent->AddChild(piece);
  return piece;
}

// An invisible panel that groups controls.
SPanel* AddGroup(SControl* parent, float x, float y, float width, float height) {
  auto* group = new SPanel(-2, x, y, width, height, 0, 4);
  parent->AddChild(group);
  return group;
}

SText* AddText(SControl* parent, const char* text, uint32_t colour, float x, float y, float width,
               float height, int alignment) {
  auto* label = new SText(-2, text, colour, x, y, width, height, 0, 0, 1, alignment);
  label->acceptsMouse = 0;
  parent->AddChild(label);
  return label;
}

void Recolour(SliceButton* button, SText* caption, uint32_t slices, uint32_t text) {
  for (SPanel* slice : button->slices) slice->sprite.color = slices;
  caption->SetTextColor(text);
}

}  // namespace

// Controls are linked as first children and drawn in list order, so every group adds what
// lies on top before what lies under it.
void SettingsPanel::BuildFrame() {
  AddText(content, "Opções", kTitleColour, 150, 5, 192, 16, 1);
  // Built ahead of the bars and pages so that it is drawn over them. The skin pieces come last and
  // therefore lie underneath everything.
  BuildPromptBox();
  BuildBottomBar();
  BuildPages();
  BuildTabs();
  const SettingsSkin& skin = LoadSettingsSkin();
  AddPiece(content, skin.bottomRight, 302, 388, 190, 32);
  AddPiece(content, skin.bottomMiddle, 190, 388, 112, 32);
  AddPiece(content, skin.bottomLeft, 0, 388, 190, 32);
  AddPiece(content, skin.background, 0, 0, 492, 388);
}

void SettingsPanel::BuildTabs() {
  tabBar = AddGroup(content, 0, 0, 492, 46);
  const int32_t close = LoadSettingsSkin().closeButton;
  auto* closeButton = new SButton(close >= 0 ? -close : -2, 465, 29, 17, 17, 0xFFFFFFFF, 1, nullptr);
  closeButton->SetControlID(kIdClose);
  closeButton->SetEventListener(this);
  tabBar->AddChild(closeButton);
  static constexpr const char* kTabNames[4] = {"Vídeo", "Gráficos", "Áudio", "Jogo"};
  // Tabs are 106 wide at a pitch of 112, so the fourth spans 350 to 456 and ends before the close
  // button at 465.
  for (int i = 0; i < 4; ++i)
    tabButtons[i] = AddSliceButton(tabBar, kTabNames[i], 14 + 112.0f * i, kIdTabs + i, 27, 106, 19, this,
                                   &tabCaptions[i]);
}

void SettingsPanel::BuildPages() {
  // All four pages share one place, tall enough for ten rows of 30, and SelectTab leaves just one
  // of them visible.
  for (int tab = 3; tab >= 0; --tab) pages[tab] = AddGroup(content, 0, 56, 492, 300);
  BuildChatRow(pages[3]);
  int rowsOnPage[4] = {};
  // Builds each row from its table entry. View distance, for example, is row 5 of tab 0: its top
  // is 150 and its button sits at 155. A slider row leaves button and caption null, and a button
  // row leaves the slider null; RefreshControls relies on that to tell them apart.
  for (int o = 0; o < kRowOptionCount; ++o) {
    const RowSpec& spec = kRows[o];
    SPanel* page = pages[spec.tab];
    const float top = 30.0f * spec.row;
    rowsOnPage[spec.tab] = std::max(rowsOnPage[spec.tab], spec.row + 1);
    Row& row = rows[o];
    if (spec.kind == RowKind::kSlider) {
      row.slider = new SettingsSlider(page, kValueX, top + 8, kIdSlider + o, 150, 14, this);
    } else {
      row.button = AddSliceButton(page, "", kValueX, kIdValue + o, top + 5, kValueWidth, 20, this, &row.caption);
    }
    row.label = AddText(page, spec.label, kTextColour, 18, top + 7, 220, 16, 0);
  }
  // The arrows get a group of their own so that PlaceResolutionRow can show or hide both with one
  // call.
  arrows = AddGroup(pages[kRows[kResolution].tab], kValueX, 30.0f * kRows[kResolution].row + 5, kValueWidth, 20);
  AddSliceButton(arrows, ">", 182, kIdRight + kResolution, 0, 22, 20, this);
  AddSliceButton(arrows, "<", 0, kIdLeft + kResolution, 0, 22, 20, this);
  // The table alone would give this page four rows, and the chat row would then get no shade.
  rowsOnPage[3] = kChatRow + 1;
  for (int tab = 0; tab < 4; ++tab)
    for (int r = 0; r < rowsOnPage[tab]; r += 2) {
      auto* shade = new SPanel(-2, 14, 30.0f * r, 464, 30, kRowShade, 4);
      shade->acceptsMouse = 0;
      pages[tab]->AddChild(shade);
    }
}

void SettingsPanel::BuildChatRow(SPanel* page) {
  const float top = 30.0f * kChatRow;
  for (int i = 3; i >= 0; --i)
    chatBoxes[i] = new ChatCheck(page, kIdChat + i, this, kChats[i].x, top, kChats[i].width, kChats[i].boxX,
                                 kChats[i].label);
  AddText(page, "Chat", kTextColour, 18, top + 7, 60, 16, 0);
}

void SettingsPanel::BuildBottomBar() {
  bottomBar = AddGroup(content, 0, 392, 492, 20);
  AddSliceButton(bottomBar, "Aplicar", 368, kIdApply, 0, 110, 20, this);
  AddSliceButton(bottomBar, "Cancelar", 250, kIdCancel, 0, 110, 20, this);
  AddSliceButton(bottomBar, "Padrão", 14, kIdDefaults, 0, 110, 20, this);
}

// The box is centred in the 492 by 420 window: (492 - 320) / 2 = 86 and (420 - 160) / 2 = 130. Its
// texts start empty, and the frame slices are added last to lie beneath them.
void SettingsPanel::BuildPromptBox() {
  promptBox = AddGroup(content, 86, 130, 320, 160);
  promptButtons[1] = AddSliceButton(promptBox, "Não", 166, kIdPromptNo, 120, 104, 20, this, &promptCaptions[1]);
  promptButtons[0] = AddSliceButton(promptBox, "Sim", 50, kIdPromptYes, 120, 104, 20, this, &promptCaptions[0]);
  promptLines[1] = AddText(promptBox, "", kTextColour, 18, 80, 284, 18, 1);
  promptLines[0] = AddText(promptBox, "", kTextColour, 18, 56, 284, 18, 1);
  promptTitle = AddText(promptBox, "", kTitleColour, 70, 9, 180, 16, 1);
  // The widths must add up to the box's 320 and the heights to its 160, or the frame would not
  // fill it.
  const float widths[5] = {8, 48, 208, 48, 8}, heights[3] = {46, 52, 62};
  const SettingsSkin& skin = LoadSettingsSkin();
  float top = 0;
  for (int r = 0; r < 3; ++r) {
    float left = 0;
    for (int c = 0; c < 5; ++c) {
      // The slices are stored row by row. Row 1, column 2 is slice 7, placed at left 56 and top 46
      // with a size of 208 by 52.
      AddPiece(promptBox, skin.promptSlices[r * 5 + c], left, top, widths[c], heights[r]);
      left += widths[c];
    }
    top += heights[r];
  }
}

// A tab number outside 0 to 3 goes to the nearest valid one. Setting every page and tab button on
// each call leaves exactly one page shown, whatever was visible before.
void SettingsPanel::SelectTab(int tab) {
  selectedTab = std::clamp(tab, 0, 3);
  for (int i = 0; i < 4; ++i) {
    const bool on = i == selectedTab;
    pages[i]->SetVisible(on ? 1 : 0);
    Recolour(tabButtons[i], tabCaptions[i], on ? kTabOnSlices : kTabOff, on ? kTitleColour : kTabOff);
  }
}

// Copies the edited record into every control, so it has to run after that record changes other
// than through a slider. It applies nothing itself; PreviewEdited does that. Each row built with a
// slider needs a field from GetSliderField, since the result is read directly.
void SettingsPanel::RefreshControls() {
  for (int o = 0; o < kRowOptionCount; ++o) {
    Row& row = rows[o];
    if (row.caption != nullptr) {
      row.caption->SetText(FormatOptionValue(o));
      row.caption->SetTextColor(IsOptionDisabled(o) ? kGreyColour : kTextColour);
    }
    if (row.slider == nullptr) continue;
    // The upper bound depends on the current client size, so it is worked out again before the
    // value is shown.
    if (o == kUiScale) RefreshUiScaleBounds();
    row.slider->SetValue(*GetSliderField(o));
  }
  const uint8_t flags[4] = {edited.chat_reino, edited.chat_cidadao, edited.chat_pvt, edited.chat_guilda};
  for (int i = 0; i < 4; ++i) {
    chatBoxes[i]->checked = flags[i] != 0;
    chatBoxes[i]->SetCheckEnabled(ChatBoxesEnabled());
  }
  PlaceResolutionRow();
}

// The largest UI scale whose 965 x 600 layout still fits the client area, in steps of 5.
void SettingsPanel::RefreshUiScaleBounds() {
  // Without the application there is no client size to measure, and the slider keeps the bounds it
  // had.
  if (g_App == nullptr) return;
  SettingsSlider& slider = *rows[kUiScale].slider;
  slider.minimum = 75, slider.step = 5, slider.percent = 1;
  // The tighter direction decides, after the offset is taken off both sides. With no offsets, 1920
  // x 1080 gives 1.98 across and 1.8 down, so the limit is 180 percent. The floor of 1 keeps each
  // measure positive when the offsets use up the client area.
  const float fit = std::min(std::max(1.0f, static_cast<float>(g_App->Width) - 2 * g_UIOffsetX) / 965.0f,
                             std::max(1.0f, static_cast<float>(g_App->Height) - 2 * g_UIOffsetY) / 600.0f);
  // The small addition keeps a product that falls just short of a whole percent from losing a
  // step.
  const int largest = static_cast<int>(std::floor(fit * 100.0f + 0.001f));
  // Integer division rounds down to a multiple of 5: 1024 x 768 without offsets gives 106, hence
  // 105. The maximum never drops below the minimum of 75, even when a smaller scale would be
  // needed to fit.
  slider.maximum = std::clamp(largest / 5 * 5, 75, 200);
}

// Borderless mode takes no resolution clicks, so the arrows disappear and the button widens over
// their space.
void SettingsPanel::PlaceResolutionRow() {
  const bool arrowed = edited.display_mode != kDisplayBorderless;
  arrows->SetVisible(arrowed ? 1 : 0);
  // The constants are in reference units, so they are scaled here, while the y and height read
  // back from the controls are passed on unchanged.
  const float left = (arrowed ? kArrowedX : kValueX) * g_UIScaleX;
  const float rowWidth = (arrowed ? kArrowedWidth : kValueWidth) * g_UIScaleX;
  Row& row = rows[kResolution];
  row.button->SetPos(left, row.button->y);
  row.button->SetSize(rowWidth, row.button->height);
  // The caption is a separate control and must follow the button, or the text would no longer be
  // centred on it.
  row.caption->SetPos(left, row.caption->y);
  row.caption->SetSize(rowWidth, row.caption->height);
}

// The boxes are disabled only in the field scene while chat sync is off.
bool SettingsPanel::ChatBoxesEnabled() const { return g_ChatSyncEnabled != 0 || !IsInFieldScene(); }
