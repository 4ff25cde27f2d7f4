#pragma once

#include <QByteArray>
#include <QSet>

#include <vector>

namespace tarnwick {

// A set of native paths asked about far more paths than it holds (the few
// documents a search found, asked about each of thousands of candidates).
// Most paths outside it are turned away by a look at their length and last
// sixteen bytes, where paths differ most, without hashing or comparing them
// whole; the rest are compared byte for byte. Answers exactly as a set of the
// same bytes would. Immutable once made; any thread.
class PathSet {
public:
    PathSet() = default;
    explicit PathSet(QSet<QByteArray> paths);

    bool contains(const QByteArray& path) const;
    bool isEmpty() const { return paths_.isEmpty(); }
    qsizetype size() const { return paths_.size(); }

private:
    QSet<QByteArray> paths_;
    // A bit per path, chosen by its length and last bytes.
    std::vector<quint64> filter_;
    quint64 mask_ = 0;
};

} // namespace tarnwick
