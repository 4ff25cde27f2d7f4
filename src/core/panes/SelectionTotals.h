#pragma once

#include "core/listing/DisplayRows.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// What the bars show of a tab's selection (how many rows, their bytes,
// whether a file is among them) and where the selected rows are, kept so
// that a change of the selection costs what changed rather than a walk
// through every row of a big folder.
//
// The figures count the selected URLs that are rows of `rows`, the parent
// row never. The rows are indexed by URL once per list of rows, on first
// need; `forgetRows` drops the index and the figures with it, and the next
// read counts the selection once over the new rows: a selection of most
// rows in one walk of them that needs no index (a refresh with everything
// selected), a smaller one through the index. Main thread only.
class SelectionTotals {
public:
    struct Figures {
        qsizetype rows = 0;
        qint64 bytes = 0;
        // Rows that open as files: no folders, packages included.
        qsizetype files = 0;
        bool operator==(const Figures&) const = default;
        // Counts `item` in (sign 1) or out (sign -1).
        void add(const FileItem& item, int sign);
    };

    // What finding rows by URL takes for one list of rows, made in one walk
    // of them: the row of every URL, and every row but the parent row as a
    // selection with its rows and figures. A listing thread makes it beside
    // the rows it prepares, so that neither Select All nor the first look-up
    // of a row by URL hashes a big folder's URLs on the main thread.
    struct Lookup {
        QHash<QUrl, qsizetype> rowOf;
        QSet<QUrl> everyRow;
        std::vector<qsizetype> everyRowAt; // ascending
        Figures everyRowFigures;
    };
    // Pure; any thread.
    static std::shared_ptr<const Lookup> lookup(const DisplayRows& rows);

    // The selected rows of `selection` (ascending, the parent row's too) and
    // their figures, found in one walk of `rows`. Pure; any thread, so that a
    // listing thread may work them out for the rows it prepares.
    struct Walked {
        std::vector<qsizetype> rows;
        Figures figures;
    };
    static Walked walked(const DisplayRows& rows, const QSet<QUrl>& selection);

    // The rows changed: index and figures go.
    void forgetRows();
    // Takes the lookup made for the rows now shown.
    void adopt(std::shared_ptr<const Lookup> lookup);
    // The lookup of the rows now shown when one was made beside them; none
    // otherwise (rows rebuilt on the main thread index themselves lazily).
    const Lookup* madeLookup() const { return made_ ? lookup_.get() : nullptr; }
    // Moves the figures from `from` to `to`, looking only at the URLs in one
    // of them and not the other, or counting `to` afresh when it is much
    // smaller than `from` (Down after Select All). The same set again changes
    // nothing. Does nothing while no figures are kept.
    void update(const DisplayRows& rows, const QSet<QUrl>& from, const QSet<QUrl>& to);
    // A change told as rows of `rows`: the rows `added` and `removed`, and
    // `selection` with its rows (ascending) after it.
    void change(const DisplayRows& rows, const std::vector<qsizetype>& added, const std::vector<qsizetype>& removed,
                const QSet<QUrl>& selection, std::vector<qsizetype> selectedRows);
    // Takes the figures and the selected rows (ascending) of `selection`,
    // worked out by whoever chose the rows while walking them.
    void assign(const QSet<QUrl>& selection, std::vector<qsizetype> rows, const Figures& figures);
    const Figures& figures(const DisplayRows& rows, const QSet<QUrl>& selection);
    // The indexes in `rows` of the selected rows, the parent row's too, in
    // row order; kept until the selection or the rows change.
    const std::vector<qsizetype>& rowsOf(const DisplayRows& rows, const QSet<QUrl>& selection);
    // The row of `url` in `rows`, through the index.
    std::optional<qsizetype> rowOf(const DisplayRows& rows, const QUrl& url);

private:
    const QHash<QUrl, qsizetype>& index(const DisplayRows& rows);
    void count(const DisplayRows& rows, const QUrl& url, int sign);
    // Counts `selection` afresh: URL by URL through the index, or, for a
    // selection of most rows while there is no index yet, in one walk.
    void recount(const DisplayRows& rows, const QSet<QUrl>& selection);
    // Counts `selection` and finds its rows in one walk of the rows.
    void walk(const DisplayRows& rows, const QSet<QUrl>& selection);

    // The index of the rows shown: adopted with them, or made from them on
    // first need (`made_` false).
    std::shared_ptr<const Lookup> lookup_;
    bool made_ = false;
    std::optional<Figures> figures_;
    // The rows of the selection `rowsFor_` (shared with the tab's, so
    // telling it apart costs nothing while the selection stays).
    QSet<QUrl> rowsFor_;
    std::optional<std::vector<qsizetype>> rows_;
};

} // namespace tarnwick
