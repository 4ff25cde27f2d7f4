#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QPointF>
#include <QRectF>

#include <array>

namespace tarnwick {

// Where the camera picture sits in a studio composition: a corner or the
// middle of an edge. Written by raw value in the studio's style file.
class CameraSpot : public RawValueMembers<CameraSpot> {
public:
    enum Value { topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight };

    static constexpr std::array<Value, 8> allCases{topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight};

    constexpr CameraSpot(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The spot a point falls in when the rectangle (Qt's coordinates, y
    // down) is cut into thirds each way; the middle third across goes left
    // or right by its half. A point on a third line is in the middle band;
    // an empty rectangle gives bottomRight.
    static CameraSpot nearest(QPointF point, const QRectF& in);

private:
    Value value_;
};

template <>
struct RawValueTable<CameraSpot> {
    static constexpr std::array<RawValue<CameraSpot>, 8> entries{{
        {CameraSpot::topLeft, "topLeft"},
        {CameraSpot::top, "top"},
        {CameraSpot::topRight, "topRight"},
        {CameraSpot::left, "left"},
        {CameraSpot::right, "right"},
        {CameraSpot::bottomLeft, "bottomLeft"},
        {CameraSpot::bottom, "bottom"},
        {CameraSpot::bottomRight, "bottomRight"},
    }};
};

inline size_t qHash(CameraSpot value, size_t seed = 0)
{
    return ::qHash(int(CameraSpot::Value(value)), seed);
}

} // namespace tarnwick
