#pragma once

#include "checks/specs/SpecCheckResult.h"
#include "checks/specs/SpecTable.h"

#include <QList>
#include <QUrl>

// Which files of a delivery folder take part in a check, and which row
// each belongs to: a file belongs to the row whose name its name without
// extension folds to; a file no row takes gets the missing row it nearly
// matches best (the fewest differing tokens, the earlier row on a tie).
// Blocking where it lists a folder; any thread.
namespace tarnwick::SpecCheck {

// The videos of `folder` (and, when `recursive`, of its subfolders, but
// never inside packages), hidden ones left out, sorted by path. A folder
// that cannot be read gives none; a subfolder that cannot be read is passed
// over.
QList<QUrl> candidates(const QUrl& folder, bool recursive);

struct Matching {
    QList<RowResult> rows;  // one per row, in its order, without reports
    QList<Extra> extras;    // the files no row took, in their order

    friend bool operator==(const Matching&, const Matching&) = default;
};

// Among files whose names fold alike the first takes the row; rows whose
// names fold alike share the file. A row keeps the near miss of the first
// file, in the files' order, that came closest to it. Pure.
Matching match(const QList<SpecSheet::Row>& rows, const QList<QUrl>& files);

} // namespace tarnwick::SpecCheck
