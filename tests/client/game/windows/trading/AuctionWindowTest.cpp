// The auction window in the field scene on a scripted clock: opening at the auctioneer and
// closing away from it, the page rules and their texts, the coalesced page requests, the
// request gate, row clicks, results, and the dialog's checks.
#include <cstring>
#include <string>

#include "../FieldWindowFixture.h"
#include "../TestItems.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/AuctionRecords.h"
#include "game/windows/trading/TradingHelpers.h"
#include "game/world/KNObject.h"

namespace {

constexpr int32_t kNpc = 1001;
constexpr int16_t kSword = 40, kPotion = 41;

// One order as the server would list it, with the fields in the order Orders writes them. A flags
// value of 1 marks a row as the player's own, and minutes is the time left.
struct RowSpec {
  int32_t id;
  int16_t item;
  int32_t quantity, price, minutes;
  uint8_t flags;
  const char* name;
};

// Builds a page reply: page at byte 16, the total over all pages at 20, the row count at 24, then
// the rows. The count is passed apart from the specs, so a test can announce 20 rows and fill in
// three.
std::vector<uint8_t> Orders(int32_t page, int32_t total, int32_t rows, std::initializer_list<RowSpec> specs) {
  auto p = FieldWindowFixture::Record(kAuctionOrdersType, kAuctionOrdersSize);
  WriteU32(p.data() + 16, static_cast<uint32_t>(page));
  WriteU32(p.data() + 20, static_cast<uint32_t>(total));
  WriteU32(p.data() + 24, static_cast<uint32_t>(rows));
  int i = 0;
  for (const RowSpec& s : specs) {
    // Rows start at byte 28 and are 44 bytes long, so the third one starts at 28 + 88 = 116.
    uint8_t* r = p.data() + 28 + 44 * i++;
    WriteU32(r, static_cast<uint32_t>(s.id));
    WriteU16(r + 4, static_cast<uint16_t>(s.item));
    WriteU32(r + 12, static_cast<uint32_t>(s.quantity));
    WriteU32(r + 16, static_cast<uint32_t>(s.price));
    WriteU32(r + 20, static_cast<uint32_t>(s.minutes));
    r[24] = s.flags;
    // The name starts 28 bytes into a row of 44, so more than 16 bytes would run into the next
    // row.
    std::memcpy(r + 28, s.name, std::strlen(s.name));
  }
  return p;
}

// Builds the answer to a request: type says which operation it was, code 0 means success, and the
// two counts tell how much was traded at once.
std::vector<uint8_t> Listed(int32_t type, int32_t code, int32_t bought = 0, int32_t atOnce = 0) {
  auto p = FieldWindowFixture::Record(kAuctionListedType, kAuctionListedSize);
  WriteU32(p.data() + 12, static_cast<uint32_t>(type));
  WriteU32(p.data() + 16, static_cast<uint32_t>(code));
  WriteU32(p.data() + 20, static_cast<uint32_t>(bought));
  WriteU32(p.data() + 24, static_cast<uint32_t>(atOnce));
  return p;
}

// The items and the gold are set in the constructor, so every test starts with 1,000,000 gold and
// an auctioneer within reach, but with the window still closed. Time moves only through Step.
class Auction : public FieldWindowFixture, protected TestItems {
protected:
  Auction() {
    Item(kSword, "Espada_Longa", 64);
    Item(kPotion, "Pocao", 0).Effects[0] = {38, 1};
    objects->OwnCharacter.Gold = 1000000;
    npc = new KNObject;
    npc->Id = kNpc;
    // 5 away on each axis is close enough to keep the window open. The first test moves the
    // character 11 further to get out of reach.
    npc->x = scene->Player->x + 5;
    npc->z = scene->Player->z - 5;
    // The group's tree holds the character from here on and npc is only a borrowed pointer, so a
    // test that deletes it also sets it to null.
    scene->CharacterGroup->AddChild(npc);
  }
  AuctionWindow& window() { return scene->auctionWindow; }
  void Step(uint32_t ms) {
    // The window sees one frame per call however long the step is, so Step(1000) is a single late
    // frame and not a row of short ones.
    clock.Advance(ms);
    window().FrameMove(timer.GetServerTime());
  }
  // Opens the window at the auctioneer and lets its first page request go out.
  void Open() {
    auto open = Record(kAuctionOpenType, kAuctionOpenSize);
    WriteU32(open.data() + 12, kNpc);
    ASSERT_EQ(Send(open), 1);
    // 350 ms is the wait of a page request. Sent then takes that request off the record, so a
    // later Searches shows only what the test itself caused. No reply is sent here, so the tests
    // send their own.
    Step(350);
    Sent(kAuctionSearchType);
  }
  void Click(uint32_t id, int code = 0) { window().OnControlEvent(id, code); }
  static std::string Text(const SText* label) { return label->GetText() != nullptr ? label->GetText() : ""; }
  std::string Notice() { return Text(scene->NoticePanel->label); }
  // Emptying the notice lets a test prove that the same text was shown again and not just left
  // over.
  void ClearNotice() { scene->NoticePanel->SetText("", 0); }
  // The search requests sent since the last look, as "side page type class own text".
  std::vector<std::string> Searches() {
    // Reading takes the requests away, so a bare call to Searches serves to discard them. In "0 48
    // 0 -1 0 " the page is 48, counted from zero, -1 stands for every class, and the final blank
    // is followed by an empty search text.
    std::vector<std::string> found;
    for (const auto& p : Sent(kAuctionSearchType)) {
      EXPECT_EQ(p.size(), static_cast<size_t>(kAuctionSearchSize));
      EXPECT_EQ(ReadU16(p.data() + 6), kOwnId);
      found.push_back(std::to_string(ReadI32(p.data() + 12)) + " " + std::to_string(ReadI32(p.data() + 16)) + " " +
                      std::to_string(ReadI32(p.data() + 20)) + " " + std::to_string(ReadI32(p.data() + 24)) + " " +
                      std::to_string(ReadI32(p.data() + 28)) + " " + reinterpret_cast<const char*>(p.data() + 32));
    }
    return found;
  }

  KNObject* npc = nullptr;
};

TEST_F(Auction, OpensAtItsAuctioneerAsksTheFirstPageAndClosesAwayFromIt) {
  auto open = Record(kAuctionOpenType, kAuctionOpenSize);
  // The message counts as handled, with a result of 1, even though its id opens nothing.
  WriteU32(open.data() + 12, 999);
  EXPECT_EQ(Send(open), 1);
  EXPECT_FALSE(window().IsBuilt()) << "ids below 1000 name no auctioneer";
  WriteU32(open.data() + 12, kNpc);
  EXPECT_EQ(Send(open), 1);
  ASSERT_TRUE(window().IsVisible());
  // Centred across and two fifths of the free height down. The lower limit of 0 keeps the title on
  // screen when the panel is larger than the window: a 600 high panel on 480 would otherwise start
  // at -48.
  EXPECT_FLOAT_EQ(window().panel->x, std::max(0.0f, (ScreenWidth() - window().panel->width) * 0.5f));
  EXPECT_FLOAT_EQ(window().panel->y, std::max(0.0f, (ScreenHeight() - window().panel->height) * 0.4f));
  EXPECT_EQ(Text(window().title), "Casa de Leilões");
  EXPECT_EQ(Text(window().typeCaption), "Tipo: Todos");
  EXPECT_EQ(Text(window().classCaption), "Classe: Todas");
  // One step stops just short of the wait and the next reaches it, which pins the limit: the
  // request goes out at 350 ms, not after it.
  Step(349);
  EXPECT_TRUE(Searches().empty()) << "a page waits 350 ms";
  Step(1);
  EXPECT_EQ(Searches(), (std::vector<std::string>{"0 0 0 -1 0 "}));
  EXPECT_EQ(Text(window().goldText), "Gold: 1.000.000");
  EXPECT_EQ(Text(window().statusText), "Carregando...");
  npc->x += 11;  // 16 from the player across
  Step(16);
  EXPECT_FALSE(window().IsVisible());
  Send(open);
  npc->x -= 11;
  delete npc;  // unlinks itself
  npc = nullptr;
  Step(16);
  EXPECT_FALSE(window().IsVisible()) << "the auctioneer left";
}

TEST_F(Auction, APageFillsTheRowsAndItsTexts) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // 25 orders at 20 a page make two pages. The reply announces 20 rows although three are filled
  // in, and the scroll range of 12 is what remains of 20 with eight in view.
  Send(Orders(0, 25, 20,
              {{7, kSword, 3, 1234567, 125, 0, "Bia"}, {8, kPotion, 30, 10, 3000, 1, "Ana"}, {9, kPotion, 2, 0, 0, 0, "Caio"}}));
  EXPECT_EQ(window().rowsOnPage, 20);
  EXPECT_EQ(Text(window().pageText), "1 / 2");
  EXPECT_EQ(Text(window().statusText), "");
  EXPECT_EQ(window().scrollBar->GetMax(), 12);
  EXPECT_EQ(window().scrollBar->visible, 1);
  const AuctionWindow::Row& first = window().rows[0];
  EXPECT_EQ(Text(first.name), "Espada Longa");
  EXPECT_EQ(Text(first.quantity), "3");
  EXPECT_EQ(Text(first.unitPrice), "1.234.567");
  // The total is the unit price times the quantity: 1,234,567 * 3 = 3,703,701.
  EXPECT_EQ(Text(first.total), "3.703.701");
  // 125 minutes are 2 * 60 + 5. From a day up the minutes are dropped: 3000 is 2 * 1440 + 120,
  // shown as 2d 2h.
  EXPECT_EQ(Text(first.info), "Bia  ·  2h 5m");
  EXPECT_EQ(first.info->TextColor(), 0xFFA09888u);
  EXPECT_EQ(first.cell->gridKind, kGridPrice);
  EXPECT_EQ(first.cell->priceValue, 1234567);
  const AuctionWindow::Row& own = window().rows[1];
  EXPECT_EQ(own.info->TextColor(), 0xFF90E0FFu) << "the own row";
  EXPECT_EQ(Text(own.info), "Ana  ·  2d 2h");
  const AuctionWindow::Row& third = window().rows[2];
  EXPECT_EQ(third.cell->gridKind, kGridLocked) << "no price";
  ASSERT_EQ(third.cell->items.size(), 1u);
  EXPECT_EQ(GetItemAmount(third.cell->items[0]->GetItemData()), 2) << "the quantity as its stack";
  EXPECT_EQ(Text(window().headers[2]), "Preço un.");
  EXPECT_EQ(Text(window().actionCaptions[0]), "Comprar");

  Click(AuctionWindow::kFirstTab + 2);  // "Minhas vendas"
  // The click has waited its 350 ms, but Open's request left only 350 ms ago and the 400 ms gap
  // between requests still holds this one back. The next 50 ms complete it.
  Step(350);
  EXPECT_TRUE(Searches().empty()) << "list requests go out 400 ms apart";
  Step(50);
  EXPECT_EQ(Searches(), (std::vector<std::string>{"0 0 0 -1 1 "}));
  Send(Orders(0, 1, 1, {{7, kSword, 3, 100, 59, 1, "Bia"}}));
  // On the own sales the seller is known, so the line gives the time left without a name.
  EXPECT_EQ(Text(window().rows[0].info), "Expira em 59m");
  // The page before filled this row, so a shorter page has to hide what it does not use.
  EXPECT_EQ(window().rows[1].panel->visible, 0);
  EXPECT_EQ(window().scrollBar->visible, 0);
  Send(Orders(0, 0, 0, {}));
  EXPECT_EQ(Text(window().statusText), "Nenhuma ordem.");
}

TEST_F(Auction, PageRulesCountCapAndStepBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // 1500 orders make 75 pages of 20, but only 50 can be browsed. The plus sign tells that there
  // are more.
  Send(Orders(0, 1500, 20, {}));
  EXPECT_EQ(Text(window().pageText), "1 / 50+");
  EXPECT_EQ(window().PageCount(), 50);
  // Pages count from zero in the records, so 49 is the fiftieth and last one.
  Send(Orders(49, 1500, 20, {}));
  Click(AuctionWindow::kNextPage);
  // 400 ms covers both the wait of 350 and the gap between requests, so silence here means that
  // nothing was asked, not that it is still to come.
  Step(400);
  EXPECT_TRUE(Searches().empty()) << "no page past the fiftieth";
  Click(AuctionWindow::kPreviousPage);
  Step(400);
  EXPECT_EQ(Searches(), (std::vector<std::string>{"0 48 0 -1 0 "}));
  // Page 3's last row was bought: with 40 rows left its reply steps back to page 2 and asks it.
  Send(Orders(2, 40, 0, {}));
  // 40 orders fill pages 0 and 1, so an empty reply for page 2 moves the window to 1, the last
  // page that has rows.
  EXPECT_EQ(window().page, 1);
  Step(400);
  EXPECT_EQ(Searches(), (std::vector<std::string>{"0 1 0 -1 0 "}));
  Click(AuctionWindow::kFirstTab + 4);
  auto box = Record(kAuctionBoxType, kAuctionBoxSize);
  // The box reply carries its total at byte 16 and its row count at 20. The 99 rows are cut to the
  // 20 of a page, so a count from the server cannot index past the rows.
  WriteU32(box.data() + 16, 1500);
  WriteU32(box.data() + 20, 99);
  Send(box);
  EXPECT_EQ(window().rowsOnPage, 20) << "counts clamped";
  EXPECT_EQ(window().PageCount(), 75) << "the box has no cap";
  EXPECT_EQ(Text(window().pageText), "1 / 75");
}

TEST_F(Auction, ShortSearchKeysAskNothingAndPageRequestsCoalesce) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The length is that of the search key, not of the typed text: "é!" is three bytes but its key
  // is "e", and "1 2" becomes "12".
  for (const char* text : {"a", "é!", "1 2"}) {
    SCOPED_TRACE(text);
    ClearNotice();
    window().searchBox->SetEditText(text);
    Click(AuctionWindow::kSearchButton);
    // A second is longer than both waits, so a request merely delayed would show up here.
    Step(1000);
    EXPECT_TRUE(Searches().empty());
    EXPECT_EQ(Notice(), "Digite pelo menos 3 letras para buscar por nome.");
  }
  window().searchBox->SetEditText("Poção de vida extra longa");
  Click(AuctionWindow::kSearchBox);  // Enter
  Step(350);
  // The limit is in bytes, and ç and ã take two each, so the 24 bytes end after 22 characters.
  EXPECT_EQ(Searches(), (std::vector<std::string>{"0 0 0 -1 0 Poção de vida extra lo"})) << "the box keeps 24 bytes";
  Click(AuctionWindow::kFirstTab + 4);
  Step(400);
  ASSERT_EQ(Sent(kAuctionBoxRequestType).size(), 1u) << "the box takes no name";
  Click(AuctionWindow::kFirstTab);
  window().searchBox->SetEditText("");
  // Lets the request of the tab change go out and discards it, so that the clicks below are
  // counted from a quiet state.
  Step(1000);
  Searches();
  // Two clicks on "Atualizar" 300 ms apart: one request, 350 ms after the second.
  Click(AuctionWindow::kFirstAction + 3);
  Step(300);
  Click(AuctionWindow::kFirstAction + 3);
  // The second click starts the wait anew. The first one's would have ended 50 ms into this step,
  // and the request would already be out if it still counted.
  Step(349);
  EXPECT_TRUE(Searches().empty());
  Step(1);
  EXPECT_EQ(Searches().size(), 1u);
  // The type goes one step from 0 to 1 and the class two steps from -1 over 0 to 1, which the
  // request carries as "1 1". Three changes in one frame still make one request.
  Click(AuctionWindow::kTypeButton);
  Click(AuctionWindow::kClassButton);
  Click(AuctionWindow::kClassButton);
  EXPECT_EQ(Text(window().typeCaption), "Tipo: Armas");
  EXPECT_EQ(Text(window().classCaption), "Classe: Aelith");
  Step(400);
  EXPECT_EQ(Searches(), (std::vector<std::string>{"0 0 1 1 0 "}));
}

TEST_F(Auction, ADoubleClickRunsTheFirstActionAndOwnRowsAreNotBought) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Send(Orders(0, 2, 2, {{7, kSword, 3, 100, 60, 0, "Bia"}, {8, kSword, 1, 100, 60, 1, "Ana"}}));
  // Row 1 carries the own flag. Selecting it twice within 300 ms counts as a double click and runs
  // the buy action, which refuses before any dialog opens.
  window().SelectRow(1, false);
  Step(300);
  window().SelectRow(1, false);
  EXPECT_FALSE(window().DialogShown());
  EXPECT_EQ(Notice(), "Você não pode comprar a sua própria ordem.");
  window().SelectRow(0, false);
  // Selections fall at 0, 400 and 700 ms. The first gap is too long, but the second selection
  // starts a new pair, so the third completes a double click with it.
  Step(400);
  window().SelectRow(0, false);
  EXPECT_FALSE(window().DialogShown()) << "400 ms apart: two single clicks";
  Step(300);
  window().SelectRow(0, false);
  ASSERT_TRUE(window().DialogShown());
  EXPECT_EQ(window().dialogMode, AuctionWindow::kModeBuy);
  EXPECT_EQ(Text(window().dialogTitle), "Comprar");
  EXPECT_EQ(Text(window().fixedPrice), "100");
  // Buying takes the listed price as it is, so the price is shown as a text and cannot be typed.
  EXPECT_EQ(window().priceBox->visible, 0);
}

TEST_F(Auction, TheRequestGateRefusesASecondRequestUntilAnsweredAndASecondApart) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(AuctionWindow::kFirstTab + 2);
  Step(350);
  // Both rows are the player's own, so two cancels can be tried one after the other.
  Send(Orders(0, 2, 2, {{7, kSword, 3, 100, 60, 1, "Bia"}, {8, kSword, 1, 100, 60, 1, "Bia"}}));
  window().SelectRow(0, false);
  Click(AuctionWindow::kFirstAction);
  auto cancels = Sent(kAuctionCancelType);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(ReadI32(cancels[0].data() + 12), 7);
  EXPECT_EQ(Text(window().statusText), "Enviando...");
  // Half a second later the first cancel is still unanswered, so the second is refused for being
  // pending. That has a notice of its own, apart from the one for being too soon.
  Step(500);
  window().SelectRow(1, false);
  Click(AuctionWindow::kFirstAction);
  EXPECT_EQ(Notice(), "Aguarde a operação anterior terminar.");
  // The answer ends the pending state but not the spacing: 850 ms after the first cancel the next
  // one is still refused.
  Send(Listed(kAuctionResultCancel, 0));
  EXPECT_EQ(Notice(), "Ordem cancelada. O que sobrou está em Retirar.");
  Step(350);
  Searches();
  Click(AuctionWindow::kFirstAction);
  EXPECT_TRUE(Sent(kAuctionCancelType).empty());
  window().SelectRow(1, false);
  Click(AuctionWindow::kFirstAction);
  EXPECT_EQ(Notice(), "Aguarde um instante.");
  // 500 + 350 + 150 makes a full second since the first cancel, and the same click now goes
  // through.
  Step(150);
  Click(AuctionWindow::kFirstAction);
  EXPECT_EQ(Sent(kAuctionCancelType).size(), 1u);
  // This second cancel gets no answer. After just over 15 seconds the window stops waiting, so a
  // lost reply cannot block trading for good.
  Step(15001);
  EXPECT_EQ(window().pending, 0) << "a lost answer frees the gate";
}

TEST_F(Auction, ResultsHaveTheirNotices) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // With code 0 the type picks the notice, and a count of units traded at once picks its longer
  // form. A type without a text of its own falls back to "Pronto.", and an unlisted code such as
  // 77 to the general failure.
  const struct {
    int32_t type, code, bought, atOnce;
    const char* notice;
  } cases[] = {
      {kAuctionResultSell, 0, 0, 0, "Anúncio criado."},
      {kAuctionResultSell, 0, 0, 4, "Anúncio criado; 4 vendido(s) na hora. O gold está em Retirar."},
      {kAuctionResultOrder, 0, 0, 0, "Pedido de compra criado."},
      {kAuctionResultOrder, 0, 0, 2, "Pedido criado; 2 comprado(s) na hora. Os itens estão em Retirar."},
      {kAuctionResultBuy, 0, 5, 0, "Compra feita: 5 unidade(s). Retire na aba Retirar."},
      {kAuctionResultCollect, 0, 0, 0, "Retirado."},
      {1014, 0, 0, 0, "Pronto."},
      {kAuctionResultBuy, 5, 0, 0, "Esta ordem não está mais disponível."},
      {kAuctionResultSell, 77, 0, 0, "Não foi possível concluir a operação."},
  };
  for (const auto& c : cases) {
    Send(Listed(c.type, c.code, c.bought, c.atOnce));
    EXPECT_EQ(Notice(), c.notice);
  }
}

// Starts each test with the window open and a stack of 30 potions in inventory slot 3. The dialog
// tests drop that stack, type into the form and read the three lines it computes.
class AuctionDialog : public Auction {
protected:
  // A fatal assertion needs a void function and cannot stand in a constructor, so the window is
  // opened here.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open());
    stack.ItemIndex = kPotion;
    // Effect 61 holds the amount of a stack, here 30. An item without this pair counts as a single
    // one.
    stack.Effects[1] = {61, 30};
    // The slot has to hold the same item as the one dropped, because confirming a sale compares
    // the two.
    objects->OwnCharacter.Inventory[3] = stack;
  }
  std::vector<std::string> Lines() {
    return {Text(window().formLines[0]), Text(window().formLines[1]), Text(window().formLines[2])};
  }
  void Type(NumberEdit* box, const char* text) {
    box->SetEditText(text);
    // Setting the text from code is followed by an explicit refresh, so that the lines read next
    // belong to the new numbers.
    window().RefreshForm();
  }
  ItemData stack;
};

TEST_F(AuctionDialog, SellingShowsTheFeeAndTheBestBidAndSellsToIt) {
  Click(AuctionWindow::kFirstAction + 1);  // "Vender"
  ASSERT_EQ(window().dialogMode, AuctionWindow::kModeSell);
  EXPECT_EQ(Text(window().itemName), "Arraste um item do inventário");
  EXPECT_EQ(window().sellNowButton->visible, 0);
  // The price is filled in before confirming, so the refusal can only be about the item that was
  // not dropped yet.
  Type(window().priceBox, "10");
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "Arraste um item do inventário para o espaço do anúncio.");
  window().OnItemDropped(3, stack);
  // A dropped stack is offered whole until the player types a smaller number.
  EXPECT_EQ(std::string(window().quantityBox->GetEditText()), "30");
  EXPECT_EQ(Text(window().itemInfo), "Disponível: 30");
  auto asked = Sent(kAuctionBestBidRequestType);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(ReadI32(asked[0].data() + 12), kPotion);
  EXPECT_EQ(Text(window().bestBidLine), "Maior pedido: consultando...");
  Type(window().quantityBox, "3");
  Type(window().priceBox, "100");
  // 4% and 2.5% of 300 are 12 and 7.5, together 19.5, shown as 20: the half is not dropped in the
  // player's favour.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Valor total: 300", "Taxa (4% + 2,5%): 20", "Seu gold: 1.000.000"}));
  auto bid = Record(kAuctionBestBidType, kAuctionBestBidSize);
  // The player may have swapped the item while the question was under way, so an answer counts
  // only for the item now in the dialog.
  WriteU32(bid.data() + 12, kSword);
  WriteU32(bid.data() + 16, 120);
  WriteU32(bid.data() + 20, 5);
  Send(bid);
  EXPECT_EQ(Text(window().bestBidLine), "Maior pedido: consultando...") << "an answer for another item";
  WriteU32(bid.data() + 12, kPotion);
  Send(bid);
  EXPECT_EQ(Text(window().bestBidLine), "Maior pedido: 120 (5 un.)");
  EXPECT_EQ(window().sellNowButton->visible, 1);
  // Selling at once ignores the typed 3 and 100. It takes the bid's price of 120 and the smaller
  // of stack and bid, 5 of the 30.
  Click(AuctionWindow::kSellNow);
  auto sold = Sent(kAuctionSellType);
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0].size(), static_cast<size_t>(kAuctionSellSize));
  // The record names slot 3 and also carries the item's eight encoded bytes, followed by quantity
  // and price.
  EXPECT_EQ(ReadI32(sold[0].data() + 12), 3);
  uint8_t bytes[8];
  EncodeItemData(stack, bytes);
  EXPECT_EQ(std::memcmp(sold[0].data() + 16, bytes, 8), 0);
  EXPECT_EQ(ReadI32(sold[0].data() + 24), 5) << "what the order takes of the 30";
  EXPECT_EQ(ReadI32(sold[0].data() + 28), 120);
  EXPECT_TRUE(window().DialogShown()) << "open until the result";
  Send(Listed(kAuctionResultSell, 0, 0, 5));
  EXPECT_FALSE(window().DialogShown());
}

TEST_F(AuctionDialog, TheSellChecksRefuseWithTheirNotices) {
  Click(AuctionWindow::kFirstAction + 1);
  ItemData bound;
  // An item that cannot be traded is refused when it is dropped, so the slot stays at -1 and the
  // form has nothing to sell.
  bound.ItemIndex = 446;
  window().OnItemDropped(5, bound);
  EXPECT_EQ(Notice(), "Este item não é negociável.");
  EXPECT_EQ(window().dialogSlot, -1);
  window().OnItemDropped(3, stack);
  // 40,000 * 50,001 = 2,000,040,000, just above the limit. Each factor alone is acceptable, so
  // only the product can be refused.
  Type(window().quantityBox, "40000");
  Type(window().priceBox, "50001");
  EXPECT_EQ(Lines()[2], "Total acima de 2.000.000.000.");
  EXPECT_EQ(Lines()[1], "") << "no fee for a total the confirm refuses";
  // The product of 4 * 10^18 no longer fits 32 bits but does fit a signed 64-bit number, so the
  // line shows the true total and not a wrapped one.
  Type(window().quantityBox, "2000000000");
  Type(window().priceBox, "2000000000");
  EXPECT_EQ(Lines()[0], "Valor total: 4.000.000.000.000.000.000");
  EXPECT_EQ(Lines()[1], "");
  EXPECT_EQ(window().formLines[2]->TextColor(), 0xFFFF7060u);
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "Quantidade ou preço inválido.");
  Type(window().quantityBox, "31");
  Type(window().priceBox, "10");
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "Quantidade ou preço inválido.") << "more than the stack";
  // The total of 30,000,000 is allowed, but its fee of 6.5% is 1,950,000 and the player has
  // 1,000,000. Quantity and price pass, which leaves the fee as the reason.
  Type(window().quantityBox, "30");
  Type(window().priceBox, "1000000");
  EXPECT_EQ(window().formLines[1]->TextColor(), 0xFFFF7060u) << "a fee above the gold";
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "Gold insuficiente.");
  // The dialog keeps the stack as it was when dropped. With one unit gone from the slot the two
  // differ, and the sale is refused even though price and fee are now affordable.
  objects->OwnCharacter.Inventory[3].Effects[1].Value = 29;  // split in the meantime
  Type(window().priceBox, "10");
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "O item mudou de lugar no inventário; arraste de novo.");
  EXPECT_TRUE(Sent(kAuctionSellType).empty());
  // The question about the best bid was left unanswered, and after three seconds the line stops
  // promising a reply.
  Step(3001);
  EXPECT_EQ(Text(window().bestBidLine), "Maior pedido: indisponível agora.");
  ItemData plain;
  plain.ItemIndex = kSword;
  window().OnItemDropped(4, plain);
  EXPECT_EQ(window().available, 1) << "no stack pair";
}

TEST_F(AuctionDialog, SellingToAChosenOrderWarnsAboutAnotherItem) {
  Click(AuctionWindow::kFirstTab + 1);  // "Pedidos"
  Step(350);
  Send(Orders(0, 1, 1, {{9, kSword, 5, 700, 60, 0, "Caio"}}));
  // Selecting an order and choosing to sell to it fills in its price and names its item, but the
  // player still has to drag the item in.
  window().SelectRow(0, false);
  Click(AuctionWindow::kFirstAction);  // "Vender a este"
  EXPECT_EQ(Text(window().itemName), "Arraste: Espada Longa");
  EXPECT_EQ(std::string(window().priceBox->GetEditText()), "700");
  window().OnItemDropped(3, stack);
  // The drop is accepted in spite of the warning: the dialog now holds the potion, and the chosen
  // order no longer matters.
  EXPECT_EQ(Notice(), "Este não é o item do pedido selecionado; vai virar um anúncio comum.");
  EXPECT_EQ(window().dialogItem.ItemIndex, kPotion);
}

TEST_F(AuctionDialog, BuyingAndOrderingCheckTheGoldAndSendTheirRecords) {
  // At 400,000 each, the player's 1,000,000 pays for two of the three. Four fails on the quantity,
  // three on the gold with 1,200,000, and two goes through with 800,000.
  Send(Orders(0, 1, 1, {{7, kSword, 3, 400000, 60, 0, "Bia"}}));
  window().SelectRow(0, false);
  Click(AuctionWindow::kFirstAction);
  Type(window().quantityBox, "4");
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "Quantidade ou preço inválido.") << "more than listed";
  Type(window().quantityBox, "3");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Total: 1.200.000", "Disponível: 3", "Seu gold: 1.000.000"}));
  EXPECT_EQ(window().formLines[0]->TextColor(), 0xFFFF7060u);
  Click(AuctionWindow::kConfirm);
  EXPECT_EQ(Notice(), "Gold insuficiente.");
  Type(window().quantityBox, "2");
  // Enter in the quantity box confirms the dialog just as the button does.
  Click(AuctionWindow::kQuantityBox);  // Enter
  auto bought = Sent(kAuctionBuyListingType);
  ASSERT_EQ(bought.size(), 1u);
  // The purchase names the order by its id, then the quantity and the price the player saw.
  EXPECT_EQ(ReadI32(bought[0].data() + 12), 7);
  EXPECT_EQ(ReadI32(bought[0].data() + 16), 2);
  EXPECT_EQ(ReadI32(bought[0].data() + 20), 400000);
  Send(Listed(kAuctionResultBuy, 0, 2));
  EXPECT_FALSE(window().DialogShown());

  // "Criar pedido" without a selection opens the catalogue; its pick opens the order.
  window().selectedRow = -1;
  // The same button opens the order form when an item is known, so the selection is cleared first
  // to reach the catalogue.
  Click(AuctionWindow::kFirstAction + 2);
  ASSERT_EQ(window().catalogueMode, 1);
  EXPECT_EQ(Notice(), "Escolha o item do pedido (filtre por nome, tipo e classe).");
  EXPECT_EQ(Text(window().headers[0]), "Item (catálogo)");
  EXPECT_EQ(Text(window().actionCaptions[0]), "Selecionar");
  EXPECT_EQ(window().actionButtons[2]->visible, 0);
  Click(AuctionWindow::kFirstAction);
  EXPECT_EQ(Notice(), "Selecione um item da lista.");
  window().searchBox->SetEditText("poc");
  Click(AuctionWindow::kSearchButton);
  // The list is there right after the click, without a step of the clock, because it is built from
  // the local item table.
  ASSERT_EQ(window().catalogue, (std::vector<int32_t>{kPotion}));
  EXPECT_EQ(Text(window().rows[0].second), "Consumíveis");
  Step(1000);
  EXPECT_TRUE(Searches().empty()) << "the catalogue asks the server nothing";
  window().SelectRow(0, false);
  Click(AuctionWindow::kFirstAction);
  ASSERT_EQ(window().dialogMode, AuctionWindow::kModeOrder);
  EXPECT_EQ(Text(window().itemInfo), "Qualquer refinação e adicionais.");
  Type(window().quantityBox, "10");
  Type(window().priceBox, "50");
  // An order sets its gold aside in advance: 10 * 50 = 500. No fee is taken, unlike a sale.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Gold reservado: 500", "Seu gold: 1.000.000",
                                               "Sem taxa; o que sobrar volta para você."}));
  Step(1000);
  Click(AuctionWindow::kConfirm);
  auto ordered = Sent(kAuctionBuyOrderType);
  ASSERT_EQ(ordered.size(), 1u);
  // An order names the item by index only, not by its encoded bytes, as any refinement will do.
  EXPECT_EQ(ReadI32(ordered[0].data() + 12), kPotion);
  EXPECT_EQ(ReadI32(ordered[0].data() + 16), 10);
  EXPECT_EQ(ReadI32(ordered[0].data() + 20), 50);
  // No answer to the order was sent, so the dialog is still open and has to be closed by hand.
  Click(AuctionWindow::kCancel);
  EXPECT_FALSE(window().DialogShown());
  Click(AuctionWindow::kFirstAction + 1);  // "Voltar"
  EXPECT_EQ(window().catalogueMode, 0);
}

}  // namespace
