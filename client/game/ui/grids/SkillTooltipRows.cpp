// The rows of a skill icon's tooltip: range, mana, power, element, the requirements and
// class, or the written-out rows of six skills; in the skill master's window the learning
// cost and the skill's description list.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/SkillRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/data/Weather.h"
#include "game/core/scene/TextLists.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/WeaponDamage.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"

namespace {

// Writes skill rows through a TooltipBuild, which tracks the rows used and the next free one.
// AddSkillRows looks for a written-out entry first; otherwise it fills rows 0 to 3 from the skill
// table and the player's record and lets the requirements follow from row 4.
// WriteSkillLearningPrice is a separate entry that uses the last row for the cost and fills the
// description list. A missing player record is allowed throughout: the bracketed personal numbers
// are left out and the requirements turn red.
constexpr const char* kDescriptionFile = "UI\\descskillm.txt";
constexpr int kGroupLabels[12] = {107, 108, 109, 110, 111, 112, 113, 114, 115, 133, 134, 135};
constexpr int kElementNames[6] = {116, 117, 118, 119, 120, 481};

struct LabelledRow {
  const char* label;
  const char* value;
  bool green;
};

struct SpecialSkill {
  int skill;
  // Unused entries are null, and a null label ends the rows. With the notes an entry can fill at
  // most eleven rows.
  LabelledRow rows[7];
  const char* notes[4];
};

// Written out for the skills whose numbers say little; "%d" values are filled in below.
constexpr SpecialSkill kSpecialSkills[] = {
    {65,
     {{"Tipo", "Skill Passiva", true}, {"Absorcao", "+100 dano (fixo)", true}, {"Bonus extra", "+75 com escudo OU Eden", true},
      {"Total maximo", "175 absorcao", true}, {"Efeito", "Reduz dano recebido (flat)", false}},
     {"Absorve parte do dano antes do HP.", "Com escudo equipado ou Eden aprendido,", "a absorcao sobe de 100 para 175."}},
    {67,
     {{"Tipo", "Skill Passiva", true}, {"Requisito", "Escudo equipado", true}, {"Defesa", "+2% AC + Special/2", true},
      {"Seu bonus", "+%d DEF agora (Special %d)", true}, {"Reflecto", "10% do dano recebido", true},
      {"Cap reflecto", "350", true}, {"Req. reflecto", "Eden aprendido", false}},
     {"Formula: Reflecto = DanoRecebido / 10", "(maximo 350). So ativa com Eden.", "Devolve o dano ao atacante."}},
    {69,
     {{"Tipo", "Skill Passiva", true}, {"Todas forms", "+3 ATK% / +25 HP%", true}, {"Escopo", "Lobisomem a Eden", false}},
     {"Fortalece todas as transformacoes.", "Soma ATK% e HP% base de cada forma."}},
    {71,
     {{"Tipo", "Transformacao / 8a skill", true}, {"Bonus passivo", "+8% HP / +700 HP / +200 ATK", true},
      {"Libera", "Reflecto do Escudo Tormento", true}, {"Tambem", "+75 absorcao (Coracao Lobo)", true}},
     {"Oitava skill do BeastMaster.", "Sem Eden, o Escudo do Tormento", "nao devolve dano aos atacantes."}},
    {103,
     {{"Alcance da Skill", "%d", true}, {"Mana", "5% do max/s (enquanto ativa)", true}, {"Dano em si", "2% HP max/s", true},
      {"Dano em alvos", "4% HP max/s (raio 2)", true}, {"Lentidao", "-1 movimento (portador)", true},
      {"Propriedades", "Fogo / Aura", false}},
     {"Aura de fogo em toggle. Use novamente", "para ativar ou desativar.", "Consome mana e HP por segundo enquanto ativa.",
      "Causa lentidao ao portador."}},
    {104,
     {{"Alcance da Skill", "%d", true}, {"Mana", "10% do max/s (enquanto ativa)", true},
      {"Portador", "-2 movimento / -30% atk speed", true}, {"Area (raio 2)", "-3 movimento / -30% atk speed", true},
      {"Propriedades", "Gelo / Aura", false}},
     {"Aura de gelo em toggle. Use novamente", "para ativar ou desativar.", "Incompativel com Imolacao (uma desativa a outra).",
      "Desintoxicar remove o debuff e concede imunidade."}},
};

const SpecialSkill* FindSpecial(int skill) {
  for (const SpecialSkill& special : kSpecialSkills)
    if (special.skill == skill) return &special;
  return nullptr;
}

const SkillDataEntry* SkillRow(int skill) {
  return skill >= 0 && skill < kSkillCount ? &g_SkillData[static_cast<size_t>(skill)] : nullptr;
}

// The player's skill-group value of group 0..2.
int32_t GroupValue(const CharacterRecord& me, int group) {
  // Attributes[0] belongs to no group; the groups are entries 1 to 3. A group outside the range
  // reads the nearest one.
  return me.Status.Attributes[1 + std::clamp(group, 0, 2)];
}

std::string GroupLabel(int32_t q) {
  return q >= 0 && q < 12 ? StrDef(kGroupLabels[q]) : "";
}

void AddSpecialRows(TooltipBuild& b, const SpecialSkill& special) {
  const CharacterRecord* me = OwnCharacterRecord();
  const SkillDataEntry* skill = SkillRow(special.skill);
  int row = 0;
  for (const LabelledRow& line : special.rows) {
    if (line.label == nullptr) break;
    std::string value = line.value;
    // Half the value is shown beside the value itself: 200 gives "+100 DEF agora (Special 200)".
    if (special.skill == 67 && std::strstr(line.value, "%d") != nullptr) {
      const int64_t special2 = me != nullptr ? me->Status.Attributes[3] : 0;
      value = FillFormat(line.value, {special2 / 2, special2});
    } else if (std::strcmp(line.value, "%d") == 0) {
      value = FillFormat("%d", {skill != nullptr ? skill->Range : 0});
    }
    SText* text = b.Row(row++);
    if (line.green) SetTooltipRowGreen(text, line.label, value.c_str());
    else SetTooltipRowWhite(text, line.label, value.c_str());
  }
  for (const char* note : special.notes)
    if (note != nullptr) SetTooltipRowOrange(b.Row(row++), note);
  // Leaves the next free row to whatever is added after these.
  b.n = row;
}

// The weather a skill's power is shown for: the desert's kind at its fields, else the
// field's weather.
int WeatherKind(const KNFieldScene& scene) {
  if (scene.Player != nullptr) {
    // A field is 128 units wide: x 3500 and z 2700 lie in field 27, 21 and give the desert's kind
    // 2.
    const int fx = static_cast<int>(scene.Player->x) / 128, fz = static_cast<int>(scene.Player->z) / 128;
    if (fx >= 27 && fx <= 30 && fz >= 21 && fz <= 24) return 2;
  }
  return g_WeatherType;
}

void AddSkillNumberRows(TooltipBuild& b, int s, const SkillDataEntry& e, const CharacterRecord* me) {
  b.SetRow(0, FillFormat(StrDef(49), {e.Range}), kTipGreen);
  // These two skills show a fixed text in place of a mana number.
  if (s == 22 || s == 31) {
    b.SetRow(1, StrDef(231), kTipWhite);
  } else {
    std::string mana = FillFormat(StrDef(50), {e.ManaCost});
    if (s < 96 && me != nullptr) {
      // A class has 24 skills in three groups of eight: class 1 and skill 34 give group 1, read
      // from Attributes[2]. A negative group uses Attributes[0].
      const int group = (s - 24 * me->Class) / 8;
      const int32_t level = group < 0 ? me->Status.Attributes[0] : GroupValue(*me, group);
      if (const int32_t cost = ComputeSkillManaCost(s, me->Byte811, level); cost != 0) mana = FillFormat("%s ( %d )", {mana, cost});
    }
    b.SetRow(1, mana, kTipGreen);
  }
  std::string power = FillFormat(StrDef(51), {e.BaseValue});
  if (me != nullptr) {
    const int32_t d = ComputeSkillValue(s, me, WeatherKind(b.scene), GetCombinedWeaponDamage(), me->Equipment[0].ItemIndex);
    // The computed value is added in brackets when it is not zero; the table's base value is shown
    // either way.
    if (d != 0) power = FillFormat("%s ( %d )", {power, d});
  }
  b.SetRow(2, power, kTipGreen);
  // Skill 92 has its element set here; for the others the larger of the two words decides, and a
  // number outside the names leaves the name empty.
  const int32_t element = s == 92 ? 5 : std::max(e.Word64, e.Word68);
  b.SetRow(3, FillFormat(StrDef(52), {std::string(element >= 0 && element < 6 ? StrDef(kElementNames[element]) : "")}), kTipWhite);
}

void AddRequirementRows(TooltipBuild& b, const CharacterRecord* me) {
  const int32_t t = b.t;
  b.n = 4;
  // Picks the label of the requirement: item 5034 gives 34 / 16 = 2, item 5408 gives 8 / 4 = 2.
  // The last requirement below divides by 8 instead and so uses a finer label.
  const int32_t q = t < 5400 ? (t - 5000) / 16 : (t - 5400) / 4;
  for (int i = 0; i < 3; ++i) {
    // Abilities 23, 24 and 25 are the needs for groups 0, 1 and 2; zero or less means no need and
    // takes no row.
    const int32_t v = GetItemAbility(&b.item, 23 + i);
    if (v <= 0) continue;
    const bool short_ = me == nullptr || v > GroupValue(*me, i);
    b.AddRow(FillFormat(StrDef(53), {GroupLabel(q), v}), short_ ? kTipRed : kTipGreen);
  }
  const bool skillShop = b.grid.gridKind == kGridSkillShop;
  const int codes[3] = {18, 1, 22};
  for (int k = 0; k < 3 && b.n < 11; ++k) {
    const int32_t v = GetItemAbility(&b.item, codes[k]);
    // A negative value ends the loop, so the codes after it are not looked at either.
    if (v < 0) break;
    // 255 stands for no class limit and gets no row.
    if (k == 0 && v != 255) {
      const int own = me != nullptr ? me->Class : -1;
      // Red when the mask names a class other than the player's own: mask 2 is white for class 1
      // and red for class 0.
      const bool foreign = (v & 0xF & ~(own >= 0 && own < 4 ? 1 << own : 0)) != 0;
      b.AddRow(FillFormat("%s : ", {std::string(StrDef(73))}) + ClassNames(v), foreign ? kTipRed : kTipWhite);
    } else if (k == 1 && skillShop) {
      // The stored level counts from zero: 39 is shown as 40, and a Status.Level of 39 is enough.
      b.AddRow(FillFormat(StrDef(54), {v + 1}), me == nullptr || me->Status.Level < v ? kTipRed : kTipGreen);
    } else if (k == 2 && skillShop && v != 0) {
      const int32_t q2 = std::clamp(t < 5400 ? (t - 5000) / 8 : (t - 5400) / 4, 0, 11);
      b.AddRow(FillFormat(StrDef(55), {GroupLabel(q2), v}), kTipGreen);
    }
  }
  if (IsSkillFlagged(t)) b.AddRow(StrDef(139), kTipLightGreen);
}

void AddDescriptionLine(SListBox* list, const std::string& text, uint32_t colour) {
  if (list == nullptr || text.empty()) return;
  // Cut to 127 characters; underscores in the text stand for blanks.
  std::string shown = text.substr(0, 127);
  std::replace(shown.begin(), shown.end(), '_', ' ');
  // The top byte is forced on because the colours used here may lack it. Dividing by the scale
  // gives the item its width in unscaled units.
  list->AddItem(new SListBoxItem(shown.c_str(), colour | 0xFF000000, 0, 0, list->width / g_UIScaleX, 16, 0, 0));
}

uint32_t DescriptionColour(uint32_t colour) {
  // Swaps one colour of the help table for another, whatever its top byte. The name line does not
  // pass through here and keeps 0xC7B377.
  return (colour & 0xFFFFFF) == 0xC7B377 ? 0xCC9900 : colour;
}

void FillSkillDescription(TooltipBuild& b, int skill) {
  SListBox* list = b.scene.SkillDescList;
  if (list == nullptr || !IsTooltipSkill(b.t)) return;
  if (b.t == 5104 || skill == 103) {
    FillListFromColorTextRange(list, kDescriptionFile, 32, 37);
  } else if (b.t == 5105 || b.t == 5106 || skill == 104) {
    FillListFromColorTextRange(list, kDescriptionFile, 38, 43);
  } else {
    list->Clear();
    AddDescriptionLine(list, ItemName(b.t), 0xC7B377);
    bool added = false;
    // Entry 0 is left out along with numbers past the table; both end in the default text below.
    if (b.t >= 1 && b.t < kItemCount) {
      const ItemHelpEntry& help = std::as_const(g_ItemHelp)[static_cast<size_t>(b.t)];
      for (int i = 0; i < kHelpLines; ++i) {
        const std::string line(help.Texts[i], strnlen(help.Texts[i], kHelpTextSize));
        if (line.empty()) continue;
        AddDescriptionLine(list, line, DescriptionColour(help.Colors[i]));
        added = true;
      }
    }
    // Appends, so the name line written above stays at the top.
    if (!added) AppendListFromColorTextRange(list, kDescriptionFile, 0, 5);
  }
  // The list is reused, so it may still be scrolled down from the previous skill.
  if (list->scrollBar != nullptr) list->scrollBar->SetValue(0);
}

}  // namespace

bool IsTooltipSkill(int32_t itemIndex) {
  return IsSkillIcon(itemIndex) || itemIndex == 5106;
}

// True means the written-out rows were used. False does not mean that nothing was added: it is
// returned after the ordinary rows as well as for a skill outside the table.
bool AddSkillRows(TooltipBuild& b) {
  const int s = SkillOfIcon(b.t);
  if (const SpecialSkill* special = FindSpecial(s)) {
    AddSpecialRows(b, *special);
    return true;
  }
  const SkillDataEntry* e = SkillRow(s);
  if (e == nullptr) return false;
  const CharacterRecord* me = OwnCharacterRecord();
  AddSkillNumberRows(b, s, *e, me);
  AddRequirementRows(b, me);
  return false;
}

void WriteSkillLearningPrice(TooltipBuild& b) {
  // Any item of the skill master's grid reads a skill number; only 0..247 have a cost.
  const int skill = SkillOfIcon(b.t);
  const SkillDataEntry* e = SkillRow(skill);
  const int64_t cost = e != nullptr ? e->LearnValue : 0;
  const CharacterRecord* me = OwnCharacterRecord();
  SText* row = b.Row(kLastTooltipRow);
  // Just the red is set here; the row was made white at the start of BuildItemTooltip.
  if (me != nullptr && me->RecordValues[2] < cost && row != nullptr) row->SetTextColor(kTipRed);
  SetTooltipRowText(row, FillFormat(StrDef(59), {cost}));
  FillSkillDescription(b, skill);
}
