#pragma once

#include "core/files/FileItem.h"
#include "core/listing/DisplayRows.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <limits>
#include <optional>

namespace tarnwick {

class TabModel;

// Type-to-select of one file list: typing the first letters of a name picks
// the row that begins with them (case and diacritics ignored, folders
// first); typing one letter again and again steps through the rows that
// begin with it, wrapping around. Characters less than a second apart make
// one sequence. Each list keeps its own; main thread.
struct TypeSelect {
    QString typed;                                          // the current sequence
    double last = -std::numeric_limits<double>::infinity(); // uptime seconds of its last character

    // Seconds since an arbitrary fixed point that only moves forward (not
    // wall-clock time), the clock `last` is read on.
    static double uptime();

    // The rows whose name begins with `prefix`: folders in their order, then
    // the others in theirs; never the parent-folder row.
    static QList<FileItem> matches(QStringView prefix, const DisplayRows& rows);

    // The row to select for `typed` with `current` selected: the first match,
    // or for a repeated letter ("aaa") the match after `current` among the
    // rows beginning with that letter, unless some name begins with the
    // repeat itself.
    static std::optional<FileItem> match(QStringView typed, const DisplayRows& rows,
                                         const std::optional<QUrl>& current);

    // Whether a list hands the key's text here: one character that is a
    // letter, a number, ".", "_" or "-"; "-" only while the tab filters
    // (`filtering`) or a sequence is under way at `now`.
    bool takes(QStringView key, bool filtering, double now) const;

    // One typed character at `now`: extends or restarts the sequence and
    // answers the row to select; when a sequence finds nothing, the
    // character starts a new one on its own.
    std::optional<FileItem> step(QStringView character, const DisplayRows& rows,
                                 const std::optional<QUrl>& current, double now);

    // The step on a tab's rows, from its single selected row; the answer
    // becomes the tab's whole selection (the list then scrolls to it). With
    // no answer the selection stays.
    std::optional<FileItem> step(QStringView character, TabModel& tab, double now);
};

} // namespace tarnwick
