#pragma once

#include <QByteArray>
#include <QString>

namespace tarnwick {

// An item's name worked out once into its collation key
// (localizedStandardSortKey), by whoever reads the item, so that sorting a
// large listing by name compares bytes instead of collating afresh on every
// comparison. The key belongs to the name it was made from: after the name
// changes, keyFor answers nothing and the sort works the key out anew. It
// is derived data, so it never tells two items apart.
class NameSortKey {
public:
    NameSortKey() = default;
    // The key of `name` from the calling thread's collator; holds nothing
    // when that collator cannot be opened.
    static NameSortKey of(const QString& name);

    // The key, when it was made from exactly this name.
    const QByteArray* keyFor(const QString& name) const;

    bool operator==(const NameSortKey&) const { return true; }

private:
    QString name_;  // shares the item's name, costing no copy
    QByteArray key_;
    bool made_ = false;
};

} // namespace tarnwick
