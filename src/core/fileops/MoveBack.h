#pragma once

#include "core/fileops/FileCopier.h"

#include <QUrl>

namespace tarnwick {

// Moves an item back to a place an operation took it from, as the undo of
// journal entries and of synchronisations do. Creates the folder that holds
// `target` (and any missing folder above it) first, then moves through
// FileCopier::move, so nothing at `target` is ever replaced and a move
// across volumes is copied, checked and only then deleted at `current`. A
// folder of the user's that lacks owner write permission gets it for the
// move and its former permissions back at `target`
// (FileCopier::retryWithOwnerWrite). An item put back from the Trash leaves
// no info file there. Blocks the calling thread; throws the copier's errors
// (a PosixError naming the item when the folder cannot be made).
void moveBack(const QUrl& current, const QUrl& target, const FileCopier::Progress& progress = {},
              const FileCopier::CancelProbe& isCancelled = {});

} // namespace tarnwick
