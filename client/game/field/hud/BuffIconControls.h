#pragma once
// The controls the scene makes for affect icons: the icon panels of the buff bar, the
// target and the party, and the small texts of their times and tooltips.
class SControlContainer;
class SPanel;
class SText;

namespace bufficons {

// A hidden 24 x 24 icon on the skill-icon sheet, added to the UI root. It takes the pointer,
// so that it knows when the pointer is over it (its tooltip shows then).
SPanel* NewIcon(SControlContainer& root);
// A hidden small text of `width`, added to the UI root.
SText* NewText(SControlContainer& root, float width);
// A hidden time text under an icon, in the small font: in the normal one the texts of two
// neighbouring icons (25 units apart) run into each other ("13M35").
SText* NewTimeText(SControlContainer& root, float width);

}  // namespace bufficons
