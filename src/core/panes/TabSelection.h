#pragma once

#include "core/files/FileItem.h"
#include "core/panes/RowSelectionFlags.h"
#include "core/panes/SelectionTotals.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The selection part of a tab: the selected rows by URL, the count of
// changes the file table did not report, the rows to select once a listing
// is there, and the per-row flags and caches that follow the selection. The
// tab decides what is selected; this part keeps it and tells of each change.
//
// Observable: every field with a signal notifies only when a write changes
// it. Main thread only.
class TabSelection : public QObject {
    Q_OBJECT
public:
    const QSet<QUrl>& selection() const { return selection_; }
    // Only stores; the tab brings the flags, the mirror and the caches in line.
    void setSelection(QSet<QUrl> selection);
    // Counts the writes of the selection, equal ones too: work started from
    // one selection knows whether it is still the selection.
    qint64 revision() const { return revision_; }
    qint64 selectionEpoch() const { return selectionEpoch_; }
    void advanceEpoch();

    const std::optional<QSet<QString>>& pendingSelectionNames() const
    {
        return pendingSelectionNames_;
    }
    void setPendingSelectionNames(std::optional<QSet<QString>> names);
    bool pendingTop() const { return pendingTop_; }
    void setPendingTop(bool pendingTop);

    // Not observed.
    RowSelectionFlags rowFlags;
    QSet<QUrl> mirror;             // the selection as last stored, to spot the table's echo
    bool fromTable = false;        // the table's own report is being stored
    bool isExpanded = false;       // a completed selection is being stored
    // What the selection's rows are, made on first need and forgotten
    // together whenever the selection or the rows change.
    mutable std::optional<QList<FileItem>> cachedSelectedItems;
    mutable std::optional<QSet<qint64>> cachedSelectedRows;
    void forgetCachedRows() const;
    // Brought along before each write of the selection is announced, so
    // that whoever hears of it reads the new figures.
    mutable SelectionTotals totals;

Q_SIGNALS:
    void selectionChanged();
    void selectionEpochChanged();
    void pendingSelectionNamesChanged();
    void pendingTopChanged();

private:
    QSet<QUrl> selection_;
    qint64 revision_ = 0;
    qint64 selectionEpoch_ = 0;
    std::optional<QSet<QString>> pendingSelectionNames_;
    bool pendingTop_ = false;
};

} // namespace tarnwick
