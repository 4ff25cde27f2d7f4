#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class QShortcut;

namespace tarnwick {

class AppState;
class TabModel;
class ToolDropOverlay;
class ToolTab;
class ToolTabHeader;

// The page of a tool tab: the pane view keeps one for every tool tab of the
// pane, alive while the tab is, so a tool keeps its state and its job while
// the user looks at other tabs.
//
// Contract:
// - For the viewer kinds (hexViewer, visualDiff; ToolTab::Kind::drawsOwnPage
//   false) a ToolTabHeader above the tool, which is inset 12 at the sides
//   below 470 points of width (else 24) and 20 at the bottom; every other
//   kind's view fills the page.
// - The tool's view is ToolTabContent::toolBody, none leaving the page
//   empty; a new revision of the tool destroys it and builds a new one,
//   while the page, its header and its width stay.
// - Inside, through ViewEnvironment: the form flags of the page's width
//   (FormWidth, 800 until the first resize), ToolTabActiveKey (the tab is
//   the active tab of the active pane), ToolContextKey (the tool) and
//   SheetDismissKey (closes the tab at once, busy or not).
// - Filled with the theme's pane colour, clear on glass themes. Files
//   dropped on the page join the tool (ToolDrop), with the drop overlay
//   shown while they hover.
// - Escape and Ctrl+. anywhere in the window, while this is the tool in
//   front and no sheet is shown, ask the state to close the tab
//   (ToolTabs::requestCloseToolTab). When the tool's confirmClose turns on,
//   the state's prompter asks "Stop <tool>?" ("Discard changes?" for
//   editImage); the destructive answer stops the job (onStop), clears busy
//   and closes the tab, "Keep Working" only clears confirmClose.
// Main thread; the state outlives the page.
class ToolTabView : public QWidget {
    Q_OBJECT
public:
    ToolTabView(AppState& app, TabModel& tab, QWidget* parent = nullptr);
    ~ToolTabView() override;

    // The inset of a viewer's tool at a width.
    static QMargins viewerPadding(double width);
    // The prompt's title and destructive button for the tool.
    static QString closeTitle(const ToolTab& tool);
    static QString closeButton(const ToolTab& tool);

    TabModel* tab() const { return tab_; }
    ToolTab* tool() const { return tool_; }
    // None for kinds that draw their own page.
    ToolTabHeader* header() const { return header_; }
    // The tool's view; none while the page is empty.
    QWidget* body() const { return body_; }
    QWidget& bodyHost() const { return *host_; }
    ToolDropOverlay& dropOverlay() const { return *overlay_; }
    double measuredWidth() const { return width_; }
    bool isActiveTab() const { return active_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildBody();
    void refreshActive();
    void requestClose();
    QCoro::Task<> askToClose();

    AppState& app_;
    QPointer<TabModel> tab_;
    QPointer<ToolTab> tool_;
    ToolTabHeader* header_ = nullptr;
    QWidget* host_;
    QPointer<QWidget> body_;
    ToolDropOverlay* overlay_;
    double width_ = 800;
    bool active_ = false;
    bool asking_ = false;
    QList<QShortcut*> exits_;
};

} // namespace tarnwick
