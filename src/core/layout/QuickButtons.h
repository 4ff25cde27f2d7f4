#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The quick-button list: the tool keys pinned to the top bar, in the
// user's order. The settings restore, the top-bar settings and the island
// all change it through these, so it never holds more than five keys, an
// empty key or one key twice. Pure; any thread.
namespace tarnwick {

namespace QuickButtons {
inline constexpr int kMaximum = 5;
} // namespace QuickButtons

// Empty keys and later repeats dropped, the first five kept.
QStringList normalizedQuickButtons(const QStringList& keys);

// Puts `key` into `slot` (a negative slot is slot 0): a key already at i
// swaps with the slot's key, or moves to the end when `slot` is past the
// last key; a new key replaces the slot's key, or is appended when `slot`
// is past the last key. No key clears the slot when it is in the list.
// The result is normalized.
QStringList settingQuickButton(const std::optional<QString>& key, int slot, const QStringList& keys);

// Swaps the keys at `at` and `at + by` when both are in the list; else the
// list as it is.
QStringList movingQuickButton(int at, int by, const QStringList& keys);

// The list without any entry equal to `key`, the others in their order.
QStringList removingQuickButton(const QString& key, const QStringList& keys);

} // namespace tarnwick
