#include "DemoFolderArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GameArt.h"
#include "SceneFileWriters.h"

namespace scenefiles {

std::map<int, std::string> DemoStringTexts() {
  return {
      // The four classes; the demo knight is of class 1.
      {122, "Cavaleiro"},
      // The knight's attribute and skill trees (in the character window's rows and over the
      // skill window's trees): the shield bash's tree, the frost strike's and the thrust's.
      {246, "Vigor"}, {247, "Escudo"}, {248, "Gelo"}, {249, "Lâmina"}, {110, "Escudo"}, {111, "Gelo"},
      {112, "Lâmina"},
      // A skill's tooltip: its reach, mana, power and element (by the element's name).
      {49, "Alcance: %d"}, {50, "Mana: %d"}, {51, "Poder: %d"}, {52, "Elemento: %s"}, {116, "Físico"},
      {117, "Fogo"}, {118, "Gelo"}, {119, "Raio"}, {120, "Veneno"}, {481, "Sagrado"},
      // The character window's bonus row, which the game fills with two numbers: the step of
      // the character's name code and the experience rate's share of the level, in per cent.
      {304, "%d  (%d%%)"},
      // An attribute's plus button once the attribute stands at its cap.
      {39, "Este atributo já está no limite."},
      // Death: the question a left click (or the fall itself) opens, and the self-revival's
      // on a right click with that skill on the bar.
      {27, "Você morreu. Voltar à cidade?"}, {227, "Reviver aqui com a sua habilidade?"},
      // A skill tried without the mana it costs.
      {30, "Mana insuficiente."},
      // Chat: the flood refusal, the reply's label in the echo of "/r", the shout channel's
      // command word, and the filter switch's row.
      {33, "Aguarde um pouco antes de falar de novo."}, {61, "resposta"}, {389, "gritar"},
      {452, "Filtro da conversa: "}, {446, "ligado"}, {447, "desligado"},
      // Party: an invitation's two chat rows, and a new invitation sent before answering one.
      {62, "%s convida você para o grupo."}, {63, "Clique no convite de %s para aceitar."},
      {156, "Responda primeiro ao convite de grupo."},
      // The trade another player asks for: the question (the game fills in the partner's
      // name and level) over its second line; then the notices of a trade asked for while
      // one is open, of a partner gone out of view before the answer, and of the accept
      // switch clicked again within two seconds.
      {64, "%s (nível %s) quer trocar."}, {28, "Aceitar a troca?"},
      {35, "Você já está em uma troca."}, {37, "O parceiro da troca não está à vista."},
      {41, "Aguarde um pouco antes de mudar a confirmação."},
      // The inventory and the shop: no free cell, a stack split's box and its refusal, and
      // the question of a sale.
      {1, "Não há espaço no inventário."}, {408, "Quantos itens separar?"}, {409, "Digite um número."},
      {342, "Vender %s?"}, {343, "A venda não pode ser desfeita."},
      // The text-input box's labels: gold put into the storage, offered in a trade, taken out
      // of the storage; and an item's text, which the game takes only as a valid name.
      {136, "Quanto ouro guardar?"}, {137, "Quanto ouro oferecer na troca?"}, {138, "Quanto ouro retirar?"},
      {349, "Digite um nome:"},
  };
}

std::map<int, std::string> FieldWindowCaptions() {
  return {
      // The bulletin board's column titles.
      {70, "Nº"}, {71, "Título"}, {72, "Autor"}, {73, "Lido"}, {74, "Data"},
      {300, "Personagem"},
      // The character window's left column.
      {310, "Nome"}, {311, "Classe"}, {312, "Nível"}, {313, "Experiência"}, {314, "Próximo_nível"},
      {315, "Vida"}, {316, "Magia"}, {317, "Bônus"}, {318, "Emblemas"}, {319, "Força"}, {320, "Inteligência"},
      {321, "Destreza"}, {322, "Tamanho"},
      // Its right column.
      {323, "Ataque"}, {324, "Habilidade"}, {325, "Velocidade"}, {326, "Defesa"}, {327, "Vel._de_ataque"},
      {328, "Crítico"}, {329, "Res._fogo"}, {330, "Res._gelo"}, {331, "Res._raio"}, {332, "Res._veneno"},
      {333, "Pontos_livres"}, {334, "Pontos_extras"}, {336, "Platina"},
      {337, "Ouro_guardado"},
      // The sixteen percentages.
      {340, "Dano"}, {341, "Defesa"}, {342, "Exp._extra"}, {343, "Ouro_extra"}, {344, "Vampirismo"},
      {345, "Esquiva"}, {346, "Sorte"}, {347, "Bloqueio"}, {348, "Aparar"}, {349, "Precisão"},
      {350, "Alcance"}, {351, "Perfuração"}, {352, "Golpe_duplo"}, {353, "Reflexo"}, {354, "Bônus_1"},
      {355, "Bônus_2"},
      // The inventory, the shop, the skill window and the system menu.
      {360, "Inventário"}, {361, "Ouro"}, {362, "Platina"}, {363, "Loja"}, {364, "Clique_num_item_para_comprar"},
      {365, "Seu_ouro"}, {366, "Habilidades"}, {367, "Moedas"}, {368, "Missões"},
      {375, "Especiais"}, {376, "Comuns"}, {377, "Pontos_de_habilidade"},
      {370, "Menu"}, {371, "Canal"}, {372, "Sair_das_lojas"}, {373, "Sair_do_jogo"}, {374, "Voltar"},
      // The trade window's title and the captions of its two accept switches: the player's
      // own, and the partner's mark.
      {384, "Troca"}, {385, "Confirmar"}, {386, "Confirmado"},
      // The destination window's buttons (its "Fechar" closes the help window too) and the
      // text-input box's.
      {390, "Ir"}, {391, "Fechar"}, {393, "OK"}, {394, "Cancelar"},
      // The help window's title and its four page tabs; the last names the message log's tip.
      {395, "Ajuda"}, {396, "Interface"}, {397, "Comandos"}, {398, "Outros"}, {399, "Mensagens"},
      // The minimap's title.
      {392, "Mapa"},
      // The party panel's title, what its header says without a party, and its leave button.
      {kPartyTitleText, "Grupo"}, {kNoPartyText, "vazio"}, {kAutoAnswerText, "Auto-aceitar"}, {kLeavePartyText, "Sair"},
  };
}

std::map<int, uint32_t> DemoItemIcons() {
  using namespace texturefiles;
  return {{kDemoSwordItem, kSwordIcon},        {kDemoShieldItem, kShieldIcon},
          {kDemoLifePotionItem, kPotionIcon},  {kDemoManaPotionItem, kManaPotionIcon},
          {kDemoMountItem, kMountIcon},        {kDemoHelmItem, kHelmIcon},
          {kDemoArmourItem, kArmourIcon},      {kDemoLongSwordItem, kGoldenSwordIcon},
          {kShopStoreItem, kChestIcon}};
}

void PriceDemoItems(std::vector<tables::ItemSpec>& items) {
  const std::map<int, int32_t> prices = {{kDemoSwordItem, 300},     {kDemoShieldItem, 250},
                                         {kDemoLifePotionItem, 40}, {kDemoManaPotionItem, 40},
                                         {kDemoHelmItem, 180},      {kDemoArmourItem, 420}};
  for (tables::ItemSpec& item : items)
    if (const auto price = prices.find(item.index); price != prices.end()) item.price = price->second;
  for (tables::ItemSpec& item : items) {
    if (item.index == kDemoLifePotionItem) item.name = "Poção de vida";
    if (item.index == kDemoHelmItem) item.name = "Elmo de ferro";
    if (item.index == kDemoArmourItem) item.name = "Armadura de placas";
    if (item.index == kDemoSwordItem) item.name = "Espada curta";
    if (item.index == kDemoShieldItem) item.name = "Escudo de carvalho";
  }
}

void GiveDemoSwordsTheirReach(std::vector<tables::ItemSpec>& items) {
  constexpr int16_t kReachCode = 27, kSwordReach = 2;
  for (tables::ItemSpec& item : items)
    if (item.index == kDemoSwordItem || item.index == kDemoLongSwordItem)
      item.effects.emplace_back(kReachCode, kSwordReach);
}

std::vector<tables::HelpSpec> DemoItemHelp() {
  return {{kDemoSwordItem, {{0xFFFFFF, "Uma espada simples de aço."}}},
          {kDemoShieldItem, {{0xFFFFFF, "Madeira de carvalho com aro de ferro."}}},
          {kDemoLifePotionItem, {{0x80FF80, "Recupera 100 pontos de vida."}, {0xFFFFFF, "Tecla Q: beber."}}},
          {kDemoManaPotionItem, {{0x80C0FF, "Recupera 50 pontos de magia."}, {0xFFFFFF, "Tecla W: beber."}}},
          {kDemoLongSwordItem, {{0xCC9900, "Forjada nas minas de Velmora."}}}};
}

std::vector<std::pair<uint32_t, std::string>> DemoHelpLines() {
  return {{0xFFE8A0, "Bem-vindo a Rynhallow!"},
          {0xFFFFFF, "Clique direito no chão: andar."},
          {0xFFFFFF, "Clique num monstro: escolher; outro: atacar."},
          {0xFFFFFF, "1, 2, 3: habilidades. Q, W: poções."},
          {0xFFFFFF, "Enter: escrever na conversa; Enter: enviar."},
          {0xFFFFFF, "/nome texto: sussurrar. +: conversa maior."},
          {0xFFFFFF, "I inventário, C personagem, S habilidades,"},
          {0xFFFFFF, "X missões, M mapa, P grupo, Tab câmera."},
          {0xFFFFFF, "Esc fecha janelas; sem janela: o menu,"},
          {0xFFFFFF, "com as Opções e a saída do jogo."}};
}

std::vector<std::pair<std::string, std::vector<std::pair<uint32_t, std::string>>>> DemoHelpPages() {
  constexpr uint32_t kTitle = 0xFFE8A0, kLine = 0xFFFFFF;
  return {{"UI/interface.txt",
           {{kTitle, "A tela do jogo"},
            {kLine, "Em cima, à esquerda: vida e mana."},
            {kLine, "Em cima, no meio: o alvo escolhido."},
            {kLine, "Embaixo: as habilidades e as poções."},
            {kLine, "As espadas cruzadas da barra ligam e"},
            {kLine, "desligam o ataque automático."},
            {kLine, "À direita, em cima: o menu das janelas,"},
            {kLine, "da ajuda, das opções e dos amigos."},
            {kLine, "Embaixo, à esquerda: a conversa."},
            {kLine, "A carta piscando: mensagens novas."}}},
          {"UI/command.txt",
           {{kTitle, "Teclas e comandos"},
            {kLine, "Clique direito no chão: andar."},
            {kLine, "Clique num monstro: escolher; outro: atacar."},
            {kLine, "Espaço: prender o ataque no alvo."},
            {kLine, "1, 2, 3: habilidades. Q, W: poções."},
            {kLine, "I inventário, C personagem, S habilidades,"},
            {kLine, "X missões, M mapa, P grupo, Tab câmera."},
            {kLine, "Enter: escrever na conversa; Enter: enviar."},
            {kLine, "/nome texto: sussurrar. +: conversa maior."},
            {kLine, "Roda do mouse: aproximar e afastar."},
            {kLine, "Esc fecha janelas; sem janela: o menu."}}},
          {"UI/etc.txt",
           {{kTitle, "Outros"},
            {kLine, "Troca: aceite o pedido e clique nos"},
            {kLine, "itens do inventário; depois, Confirmar."},
            {kLine, "Ouro na troca: a moeda ao lado do ouro."},
            {kLine, "Amigos: o último botão do menu; clique"},
            {kLine, "no nome piscando para aceitar."},
            {kLine, "Grupo: clique no convite para entrar."},
            {kLine, "Caído fora da cidade: a pergunta leva"},
            {kLine, "de volta à cidade."}}}};
}

namespace {

struct DemoQuest {
  int32_t number;
  const char* title;
  std::vector<const char*> lines;
};

const std::vector<DemoQuest>& DemoQuests() {
  // Each line within the text box's width (about 40 letters).
  static const std::vector<DemoQuest> quests = {
      {1, "Os golens da colina",
       {"Golens de pedra rondam a colina", "fora da cidade. Derrote um golem", "e pegue o que ele deixar.",
        "Recompensa: 500 de ouro."}},
      {20, "A espada do mercador",
       {"Na praça, o mercador vende uma", "espada dourada. Compre-a e", "ponha-a na mão do cavaleiro.",
        "Recompensa: 200 de experiência."}},
      {40, "Companheiros de viagem",
       {"Bia procura companheiros.", "Aceite o convite dela para o grupo.", "Recompensa: 5 poções."}},
      {60, "O templo de Velmora",
       {"Os sacerdotes do templo pedem ajuda.", "Volte quando chegar ao nível 59."}},
  };
  return quests;
}

}  // namespace

std::string DemoQuestSubjects() {
  std::vector<std::pair<int32_t, std::pair<uint32_t, std::string>>> subjects;
  for (const DemoQuest& quest : DemoQuests()) subjects.push_back({quest.number, {0xFFFFFF, quest.title}});
  return WriteNumberedLines(subjects);
}

std::string DemoQuestContents() {
  constexpr size_t kLinesPerQuest = 20;
  std::string text;
  for (const DemoQuest& quest : DemoQuests()) {
    std::vector<std::pair<uint32_t, std::string>> lines = {{0xFFE8A0, quest.title}};
    for (const char* line : quest.lines) lines.push_back({0xFFFFFF, line});
    // Empty lines fill the quest's twenty: the window shows no row for them.
    text += WriteColorLines(lines) + std::string(kLinesPerQuest - lines.size(), '\n');
  }
  return text;
}

namespace {

constexpr int32_t kFirstMinimapTexture = 450;
constexpr uint32_t kTile = 128;
constexpr uint32_t kWater = 0xFF2A5A8C;

// One field's tile: the ground's colours shaded by the slope towards the north-west light.
texturefiles::Canvas LandTile(const terrain::FieldSpec& field) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kTile) * kTile);
  const auto height = [&](int column, int row) {
    return field.tiles[static_cast<size_t>(std::clamp(row, 0, terrain::kTiles - 1) * terrain::kTiles +
                                           std::clamp(column, 0, terrain::kTiles - 1))]
        .height;
  };
  for (uint32_t py = 0; py < kTile; ++py)
    for (uint32_t px = 0; px < kTile; ++px) {
      const int column = static_cast<int>(px) / 2, row = terrain::kTiles - 1 - static_cast<int>(py) / 2;
      const uint32_t colour = field.tiles[static_cast<size_t>(row * terrain::kTiles + column)].colour;
      const float slope = static_cast<float>(height(column - 1, row + 1) - height(column, row)) / 40.0f;
      const float light = std::clamp(1.0f + slope, 0.6f, 1.3f);
      const auto lit = [&](int shift) {
        return static_cast<uint32_t>(std::clamp(static_cast<float>(colour >> shift & 0xFF) * light, 0.0f, 255.0f)) << shift;
      };
      pixels[static_cast<size_t>(py) * kTile + px] = 0xFF000000 | lit(16) | lit(8) | lit(0);
    }
  return texturefiles::Canvas(kTile, kTile, std::move(pixels));
}

}  // namespace

std::vector<texturefiles::UiPicture> DemoMinimapTiles(const std::vector<terrain::FieldSpec>& fields) {
  std::vector<texturefiles::UiPicture> tiles;
  int32_t index = kFirstMinimapTexture;
  for (int row = 15; row <= 17; ++row)
    for (int column = 15; column <= 18; ++column) {
      const auto land = std::find_if(fields.begin(), fields.end(),
                                     [&](const terrain::FieldSpec& f) { return f.fieldX == column && f.fieldY == row; });
      texturefiles::Canvas tile = land != fields.end() ? LandTile(*land) : texturefiles::Canvas(kTile, kTile, kWater);
      if (land == fields.end())
        for (int wave = 0; wave < 6; ++wave)
          tile.Stroke({10.0f + 17 * static_cast<float>(wave), 20.0f + 19 * static_cast<float>(wave)},
                      {30.0f + 17 * static_cast<float>(wave), 20.0f + 19 * static_cast<float>(wave)}, 2, 0x60A0C8F0);
      char name[48];
      std::snprintf(name, sizeof name, "UI\\m%02d%02d.rnt", column, row);
      tiles.push_back({index++, name, std::move(tile)});
    }
  return tiles;
}

}  // namespace scenefiles
