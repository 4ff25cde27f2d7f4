#pragma once

#include "actions/tools/AllTools.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLineEdit;

namespace tarnwick {

class AllToolsRow;
class AppState;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;

// The all-tools page: a search field over one card per group of the tool
// catalogue with one row per tool, in a tool tab of the kind allTools (or
// anywhere else, hosted by nothing).
//
// Contract:
// - The deck head counts the whole catalogue (33), whatever the search.
// - The search trims spaces and tabs at both ends and lower-cases; nothing
//   left shows the whole catalogue. Otherwise an entry stays when its
//   localised title, its localised note or its group's localised title,
//   lower-cased, contains the query; a group stays with what it kept. Keys,
//   hints and key texts are never searched. When nothing stays, the line
//   "Nothing called “…”." names the query exactly as typed.
// - The cards lie in a grid of as many columns as fit at 300 points or
//   more each, 20 apart (16 in the compact form), laid out again on every
//   resize; the page's spacing is the same.
// - A row is enabled while its tool is ready for the files selected in the
//   tab the page was opened from (none once that tab is gone) and is part
//   of the program (ToolLauncher::built); readiness is asked again whenever
//   that selection, the panes' compare pair or the recorder changes.
// - Pressing a row closes the hosting tab (the first tab of each pane, in
//   side order, that hosts this tool), makes the side it was opened from
//   active and then starts the tool; hosted by nothing, it only starts it.
// - Only the row the pointer entered last is highlighted: a row's exit
//   clears the highlight only while it still holds it.
// Main thread; the state outlives the page.
class AllToolsView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kColumnWidth = 300;
    static double spacing(bool compact) { return compact ? 16 : 20; }

    AllToolsView(AppState& app, ToolTab* tool, QWidget* parent = nullptr);

    // The groups the query leaves, in catalogue order.
    static QList<AllTools::Group> filteredGroups(const QString& query);
    // The files the readiness tests see.
    QList<QUrl> selectedURLs() const;
    void run(const AllTools::Item& item);

    QLineEdit& searchField() const { return *search_; }
    ThemeText& nothingLine() const { return *nothing_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    // The rows shown, in display order.
    const QList<AllToolsRow*>& rows() const { return rows_; }
    AllToolsRow* row(const QString& id) const;
    const std::optional<QString>& hovered() const { return hovered_; }
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeCards();
    void refreshRows();
    void hover(const QString& id, bool entered);
    void watchSource();

    AppState& app_;
    QPointer<ToolTab> tool_;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    ToolDeckScaffold* deck_ = nullptr;
    QLineEdit* search_ = nullptr;
    ThemeText* nothing_ = nullptr;
    QList<QWidget*> cards_;
    QList<AllToolsRow*> rows_;
    std::optional<QString> hovered_;
    int columns_ = 0;
    QMetaObject::Connection sourceWatch_;
};

} // namespace tarnwick
