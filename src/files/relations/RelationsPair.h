#pragma once

#include <QList>
#include <QUrl>

namespace tarnwick::Relations {

// A design source file and the files exported from it (or, for duplicates,
// the copy that stays and its extra copies).
struct Pair {
    QUrl source;
    QList<QUrl> exports;

    friend bool operator==(const Pair&, const Pair&) = default;
};

} // namespace tarnwick::Relations
