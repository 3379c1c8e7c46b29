#include "engine/spatial/geometry.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // Each world axis spans the absolute values of the matrix row times the half sizes, which
    // is the box around all eight moved corners without visiting them.
    const Vector3 middle = matrix.MultiplyPoint(center());
    const Vector3 half = size() * 0.5f;
    const auto reach = [&](int row) {
        return std::abs(matrix.at(row, 0)) * half.x + std::abs(matrix.at(row, 1)) * half.y +
               std::abs(matrix.at(row, 2)) * half.z;
    };
    const Vector3 extent{reach(0), reach(1), reach(2)};
    return {middle - extent, middle + extent};
}

}  // namespace engine
