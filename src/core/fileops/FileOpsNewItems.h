#pragma once

#include "core/journal/OperationJournal.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Duplicates, new folders and new text files, named by the copy rule
// (duplicateURL). They run on the main thread and do their small file work
// there. Each creates its item with a call that fails when the name was taken
// after it was found free, so nothing is ever replaced. Undoable changes are
// added to `journal` by a call queued on the main thread: the entry arrives
// just after the function returns. The callers refresh the listings.
namespace tarnwick::FileOps {

// Copies each item next to itself ("Report copy.pdf", a folder with all its
// contents), in order, and records the copies that worked as one duplicate
// entry. An item that cannot be copied, or for which no free name is left
// (NoFreeName), is passed over without a word, and
// what its copy had made is removed; when nothing was copied, nothing is
// recorded.
void duplicate(const QList<QUrl>& urls, OperationJournal& journal = OperationJournal::shared());

// Makes the folder `name` in `folder` ("name copy" and so on when taken),
// records it as a new-folder entry and returns it. A failure, a name that
// fails the one check of new names (nameFault: empty, ".", "..", holding
// "/" or a NUL, longer than 255 bytes) or no free name left sounds the
// system beep and returns nothing; `failure`, when given, then receives the
// sentence that says why ("The folder “a/b” can’t be made: it holds “/”.").
std::optional<QUrl> newFolder(const QString& name, const QUrl& folder,
                              OperationJournal& journal = OperationJournal::shared(),
                              QString* failure = nullptr);

// Makes an empty file in `folder` and returns it, recording nothing. The
// name is trimmed of blanks and line breaks ("untitled" when nothing is
// left) and gets ".txt" when it has no extension. A failure, a name that
// fails nameFault or no free name left sounds the system beep and returns
// nothing.
std::optional<QUrl> newTextFile(const QString& name, const QUrl& folder);

} // namespace tarnwick::FileOps
