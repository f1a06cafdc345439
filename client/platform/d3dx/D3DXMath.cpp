/*
 * Implements vector, matrix, quaternion and plane arithmetic for row vectors: a vector stands to
 * the left of a matrix, translation sits in the fourth row, and A * B applies A first. Small
 * helpers work on values, and the exported functions wrap them, write the result through `out` and
 * return `out`, so calls can be nested. Where an operation has no answer, as with a singular
 * matrix or a parallel line, the pointer returned is null and `out` keeps its value. Results are
 * computed before `out` is assigned, so `out` may also be an input of the same type. Angles are in
 * radians.
 */
#include "platform/d3dx/D3DXMath.h"

#include <algorithm>
#include <cmath>

namespace {

// The order of the operands sets the sign: x cross y gives z, y cross x gives -z. Parallel vectors
// give zero, which the callers that normalise the result depend on.
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A length of exactly zero gives a default vector instead of a division by zero. Callers such as
// the look-at and plane functions get that vector without any error.
D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  const float length = std::sqrt(Dot(v, v));
  return length == 0.0f ? D3DXVECTOR3{} : v / length;
}

// Takes the array by reference so that callers can write the matrix as a braced list laid out as
// it reads, row by row.
D3DXMATRIX FromRows(const float (&rows)[4][4]) {
  D3DXMATRIX m;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m(i, j) = rows[i][j];
  }
  return m;
}

// The 4-vector (x, y, z, w) times M.
D3DXVECTOR4 Transform(float x, float y, float z, float w, const D3DXMATRIX& m) {
  // Each component is the vector dotted with one column of M. The fourth row is scaled by w, so w
  // = 1 applies the translation and w = 0 drops it.
  return {x * m._11 + y * m._21 + z * m._31 + w * m._41, x * m._12 + y * m._22 + z * m._32 + w * m._42,
          x * m._13 + y * m._23 + z * m._33 + w * m._43, x * m._14 + y * m._24 + z * m._34 + w * m._44};
}

D3DXMATRIX OrIdentity(const D3DXMATRIX* m) { return m ? *m : D3DXMATRIX(D3DMATRIX::Identity()); }

// World x View x Projection with null factors left out.
D3DXMATRIX Combined(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  // The parameters come in the reverse of the order in which the matrices apply: world acts first
  // and projection last.
  return OrIdentity(world) * OrIdentity(view) * OrIdentity(projection);
}

// Clamps first so the value fits a byte, then adds a half to round: 0.5 gives 127.5 + 0.5 = 128,
// and 1.0 gives 255.5, cut to 255.
uint32_t ColourByte(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : D3DMATRIX{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44} {}

// Element (i, j) is row i of this matrix dotted with column j of the other. Since v * (A * B)
// equals (v * A) * B, the left factor acts on a vector first.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r(i, j) = (*this)(i, 0) * o(0, j) + (*this)(i, 1) * o(1, j) + (*this)(i, 2) * o(2, j) + (*this)(i, 3) * o(3, j);
    }
  }
  return r;
}

// Compares the 16 values exactly, with no tolerance, so matrices that differ only by rounding are
// unequal.
bool D3DXMATRIX::operator==(const D3DXMATRIX& o) const { return std::equal(Data(), Data() + 16, o.Data()); }

// Unpacks 0xAARRGGBB: 0x80FF0000 gives a = 128 / 255, about 0.502, r = 1 and g = b = 0. Converting
// back rounds to the same bytes.
D3DXCOLOR::D3DXCOLOR(D3DCOLOR argb)
    : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
      g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
      b(static_cast<float>(argb & 0xFF) / 255.0f),
      a(static_cast<float>(argb >> 24) / 255.0f) {}

// Components outside 0..1 are clamped by ColourByte, so none can spill into its neighbour's bits.
D3DXCOLOR::operator D3DCOLOR() const {
  return ColourByte(a) << 24 | ColourByte(r) << 16 | ColourByte(g) << 8 | ColourByte(b);
}

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  const float length = D3DXVec2Length(v);
  *out = length == 0.0f ? D3DXVECTOR2{} : D3DXVECTOR2{v->x / length, v->y / length};
  return out;
}

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(Dot(*v, *v)); }
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return Dot(*v, *v); }
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return Dot(*a, *b); }

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = Cross(*a, *b);
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  *out = Normalized(*v);
  return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t) {
  *out = *a + (*b - *a) * t;
  return out;
}

// Returns all four components without dividing by w, unlike D3DXVec3TransformCoord.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  *out = Transform(v->x, v->y, v->z, 1.0f, *m);
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // The division by w brings a projected point back to three dimensions. The matrix must not take
  // the point to w = 0; an affine matrix leaves w at 1.
  const D3DXVECTOR4 r = Transform(v->x, v->y, v->z, 1.0f, *m);
  *out = {r.x / r.w, r.y / r.w, r.z / r.w};
  return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // w = 0 leaves the translation out, as a direction has no position. The matrix is used as it is,
  // so under uneven scaling a surface normal stays perpendicular only if the caller passes the
  // inverse transpose.
  const D3DXVECTOR4 r = Transform(v->x, v->y, v->z, 0.0f, *m);
  *out = {r.x, r.y, r.z};
  return out;
}

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* vp,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  const D3DXMATRIX m = Combined(projection, view, world);
  D3DXVECTOR3 c;
  // Maps -1..1 onto the viewport, with y flipped because screen rows grow downwards. For an 800 x
  // 600 viewport at the origin, (0.5, 0.5) lands at x = 1.5 * 800 / 2 = 600 and y = 0.5 * 600 / 2
  // = 150.
  D3DXVec3TransformCoord(&c, v, &m);
  *out = {static_cast<float>(vp->X) + (1.0f + c.x) * static_cast<float>(vp->Width) / 2.0f,
          static_cast<float>(vp->Y) + (1.0f - c.y) * static_cast<float>(vp->Height) / 2.0f,
          vp->MinZ + c.z * (vp->MaxZ - vp->MinZ)};
  return out;
}

D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* vp,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m = Combined(projection, view, world);
  // Inverting in place works because the inverse is stored only once it is complete.
  if (!D3DXMatrixInverse(&m, nullptr, &m)) return nullptr;
  // Undoes the viewport mapping of D3DXVec3Project: 600 of 800 gives 2 * 600 / 800 - 1 = 0.5. The
  // viewport needs a width and height above zero and MaxZ different from MinZ.
  const D3DXVECTOR3 n{2.0f * (v->x - static_cast<float>(vp->X)) / static_cast<float>(vp->Width) - 1.0f,
                      1.0f - 2.0f * (v->y - static_cast<float>(vp->Y)) / static_cast<float>(vp->Height),
                      (v->z - vp->MinZ) / (vp->MaxZ - vp->MinZ)};
  return D3DXVec3TransformCoord(out, &n, &m);
}

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  *out = Transform(v->x, v->y, v->z, v->w, *m);
  return out;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DMATRIX::Identity();
  return out;
}

// An exact test: a product that should cancel out but carries rounding error is not reported as
// identity.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) { return *m == D3DXMATRIX(D3DMATRIX::Identity()); }

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  *out = *a * *b;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // The temporary matters when `out` is `m`: writing directly would overwrite elements still to be
  // read.
  D3DXMATRIX t;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) t(i, j) = (*m)(j, i);
  }
  *out = t;
  return out;
}

namespace {

// The 2x2 minors of the top and bottom row pairs give the determinant and the adjugate.
struct Minors {
  // `s` comes from rows 1 and 2, `c` from rows 3 and 4. In both, indices 0 to 5 stand for the
  // column pairs 12, 13, 14, 23, 24 and 34.
  float s[6], c[6];
  explicit Minors(const D3DXMATRIX& m) {
    s[0] = m._11 * m._22 - m._21 * m._12;
    s[1] = m._11 * m._23 - m._21 * m._13;
    s[2] = m._11 * m._24 - m._21 * m._14;
    s[3] = m._12 * m._23 - m._22 * m._13;
    s[4] = m._12 * m._24 - m._22 * m._14;
    s[5] = m._13 * m._24 - m._23 * m._14;
    c[5] = m._33 * m._44 - m._43 * m._34;
    c[4] = m._32 * m._44 - m._42 * m._34;
    c[3] = m._32 * m._43 - m._42 * m._33;
    c[2] = m._31 * m._44 - m._41 * m._34;
    c[1] = m._31 * m._43 - m._41 * m._33;
    c[0] = m._31 * m._42 - m._41 * m._32;
  }
  float Determinant() const {
    // Each top minor meets the bottom minor of the two columns it leaves out, so the indices add
    // up to 5. For a diagonal of 2, 3, 4, 1 only s[0] = 6 and c[5] = 4 remain, giving 24.
    return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  }
};

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) { return Minors(*m).Determinant(); }

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  const Minors k(*m);
  const float det = k.Determinant();
  // Stored before the zero test, so a caller also gets the determinant when the inversion fails.
  if (determinant) *determinant = det;
  // Only an exact zero counts as singular; a tiny determinant goes through and gives very large
  // elements.
  if (det == 0.0f) return nullptr;
  const float* s = k.s;
  const float* c = k.c;
  const D3DXMATRIX& a = *m;
  const float inv = 1.0f / det;
  D3DXMATRIX r;
  // The adjugate divided by the determinant. The first two columns of the result use the bottom
  // minors and the last two the top ones, so a changed index or sign breaks just some elements.
  // For a diagonal of 2, 3, 4, 1, _11 is 3 * 4 / 24 = 0.5.
  r._11 = (a._22 * c[5] - a._23 * c[4] + a._24 * c[3]) * inv;
  r._12 = (-a._12 * c[5] + a._13 * c[4] - a._14 * c[3]) * inv;
  r._13 = (a._42 * s[5] - a._43 * s[4] + a._44 * s[3]) * inv;
  r._14 = (-a._32 * s[5] + a._33 * s[4] - a._34 * s[3]) * inv;
  r._21 = (-a._21 * c[5] + a._23 * c[2] - a._24 * c[1]) * inv;
  r._22 = (a._11 * c[5] - a._13 * c[2] + a._14 * c[1]) * inv;
  r._23 = (-a._41 * s[5] + a._43 * s[2] - a._44 * s[1]) * inv;
  r._24 = (a._31 * s[5] - a._33 * s[2] + a._34 * s[1]) * inv;
  r._31 = (a._21 * c[4] - a._22 * c[2] + a._24 * c[0]) * inv;
  r._32 = (-a._11 * c[4] + a._12 * c[2] - a._14 * c[0]) * inv;
  r._33 = (a._41 * s[4] - a._42 * s[2] + a._44 * s[0]) * inv;
  r._34 = (-a._31 * s[4] + a._32 * s[2] - a._34 * s[0]) * inv;
  r._41 = (-a._21 * c[3] + a._22 * c[1] - a._23 * c[0]) * inv;
  r._42 = (a._11 * c[3] - a._12 * c[1] + a._13 * c[0]) * inv;
  r._43 = (-a._41 * s[3] + a._42 * s[1] - a._43 * s[0]) * inv;
  r._44 = (a._31 * s[3] - a._32 * s[1] + a._33 * s[0]) * inv;
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DMATRIX::Identity();
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DMATRIX::Identity();
  out->_11 = sx;
  out->_22 = sy;
  out->_33 = sz;
  return out;
}

// A positive angle turns +y towards +z: the second row, where the y axis ends up, is (0, cos,
// sin).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = FromRows({{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}});
  return out;
}

// A positive angle turns +z towards +x, which is why the minus sign sits in the first row here and
// not in the third.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = FromRows({{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}});
  return out;
}

// A positive angle turns +x towards +y; at a quarter turn (1, 0, 0) becomes (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  *out = FromRows({{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  // The formula holds for a unit axis only, so the axis is normalised first and may have any
  // length but zero. For the z axis the rows reduce to those of D3DXMatrixRotationZ.
  const D3DXVECTOR3 n = Normalized(*axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  *out = FromRows({{t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0},
                   {t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0},
                   {t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0},
                   {0, 0, 0, 1}});
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  // Roll about z acts first, then pitch about x, then yaw about y.
  // D3DXQuaternionRotationYawPitchRoll keeps the same order, so change both or neither.
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = z * x * y;
  return out;
}

// Expects a unit quaternion and does not normalise it. For a quarter turn about z, z = w = 0.7071,
// so _11 = 1 - 2 * 0.5 = 0 and _12 = 2 * 0.5 = 1, as in D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  const float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = FromRows({{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0},
                   {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0},
                   {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0},
                   {0, 0, 0, 1}});
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
  // The view direction becomes +z, which makes the system left-handed. `eye` and `at` must differ,
  // and `up` must not be parallel to the line between them, or an axis comes out zero.
  const D3DXVECTOR3 zAxis = Normalized(*at - *eye);
  const D3DXVECTOR3 xAxis = Normalized(Cross(*up, zAxis));
  // Needs no normalising, being the cross product of two perpendicular unit vectors. The axes form
  // the columns of the matrix, and the negated dot products in its last row carry the eye to the
  // origin.
  const D3DXVECTOR3 yAxis = Cross(zAxis, xAxis);
  *out = FromRows({{xAxis.x, yAxis.x, zAxis.x, 0},
                   {xAxis.y, yAxis.y, zAxis.y, 0},
                   {xAxis.z, yAxis.z, zAxis.z, 0},
                   {-Dot(xAxis, *eye), -Dot(yAxis, *eye), -Dot(zAxis, *eye), 1}});
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
  // `fovY` is the full vertical angle, hence the half. Dividing by the aspect, width over height,
  // keeps shapes from stretching.
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  // Together with the 1 that copies view z into w, this maps zNear to 0 and zFar to 1 after the
  // division. With 1 and 101, q is 1.01: z = 1 gives 0, and z = 101 gives (102.01 - 1.01) / 101 =
  // 1.
  const float q = zFar / (zFar - zNear);
  *out = FromRows({{xScale, 0, 0, 0}, {0, yScale, 0, 0}, {0, 0, q, 1}, {0, 0, -zNear * q, 0}});
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar) {
  return D3DXMatrixOrthoOffCenterLH(out, -width / 2, width / 2, -height / 2, height / 2, zNear, zFar);
}

// Maps l..r and b..t onto -1..1 and zNear..zFar onto 0..1, so no pair may be equal. With l = 0 and
// r = 800, x = 600 gives 600 / 400 - 1 = 0.5. Passing b greater than t flips y, which suits
// coordinates that grow downwards.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zNear, float zFar) {
  *out = FromRows({{2 / (r - l), 0, 0, 0},
                   {0, 2 / (t - b), 0, 0},
                   {0, 0, 1 / (zFar - zNear), 0},
                   {(l + r) / (l - r), (t + b) / (b - t), zNear / (zNear - zFar), 1}});
  return out;
}

D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scaling, const D3DXVECTOR2* centre,
                                       float rotation, const D3DXVECTOR2* translation) {
  // A null argument counts as no scaling, a centre at the origin or no translation.
  const D3DXVECTOR2 c = centre ? *centre : D3DXVECTOR2{};
  const D3DXVECTOR2 t = translation ? *translation : D3DXVECTOR2{};
  D3DXMATRIX s, toOrigin, turn, back;
  D3DXMatrixScaling(&s, scaling ? scaling->x : 1.0f, scaling ? scaling->y : 1.0f, 1.0f);
  D3DXMatrixTranslation(&toOrigin, -c.x, -c.y, 0);
  D3DXMatrixRotationZ(&turn, rotation);
  // The scaling acts about the origin and only the rotation turns about the centre. With scale 2,
  // centre (10, 0), a quarter turn and translation (5, 0), the point (10, 0) goes to (20, 0), (10,
  // 0), (0, 10) and ends at (15, 10).
  D3DXMatrixTranslation(&back, c.x + t.x, c.y + t.y, 0);
  *out = s * toOrigin * turn * back;
  return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = {0, 0, 0, 1};
  return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float length = std::sqrt(D3DXQuaternionDot(q, q));
  *out = length == 0.0f ? D3DXQUATERNION{} : D3DXQUATERNION{q->x / length, q->y / length, q->z / length, q->w / length};
  return out;
}

// The product is taken as q2 times q1, so the rotation q1 acts first, in line with
// D3DXMatrixMultiply.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2) {
  const D3DXQUATERNION a = *q1, b = *q2;
  *out = {b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
          b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1, const D3DXQUATERNION* q2, float t) {
  float d = D3DXQuaternionDot(q1, q2);
  float sign = 1.0f;
  // A quaternion and its negative are the same rotation. Flipping the sign of the second one takes
  // the shorter way round.
  if (d < 0.0f) {
    sign = -1.0f;
    d = -d;
  }
  float a = 1.0f - t, b = t;
  // Close to equal inputs the sine nears zero, so the plain linear weights stay in use. This also
  // keeps a dot product rounded to just above 1 out of acos. At a right angle with t = 0.5 both
  // weights are sin 45 / sin 90 = 0.7071.
  if (1.0f - d > 0.001f) {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    a = std::sin((1.0f - t) * theta) / s;
    b = std::sin(t * theta) / s;
  }
  b *= sign;
  *out = {a * q1->x + b * q2->x, a * q1->y + b * q2->y, a * q1->z + b * q2->z, a * q1->w + b * q2->w};
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  // For a pure rotation this sum is 4 * w * w, so its root is 2w and `s` is 4w. The identity gives
  // 4, then r = 2 and w = 1. Scaling must be taken out of the matrix beforehand.
  const float trace = m->_11 + m->_22 + m->_33 + 1.0f;
  if (trace > 1.0f) {
    const float r = std::sqrt(trace);
    const float s = 2.0f * r;
    *out = {(m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, r / 2.0f};
    return out;
  }
  // The largest diagonal element keeps the square root away from zero.
  int i = 0;
  if ((*m)(1, 1) > (*m)(i, i)) i = 1;
  if ((*m)(2, 2) > (*m)(i, i)) i = 2;
  // The other two axes in cyclic order, which keeps the sign of w right whichever axis was chosen.
  const int j = (i + 1) % 3, k = (i + 2) % 3;
  // Four times the chosen component. A half turn about x has the diagonal 1, -1, -1, so s = 2 *
  // sqrt(4) = 4 and q[0] = 1, with the rest zero.
  const float s = 2.0f * std::sqrt(1.0f + (*m)(i, i) - (*m)(j, j) - (*m)(k, k));
  float q[3];
  q[i] = s / 4.0f;
  q[j] = ((*m)(i, j) + (*m)(j, i)) / s;
  q[k] = ((*m)(i, k) + (*m)(k, i)) / s;
  *out = {q[0], q[1], q[2], ((*m)(j, k) - (*m)(k, j)) / s};
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  // A quaternion holds half the angle: the unit axis is scaled by its sine, and w is its cosine.
  const D3DXVECTOR3 n = Normalized(*axis) * std::sin(angle / 2.0f);
  *out = {n.x, n.y, n.z, std::cos(angle / 2.0f)};
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
  // The product of the roll, pitch and yaw quaternions written out, with roll acting first. With
  // yaw alone, only y = sin(yaw / 2) and w = cos(yaw / 2) remain.
  const float cy = std::cos(yaw / 2), sy = std::sin(yaw / 2);
  const float cp = std::cos(pitch / 2), sp = std::sin(pitch / 2);
  const float cr = std::cos(roll / 2), sr = std::sin(roll / 2);
  *out = {sy * cp * sr + cy * sp * cr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
          cy * cp * cr + sy * sp * sr};
  return out;
}

// `d` is chosen so that the plane equation gives 0 at the point. Point (0, 5, 0) with normal (0,
// 1, 0) gives d = -5, and (0, 7, 0) then evaluates to 2.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = {normal->x, normal->y, normal->z, -Dot(*point, *normal)};
  return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2, const D3DXVECTOR3* p3) {
  // The order of the points decides which way the normal faces; swapping two of them flips it.
  // Points on one line give a zero normal.
  const D3DXVECTOR3 n = Normalized(Cross(*p2 - *p1, *p3 - *p1));
  return D3DXPlaneFromPointNormal(out, p1, &n);
}

// The signed distance from the plane when its normal has unit length; otherwise it is scaled by
// the length of the normal.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // The length is that of the normal alone, but `d` is divided by it too, so the plane stays where
  // it was.
  const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  *out = length == 0.0f ? D3DXPLANE{} : D3DXPLANE{p->a / length, p->b / length, p->c / length, p->d / length};
  return out;
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2) {
  const D3DXVECTOR3 n{p->a, p->b, p->c};
  const D3DXVECTOR3 dir = *v2 - *v1;
  const float along = Dot(n, dir);
  // The line runs parallel to the plane, or v1 and v2 coincide. The line is otherwise endless, so
  // the hit may lie outside v1..v2. For y = 5 and a line from the origin to (0, 10, 0), the factor
  // is -5 / 10 and the hit is (0, 5, 0).
  if (along == 0.0f) return nullptr;
  *out = *v1 - dir * ((p->d + Dot(n, *v1)) / along);
  return out;
}

bool D3DXIntersectTri(const D3DXVECTOR3* p0, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2, const D3DXVECTOR3* pos,
                      const D3DXVECTOR3* dir, float* u, float* v, float* dist) {
  // Solves pos + dist * dir = p0 + u * e1 + v * e2 with cross products. Dividing by the signed
  // determinant lets both faces of the triangle be hit.
  const D3DXVECTOR3 e1 = *p1 - *p0, e2 = *p2 - *p0;
  const D3DXVECTOR3 p = Cross(*dir, e2);
  const float det = Dot(e1, p);
  if (det == 0.0f) return false;  // parallel to the plane
  const D3DXVECTOR3 t = *pos - *p0;
  const D3DXVECTOR3 q = Cross(t, e1);
  const float hitU = Dot(t, p) / det;
  const float hitV = Dot(*dir, q) / det;
  const float hitDist = Dot(e2, q) / det;
  // Edges and corners count as hits, and triangles behind the start do not. From (0.25, 0.25, -1)
  // along +z, the triangle (0,0,0), (1,0,0), (0,1,0) gives u = v = 0.25 and dist = 1.
  if (hitU < 0.0f || hitV < 0.0f || hitU + hitV > 1.0f || hitDist < 0.0f) return false;
  // The outputs are optional and written on a hit only. `dist` counts in lengths of `dir`, so it
  // is a true distance only for a unit direction.
  if (u) *u = hitU;
  if (v) *v = hitV;
  if (dist) *dist = hitDist;
  return true;
}
