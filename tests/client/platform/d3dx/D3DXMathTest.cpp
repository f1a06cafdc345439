/*
 * Checks the D3DX vector, matrix, quaternion, ray, viewport and plane functions against results
 * worked out by hand or against each other. The two ExpectNear overloads compare element by
 * element, and Coord sends one point through a matrix, so a check can say where a point must land.
 * Vectors are rows multiplied from the left, so in a product such as z * x * y the left factor
 * acts first. The D3DX calls return their output pointer, which lets a result be dereferenced
 * inside an expectation; scratch outputs such as m are overwritten from one check to the next.
 */
#include "platform/d3dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The tolerance is absolute, not relative, so results that pass through longer chains of float
// operations are given a wider one, such as 1e-3 after projecting and unprojecting.
void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// The indices are printed as row then column, so "element 30" is the x translation.
void ExpectNear(const D3DXMATRIX& got, const D3DXMATRIX& want, float tolerance = 1e-5f) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got(i, j), want(i, j), tolerance) << "element " << i << j;
  }
}

// The function treats v as (x, y, z, 1) and divides by the resulting w, so this works for
// perspective matrices too. The pointer it returns is to the local out, which is copied into the
// return value before it goes away.
D3DXVECTOR3 Coord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 out;
  return *D3DXVec3TransformCoord(&out, &v, &m);
}

TEST(D3DXMath, RotationsTurnTheLeftHandedWay) {
  D3DXMATRIX m;
  // Looking down the axis from its positive end, positive angles turn clockwise.
  ExpectNear(Coord({1, 0, 0}, *D3DXMatrixRotationY(&m, kPi / 2)), {0, 0, -1});
  ExpectNear(Coord({0, 1, 0}, *D3DXMatrixRotationX(&m, kPi / 2)), {0, 0, 1});
  ExpectNear(Coord({1, 0, 0}, *D3DXMatrixRotationZ(&m, kPi / 2)), {0, 1, 0});
  // The axis has length 2, so the rotation matches D3DXMatrixRotationY only if the function
  // normalises the axis itself. The two results need separate matrices because both are still
  // referred to when they are compared.
  const D3DXVECTOR3 axis{0, 2, 0};
  D3DXMATRIX y;
  ExpectNear(*D3DXMatrixRotationAxis(&m, &axis, 0.7f), *D3DXMatrixRotationY(&y, 0.7f));
  // Yaw-pitch-roll: roll about z, then pitch about x, then yaw about y.
  D3DXMATRIX z, x;
  // Three different angles, one of them negative, keep a swapped argument or a wrong order of
  // factors from passing unnoticed.
  D3DXMatrixRotationZ(&z, 0.3f);
  D3DXMatrixRotationX(&x, -0.4f);
  D3DXMatrixRotationY(&y, 1.1f);
  ExpectNear(*D3DXMatrixRotationYawPitchRoll(&m, 1.1f, -0.4f, 0.3f), z * x * y);
  // Translation sits in the fourth row.
  ExpectNear(Coord({1, 2, 3}, *D3DXMatrixTranslation(&m, 10, 20, 30)), {11, 22, 33});
  D3DXVECTOR3 n;
  // Here m still holds the translation by (10, 20, 30) from the check above; a normal is
  // transformed with w = 0, so it must come back unchanged.
  ExpectNear(*D3DXVec3TransformNormal(&n, &axis, &m), axis);
}

TEST(D3DXMath, ViewAndProjectionMatchHandComputedResults) {
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 eye{10, 0, 0}, at{0, 0, 0}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // From +x looking at the origin, +z is on the right and the origin 10 units ahead.
  ExpectNear(Coord({0, 0, 5}, view), {5, 0, 10});
  ExpectNear(Coord({0, 3, 0}, view), {0, 3, 10});
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &view);
  // The inverse of a view matrix maps camera space back to the world, so its fourth row is where
  // the camera's origin goes: the eye.
  ExpectNear({inverse._41, inverse._42, inverse._43}, eye);  // the camera position

  // A vertical field of view of 90 degrees gives a y scale of 1 / tan(45) = 1, and the aspect of 2
  // halves x. At z = 1 the point (2, 3, 1) therefore becomes (1, 3, 0); y = 3 lies outside the
  // view, but nothing clips it.
  D3DXMatrixPerspectiveFovLH(&projection, kPi / 2, 2.0f, 1.0f, 101.0f);
  ExpectNear(Coord({2, 3, 1}, projection), {1, 3, 0});        // near plane: depth 0
  ExpectNear(Coord({0, 0, 101}, projection), {0, 0, 1}, 1e-4f);  // far plane: depth 1
  // These two elements make the output w equal to the view-space z, which is what turns the divide
  // by w into perspective.
  EXPECT_FLOAT_EQ(projection._34, 1.0f);
  EXPECT_FLOAT_EQ(projection._44, 0.0f);

  // Bottom is 480 and top is 0, so y grows downwards as on the screen: pixel (0, 0) goes to (-1,
  // 1) and (640, 480) to (1, -1). Near 0 and far 1 leave the depth as it is.
  D3DXMatrixOrthoOffCenterLH(&projection, 0, 640, 480, 0, 0, 1);
  ExpectNear(Coord({0, 0, 0.25f}, projection), {-1, 1, 0.25f});
  ExpectNear(Coord({640, 480, 1}, projection), {1, -1, 1});
  D3DXMATRIX centred, offCentre;
  ExpectNear(*D3DXMatrixOrthoLH(&centred, 8, 6, 1, 5), *D3DXMatrixOrthoOffCenterLH(&offCentre, -4, 4, -3, 3, 1, 5));
}

TEST(D3DXMath, InverseRoundTripsAndRefusesSingularMatrices) {
  D3DXMATRIX r, t, s, m, inverse, identity;
  D3DXMatrixRotationYawPitchRoll(&r, 0.5f, 1.2f, -2.0f);
  D3DXMatrixTranslation(&t, 3, -7, 12);
  D3DXMatrixScaling(&s, 2, 0.5f, 4);
  // Rotation and translation have determinant 1, so that of the product is the scale's alone: 2 *
  // 0.5 * 4 = 4.
  m = s * r * t;
  float det = 0;
  ASSERT_NE(D3DXMatrixInverse(&inverse, &det, &m), nullptr);
  EXPECT_NEAR(det, 4.0f, 1e-4f);
  EXPECT_NEAR(D3DXMatrixDeterminant(&m), 4.0f, 1e-4f);
  ExpectNear(m * inverse, *D3DXMatrixIdentity(&identity));
  ExpectNear(inverse * m, identity);
  D3DXMATRIX pv;
  // A projection's last column is not (0, 0, 0, 1), so a shortcut meant for affine matrices would
  // fail here.
  D3DXMatrixPerspectiveFovLH(&pv, 0.9f, 1.5f, 0.5f, 300);
  ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &pv), nullptr);
  ExpectNear(pv * inverse, identity);

  D3DXMATRIX singular;
  // A zero y scale flattens space onto a plane, so the determinant is exactly 0 and no inverse
  // exists.
  D3DXMatrixScaling(&singular, 1, 0, 1);
  D3DXMATRIX untouched = t;
  // A value other than 0 shows that the determinant is written even when the inversion is refused,
  // while the output matrix must keep its old contents.
  det = 5;
  EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &singular), nullptr);
  EXPECT_EQ(det, 0.0f);
  EXPECT_TRUE(untouched == t);

  D3DXMATRIX transposed;
  D3DXMatrixTranspose(&transposed, &t);
  EXPECT_EQ(transposed._14, 3.0f);
  EXPECT_EQ(transposed._24, -7.0f);
  // Input and output are the same object, so the function may not read an element after
  // overwriting it. Transposing twice must give t back exactly.
  D3DXMatrixTranspose(&transposed, &transposed);  // in place
  EXPECT_TRUE(transposed == t);
}

TEST(D3DXMath, QuaternionsAgreeWithMatrices) {
  // Each row is yaw, pitch, roll. A half turn about one axis makes the matrix trace 1 + 2 cos(pi)
  // = -1 and the quaternion's w about 0, so an extraction that always divided by w would break
  // down on those rows.
  const float angles[][3] = {{0, 0, 0}, {0.3f, -0.2f, 1.0f}, {kPi, 0, 0}, {0, kPi, 0}, {0, 0, kPi}, {2.5f, 1.0f, -3.0f}};
  for (const auto& a : angles) {
    SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2]);
    D3DXQUATERNION q, back;
    D3DXMATRIX m, fromQ, fromBack;
    D3DXQuaternionRotationYawPitchRoll(&q, a[0], a[1], a[2]);
    D3DXMatrixRotationYawPitchRoll(&m, a[0], a[1], a[2]);
    ExpectNear(*D3DXMatrixRotationQuaternion(&fromQ, &q), m);
    D3DXQuaternionRotationMatrix(&back, &m);  // q or -q: the same rotation
    ExpectNear(*D3DXMatrixRotationQuaternion(&fromBack, &back), m, 1e-4f);
  }
  // Slerp half way from identity to 90 degrees about z is 45 degrees about z, along the
  // short way even when the end is given with the opposite sign.
  const D3DXVECTOR3 z{0, 0, 1};
  D3DXQUATERNION start, end, half, expected;
  D3DXQuaternionIdentity(&start);
  D3DXQuaternionRotationAxis(&end, &z, kPi / 2);
  D3DXQuaternionRotationAxis(&expected, &z, kPi / 4);
  // Both signs of the end quaternion describe the same rotation, but with -1 its dot product with
  // the start is negative. Slerp has to flip one end, or it would go the long way round. Both
  // passes expect z = sin(22.5 degrees), about 0.383, and w about 0.924.
  for (float sign : {1.0f, -1.0f}) {
    const D3DXQUATERNION e{sign * end.x, sign * end.y, sign * end.z, sign * end.w};
    D3DXQuaternionSlerp(&half, &start, &e, 0.5f);
    EXPECT_NEAR(half.z, expected.z, 1e-5f);
    EXPECT_NEAR(half.w, expected.w, 1e-5f);
  }
  // Multiply applies the first rotation, then the second, like matrices.
  D3DXQUATERNION qa, qb, ab;
  D3DXMATRIX ma, mb, mab;
  // One turn is about y and the other about x; these do not commute, so multiplying in the wrong
  // order would fail the comparison.
  D3DXQuaternionRotationYawPitchRoll(&qa, 0.4f, 0, 0);
  D3DXQuaternionRotationYawPitchRoll(&qb, 0, 0.9f, 0);
  D3DXQuaternionMultiply(&ab, &qa, &qb);
  D3DXMatrixRotationQuaternion(&ma, &qa);
  D3DXMatrixRotationQuaternion(&mb, &qb);
  ExpectNear(*D3DXMatrixRotationQuaternion(&mab, &ab), ma * mb);
}

TEST(D3DXMath, RayHitsTrianglesWithDirect3DBarycentrics) {
  // With p0 at the origin and legs of 4 along x and y, a hit is p0 + u * (p1 - p0) + v * (p2 -
  // p0). The point (1, 2, 0) thus has u = 1/4 and v = 2/4.
  const D3DXVECTOR3 p0{0, 0, 0}, p1{4, 0, 0}, p2{0, 4, 0};
  struct Case {
    D3DXVECTOR3 pos, dir;
    bool hit;
    float u, v, dist;
  } cases[] = {
      {{1, 2, -5}, {0, 0, 1}, true, 0.25f, 0.5f, 5},    // inside
      {{1, 2, -5}, {0, 0, 2}, true, 0.25f, 0.5f, 2.5f},  // dist in units of |dir|
      {{1, 2, 5}, {0, 0, -1}, true, 0.25f, 0.5f, 5},    // the back face counts too
      {{2, 0, -1}, {0, 0, 1}, true, 0.5f, 0, 1},        // edge p0-p1
      {{0, 2, -1}, {0, 0, 1}, true, 0, 0.5f, 1},        // edge p0-p2
      {{2, 2, -1}, {0, 0, 1}, true, 0.5f, 0.5f, 1},     // edge p1-p2
      {{4, 0, -1}, {0, 0, 1}, true, 1, 0, 1},           // vertex p1
      {{3, 3, -1}, {0, 0, 1}, false, 0, 0, 0},          // beyond p1-p2
      {{-1, 1, -1}, {0, 0, 1}, false, 0, 0, 0},         // left of p0-p2
      {{1, 1, 1}, {0, 0, 1}, false, 0, 0, 0},           // triangle behind the ray
      {{1, 1, -1}, {1, 0, 0}, false, 0, 0, 0},          // parallel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << "," << c.pos.z);
    // The -1 values match no expected result, so a hit that left an output unwritten would show.
    // After a miss the outputs are not looked at, and the zeros in those rows are only fillers.
    float u = -1, v = -1, dist = -1;
    ASSERT_EQ(D3DXIntersectTri(&p0, &p1, &p2, &c.pos, &c.dir, &u, &v, &dist), c.hit);
    if (!c.hit) continue;
    EXPECT_FLOAT_EQ(u, c.u);
    EXPECT_FLOAT_EQ(v, c.v);
    EXPECT_FLOAT_EQ(dist, c.dist);
  }
}

TEST(D3DXMath, ProjectAndUnprojectUseTheViewport) {
  // Normalised x = 0 lands at 100 + (0 + 1) * 640 / 2 = 420 and y = 0 at 50 + (1 - 0) * 480 / 2 =
  // 290; y is flipped because the screen counts downwards.
  const D3DVIEWPORT9 vp{100, 50, 640, 480, 0.0f, 1.0f};
  D3DXMATRIX world, view, projection;
  D3DXMatrixIdentity(&world);
  D3DXMatrixIdentity(&view);
  D3DXMatrixIdentity(&projection);
  const D3DXVECTOR3 centre{0, 0, 0.5f}, topLeft{-1, 1, 0};
  D3DXVECTOR3 out;
  ExpectNear(*D3DXVec3Project(&out, &centre, &vp, &projection, &view, &world), {420, 290, 0.5f});
  ExpectNear(*D3DXVec3Project(&out, &topLeft, &vp, &projection, &view, &world), {100, 50, 0});
  // A real camera: unproject inverts project.
  const D3DXVECTOR3 eye{3, 4, -10}, at{0, 0, 0}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, kPi / 4, 640.0f / 480.0f, 0.966f, 540.0f);
  // A world matrix other than the identity makes the round trip cover all three matrices.
  D3DXMatrixTranslation(&world, 1, 0, 2);
  const D3DXVECTOR3 point{0.5f, 1.5f, -2};
  D3DXVECTOR3 screen, back;
  D3DXVec3Project(&screen, &point, &vp, &projection, &view, &world);
  ASSERT_NE(D3DXVec3Unproject(&back, &screen, &vp, &projection, &view, &world), nullptr);
  ExpectNear(back, point, 1e-3f);
}

TEST(D3DXMath, PlanesAndColours) {
  const D3DXVECTOR3 p1{0, 2, 0}, p2{0, 2, 1}, p3{1, 2, 0};
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);  // clockwise seen from above: normal +y
  EXPECT_FLOAT_EQ(plane.b, 1.0f);
  // d is minus the dot product of the normal and a point of the plane: -(1 * 2) = -2.
  EXPECT_FLOAT_EQ(plane.d, -2.0f);
  const D3DXVECTOR3 above{5, 7, 5}, below{5, -3, 5};
  EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&plane, &above), 5.0f);
  D3DXVECTOR3 hit;
  // The line runs from y = 7 to y = -3 and meets y = 2 half way.
  ASSERT_NE(D3DXPlaneIntersectLine(&hit, &plane, &above, &below), nullptr);
  ExpectNear(hit, {5, 2, 5});
  // Both ends are at y = 7, so the line is parallel to the plane and there is no single point to
  // return.
  const D3DXVECTOR3 flat{6, 7, 5};
  EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &above, &flat), nullptr);
  // Normalising divides all four coefficients by the length of the normal, so d becomes -6 / 3 =
  // -2.
  D3DXPLANE scaled{0, 3, 0, -6}, normalised;
  D3DXPlaneNormalize(&normalised, &scaled);
  EXPECT_FLOAT_EQ(normalised.d, -2.0f);

  EXPECT_EQ(static_cast<D3DCOLOR>(D3DXCOLOR(0xFF336699)), 0xFF336699u);
  // Channels are clamped to 0..1 before packing, and 0.5 * 255 = 127.5 rounds up to 0x80. The
  // constructor takes r, g, b, a while the packed value starts with alpha.
  EXPECT_EQ(static_cast<D3DCOLOR>(D3DXCOLOR(1.5f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);
}

}  // namespace
