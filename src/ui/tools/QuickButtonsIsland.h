#pragma once

#include "actions/tools/AllTools.h"
#include "core/panes/ToolTab.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class MenuModel;
class ToolbarCluster;
class ToolbarIconButton;
class ToolbarIconMenu;

// The tool shortcuts the user pins to the top bar (WindowBars::quickButtons,
// catalogue keys in the user's order), as one island the header places:
// each an icon button kept in step with the program (lit while its tool
// runs or shows, dimmed while it cannot act on the selection, the first
// recording key turned into the stop button while the recorder is busy),
// folded into a star opening a themed menu of the same buttons when the
// header asks for it.
//
// Contract:
// - Keys resolve against the catalogue's groups in order, then the
//   island's own group "More" (All Tools, Connect to Server, Ask the
//   Assistant); a key that resolves to nothing shows no button and stays
//   stored. No resolving key: no island at all (the widget hides).
// - A button that is not ready stays clickable: its click posts a failed
//   notice with the tool's title and hint for 3 seconds. A tool that is
//   not part of the program yet (ToolLauncher::built) is disabled; the
//   stop button always works.
// - A click brings an open tool tab of the tool forward instead of opening
//   another: one of the single-instance kinds wherever it was opened, any
//   other when it was opened from the same tab on the same files.
// - Its context menu: "Remove from Top Bar" (every occurrence of the key,
//   then the settings are saved) and "Customize Quick Buttons…", which
//   opens the settings window at its Top Bar page; the folded menu ends
//   with the same item.
// - It renders again on every change of what it reads: the set, the
//   menu selection, the recorder, the font manager flag, the panes' tabs,
//   tools and tool tabs and their busy flags, the header field.
// Main thread; the state outlives the island.
class QuickButtonsIsland : public QWidget {
    Q_OBJECT
public:
    static constexpr double kNoticeSeconds = 3;

    explicit QuickButtonsIsland(AppState& app, QWidget* parent = nullptr);

    bool folded() const { return folded_; }
    void setFolded(bool folded);

    // The "More" group, made once.
    static const AllTools::Group& moreGroup();
    // The catalogue's entry with the key, else the "More" group's; none.
    static const AllTools::Item* item(const QString& key);
    // The set's entries, in stored order, keys without an entry skipped.
    static QList<AllTools::Item> items(const AppState& app);
    static bool isRunning(const AllTools::Item& item, const AppState& app);
    static bool isActive(const AllTools::Item& item, const AppState& app);
    static bool isReady(const AllTools::Item& item, const AppState& app);
    static QString helpText(const AllTools::Item& item, const AppState& app);
    static QList<QUrl> sources(ToolTab::Kind kind, const AppState& app);
    static void perform(const AllTools::Item& item, AppState& app, QWidget* over = nullptr);
    // Takes every occurrence of the key out of the set and saves.
    static void remove(const QString& key, AppState& app);
    // The button's context menu.
    static void contextMenu(MenuModel& menu, const QString& key, AppState& app);
    // The star's menu: the entries that are not running, then Customize.
    static void foldedMenu(MenuModel& menu, AppState& app, QWidget* over);
    // "Customize Quick Buttons…": the settings window at its Top Bar page.
    static void customizeItem(MenuModel& menu, AppState& app);
    // "Compare by Content" → "Compare by content"; acronyms stay.
    static QString sentenceCase(const QString& title);

    // What is shown now: the buttons in order (the stop button among them)
    // and the star, when folded.
    const QList<ToolbarIconButton*>& buttons() const { return buttons_; }
    ToolbarIconMenu* star() const { return star_; }
    ToolbarCluster* cluster() const { return cluster_; }
    // The opacity of the divider before each button but the first.
    const QList<double>& dividers() const { return dividers_; }

private:
    void render();
    void scheduleRender();
    void watchTabs();

    AppState& app_;
    bool folded_ = false;
    bool renderQueued_ = false;
    ToolbarCluster* cluster_ = nullptr;
    ToolbarIconMenu* star_ = nullptr;
    QList<ToolbarIconButton*> buttons_;
    QList<double> dividers_;
    QList<QMetaObject::Connection> tabWatch_;
};

} // namespace tarnwick
