/*
 * Keeps the rows of the favourites in step with the sidebar layout. A change leads to `refresh`,
 * which sets the rows from the answers known so far and then asks the disk about the rest. Answers
 * arrive later, are kept in `folders_` and set the rows again if they bring something new. The
 * `rowsPlaced` signal leads to `placeStrips`, which fits the insert strips to the rows. Around
 * each `setRows` the drop row is taken out of the layout and added again, so that it ends up last.
 */
#include "ui/sidebar/FavoritesSection.h"

#include "actions/opening/OpeningPlan.h"
#include "platform/files/DiskQuestions.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/sidebar/FavoriteDropRow.h"
#include "ui/sidebar/FavoriteInsertStrip.h"
#include "ui/sidebar/FavoriteRows.h"
#include "ui/sidebar/SidebarRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

FavoritesSection::FavoritesSection(AppState& app, QWidget* parent)
    : SidebarRowList(app, parent), dropRow_(new FavoriteDropRow(app, this))
{
    // The drop row sits after the rows, which setRows keeps before it.
    layout()->addWidget(dropRow_);
    // Connected ahead of the first `refresh`, so that the strips of the first rows are not missed.
    connect(this, &SidebarRowList::rowsPlaced, this, &FavoritesSection::placeStrips);
    connect(&app.sidebar(), &SidebarLayout::favoritesChanged, this, &FavoritesSection::refresh);
    refresh();
}

void FavoritesSection::refresh()
{
    layout()->removeWidget(dropRow_);
    setRows(FavoriteRows::rows(app().sidebar().favorites(), folders_));
    layout()->addWidget(dropRow_);
    lookAtFolders();
}

void FavoritesSection::lookAtFolders()
{
    QList<QUrl> unknown;
    // Entries of `folders_` are not removed, so a favourite once answered is not asked about
    // again, even after it was taken out and added back.
    for (const QUrl& favorite : app().sidebar().favorites())
        if (!FavoriteRows::isDirectoryPath(favorite) && !folders_.contains(SidebarRow::flagKey(favorite)))
            unknown.append(favorite);
    if (unknown.isEmpty())
        return;
    DiskQuestions::ask<QUrl, bool>(
        unknown, [](const QUrl& url) { return Opening::isFolderURL(url); }, this,
        [this](const QHash<QUrl, bool>& answers, bool) {
            bool changed = false;
            for (auto answer = answers.cbegin(); answer != answers.cend(); ++answer) {
                const QUrl key = SidebarRow::flagKey(answer.key());
                // A favourite can be asked about twice when the list changes before the first
                // answer; the second, equal answer then leaves the rows alone.
                if (!folders_.contains(key) || folders_.value(key) != answer.value()) {
                    folders_.insert(key, answer.value());
                    changed = true;
                }
            }
            if (changed) {
                layout()->removeWidget(dropRow_);
                // The favourites are read afresh, as they may have changed while the question was
                // open.
                setRows(FavoriteRows::rows(app().sidebar().favorites(), folders_));
                layout()->addWidget(dropRow_);
            }
        });
}

void FavoritesSection::placeStrips()
{
    const QList<SidebarRow*>& shown = rows();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        SidebarRow* row = shown[i];
        FavoriteInsertStrip* top = nullptr;
        FavoriteInsertStrip* bottom = nullptr;
        // A row may still have strips from an earlier placement, so these are found by edge and
        // reused.
        for (FavoriteInsertStrip* strip : row->findChildren<FavoriteInsertStrip*>(Qt::FindDirectChildrenOnly))
            (strip->edge() == Qt::TopEdge ? top : bottom) = strip;
        // Only the first row needs a top strip: the gap above row 2 is index 2, which the bottom
        // strip of row 1 already covers.
        if (i == 0 && !top)
            new FavoriteInsertStrip(app(), 0, Qt::TopEdge, *row);
        else if (i != 0 && top) {
            // The strip may be the one whose drop moved its row.
            top->setParent(nullptr);
            // Without a parent the strip is no longer found among the row's children, while the
            // deferred deletion lets a drop handler still running on it finish.
            top->deleteLater();
        }
        // A reused strip carries the index of its row's old place: when row 0 moves to 2, its
        // bottom strip changes from 1 to 3.
        if (bottom)
            bottom->setIndex(i + 1);
        else
            new FavoriteInsertStrip(app(), i + 1, Qt::BottomEdge, *row);
    }
}

QList<FavoriteInsertStrip*> FavoritesSection::strips() const
{
    QList<FavoriteInsertStrip*> all;
    for (SidebarRow* row : rows())
        all += row->findChildren<FavoriteInsertStrip*>(Qt::FindDirectChildrenOnly);
    // The order of a row's children says nothing about their index, so the first row's two strips
    // may come either way round. Sorted, three rows give 0, 1, 2, 3.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->index() < b->index(); });
    return all;
}

} // namespace tarnwick
