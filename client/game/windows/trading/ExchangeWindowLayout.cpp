// The platinum exchange's controls: balances, the two book columns, the form, the own
// order boxes, the actions and the order panel.
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/ExchangeWindow.h"
#include "game/windows/trading/TradingHelpers.h"
#include "game/windows/trading/TradingSkin.h"

namespace {

constexpr float kWidth = 492, kHeight = 420;
// The top byte is alpha. The rule's 0xB0 lets the background show through, and the column tints
// further down reuse the RGB of kAskColour and kBidColour with an alpha of 0x22.
constexpr uint32_t kTitleColour = 0xFFFFE8A0, kTextColour = 0xFFE8DCC0, kDimColour = 0xFFA09888,
                   kGoldColour = 0xFFFFD860, kAskColour = 0xFFFF9C80, kBidColour = 0xFF9CE89C, kRuleColour = 0xB0C8A050;
constexpr int32_t kLeft = 0, kCentred = 1, kRight = 2;
constexpr int16_t kSellIcon = 4010, kBuyIcon = 696;

// A plain coloured rectangle that takes no mouse.
void Shade(SControl* parent, float x, float y, float w, float h, uint32_t colour) {
  auto* shade = new SPanel(-2, x, y, w, h, colour, 4);
  shade->acceptsMouse = 0;
  parent->AddChild(shade);
}

}  // namespace

// Builds the window once: a second call, or a null root, returns before anything is made. Link
// order is draw order reversed, so each group adds its texts and inputs first, then their backs,
// and the window background last. Moving an AddChild call changes what covers what.
void ExchangeWindow::Create(SControlContainer* root) {
  if (panel != nullptr || root == nullptr) return;
  container = root;
  const TradingSkin skin = MakeTradingSkin();
  SPanel* window = AddTradingWindow(container, kWidth, kHeight);
  // Has to be set before CreateOrderPanel and CreateOwnBox, which link their panels to it.
  panel = window;

  // Linked first, drawn over what follows.
  CreateOrderPanel(skin);
  AddLabel(window, 150, 5, 192, 16, kTitleColour, kCentred, "Câmbio de Platina");
  AddCloseButton(this, window, skin.close, 465, 29, kCloseButton);
  waitingLine = AddLabel(window, 16, 30, 330, 16, kDimColour, kLeft);
  AddCaptionedButton(this, 352, window, skin.button, 28, 100, 19, "Retirar", kCollect, nullptr);
  platinumText = AddLabel(window, 16, 54, 150, 16, kTextColour, kLeft);
  goldText = AddLabel(window, 168, 54, 176, 16, kTextColour, kLeft);
  lastPriceText = AddLabel(window, 346, 54, 134, 16, kDimColour, kLeft);
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the left column with the sell orders, side 1 the right one with the buy orders.
    // The same index picks the row in levels.
    const float x = side == 0 ? 14.0f : 252.0f;
    for (int i = 0; i < kExchangeLevels; ++i) {
      Level& level = levels[side][i];
      // Rows are 15 apart from y = 104, so row 3 sits at 149. Ten rows end at 254, just inside the
      // tinted area, which ends at 256.
      level.panel = new LevelPanel(this, side, i, x, 104.0f + 15.0f * static_cast<float>(i));
      // Coordinates are relative to the row panel. Offsets 0 and 126 with widths 120 and 90 match
      // the column headings below, so figures and headings share their right edges.
      level.price = AddLabel(level.panel, 0, 0, 120, 15, kGoldColour, kRight);
      level.platinum = AddLabel(level.panel, 126, 0, 90, 15, kTextColour, kRight);
      window->AddChild(level.panel);
    }
    AddLabel(window, x, 72, 224, 16, side == 0 ? kAskColour : kBidColour, kLeft, side == 0 ? "Pedidos de venda" : "Pedidos de compra");
    AddLabel(window, x, 88, 120, 14, kDimColour, kRight, "Preço (gold)");
    AddLabel(window, x + 126, 88, 90, 14, kDimColour, kRight, "Platina");
  }
  Shade(window, 245, 72, 2, 182, kRuleColour);
  Shade(window, 248, 70, 230, 186, 0x229CE89C);
  Shade(window, 10, 70, 230, 186, 0x22FF9C80);
  AddLabel(window, 16, 262, 110, 16, kTextColour, kLeft, "Platina (qtd.):");
  platinumBox = AddNumberBox(window, this, kPlatinumBox, 126, 262);
  AddLabel(window, 254, 262, 110, 16, kTextColour, kLeft, "Gold por platina:");
  priceBox = AddNumberBox(window, this, kPriceBox, 366, 262);
  // The callback holds a bare pointer to this window object, which therefore has to outlive the
  // boxes' key events.
  for (NumberEdit* box : {platinumBox, priceBox})
    box->onEdited = [this] { OnBoxEdited(); };
  // The back is 6 wider than the number box on each side and starts 3 above it: a box at (366,
  // 262) gets its back at (360, 259). It is linked after the box so that it lies under the digits.
  AddSkinPiece(window, skin.box, 360, 259, 116, 20);
  AddSkinPiece(window, skin.box, 120, 259, 116, 20);
  totalLine = AddLabel(window, 16, 284, 300, 16, kGoldColour, kLeft);
  statusLine = AddLabel(window, 300, 284, 176, 16, kDimColour, kRight);
  CreateOwnBox(0, skin);
  CreateOwnBox(1, skin);
  static constexpr const char* kActions[4] = {"Comprar agora", "Pedido de compra", "Vender agora", "Ordem de venda"};
  // Ids run from kFirstAction in the order of kActions, so reordering the captions alone would put
  // them on the wrong actions. The buttons start at 14, 132, 250 and 368, which leaves 8 between
  // them.
  for (int j = 0; j < 4; ++j)
    actionButtons[j] = AddCaptionedButton(this, 14.0f + 118.0f * static_cast<float>(j), window, skin.button, 392, 110, 20,
                                          kActions[j], kFirstAction + static_cast<uint32_t>(j), &actionCaptions[j]);

  // Linked last, drawn first: the bottom strip and the background.
  AddBoxPiece(window, skin, 302, 388, 190, 32, 302, 388, 190, 32);
  // Only this middle piece is stretched, from 90 to 112 wide, to close the gap between the two 190
  // wide ends: 190 + 112 + 190 = 492.
  AddBoxPiece(window, skin, 100, 388, 90, 32, 190, 388, 112, 32);
  AddBoxPiece(window, skin, 0, 388, 190, 32, 0, 388, 190, 32);
  AddBoxPiece(window, skin, 0, 0, 492, 388, 0, 0, 492, 388);
  window->SetVisible(0);
}

// Box 0 shows the own sell order, box 1 the own buy order.
void ExchangeWindow::CreateOwnBox(int b, const TradingSkin& skin) {
  // The side decides position, cancel id, captions, icon and tint together, so the two boxes
  // differ in nothing else.
  const bool sell = b == 0;
  auto* box = new SPanel(-2, sell ? 12.0f : 252.0f, 306, 228, 76, 0, 0);
  panel->AddChild(box);
  OwnBox& own = ownBoxes[b];
  own.cancel = AddCaptionedButton(this, 166, box, skin.button, 3, 58, 17, "Cancelar", sell ? kCancelSell : kCancelBuy,
                                  &own.cancelCaption);
  own.time = AddLabel(box, 164, 22, 58, 15, kDimColour, kRight);
  // The first line is shorter because the time label shares its row: 50 + 112 = 162 ends just
  // before 164. The other two run to 222, the time label's right edge.
  static constexpr float kLineWidths[3] = {112, 172, 172};
  for (int k = 0; k < 3; ++k) own.lines[k] = AddLabel(box, 50, 22.0f + 17.0f * static_cast<float>(k), kLineWidths[k], 15, kTextColour, kLeft);
  AddLabel(box, 50, 4, 106, 15, sell ? kAskColour : kBidColour, kLeft, sell ? "Ordem de venda" : "Ordem de compra");
  auto* icon = new IconGrid(SetTextureArgument(skin.cell), 1, 1, 6, 8, 37, 37, 0);
  icon->gridKind = kGridLocked;
  ItemData shown;
  shown.ItemIndex = sell ? kSellIcon : kBuyIcon;
  // The grid item gets a heap copy, since shown ends with this function.
  icon->PlaceItem(new SGridControlItem(0, 0, new ItemData(shown)), 0, 0);
  box->AddChild(icon);
  Shade(box, 0, 0, 228, 1, kRuleColour);
  Shade(box, 0, 0, 228, 76, sell ? 0x40B8C0D0 : 0x40D8B048);
}

// Expects panel to be set. At 252 wide and x = 120 it is centred in the 492 wide window, and 252
// is also the width of its skin pieces. Its boxes report to the same OnBoxEdited as those of the
// main form.
void ExchangeWindow::CreateOrderPanel(const TradingSkin& skin) {
  orderPanel = new SPanel(-2, 120, 96, 252, 236, 0, 0);
  panel->AddChild(orderPanel);
  SPanel* p = orderPanel;
  orderTitle = AddLabel(p, 40, 9, 172, 16, kTitleColour, kCentred);
  AddLabel(p, 18, 52, 104, 16, kTextColour, kLeft, "Platina (qtd.):");
  panelPlatinum = AddNumberBox(p, this, kPanelPlatinum, 128, 52);
  AddLabel(p, 18, 78, 104, 16, kTextColour, kLeft, "Gold por platina:");
  panelPrice = AddNumberBox(p, this, kPanelPrice, 128, 78);
  for (NumberEdit* box : {panelPlatinum, panelPrice})
    box->onEdited = [this] { OnBoxEdited(); };
  for (int k = 0; k < 4; ++k) panelLines[k] = AddLabel(p, 18, 106.0f + 22.0f * static_cast<float>(k), 218, 20, kTextColour, kLeft);
  AddCaptionedButton(this, 18, p, skin.button, 202, 104, 20, "Confirmar", kPanelConfirm, nullptr);
  AddCaptionedButton(this, 130, p, skin.button, 202, 104, 20, "Cancelar", kPanelCancel, nullptr);
  AddSkinPiece(p, skin.box, 122, 75, 116, 20);
  AddSkinPiece(p, skin.box, 122, 49, 116, 20);
  // The height has to equal the 236 given to orderPanel above, or the bottom piece misses the
  // panel's edge.
  AddPanelPieces(p, skin, 236);
  p->SetVisible(0);
}
