#pragma once

#include "core/files/FileItem.h"
#include "core/listing/DisplayRows.h"
#include "core/panes/ObservableFlag.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>

#include <memory>

namespace tarnwick {

// One observable selection flag per row of a list, so that a change of the
// selection redraws only the rows whose state changed. A row view asks for
// the flag of its URL and listens to it. Each tab owns one; the sidebar
// shares one more. Not observable itself; main thread only.
class RowSelectionFlags {
public:
    using Flag = ObservableFlag;

    // The row's flag; made on first request, on when the URL is in the
    // selection of the last update. A row that comes back after a reload of
    // the same folder gets the same flag object.
    std::shared_ptr<Flag> flag(const QUrl& url);

    // Records the new selection and switches the flags of the URLs whose
    // state differs between the two sets. URLs whose flag was never asked for
    // are skipped: their flag is made from the recorded selection later.
    void update(const QSet<QUrl>& from, const QSet<QUrl>& to);

    // After a new listing: once more than 2 × items + 64 flags are kept,
    // drops those of rows that are no longer listed.
    void prune(const DisplayRows& rows);

    qsizetype count() const { return flags_.size(); }

private:
    QHash<QUrl, std::shared_ptr<Flag>> flags_;
    QSet<QUrl> current_;
};

} // namespace tarnwick
