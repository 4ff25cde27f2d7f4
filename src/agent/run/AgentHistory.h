#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The log of the agent's commands: one item each time a command was
// planned and each time a plan ran, newest first, at most kMostItems, as a
// pretty-printed JSON array in "command-history.json" (StoredJson.h for
// dates and slashes). Only `append` reads it.
//
// Contract:
// - Main thread (the callers), synchronous, no lock, no cache: each append
//   reads, decodes and rewrites the whole file, atomically.
// - Nothing reports a failure; a write that fails leaves the old file.
// - A history that exists but cannot be read or decoded is set aside as
//   "command-history.json.bad-<local time>" before the new one is written,
//   which then holds only the new item; when it cannot be set aside nothing
//   is written, so nothing the user had is lost.
namespace tarnwick::AgentHistory {

inline constexpr qsizetype kMostItems = 100;

struct Item {
    QDateTime date;
    QString command;
    QStringList lines;
    bool failed = false;
    // false: only planned; true: run. Absent: no "ran" key.
    std::optional<bool> ran;

    friend bool operator==(const Item&, const Item&) = default;
};

// "command-history.json" in the application-data folder; nothing is created.
QUrl fileURL();

QByteArray encoded(const QList<Item>& items);
// None when it is no array of items each with "date", "command", "lines"
// and "failed" of their types.
std::optional<QList<Item>> decoded(const QByteArray& json);

// Puts the item first, dropping the oldest beyond kMostItems.
void append(const Item& item, const QUrl& file);

} // namespace tarnwick::AgentHistory
