#include "core/layout/QuickButtons.h"

#include <QSet>

namespace tarnwick::QuickButtons {

QStringList normalized(const QStringList& keys)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& key : keys) {
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(key);
        if (kept.size() == kMaximum)
            break;
    }
    return kept;
}

QStringList setting(const QStringList& keys, int slot, const QString& key)
{
    QStringList result = keys;
    const qsizetype count = result.size();
    const qsizetype at = result.indexOf(key);
    if (at >= 0) {
        if (slot < count) {
            result.swapItemsAt(at, slot);
        } else {
            result.removeAt(at);
            result.append(key);
        }
    } else if (slot < count) {
        result[slot] = key;
    } else {
        result.append(key);
    }
    return normalized(result);
}

QStringList moving(const QStringList& keys, int slot, int delta)
{
    QStringList result = keys;
    const int other = slot + delta;
    if (slot >= 0 && other >= 0 && slot < result.size() && other < result.size())
        result.swapItemsAt(slot, other);
    return normalized(result);
}

QStringList removing(const QStringList& keys, int slot)
{
    QStringList result = keys;
    if (slot >= 0 && slot < result.size())
        result.removeAt(slot);
    return normalized(result);
}

} // namespace tarnwick::QuickButtons
