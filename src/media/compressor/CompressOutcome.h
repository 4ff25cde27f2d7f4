#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick::Compressor {

// One file reduced: the lighter copy, the sizes in bytes of the source and
// of the copy, what was done (may be empty) and whether the copy reached
// the size asked for.
struct Outcome {
    QUrl url;
    qint64 before = 0;
    qint64 after = 0;
    QString note;
    bool hitTarget = false;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

} // namespace tarnwick::Compressor
