// Skinned part, 1 bone influence per vertex.
// c0 (1, power, glow phase, 765.01)   c1 light direction (towards the light)
// c2..c5 projection (transposed)      c6 (1, fog end, 1 / (fog end - fog start), 0)
// c7 emissive + ambient / 4, alpha    c8 diffuse
// c9 + 3 i: bone i as a 4x3 world-view matrix (transposed rows)
// c92..c95 inverse view (transposed): view-space normals back to the world
vs_1_1
dcl_position v0
dcl_blendindices v2
dcl_normal v3
dcl_texcoord0 v4

// Bone register offsets from the D3DCOLOR indices (byte 0 in z).
mul r1, v2.zyxw, c0.w

// Bone 0
mov a0.x, r1.x
m4x3 r0.xyz, v0, c[a0.x + 9]
m3x3 r2.xyz, v3, c[a0.x + 9]

// Project the view-space position.
mov r0.w, c0.x
m4x4 oPos, r0, c2

// World-space normal, normalised, against the light.
m3x3 r6.xyz, r2, c92
dp3 r6.w, r6, r6
rsq r6.w, r6.w
mul r6.xyz, r6, r6.w
dp3 r7.x, r6, c1
mov r7.yzw, c0.x
lit r7, r7
mad oD0.xyz, c8, r7.y, c7
mov oD0.w, c7.w

// Linear fog on the view depth.
add r8.x, c6.y, -r0.z
mul oFog, r8.x, c6.z

// Texture, and the glow layer scrolling with the phase.
mov oT0.xy, v4
add oT1.xy, v4, c0.z
