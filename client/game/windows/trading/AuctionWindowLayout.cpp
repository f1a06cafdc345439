// The auction window's controls: the window with its tabs, filters and list, and the
// dialog panel inside it.
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/AuctionWindow.h"
#include "game/windows/trading/TradingHelpers.h"
#include "game/windows/trading/TradingSkin.h"

namespace {

// Builds the auction window's whole control tree once and leaves it hidden until Open. Create
// makes the window, then has CreateDialog and CreateRows add their parts, and keeps pointers to
// the controls that other methods later fill, show or hide. Linking order is drawing order in
// reverse, so the dialog is added first and the backgrounds last. Clicks and edits return to
// AuctionWindow through the control ids given here. Positions are relative to the parent control.
constexpr float kWidth = 640, kHeight = 420;
constexpr uint32_t kTitleColour = 0xFFFFE8A0, kTextColour = 0xFFE8DCC0, kDimColour = 0xFFA09888,
                   kGoldColour = 0xFFFFD860, kWhite = 0xFFFFFFFF;
constexpr int32_t kLeft = 0, kCentred = 1, kRight = 2;

// The grid starts locked and empty; ShowItemInCell later sets its kind and item.
ShowGrid* Cell(SControl* parent, int32_t cellSet, float x, float y, float w, float h) {
  auto* cell = new ShowGrid(SetTextureArgument(cellSet), 1, 1, x, y, w, h, 0);
  cell->gridKind = kGridLocked;
  parent->AddChild(cell);
  return cell;
}

}  // namespace

void AuctionWindow::Create(SControlContainer* root) {
  // A second call would build a second set of controls over the stored pointers, so it returns at
  // once.
  if (panel != nullptr || root == nullptr) return;
  container = root;
  const TradingSkin skin = MakeTradingSkin();
  SPanel* window = AddTradingWindow(container, kWidth, kHeight);
  // Must be set before CreateDialog and CreateRows, which add their panels to it.
  panel = window;

  // Linked first, drawn over what follows: the dialog, then the window's own controls.
  CreateDialog(skin);
  title = AddLabel(window, 224, 5, 192, 16, kTitleColour, kCentred, "Casa de Leilões");
  closeButton = AddCloseButton(this, window, skin.close, 613, 29, kCloseButton);
  static constexpr const char* kTabNames[kTabs] = {"Anúncios", "Pedidos", "Minhas vendas", "Minhas compras", "Retirar"};
  // Tabs are 112 wide at a step of 118, leaving gaps of 6; the fifth runs from 484 to 596.
  // OnControlEvent subtracts kFirstTab to get the tab index back.
  for (int i = 0; i < kTabs; ++i)
    tabButtons[i] = AddCaptionedButton(this, 12.0f + 118.0f * static_cast<float>(i), window, skin.button, 27, 112, 19,
                                       kTabNames[i], kFirstTab + static_cast<uint32_t>(i), &tabCaptions[i]);
  // Lies exactly over the search box and is linked before it, so it is drawn on top. FrameMove
  // hides it as soon as the box has text or focus.
  searchHint = AddLabel(window, 18, 55, 180, 16, kDimColour, kLeft, "Nome do item (3+ letras)...");
  searchBox = new SEditableText(-2, "", 24, 0, kTextColour, 18, 55, 180, 16, 0, 0, 1, kLeft);
  searchBox->SetControlID(kSearchBox);
  searchBox->SetEventListener(this);
  window->AddChild(searchBox);
  // Linked after the text box so that it is drawn behind the text.
  AddSkinPiece(window, skin.box, 12, 52, 190, 20);
  typeButton = AddCaptionedButton(this, 210, window, skin.button, 52, 120, 20, "", kTypeButton, &typeCaption);
  classButton = AddCaptionedButton(this, 336, window, skin.button, 52, 120, 20, "", kClassButton, &classCaption);
  AddCaptionedButton(this, 462, window, skin.button, 52, 126, 20, "Buscar", kSearchButton, nullptr);
  // The headers stand 12 to the right of the row labels' own positions, because the row panels
  // start at x 12: the name at 40 in a row matches 52 here, the quantity 304 matches 316. Move
  // both together.
  headers[0] = AddLabel(window, 52, 76, 260, 14, kDimColour, kLeft);
  headers[1] = AddLabel(window, 316, 76, 46, 14, kDimColour, kCentred);
  headers[2] = AddLabel(window, 366, 76, 104, 14, kDimColour, kRight);
  headers[3] = AddLabel(window, 474, 76, 126, 14, kDimColour, kRight);
  CreateRows(skin.cell);
  // Starts at the first row's top and covers all eight: 8 rows of 34 make 272.
  scrollBar = new SScrollBar(612, 92, 13, 272, 0);
  scrollBar->SetControlID(kScrollBar);
  scrollBar->SetEventListener(this);
  window->AddChild(scrollBar);
  goldText = AddLabel(window, 16, 369, 220, 16, kGoldColour, kLeft);
  AddCaptionedButton(this, 244, window, skin.button, 367, 28, 18, "<", kPreviousPage, nullptr);
  pageText = AddLabel(window, 275, 369, 90, 16, kTextColour, kCentred);
  AddCaptionedButton(this, 368, window, skin.button, 367, 28, 18, ">", kNextPage, nullptr);
  statusText = AddLabel(window, 410, 369, 210, 16, kDimColour, kRight);
  for (int j = 0; j < 4; ++j)
    actionButtons[j] = AddCaptionedButton(this, 40.0f + 145.0f * static_cast<float>(j), window, skin.button, 392, 120,
                                          20, "", kFirstAction + static_cast<uint32_t>(j), &actionCaptions[j]);

  // Linked last, drawn first: the bottom strip and the five background slices.
  AddBoxPiece(window, skin, 302, 388, 190, 32, 450, 388, 190, 32);
  // The middle of the bottom strip: a piece 90 wide is stretched to 260 to fill the space between
  // the two ends of 190, together 640.
  AddBoxPiece(window, skin, 100, 388, 90, 32, 190, 388, 260, 32);
  AddBoxPiece(window, skin, 0, 388, 190, 32, 0, 388, 190, 32);
  // Pairs of x and width in the source image, with their places in the window in the next table.
  // Only the two slices of 50 are stretched, to 124 each, which widens 492 to the window's 640
  // while the edges and the centre keep their size.
  static constexpr int kSource[5][2] = {{0, 90}, {90, 50}, {140, 210}, {350, 50}, {400, 92}};
  static constexpr float kPlace[5][2] = {{0, 90}, {90, 124}, {214, 210}, {424, 124}, {548, 92}};
  for (int i = 0; i < 5; ++i) AddBoxPiece(window, skin, kSource[i][0], 0, kSource[i][1], 388, kPlace[i][0], 0, kPlace[i][1], 388);
  window->SetVisible(0);
}

void AuctionWindow::CreateRows(int cellSet) {
  for (int i = 0; i < kVisibleRows; ++i) {
    Row& row = rows[i];
    // The panel gets its place among the visible rows, not an index into the data; SelectRow adds
    // firstRow to it.
    row.panel = new RowPanel(this, i, 12, 92.0f + 34.0f * static_cast<float>(i), 596, 34);
    row.name = AddLabel(row.panel, 40, 2, 260, 15, kTextColour, kLeft);
    row.second = AddLabel(row.panel, 40, 18, 260, 14, kDimColour, kLeft);
    row.quantity = AddLabel(row.panel, 304, 2, 46, 15, kTextColour, kCentred);
    row.unitPrice = AddLabel(row.panel, 354, 2, 104, 15, kGoldColour, kRight);
    row.total = AddLabel(row.panel, 462, 2, 126, 15, kGoldColour, kRight);
    row.info = AddLabel(row.panel, 304, 18, 284, 14, kDimColour, kRight);
    row.cell = Cell(row.panel, cellSet, 2, 1, 32, 32);
    panel->AddChild(row.panel);
  }
}

void AuctionWindow::CreateDialog(const TradingSkin& skin) {
  // Centred across the window: 194 on each side of a width of 252. The height 276 is given again
  // to AddPanelPieces below and must match.
  dialogPanel = new SPanel(-2, 194, 104, 252, 276, 0, 0);
  panel->AddChild(dialogPanel);
  SPanel* d = dialogPanel;
  dialogTitle = AddLabel(d, 60, 9, 132, 16, kTitleColour, kCentred);
  itemName = AddLabel(d, 62, 46, 176, 15, kTextColour, kLeft);
  itemInfo = AddLabel(d, 62, 63, 176, 14, kDimColour, kLeft);
  AddLabel(d, 18, 94, 100, 16, kTextColour, kLeft, "Quantidade:");
  quantityBox = AddNumberBox(d, this, kQuantityBox, 126, 94);
  AddLabel(d, 18, 118, 100, 16, kTextColour, kLeft, "Preço unitário:");
  priceBox = AddNumberBox(d, this, kPriceBox, 126, 118);
  for (NumberEdit* box : {quantityBox, priceBox})
    box->onEdited = [this] {
      if (DialogShown()) RefreshForm();
    };
  // Takes the same place as the price box, for the case where the price is shown but cannot be
  // edited.
  fixedPrice = AddLabel(d, 126, 118, 104, 16, kGoldColour, kLeft);
  for (int k = 0; k < 3; ++k) formLines[k] = AddLabel(d, 18, 142.0f + 18.0f * static_cast<float>(k), 218, 16, kTextColour, kLeft);
  bestBidLine = AddLabel(d, 18, 199, 218, 16, kGoldColour, kLeft);
  sellNowButton = AddCaptionedButton(this, 64, d, skin.button, 218, 124, 20, "Vender agora", kSellNow, &sellNowCaption);
  AddCaptionedButton(this, 18, d, skin.button, 244, 104, 20, "Confirmar", kConfirm, &confirmCaption);
  AddCaptionedButton(this, 130, d, skin.button, 244, 104, 20, "Cancelar", kCancel, nullptr);
  sellGrid = new SellSlotGrid(this, SetTextureArgument(skin.cell), 18, 44, 37, 37);
  d->AddChild(sellGrid);
  // Linked last, drawn first: the two box backs and the panel's pieces. The price box's
  // back hides with it (an untextured panel of colour 0 draws nothing).
  priceBack = new SPanel(SetTextureArgument(skin.box), 120, 115, 116, 20, skin.box > 0 ? kWhite : 0, 4);
  // The back overlaps the price box, so it must not take the mouse from it.
  priceBack->acceptsMouse = 0;
  d->AddChild(priceBack);
  AddSkinPiece(d, skin.box, 120, 91, 116, 20);
  AddPanelPieces(d, skin, 276);
  d->SetVisible(0);
}
