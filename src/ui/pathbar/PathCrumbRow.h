#pragma once

#include "ui/pathbar/CrumbFacts.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace tarnwick {

class AppState;
class MenuModel;
class PathCrumb;
class TabModel;
class ThemedMenu;
class ThemedMenuButton;

// The path bar's crumbs from the root to the deepest trail folder, then the
// menu of the current folder's subfolders. Crumbs that do not fit fold:
// the middle of the path into a leading "…" menu, the deeper trail crumbs
// into a trailing one; the current crumb always shows.
//
// Contract:
// - Every choice, crumb or menu entry, moves the tab with
//   TabModel::navigate, adding to its history; the row never sets the
//   tab's folder itself.
// - The fold control appears only when the first shown crumb is at least
//   2, and then stands for crumbs 1 ... first − 1.
// - The subfolder control is disabled while the listing has no folder
//   rows; its menu, built when it opens, lists them in listing order, the
//   parent row ".." first when shown.
// - Menu entries show names as they are, never translated. Main thread.
class PathCrumbRow : public QWidget {
    Q_OBJECT
public:
    PathCrumbRow(AppState& app, ThemedMenu& menu, QWidget* parent = nullptr);

    void setFacts(const CrumbFacts& facts, TabModel* tab);
    const CrumbFacts& facts() const { return facts_; }
    // Whether the listing has folder rows; the bar tells as the rows change.
    void setSubfoldersAvailable(bool available);

    // The first and last crumb shown now.
    std::pair<qsizetype, qsizetype> range() const { return range_; }
    PathCrumb& rootCrumb() const { return *root_; }
    // The crumbs shown after the root, in order.
    QList<PathCrumb*> shownCrumbs() const;
    ThemedMenuButton& foldControl() const { return *fold_; }
    ThemedMenuButton& trailControl() const { return *trail_; }
    ThemedMenuButton& subfolderControl() const { return *subfolders_; }

    // The menus' entries, as they are built when they open.
    void foldMenu(MenuModel& menu) const;
    void trailMenu(MenuModel& menu) const;
    void subfolderMenu(MenuModel& menu) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    void go(qsizetype crumb) const;
    void menuOfCrumbs(MenuModel& menu, qsizetype from, qsizetype to) const;
    PathCrumb& crumb(qsizetype index);

    AppState& app_;
    CrumbFacts facts_;
    QPointer<TabModel> tab_;
    std::pair<qsizetype, qsizetype> range_{0, 0};
    PathCrumb* root_;
    ThemedMenuButton* fold_;
    ThemedMenuButton* trail_;
    ThemedMenuButton* subfolders_;
    // One crumb per title index from 1; kept while the titles stay, so a
    // double click lands on the crumb its first click moved the tab with.
    QList<PathCrumb*> crumbs_;
};

} // namespace tarnwick
