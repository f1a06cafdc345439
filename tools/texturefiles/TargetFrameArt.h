#pragma once
// The target frame's pictures: the plate the frame stands on, with a socket for the face,
// and the track and fill of its two bars. One picture (UI texture kTargetFrameTexture)
// holds them all, each in a region of its own.
#include <cstdint>

#include "Canvas.h"

namespace texturefiles {

inline constexpr int32_t kTargetFrameTexture = 24;
inline constexpr uint32_t kTargetFrameWidth = 256, kTargetFrameHeight = 128;
// The frame's sets: the plate (537), and the HP and MP bars (538, 539), whose entry 0 is
// the fill the bar stretches over its value and entry 1 the track under it.
inline constexpr int32_t kTargetPlateSet = 537, kTargetHpBarSet = 538, kTargetMpBarSet = 539;

// A region of the picture.
struct TargetFrameRegion {
  int32_t x, y, width, height;
};
// The plate at the frame's own proportions (251 x 60 units), the bars' track and the two
// fills (the HP fill red, which the bar's colour keeps; the MP fill blue).
inline constexpr TargetFrameRegion kTargetPlate{0, 0, 252, 60}, kTargetBarTrack{2, 68, 184, 12},
    kTargetHpFill{2, 88, 184, 8}, kTargetMpFill{2, 104, 184, 8};
// The plate's colours: the dark of the status frame, the bronze rim, the face's socket.
inline constexpr uint32_t kTargetPlateFill = 0xFF1A1C24, kTargetPlateRim = 0xFFB08840, kTargetFaceSocket = 0xFF0C0E14;

Canvas TargetFramePicture();

// "NUI\target_face.rnt", the face the frame shows for a monster (and a player without a
// face of their own): a stone golem's head in the cell the client cuts, 51 x 50 from the
// top left of a 64 x 64 picture.
inline constexpr uint32_t kTargetFaceSide = 64, kTargetFaceWidth = 51, kTargetFaceHeight = 50;
Canvas TargetFacePicture();

}  // namespace texturefiles
