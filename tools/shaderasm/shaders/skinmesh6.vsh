// Skinned part, 2 bone influences per vertex, unlit (glowing skins).
// c0 (1, power, glow phase, 765.01)   c1 light direction (towards the light)
// c2..c5 projection (transposed)      c6 (1, fog end, 1 / (fog end - fog start), 0)
// c7 emissive + ambient / 4, alpha    c8 diffuse
// c9 + 3 i: bone i as a 4x3 world-view matrix (transposed rows)
// c92..c95 inverse view (transposed): view-space normals back to the world
vs_1_1
dcl_position v0
dcl_blendweight v1
dcl_blendindices v2
dcl_normal v3
dcl_texcoord0 v4

// Bone register offsets from the D3DCOLOR indices (byte 0 in z).
mul r1, v2.zyxw, c0.w

// Bone 0
mov a0.x, r1.x
m4x3 r3.xyz, v0, c[a0.x + 9]
m3x3 r4.xyz, v3, c[a0.x + 9]
mul r0.xyz, r3, v1.x
mul r2.xyz, r4, v1.x

// Bone 1
mov a0.x, r1.y
m4x3 r3.xyz, v0, c[a0.x + 9]
m3x3 r4.xyz, v3, c[a0.x + 9]
add r5.w, c0.x, -v1.x
mad r0.xyz, r3, r5.w, r0
mad r2.xyz, r4, r5.w, r2

// Project the view-space position.
mov r0.w, c0.x
m4x4 oPos, r0, c2

// Full bright: diffuse plus emissive.
add oD0.xyz, c8, c7
mov oD0.w, c7.w

// Linear fog on the view depth.
add r8.x, c6.y, -r0.z
mul oFog, r8.x, c6.z

// Texture, and the glow layer scrolling with the phase.
mov oT0.xy, v4
add oT1.xy, v4, c0.z
