#pragma once
// What the demo game folder holds beyond a test fixture's: the texts a player reads, in
// Portuguese with their accents, the item icons and prices, the help the H key shows, and
// the minimap's pictures of the fields around the town. Fixtures keep their one-colour
// pictures and short texts, which tests measure and match.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TableWriters.h"
#include "TerrainWriters.h"
#include "TextureFileWriters.h"

namespace scenefiles {

// String-table entries the demo adds to a fixture's or words differently: the class of the
// knight (class 1) named as a knight's with its trees, and the texts a player meets in the
// field (skill tooltips, death, chat, the party, the inventory and the shop).
std::map<int, std::string> DemoStringTexts();
// "UI\UIString.txt" entries of every made folder: the captions of the field's windows and menus.
std::map<int, std::string> FieldWindowCaptions();

// The icon number of each of the demo's items, and the items' prices and help lines.
std::map<int, uint32_t> DemoItemIcons();
void PriceDemoItems(std::vector<tables::ItemSpec>& items);
// The swords' reach (ability 27): two cells, so that a click on a monster beside the
// knight strikes it rather than only walking up to it.
void GiveDemoSwordsTheirReach(std::vector<tables::ItemSpec>& items);
std::vector<tables::HelpSpec> DemoItemHelp();

// The greeting page's lines: how to walk, fight, talk and open the windows.
std::vector<std::pair<uint32_t, std::string>> DemoHelpLines();
// The help window's pages, each a file and its lines: the screen ("UI/interface.txt"), the
// keys and commands ("UI/command.txt") and the rest ("UI/etc.txt").
std::vector<std::pair<std::string, std::vector<std::pair<uint32_t, std::string>>>> DemoHelpPages();

// The quest window's first tab: "UI\QuestSubjects.txt" lists the quests by number (those
// past the knight's level show grey), "UI\QuestContents.txt" holds each one's text, twenty
// lines a quest in the subjects' order.
std::string DemoQuestSubjects();
std::string DemoQuestContents();

// The minimap tiles "UI\mXXYY.rnt" (128 x 128, north up) of the columns 15..18 and rows
// 15..17 around the town: the land of each field given, water elsewhere; the town's house
// marked. Listed from UI texture 450 on.
std::vector<texturefiles::UiPicture> DemoMinimapTiles(const std::vector<terrain::FieldSpec>& fields);

}  // namespace scenefiles
