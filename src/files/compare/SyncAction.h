#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::FolderCompare {

// One step of a synchronisation plan, carried out by the sync run.
struct Action {
    enum class Kind { copyRight, copyLeft, skip, trash };

    Kind kind = Kind::skip;
    QString relPath{}; // the compared entry's relPath
    QUrl from{};      // the copy's source; the item to trash; a skip's would-be source
    QUrl to{};        // the copy's destination; the item to trash; a skip's would-be destination
    // Why a skip leaves the item alone: one of the plan's notes, in English
    // (translated where it is shown); none on copies and trashes.
    std::optional<QString> note{};
    bool overwritesNewer = false; // the copy replaces an item at least 1.5 s newer than its source

    // relPath followed by the kind's symbol: "docs/a.txt→".
    QString id() const;

    friend bool operator==(const Action&, const Action&) = default;
};

// What a plan preview shows for the kind: "→", "←", "·", "✕".
QString symbol(Action::Kind kind);

} // namespace tarnwick::FolderCompare
