#pragma once

#include "core/files/SizeNode.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Measures how much disk space a folder tree takes, for the size map.
//
// Contract:
// - `scan` walks the tree below `root` and returns the finished tree; it
//   never fails (an unreadable root gives an empty root node). It works on
//   the caller's thread and, once it has counted 2,000 files, measures the
//   root's later folders on helper threads too; whatever the threads, the
//   tree is the same, however deep, and the callbacks run on the caller's
//   thread alone. Sizes are allocated blocks (st_blocks × 512); a symbolic
//   link adds nothing, a hard-linked file counts at every path; hidden
//   entries count like any other.
// - A package is one leaf (`isFolder` false) holding the sum of the files
//   inside it. A folder or package on another device than the root is not
//   entered: it is a zero-size node and counts in `skipped`.
// - While it works it hands `update` partial trees (the finished top-level
//   entries and a placeholder for the one being measured), at most one per
//   0.25 s on `clock`, and `activity` the folder being read and `skipped`;
//   after the walk `activity` hears no folder. The final tree is only the
//   return value. Callbacks run on the scanning thread and are not kept.
// - `isCancelled` is asked before every entry the caller's thread measures,
//   and every 50 ms while it waits for a helper; a stopped scan returns
//   what it measured up to the root's folder in hand, the folders left
//   early keeping their partial sums.
// - Partial trees share their finished nodes with the scan: read only.
namespace tarnwick::SizeScanner {

using Update = std::function<void(const std::shared_ptr<SizeNode>& partialRoot)>;
using Activity = std::function<void(const std::optional<QUrl>& folder, qint64 skipped)>;
using IsCancelled = std::function<bool()>;

std::shared_ptr<SizeNode> scan(const QUrl& root, const Update& update, const Activity& activity,
                               const IsCancelled& isCancelled,
                               const std::shared_ptr<Clock>& clock = Clock::system());

// The status line of a running scan: after 20 s or more of silence while a
// folder is named, the stall text with the whole seconds; otherwise
// "Scanning… <n files>" and, with a folder, " · <folder>".
QString statusText(qint64 files, const std::optional<QString>& folder, double silence);

// A squarified treemap: one rectangle per value (expected largest first),
// in order, filling `rect`. Zero rectangles when the values sum to nothing
// or `rect` is empty.
QList<QRectF> treemap(const QList<double>& values, const QRectF& rect);

} // namespace tarnwick::SizeScanner
