#pragma once
// Whether the character-selection scene lets the cursor pick a character now (its picking
// flags and its current list). Until that scene binds it, none is picked there.
class KNHuman;
class KNScene;

bool SelectCharSceneAllowsPicking(const KNScene& scene, const KNHuman& human);
