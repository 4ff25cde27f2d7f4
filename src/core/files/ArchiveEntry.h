#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace tarnwick::Archive {

// One member of an archive as a listing reports it. Remote listings describe
// their entries the same way.
struct Entry {
    QString path;      // inside the archive, components separated by "/"
    qint64 size = 0;   // uncompressed bytes; 0 for folders and when unknown
    bool isDirectory = false;
    std::optional<QDateTime> date;
    // What a symbolic link member points at, where the listing says; none
    // for other members and for listings that do not tell.
    std::optional<QString> linkTarget = std::nullopt;
    // A symbolic link member, whether or not the listing tells its target.
    bool isLink = false;

    bool operator==(const Entry&) const = default;

    // The last non-empty component of the path ("docs/" gives "docs"); the
    // path itself when it has none.
    QString name() const
    {
        qsizetype end = path.size();
        while (end > 0 && path[end - 1] == u'/')
            --end;
        if (end == 0)
            return path;
        const qsizetype slash = path.lastIndexOf(u'/', end - 1);
        return path.sliced(slash + 1, end - slash - 1);
    }
};

inline size_t qHash(const Entry& entry, size_t seed = 0)
{
    return qHashMulti(seed, entry.path, entry.size, entry.isDirectory, entry.date.has_value(),
                      entry.date.value_or(QDateTime()));
}

} // namespace tarnwick::Archive
