#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace tarnwick::Agent {

// A named range of file sizes into which `organize` by file size sorts
// files; an absent bound is open.
struct SizeBucket {
    QString name;
    std::optional<qint64> min; // bytes
    std::optional<qint64> max; // bytes

    // The name of the first bucket, in list order, whose bounds (both
    // inclusive) hold the item's size as the file model measures it (a
    // folder by the files below it); none when nothing is at the path or no
    // bucket fits. Blocking: reads the disk.
    static std::optional<QString> matching(const QUrl& item, const QList<SizeBucket>& buckets);

    friend bool operator==(const SizeBucket&, const SizeBucket&) = default;
};

} // namespace tarnwick::Agent
