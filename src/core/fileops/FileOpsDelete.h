#pragma once

#include "core/fileops/FileOpsFailure.h"
#include "core/fileops/Prompter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

// Deleting items for good, after asking. Nothing is recorded in the journal:
// a permanent deletion cannot be undone.
namespace tarnwick::FileOps {

// Asks `prompter` (deletionQuestion), waiting for the answer, then deletes
// the items with deleteItems; an empty list and nothing touched when the
// answer is no. Main thread; a large folder blocks it while it is deleted.
// The prompter must outlive the coroutine.
QCoro::Task<FailureList> deletePermanently(QList<QUrl> urls, Prompter& prompter);

// Deletes each item with everything in it, in order, without asking: the
// user's read-only folders inside are made writable for a second try and
// get their permissions back when that fails too. An item that stays is
// reported and the rest go on; a locked item (the immutable flag) is
// reported with the way to unlock it.
FailureList deleteItems(const QList<QUrl>& urls);

} // namespace tarnwick::FileOps
