#pragma once
// Ghost copies of a character: a skinned effect of its body (seated on its mount while it
// rides one), made by the attached-effect pass, the skill visuals and the special moves.
#include <cstdint>

class KNHuman;
class KNEffectSkinMesh;

// The copy's models: the body's skin and look, or the mount's with the body as its rider
// when `withMount` and the character rides a mount model; the character's scale; the look
// rebuilt with the flag of classes 4 and 8. Placed at (x, height + 0.1, z), following
// nothing, not yet posed. Null without an effect layer.
KNEffectSkinMesh* NewCharacterImage(const KNHuman& who, bool withMount);

// The after-image recipe: the copy above following the character, lit, tinted, started
// now for `life` ms with that movement type, facing as the character does, in the pose
// and at the animation clock of its body (a mount in column 3 of the mount's motions).
KNEffectSkinMesh* SpawnAfterimage(KNHuman& who, const float tint[3], uint32_t life, int32_t movement);

// Sets the models' scale on all three axes.
void SetImageScale(KNEffectSkinMesh& image, float modelScale);

// The after-image of a struck character: its recipe copy, tinted by half, standing in the
// first column of its motions (a rider's mount too) from now on.
KNEffectSkinMesh* SpawnTargetImage(KNHuman& target, uint32_t life, int32_t movement);
