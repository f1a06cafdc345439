#pragma once
// Whether the character-selection scene lets the cursor pick a character now: only while
// no panel or question covers the set, and only the characters of its current list (the
// listed roster in the selection view, the class showcase in the creation view).
class KNHuman;
class KNScene;

bool SelectCharSceneAllowsPicking(const KNScene& scene, const KNHuman& human);
