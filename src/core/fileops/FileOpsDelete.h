#pragma once

#include "core/fileops/FileOpsFailure.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Deleting items for good, after asking. Nothing is recorded in the journal:
// a permanent deletion cannot be undone.
namespace tarnwick::FileOps {

// The question asked before deleting for good.
struct DeletionQuestion {
    QString message;         // "Permanently delete 2 item(s)?"
    QString informativeText; // "Items will not go to the Trash and cannot be recovered."

    bool operator==(const DeletionQuestion&) const = default;
};

DeletionQuestion deletionQuestion(qsizetype count);

// Shows the question modally and answers whether to delete; cancelling is
// the default answer.
using DeletionPresenter = std::function<bool(const DeletionQuestion&)>;

// The alert, installed once on the main thread at start-up and never
// cleared; the engine cannot draw it itself. With none installed nothing is
// deleted.
extern DeletionPresenter deletionPresenter;

// Asks through the presenter, then deletes the items with deleteItems; an
// empty list and nothing touched when the answer is no. Main thread; a
// large folder blocks it while it is deleted.
FailureList deletePermanently(const QList<QUrl>& urls);

// Deletes each item with everything in it, in order, without asking: the
// user's read-only folders inside are made writable for a second try and
// get their permissions back when that fails too. An item that stays is
// reported and the rest go on; a locked item (the immutable flag) is
// reported with the way to unlock it.
FailureList deleteItems(const QList<QUrl>& urls);

} // namespace tarnwick::FileOps
