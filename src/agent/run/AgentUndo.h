#pragma once

#include "agent/run/AgentEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// The last command the agent ran that changed something, kept so that it
// can be undone, also after a restart: one compact JSON object {"date",
// "command", "journal"} in "last-command.json" (StoredJson.h for dates and
// slashes, EntryJson.h for the entries).
//
// Contract:
// - Main thread (the callers), synchronous, no lock; every write is atomic.
// - Nothing reports a failure: a folder that cannot be made, a write or a
//   removal that fails leaves the disk as it was and the caller goes on.
// - A file that is missing, unreadable or does not decode (a key of the
//   three missing, an entry that does not read) is no command to undo.
namespace tarnwick::AgentUndo {

struct Saved {
    QDateTime date;  // whole seconds once through the file
    QString command; // as typed or transcribed
    Agent::Journal journal;

    friend bool operator==(const Saved&, const Saved&) = default;
};

// "last-command.json" in the application-data folder; nothing is created.
QUrl fileURL();

QByteArray encoded(const Saved& saved);
std::optional<Saved> decoded(const QByteArray& json);

// Writes the command, replacing any earlier one; makes the folder first.
void save(const Saved& saved, const QUrl& file);
// The command in the file; none when there is none to undo.
std::optional<Saved> read(const QUrl& file);
// Removes the file; a missing one is no fault.
void remove(const QUrl& file);
// Removes the file only while it holds that journal: once undone, a saved
// command is spent, but another command saved since keeps its only undo.
void removeIfHolds(const Agent::Journal& journal, const QUrl& file);

} // namespace tarnwick::AgentUndo
