#pragma once

#include "platform/RawValues.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tarnwick {

// One change a folder synchronisation made, kept in its journal entry so the
// synchronisation can be undone. `size` and `mtimeNs` are the item as the
// synchronisation left it, so its undo can leave alone items changed since.
struct SyncOp {
    enum class Kind { created, createdEmptyDir, createdDir, replaced, trashed };

    Kind kind = Kind::created;
    QString path{};                    // the item created, replaced or trashed
    std::optional<QString> trashPath{}; // where the old version or the item went
    qint64 size = 0;                   // bytes
    qint64 mtimeNs = 0;                // nanoseconds since 1970-01-01 UTC

    bool operator==(const SyncOp&) const = default;

    // The object of journal.json; no value when a required key is missing,
    // has the wrong type, or names no kind.
    QJsonObject toJson() const;
    static std::optional<SyncOp> fromJson(const QJsonValue& value);
};

// One recorded operation the user may want to take back. A new entry gets a
// fresh id and the current time; designated initialisers fill the rest (every
// member has a default, so any of them may be left out):
//     JournalEntry{.kind = JournalEntry::Kind::trash, .items = {...}}
struct JournalEntry {
    enum class Kind { copy, move, rename, trash, newFolder, duplicate, sync, undo };

    // What the operation did to one item, as plain absolute paths. Which
    // side is present depends on the kind: a new folder has no `from`, an
    // item the Trash gave no place for has no `to`.
    //
    // Paths are path text (platform/files/NativePath.h) and are stored as
    // JSON strings unchanged: valid UTF-8 reads as it always did, and a byte
    // that is not UTF-8, held as a lone surrogate, is written by Qt's JSON
    // writer as a "\udcXX" escape that its reader takes back. So the bytes
    // survive a restart without a second form of path in the file.
    struct Item {
        std::optional<QString> from{};
        std::optional<QString> to{};

        bool operator==(const Item&) const = default;

        QJsonObject toJson() const;
        static std::optional<Item> fromJson(const QJsonValue& value);
    };

    QUuid id = QUuid::createUuid();
    QDateTime date = QDateTime::currentDateTimeUtc();
    Kind kind = Kind::copy;
    QList<Item> items{};
    std::optional<QString> note{};             // sync label, undo note
    bool undone = false;
    std::optional<QList<Item>> replaced{};     // items moved to the Trash to make room
    std::optional<QList<SyncOp>> syncOps{};

    bool operator==(const JournalEntry&) const = default;

    // Every path of `items` in order, `from` before `to`, absent ones skipped;
    // `replaced` is not included. What the journal's search matches.
    QStringList paths() const;

    // The object of journal.json. Optional fields without a value are left
    // out; the id is upper case and the date is a reference-date number.
    QJsonObject toJson() const;
    // Reads keys in any order, ignores unknown ones and takes null for
    // absent. No value when a required key is missing, a value has the wrong
    // type, a kind is unknown or the id is no UUID.
    static std::optional<JournalEntry> fromJson(const QJsonValue& value);
};

// The words the journal file stores for the kinds.
template <>
struct RawValueTable<SyncOp::Kind> {
    static constexpr std::array<RawValue<SyncOp::Kind>, 5> entries{{
        {SyncOp::Kind::created, "created"},
        {SyncOp::Kind::createdEmptyDir, "createdEmptyDir"},
        {SyncOp::Kind::createdDir, "createdDir"},
        {SyncOp::Kind::replaced, "replaced"},
        {SyncOp::Kind::trashed, "trashed"},
    }};
};

template <>
struct RawValueTable<JournalEntry::Kind> {
    static constexpr std::array<RawValue<JournalEntry::Kind>, 8> entries{{
        {JournalEntry::Kind::copy, "copy"},
        {JournalEntry::Kind::move, "move"},
        {JournalEntry::Kind::rename, "rename"},
        {JournalEntry::Kind::trash, "trash"},
        {JournalEntry::Kind::newFolder, "newFolder"},
        {JournalEntry::Kind::duplicate, "duplicate"},
        {JournalEntry::Kind::sync, "sync"},
        {JournalEntry::Kind::undo, "undo"},
    }};
};

} // namespace tarnwick
