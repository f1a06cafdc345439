// The platinum exchange in the field scene on a scripted clock: the book's columns and own
// shares, level clicks, the two-click trade with its checks and disarm, the order panel,
// results, and the book polled while idle.
#include <string>

#include "../FieldWindowFixture.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/ExchangeWindow.h"
#include "game/windows/trading/TradingHelpers.h"

namespace {

// One price level of the book. `own` is the part of `platinum` that belongs to the player, so the
// amount open to trade with others is `platinum - own`.
struct LevelSpec {
  int32_t price, platinum, own;
};
// One open order of the player. The fields stand in the order in which Book writes them; `side` is
// 0 for a buy and 1 for a sell, and `open` is what is still untraded out of `amount`.
struct OwnSpec {
  int32_t id, side, amount, open, price, minutes;
};

// Builds the book packet by byte offset. The asks' count is at 12 and their levels start at 16;
// the bids' count is at 176, which leaves 160 bytes or ten 16-byte levels for each side. Own
// orders start at 344 with 24 bytes each, so twenty fit before the waiting amounts at 824. Nothing
// here checks these limits, so a longer list would write over the next section.
std::vector<uint8_t> Book(std::initializer_list<LevelSpec> asks, std::initializer_list<LevelSpec> bids,
                          std::initializer_list<OwnSpec> own = {}, int32_t goldWaiting = 0, int32_t platinumWaiting = 0,
                          int32_t last = 0) {
  auto p = FieldWindowFixture::Record(kExchangeBookType, kExchangeBookSize);
  const auto levels = [&](int countAt, int at, std::initializer_list<LevelSpec> specs) {
    WriteU32(p.data() + countAt, static_cast<uint32_t>(specs.size()));
    int i = 0;
    for (const LevelSpec& l : specs) {
      WriteU32(p.data() + at + 16 * i, static_cast<uint32_t>(l.price));
      WriteU32(p.data() + at + 16 * i + 4, static_cast<uint32_t>(l.platinum));
      // The word at +8 is skipped and keeps what Record put there. The increment sits in the last
      // write because the three writes of a level must share one index.
      WriteU32(p.data() + at + 16 * i++ + 12, static_cast<uint32_t>(l.own));
    }
  };
  levels(12, 16, asks);
  levels(176, 180, bids);
  WriteU32(p.data() + 340, static_cast<uint32_t>(own.size()));
  int i = 0;
  for (const OwnSpec& o : own) {
    uint8_t* at = p.data() + 344 + 24 * i++;
    // The comma keeps the write and the step to the next word in one loop body, so the six fields
    // fill the 24 bytes of an entry exactly.
    for (int32_t v : {o.id, o.side, o.amount, o.open, o.price, o.minutes}) WriteU32(at, static_cast<uint32_t>(v)), at += 4;
  }
  WriteU32(p.data() + 824, static_cast<uint32_t>(goldWaiting));
  WriteU32(p.data() + 828, static_cast<uint32_t>(platinumWaiting));
  WriteU32(p.data() + 832, static_cast<uint32_t>(last));
  return p;
}

class Exchange : public FieldWindowFixture {
protected:
  // The balances are set before the toggle opens the window. The tests count on them: 1.000.000
  // gold and 50 platinum are the limits that the refusals and the filled-in amounts run into.
  Exchange() {
    clock.Advance(100000);  // a server clock well past its start, as in play
    objects->OwnCharacter.Gold = 1000000;
    g_PlatinumBalance = 50;
    scene->OnControlEvent(ExchangeWindow::kToggleControl, 0);
  }
  // The balance is a global and outlives the fixture, so it is put back for the tests that follow.
  ~Exchange() override { g_PlatinumBalance = 0; }
  ExchangeWindow& window() { return scene->exchangeWindow; }
  // The clock moves first and the window then sees the new server time, so one call stands for a
  // single frame after a pause of `ms`, not for many frames.
  void Step(uint32_t ms) {
    clock.Advance(ms);
    window().FrameMove(timer.GetServerTime());
  }
  static std::string Text(const SText* label) { return label->GetText() != nullptr ? label->GetText() : ""; }
  std::string Notice() { return Text(scene->NoticePanel->label); }
  // The refreshes are called by hand after the text is set, so that the totals and the order
  // panel's lines match the box before a test reads them.
  void Type(NumberEdit* box, const char* text) {
    box->SetEditText(text);
    window().RefreshTotal();
    window().RefreshForm();
  }
  void Click(uint32_t id) { window().OnControlEvent(id, 0); }
  // Gives the four words of each order sent since the last look: side, 1 for a trade now or 0 for
  // a standing order, platinum, and gold per platinum. Sent takes the packets away as it reads
  // them, so a second call sees only newer ones.
  std::vector<std::vector<int32_t>> Orders() {
    std::vector<std::vector<int32_t>> found;
    for (const auto& p : Sent(kExchangeOrderType))
      found.push_back({ReadI32(p.data() + 12), ReadI32(p.data() + 16), ReadI32(p.data() + 20), ReadI32(p.data() + 24)});
    return found;
  }
};

TEST_F(Exchange, TheButtonOpensItAsksTheBookAndAnEmptyBookShowsADash) {
  ASSERT_TRUE(window().IsVisible());
  EXPECT_EQ(Sent(kExchangeBookRequestType).size(), 1u);
  EXPECT_EQ(Text(window().levels[0][0].price), "") << "no book yet";
  EXPECT_EQ(Text(window().waitingLine), "A receber: nada");
  Send(Book({}, {}));
  EXPECT_EQ(Text(window().levels[0][0].price), "-");
  EXPECT_EQ(Text(window().levels[1][0].price), "-");
  EXPECT_EQ(window().levels[0][1].panel->visible, 0);
  EXPECT_EQ(Text(window().ownBoxes[0].lines[0]), "Nenhuma aberta.");
  EXPECT_EQ(window().ownBoxes[0].cancel->visible, 0);
  EXPECT_EQ(Text(window().platinumText), "Platina: 50");
  EXPECT_EQ(Text(window().goldText), "Gold: 1.000.000");
  // Polled every 5000 ms while idle, never while a request waits.
  Step(5000);
  EXPECT_TRUE(Sent(kExchangeBookRequestType).empty());
  Step(1);
  EXPECT_EQ(Sent(kExchangeBookRequestType).size(), 1u);
  Click(ExchangeWindow::kCollect);
  EXPECT_EQ(Sent(kExchangeCollectType).size(), 1u);
  // The collect request has had no answer yet, so even a pause longer than the poll interval sends
  // nothing.
  Step(6000);
  EXPECT_TRUE(Sent(kExchangeBookRequestType).empty());
  scene->OnControlEvent(ExchangeWindow::kToggleControl, 0);
  EXPECT_FALSE(window().IsVisible());
}

TEST_F(Exchange, OwnSharesAreMarkedSkippedAndNeverFilledIn) {
  // The first ask is wholly the player's (10 of 10), the first bid only in part (30 of 100). Order
  // 41 is a sell with 6 of 10 left and order 42 an untouched buy.
  Send(Book({{900, 10, 10}, {950, 20, 0}}, {{800, 100, 30}, {700, 5, 0}},
            {{41, 1, 10, 6, 900, 61}, {42, 0, 30, 30, 800, 1440}}, 1234, 3, 875));
  EXPECT_EQ(Text(window().levels[0][0].platinum), "10 *");
  EXPECT_EQ(window().levels[0][0].platinum->TextColor(), 0xFFA09888u) << "all of it the player's";
  EXPECT_EQ(Text(window().levels[1][0].platinum), "100 *");
  EXPECT_EQ(window().levels[1][0].platinum->TextColor(), 0xFFE8DCC0u);
  EXPECT_EQ(window().BestPrice(0), 950) << "the own-only level is no offer";
  EXPECT_EQ(window().BestPrice(1), 800);
  EXPECT_EQ(Text(window().lastPriceText), "Último: 875");
  EXPECT_EQ(Text(window().waitingLine), "A receber: 1.234 gold e 3 platina");
  EXPECT_EQ(Text(window().ownBoxes[0].lines[0]), "Platina: 6/10");
  // The total counts only what is still open: 6 x 900 = 5.400, not 10 x 900.
  EXPECT_EQ(Text(window().ownBoxes[0].lines[2]), "Total: 5.400");
  EXPECT_EQ(Text(window().ownBoxes[0].time), "1h 1m");
  // With nothing traded yet the line shows the amount alone, without the "30/30" form.
  EXPECT_EQ(Text(window().ownBoxes[1].lines[0]), "Platina: 30");
  window().PickLevel(0, 0);
  EXPECT_EQ(std::string(window().priceBox->GetEditText()), "900");
  EXPECT_EQ(std::string(window().platinumBox->GetEditText()), "") << "nothing of another player to take";
  window().PickLevel(1, 0);
  // The amount filled in is the smaller of what others bid (100 - 30 = 70) and what the player
  // owns (50).
  EXPECT_EQ(std::string(window().platinumBox->GetEditText()), "50") << "70 offered, 50 owned";
  // Order 42 already stands on the buy side, so the panel must stay shut and `orderAction` remains
  // -1.
  window().OpenOrderPanel(ExchangeWindow::kBuyOrder);
  EXPECT_EQ(Notice(), "Você já tem uma ordem de compra aberta. Cancele-a para criar outra.");
  EXPECT_EQ(window().orderAction, -1);
  Click(ExchangeWindow::kCancelSell);
  auto cancels = Sent(kExchangeCancelType);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(ReadI32(cancels[0].data() + 12), 41);
}

TEST_F(Exchange, TradingNowTakesTwoClicksAndItsChecks) {
  Send(Book({{1000, 40, 0}}, {{900, 40, 0}}));
  const struct {
    const char* amount;
    const char* price;
    int32_t action;
    const char* notice;
  } refusals[] = {
      {"", "1000", ExchangeWindow::kBuyNow, "Informe a quantidade de platina e o gold por platina (ou clique num preço do livro)."},
      {"100000", "20001", ExchangeWindow::kBuyNow, "Quantidade ou preço inválido."},
      {"5000", "1000", ExchangeWindow::kBuyNow, "Gold insuficiente."},
      {"51", "900", ExchangeWindow::kSellNow, "Platina insuficiente."},
      {"10", "999", ExchangeWindow::kBuyNow, "A platina mais barata custa mais que o seu preço. Clique nela no livro."},
      {"10", "901", ExchangeWindow::kSellNow, "O melhor pedido de compra paga menos que o seu preço. Clique nele no livro."},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.notice);
    Type(window().platinumBox, r.amount);
    Type(window().priceBox, r.price);
    // A refused click must not arm the action. If it did, the second click would count as the
    // confirmation and send an order.
    for (int click = 0; click < 2; ++click) {
      Click(ExchangeWindow::kFirstAction + static_cast<uint32_t>(r.action));
      EXPECT_EQ(Notice(), r.notice);
      EXPECT_EQ(window().armedAction, -1);
    }
  }
  Type(window().platinumBox, "100000");
  Type(window().priceBox, "20001");
  EXPECT_EQ(Text(window().totalLine), "Total acima de 2 bilhões de gold.");
  Type(window().platinumBox, "10");
  Type(window().priceBox, "1000");
  EXPECT_EQ(Text(window().totalLine), "Total: 10.000 gold");
  Click(ExchangeWindow::kFirstAction);
  EXPECT_EQ(Text(window().actionCaptions[0]), "Confirmar?");
  EXPECT_EQ(Notice(),
            "Comprar até 10 platina pagando no máximo 1.000 gold cada (só o que houver no melhor preço). Clique de novo para "
            "confirmar.");
  EXPECT_TRUE(Orders().empty());
  Step(4001);
  EXPECT_EQ(Text(window().actionCaptions[0]), "Comprar agora") << "disarmed after 4 s";
  Click(ExchangeWindow::kFirstAction);
  // One millisecond short of the 4 s limit, so the action is still armed and the next click
  // confirms it.
  Step(3999);
  Click(ExchangeWindow::kFirstAction);
  EXPECT_EQ(Orders(), (std::vector<std::vector<int32_t>>{{0, 1, 10, 1000}}));
  auto result = Record(kExchangeResultType, kExchangeResultSize);
  WriteU32(result.data() + 12, kExchangeResultOrder);
  // Only 7 of the 10 asked for were traded; the notice must report the amount and price in the
  // result, not those typed.
  WriteU32(result.data() + 20, 7);
  WriteU32(result.data() + 24, 1000);
  Send(result);
  EXPECT_EQ(Notice(), "Comprou 7 platina a 1.000 gold cada.");
  // Orders() above has already taken away the earlier book requests, so the one counted here comes
  // from the result.
  EXPECT_EQ(Sent(kExchangeBookRequestType).size(), 1u) << "a result asks the book at once";
}

TEST_F(Exchange, AStandingOrderCrossingTheBookSaysSoAndClosesOnSuccess) {
  Send(Book({{1000, 40, 0}}, {}));
  // The price typed in the main box is carried into the panel: 5 platinum there give 5 x 1000 =
  // 5.000 without a price being typed again.
  Type(window().priceBox, "1000");
  Click(ExchangeWindow::kFirstAction + 1);  // "Pedido de compra"
  ASSERT_EQ(window().orderAction, ExchangeWindow::kBuyOrder);
  EXPECT_EQ(Text(window().orderTitle), "Ordem de compra");
  Type(window().panelPlatinum, "5");
  EXPECT_EQ(Text(window().panelLines[0]), "Total: 5.000 gold");
  EXPECT_EQ(Text(window().panelLines[2]), "Reservado até negociar.");
  EXPECT_EQ(Text(window().panelLines[3]), "Parte negocia já a 1.000");
  // The best ask is 1000, so a bid of 1000 trades at once while 999 only waits in the book, and
  // the line about trading now disappears.
  Type(window().panelPrice, "999");
  EXPECT_EQ(Text(window().panelLines[3]), "");
  Click(ExchangeWindow::kFirstAction + 2);
  EXPECT_EQ(window().armedAction, -1) << "only the panel reacts while it is open";
  Click(ExchangeWindow::kPanelConfirm);
  // The second word is 0 here, where the immediate trade in the test above sends 1.
  EXPECT_EQ(Orders(), (std::vector<std::vector<int32_t>>{{0, 0, 5, 999}}));
  auto result = Record(kExchangeResultType, kExchangeResultSize);
  WriteU32(result.data() + 12, kExchangeResultOrder);
  Send(result);
  EXPECT_EQ(Notice(), "Ordem criada. Ela fica no livro até alguém negociar.");
  EXPECT_EQ(window().orderAction, -1);
  // The text depends on more than the code: code 5 reads differently for a cancel and for an
  // order, and code 1 on an order changes its text when the gold word is 5.
  const struct {
    int32_t type, code, gold, platinum;
    const char* notice;
  } cases[] = {
      {kExchangeResultOrder, 1, 0, 0, "Não foi possível confirmar a operação. Confira seu saldo e suas ordens; se faltar algo, fale com a equipe."},
      {kExchangeResultOrder, 1, 5, 0, "Câmbio indisponível no momento. Tente de novo."},
      {kExchangeResultCancel, 5, 0, 0, "Esta ordem não está mais aberta."},
      {kExchangeResultOrder, 5, 0, 0, "Não há oferta de outro jogador a esse preço."},
      {kExchangeResultCollect, 0, 1500, 2, "Recebido: 1.500 gold e 2 platina."},
      {kExchangeResultCancel, 0, 0, 0, "Ordem cancelada. O que sobrava voltou para você."},
      {kExchangeResultCollect, 3, 0, 0, "Gold insuficiente."},
  };
  // One packet is reused, so all four words are written each time; otherwise a value from the row
  // before would leak into the next.
  for (const auto& c : cases) {
    WriteU32(result.data() + 12, static_cast<uint32_t>(c.type));
    WriteU32(result.data() + 16, static_cast<uint32_t>(c.code));
    WriteU32(result.data() + 28, static_cast<uint32_t>(c.gold));
    WriteU32(result.data() + 32, static_cast<uint32_t>(c.platinum));
    Send(result);
    EXPECT_EQ(Notice(), c.notice);
  }
}

}  // namespace
