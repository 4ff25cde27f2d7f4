#pragma once

#include "ui/pathbar/CrumbFacts.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace tarnwick {

class AppState;
class PaneFilterField;
class PathCrumbRow;
class TabModel;
class ThemedMenu;
class VirtualListingRow;

// The strip in each pane that tells where its active tab is: the crumbs
// from the root to the deepest folder of the tab's trail, or the title of a
// virtual listing with its count and a way back, and the pane's filter
// field at its trailing end.
//
// Contract:
// - The bar is 28 high. The filter field shows while "show pane filter" is
//   on and the bar is at least 340 wide, or the field was revealed, or the
//   tab has a filter. The path takes min(budget, its natural width), the
//   budget being the whole bar without the field and min(75 %, W − 112),
//   never below 0, with it; a virtual listing takes the whole budget.
// - A search-focus request reveals the field in the bar of the active
//   tab of the active side's pane, unless the field is there anyway (on and
//   wide enough) or the font manager is shown. The field hides again when
//   its filter goes from typed to empty, or on Escape.
// - What the crumbs say of the disk (server, archive) is read on the disk
//   pool when the location changes; until it answers the bar keeps what it
//   showed. Main thread.
class PathBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    PathBarView(AppState& app, QWidget* parent = nullptr);
    PathBarView(AppState& app, ThemedMenu& menu, QWidget* parent = nullptr);
    ~PathBarView() override;

    void setTab(TabModel* tab);
    TabModel* tab() const;

    // Where the crumbs run to: the tab's trail, else its folder.
    QUrl displayURL() const;

    bool isRevealed() const { return revealed_; }
    bool isNarrow() const { return narrow_; }
    bool showsFilter() const;
    // The width the path part takes now.
    double pathWidth() const;
    // The facts the crumbs are drawn from; until the first answer, none.
    const CrumbFacts& facts() const { return facts_; }
    bool hasFacts() const { return hasFacts_; }

    PathCrumbRow& crumbRow() const { return *crumbs_; }
    VirtualListingRow& virtualRow() const { return *virtual_; }
    PaneFilterField& filterField() const { return *filter_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void watchTab();
    void askFacts();
    void relayout();
    void refreshListing();
    void setRevealed(bool revealed);
    void searchFocusRequested();

    AppState& app_;
    QPointer<TabModel> tab_;
    QList<QMetaObject::Connection> tabWatch_;
    bool revealed_ = false;
    bool narrow_ = false;
    bool filterTyped_ = false;
    CrumbFacts facts_;
    bool hasFacts_ = false;
    quint64 factsAsked_ = 0;
    PathCrumbRow* crumbs_;
    VirtualListingRow* virtual_;
    PaneFilterField* filter_;
};

} // namespace tarnwick
