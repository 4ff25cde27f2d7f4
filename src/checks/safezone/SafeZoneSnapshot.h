#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace tarnwick {

// The picture the safe-zone check judged, with the zones and the boxes it
// found on it, as a report carries it. A plain value: a report only stores,
// copies and compares it.
struct SafeZoneSnapshot {
    struct Box {
        QRectF rect;
        bool bad = false;
        bool logo = false;

        friend bool operator==(const Box&, const Box&) = default;
    };

    QByteArray jpeg;  // the picture, JPEG bytes
    qint64 width = 0;
    qint64 height = 0;
    std::optional<double> time;  // seconds into a video; absent for a still
    QRectF safe;
    std::optional<QRectF> action;
    QList<Box> boxes;
    QString caption;

    friend bool operator==(const SafeZoneSnapshot&, const SafeZoneSnapshot&) = default;
};

} // namespace tarnwick
