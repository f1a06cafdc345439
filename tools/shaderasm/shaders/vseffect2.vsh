// Lit effect geometry: position, normal, texture coordinates.
// c2..c5 projection (transposed)   c6 (1, fog end, 1 / (fog end - fog start), 0)
// c10..c13 world-view matrix of the effect (transposed)
// c1 light direction (towards the light, view space)   c7 emissive + ambient   c8 diffuse
vs_1_1
dcl_position v0
dcl_normal v1
dcl_texcoord0 v2
def c14, 0, 0, 0, 1
m4x4 r0, v0, c10
m4x4 oPos, r0, c2
m3x3 r1.xyz, v1, c10
dp3 r1.w, r1, r1
rsq r1.w, r1.w
mul r1.xyz, r1, r1.w
dp3 r2.x, r1, c1
max r2.x, r2.x, c14.x
mad oD0.xyz, c8, r2.x, c7
mov oD0.w, c8.w
mov oT0.xy, v2
add r3.x, c6.y, -r0.z
mul oFog, r3.x, c6.z
