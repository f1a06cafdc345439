// Effect geometry with its own vertex colours: position, colour, texture coordinates.
// c2..c5 projection (transposed)   c6 (1, fog end, 1 / (fog end - fog start), 0)
// c10..c13 world-view matrix of the effect (transposed)
vs_1_1
dcl_position v0
dcl_color v1
dcl_texcoord0 v2
m4x4 r0, v0, c10
m4x4 oPos, r0, c2
mov oD0, v1
mov oT0.xy, v2
add r1.x, c6.y, -r0.z
mul oFog, r1.x, c6.z
