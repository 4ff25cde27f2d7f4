#pragma once

#include <QString>
#include <QStringList>

// Edits of the quick-button set, the tool keys pinned to the top bar in
// the user's order. Every result is normalized: no empty key, no key twice
// (the first stays) and at most five keys.
namespace tarnwick::QuickButtons {

inline constexpr int kMaximum = 5;

QStringList normalized(const QStringList& keys);
// Puts `key` into `slot`: a key already at i swaps with the slot's key, or
// moves to the end when `slot` is past the last key; a new key replaces the
// slot's key, or is appended when `slot` is past the last key.
QStringList setting(const QStringList& keys, int slot, const QString& key);
// Swaps `slot` and `slot + delta` when both are in the list; else unchanged.
QStringList moving(const QStringList& keys, int slot, int delta);
// Takes the key at `slot` out; later keys move up one slot.
QStringList removing(const QStringList& keys, int slot);

} // namespace tarnwick::QuickButtons
