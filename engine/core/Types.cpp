/*
 * Computes rotations, bounding boxes, products and inverses of 2D affine transforms, with double
 * intermediates for the angles and the inverse.
 */
#include "engine/core/Types.h"

#include <algorithm>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotation(float degrees) {
    if (degrees == 0.0f) return identity();
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    // At 90 degrees c is about 0 and s is 1, so (1, 0) maps to (0, -1).
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    // Clockwise in a y-up space: (x, y) -> (x c + y s, -x s + y c).
    return make(c, -s, s, c, 0.0f, 0.0f);
}

Rect AffineTransform::apply(const Rect& r) const {
    // Any corner can become an extreme after a rotation or a negative scale, so all four are
    // mapped. A unit square turned by 45 degrees gets a box about 1.41 on each side.
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    // (this * o)(p) = this(o(p))
    return make(a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty);
}

AffineTransform AffineTransform::inverse() const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    if (det == 0.0) {
        // Nothing maps back into a collapsed space: send every point far away.
        return make(0.0f, 0.0f, 0.0f, 0.0f, 1e9f, 1e9f);
    }
    const double inv = 1.0 / det;
    const double ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    // The translation is undone through the inverted linear part: scale 2 with tx 10 gives ia 0.5
    // and itx -5, so 3 maps to 16 and back to 3.
    const double itx = -(ia * tx + ic * ty);
    const double ity = -(ib * tx + id * ty);
    return make(static_cast<float>(ia), static_cast<float>(ib), static_cast<float>(ic),
                static_cast<float>(id), static_cast<float>(itx), static_cast<float>(ity));
}

} // namespace engine
