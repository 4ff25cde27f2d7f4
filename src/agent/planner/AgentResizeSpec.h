#pragma once

#include <QString>
#include <QtGlobal>

namespace tarnwick::Agent {

// The target size of a `resize` step, in pixels; 0 means not given.
struct ResizeSpec {
    // What the numbers ask for, decided in this order: neither width nor
    // height → the long side; no width → the height alone; a height too →
    // a box; otherwise the width alone.
    enum class Shape { longSide, height, box, width };

    struct Size {
        qint64 width = 0;
        qint64 height = 0;

        friend bool operator==(const Size&, const Size&) = default;
    };

    qint64 width = 0;
    qint64 height = 0;
    qint64 longSide = 0;

    Shape shape() const;

    // The size a picture of `pictureWidth` × `pictureHeight` pixels is
    // drawn at: scaled by one factor (the smaller of width's and height's
    // for a box), so smaller pictures grow, each side rounded half away
    // from zero and at least 1. A picture without pixels keeps its size.
    Size fittedSize(qint64 pictureWidth, qint64 pictureHeight) const;

    // For the copies' names: "1920x1080", "1080w", "500h", "2000px".
    QString fileSuffix() const;

    // For the preview and the run's report, localised: "within 1920 × 1080
    // px", "1080 px wide", "500 px tall", "2000 px on the long side".
    QString summary() const;

    friend bool operator==(const ResizeSpec&, const ResizeSpec&) = default;
};

} // namespace tarnwick::Agent
