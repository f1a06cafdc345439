/*
 * Resolves a monster name to its hunting region and cell by scanning a constant table from top to
 * bottom. The one-argument lookup passes the built-in table to the two-argument one, which
 * compares the name as given and, only if that fails, a tidied copy. Both passes share one
 * matcher, so they follow the same case rule. The result points into the table searched, so it
 * stays valid only as long as that table does.
 */
#include "game/field/hunt/HuntLocations.h"

#include <string>

#include "game/core/data/KeyValueLines.h"

namespace {

// Limits only the tidied copy: a table name longer than this can be found by the first pass alone.
constexpr size_t kNormalisedLength = 31;

// The monster name is the key. Cells repeat, as with Lobo Cinzento and Cogumelo Venenoso, both at
// 2100, 2100, so a cell does not identify a row.
constexpr HuntLocation kHuntLocations[] = {
    {"Lobo Cinzento", "Vale Verde", 2100, 2100},
    {"Javali", "Floresta Escura", 2307, 1861},
    {"Aranha Gigante", "Pantano Cinzento", 2564, 1722},
    {"Goblin", "Deserto Vermelho", 1221, 1533},
    {"Esqueleto", "Montanhas Geladas", 3628, 3104},
    {"Zumbi", "Cavernas Antigas", 1685, 2915},
    {"Morcego", "Costa Azul", 2902, 2326},
    {"Urso Pardo", "Ruinas do Norte", 2609, 3537},
    {"Serpente", "Vale Verde", 2116, 2108},
    {"Escorpiao", "Floresta Escura", 2323, 1869},
    {"Orc Guerreiro", "Pantano Cinzento", 2580, 1730},
    {"Orc Arqueiro", "Deserto Vermelho", 1237, 1501},
    {"Troll", "Montanhas Geladas", 3604, 3112},
    {"Golem de Pedra", "Cavernas Antigas", 1661, 2923},
    {"Golem de Gelo", "Costa Azul", 2918, 2334},
    {"Lagarto", "Ruinas do Norte", 2625, 3505},
    {"Harpia", "Vale Verde", 2132, 2116},
    {"Fantasma", "Floresta Escura", 2339, 1877},
    {"Espectro", "Pantano Cinzento", 2556, 1738},
    {"Ogro", "Deserto Vermelho", 1213, 1509},
    {"Minotauro", "Montanhas Geladas", 3620, 3120},
    {"Gnoll", "Cavernas Antigas", 1677, 2931},
    {"Kobold", "Costa Azul", 2934, 2302},
    {"Bandido", "Ruinas do Norte", 2601, 3513},
    {"Ladrao", "Vale Verde", 2108, 2124},
    {"Cultista", "Floresta Escura", 2315, 1885},
    {"Feiticeiro", "Pantano Cinzento", 2572, 1706},
    {"Cavaleiro Negro", "Deserto Vermelho", 1229, 1517},
    {"Lobo Branco", "Montanhas Geladas", 3636, 3128},
    {"Yeti", "Cavernas Antigas", 1653, 2939},
    {"Mumia", "Costa Azul", 2910, 2310},
    {"Verme da Areia", "Ruinas do Norte", 2617, 3521},
    {"Caranguejo", "Vale Verde", 2124, 2132},
    {"Sereia", "Floresta Escura", 2331, 1853},
    {"Tritao", "Pantano Cinzento", 2588, 1714},
    {"Gargula", "Deserto Vermelho", 1205, 1525},
    {"Diabrete", "Montanhas Geladas", 3612, 3136},
    {"Sapo Gigante", "Cavernas Antigas", 1669, 2907},
    {"Sanguessuga", "Costa Azul", 2926, 2318},
    {"Planta Carnivora", "Ruinas do Norte", 2633, 3529},
    {"Cogumelo Venenoso", "Vale Verde", 2100, 2100},
    {"Ent", "Floresta Escura", 2307, 1861},
    {"Fada Sombria", "Pantano Cinzento", 2564, 1722},
    {"Elemental de Fogo", "Deserto Vermelho", 1221, 1533},
    {"Elemental de Agua", "Montanhas Geladas", 3628, 3104},
    {"Elemental de Terra", "Cavernas Antigas", 1685, 2915},
    {"Elemental de Ar", "Costa Azul", 2902, 2326},
    {"Basilisco", "Ruinas do Norte", 2609, 3537},
    {"Quimera", "Vale Verde", 2116, 2108},
    {"Hidra", "Floresta Escura", 2323, 1869},
    {"Grifo", "Pantano Cinzento", 2580, 1730},
    {"Wyvern", "Deserto Vermelho", 1237, 1501},
    {"Dragao Jovem", "Montanhas Geladas", 3604, 3112},
    {"Necromante", "Cavernas Antigas", 1661, 2923},
    {"Vampiro", "Costa Azul", 2918, 2334},
    {"Lobisomem", "Ruinas do Norte", 2625, 3505},
    {"Cao Infernal", "Vale Verde", 2132, 2116},
    {"Rei Goblin", "Floresta Escura", 2339, 1877},
};

// The first matching row wins, so a later row with the same name would never be returned.
const HuntLocation* Match(std::string_view name, std::span<const HuntLocation> table) {
  for (const HuntLocation& row : table)
    if (EqualsIgnoringCase(row.monster, name)) return &row;
  return nullptr;
}

// Leading and trailing blanks dropped, runs of blanks made one, at most 31 characters.
std::string Normalised(std::string_view name) {
  std::string out;
  for (char c : name) {
    // Tested before each append, so the copy stops at exactly 31 characters. Blanks already
    // skipped do not count towards them.
    if (out.size() == kNormalisedLength) break;
    // Only the space character counts as a blank; a tab is kept. "  Orc   Arqueiro " becomes "Orc
    // Arqueiro": leading spaces find the copy empty, repeated ones find a space at its end.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::span<const HuntLocation> HuntLocationTable() { return kHuntLocations; }

const HuntLocation* FindHuntLocation(std::string_view monster) { return FindHuntLocation(monster, kHuntLocations); }

const HuntLocation* FindHuntLocation(std::string_view monster, std::span<const HuntLocation> table) {
  if (monster.empty()) return nullptr;
  // The name as given goes first, so a table row with unusual spacing or more than 31 characters
  // can still match.
  if (const HuntLocation* row = Match(monster, table)) return row;
  const std::string normalised = Normalised(monster);
  // A name of spaces alone is not empty on entry but tidies to nothing, hence this second test.
  return normalised.empty() ? nullptr : Match(normalised, table);
}
