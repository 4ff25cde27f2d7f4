/*
 * Edits the list of quick-button keys by value: each function works on a copy and returns it.
 * Setting a slot ends in normalization, while moving and removing do not, as they add no keys.
 */
#include "core/layout/QuickButtons.h"

#include <QSet>

#include <algorithm>

namespace tarnwick {

QStringList normalizedQuickButtons(const QStringList& keys)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& key : keys) {
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(key);
        if (kept.size() == QuickButtons::kMaximum)
            break;
    }
    return kept;
}

QStringList settingQuickButton(const std::optional<QString>& key, int slot, const QStringList& keys)
{
    QStringList result = keys;
    const qsizetype count = result.size();
    if (!key) {
        if (slot >= 0 && slot < count)
            result.removeAt(slot);
        return normalizedQuickButtons(result);
    }
    const qsizetype place = std::max(slot, 0);
    if (const qsizetype at = result.indexOf(*key); at >= 0) {
        // With {a, b, c}, putting c into slot 0 swaps to {c, b, a}; putting a into slot 5 gives
        // {b, c, a}.
        if (slot < count) {
            result.swapItemsAt(at, place);
        } else {
            result.removeAt(at);
            result.append(*key);
        }
    } else if (place < count) {
        result[place] = *key;
    } else {
        // If five distinct keys are already there, this sixth is cut off by the normalization
        // below, leaving the list unchanged.
        result.append(*key);
    }
    return normalizedQuickButtons(result);
}

QStringList movingQuickButton(int at, int by, const QStringList& keys)
{
    QStringList result = keys;
    // Widening before the addition avoids int overflow where qsizetype is 64 bits.
    const qsizetype target = qsizetype(at) + by;
    if (at >= 0 && target >= 0 && at < result.size() && target < result.size())
        result.swapItemsAt(at, target);
    return result;
}

QStringList removingQuickButton(const QString& key, const QStringList& keys)
{
    QStringList result = keys;
    result.removeAll(key);
    return result;
}

} // namespace tarnwick
