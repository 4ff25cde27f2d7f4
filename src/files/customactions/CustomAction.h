#pragma once

#include "platform/RawValues.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace tarnwick {

// One of the user's own actions on files, kept in "actions.json" in the
// application's data folder: a shell command line or a URL to open, with a
// title, the items it is meant for, an on/off switch and an optional note.
// "{path}" in `run` stands for one item's path, "{paths}" for all of them.
//
// Contract:
// - A plain value; equal when all six fields are.
// - The file belongs to the user once it exists: nothing here rewrites or
//   repairs it. installDefaultsIfMissing writes the four starter actions
//   only where there is no entry at all, and never over one that appeared
//   in the meantime.
// - reload() replaces `all` whole: with the file's actions in file order,
//   or with none when the file cannot be read (not a regular file, larger
//   than kMaxFileBytes, unreadable) or does not decode (not JSON, a root
//   that is no array, an entry missing a required key or with a value of
//   the wrong type or outside its words); one bad entry loses the list.
// - Main thread; the file is small and read and written at once.
struct CustomAction {
    class Kind : public RawValueMembers<Kind> {
    public:
        enum Value { url, shell };
        static constexpr std::array<Value, 2> allCases{url, shell};
        constexpr Kind(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }

    private:
        Value value_;
    };
    class Applies : public RawValueMembers<Applies> {
    public:
        enum Value { any, files, folders };
        static constexpr std::array<Value, 3> allCases{any, files, folders};
        constexpr Applies(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }

    private:
        Value value_;
    };

    QString title;
    Kind kind = Kind::shell;
    QString run;
    Applies appliesTo = Applies::any;
    bool enabled = true;
    std::optional<QString> note;

    bool operator==(const CustomAction&) const = default;

    // A file larger than this is no list of actions the user wrote.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // The actions file: "actions.json" in the application's data folder.
    static QUrl fileURL();
    // Creates the folder and writes the starter actions when nothing is at
    // the file's path; failures are ignored.
    static void installDefaultsIfMissing();
    // installDefaultsIfMissing, then the file's actions become `all`.
    static void reload();
    // The actions last loaded, in file order; none before the first load.
    static const QList<CustomAction>& all();

    // The starter list as it is written: a JSON array pretty-printed with
    // two spaces per level, keys in the order title, kind, run, appliesTo,
    // enabled, note (left out when absent), no line break at the end.
    static QByteArray defaultText();
    // The actions of a JSON text; none when it does not decode.
    static std::optional<QList<CustomAction>> decode(const QByteArray& json);
};

template <>
struct RawValueTable<CustomAction::Kind> {
    static constexpr std::array<RawValue<CustomAction::Kind>, 2> entries{{
        {CustomAction::Kind::url, "url"},
        {CustomAction::Kind::shell, "shell"},
    }};
};

template <>
struct RawValueTable<CustomAction::Applies> {
    static constexpr std::array<RawValue<CustomAction::Applies>, 3> entries{{
        {CustomAction::Applies::any, "any"},
        {CustomAction::Applies::files, "files"},
        {CustomAction::Applies::folders, "folders"},
    }};
};

} // namespace tarnwick
