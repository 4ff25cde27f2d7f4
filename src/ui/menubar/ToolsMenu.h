#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace tarnwick {

class AppState;
struct MenuSelection;

// The menu bar's Tools menu: the assistant, visual search and conversion,
// then Find, Compare, Check, Make, Send, Video and Sound, Archive (with
// Compress As and Disk Image) and Capture, All Tools, and Custom Actions.
//
// Contract:
// - Each item has a rule on the state's menu selection (and on the
//   recorder for the record items and Stop Recording, which are exact
//   opposites) and is enabled only while its rule holds and its tool is
//   part of the program (ToolLauncher::built, ToolViews::available); a
//   disabled item's key does nothing. A submenu with a rule (Calculate
//   Checksum, Compress As, Convert To) is enabled by it, its items as
//   itself.
// - refresh() sets the enables and the title "Send via " and the share
//   destination's name; it runs at each menu selection, each change of the
//   recorder's phase or start, and of the share destination.
// - Every item acts on the state as it is when chosen (the active pane's
//   active tab), never on the selection the menu was refreshed with.
// - Main thread; the state outlives the menu.
class ToolsMenu : public QObject {
    Q_OBJECT
public:
    ToolsMenu(AppState& app, QMenu& menu, QWidget& window);

    QMenu& menu() const { return menu_; }
    void refresh();
    // Whether the item's rule holds now, tool or no tool; none for an
    // action that is no item of this menu.
    std::optional<bool> ruleHolds(const QAction* action) const;

private:
    using Rule = std::function<bool(const MenuSelection&)>;
    using Built = std::function<bool()>;
    struct Row {
        QAction* action;
        Rule rule;
        Built built;
    };
    QAction* add(QMenu& menu, const QString& title, std::function<void()> run, Rule rule = {}, Built built = {});
    // A submenu whose own enable follows `rule`; its items inherit it.
    QMenu* addSubmenu(QMenu& parent, const QString& title, Rule rule = {});

    void buildTop();
    void buildFind(QMenu& menu);
    void buildCompare(QMenu& menu);
    void buildCheck(QMenu& menu);
    void buildMake(QMenu& menu);
    void buildSend(QMenu& menu);
    void buildVideo(QMenu& menu);
    void buildArchive(QMenu& menu);
    void buildCapture(QMenu& menu);
    void buildCustomActions(QMenu& menu);

    AppState& app_;
    QMenu& menu_;
    QPointer<QWidget> window_;
    QList<Row> rows_;
    QAction* sendVia_ = nullptr;
};

} // namespace tarnwick
