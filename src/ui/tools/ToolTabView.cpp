/*
 * Puts together the page of a tool tab: an optional header, the tool's own view in a padded host,
 * and a drop overlay. The tool, a dismiss action, the page width and whether the tab is in front
 * are published in the view environment, where the tool's view can read them. A new tool revision
 * replaces that view. Escape asks the app to close the tab; when the tool's confirm flag is
 * raised, askToClose() puts the question, runs the stop hook and closes the tab.
 */
#include "ui/tools/ToolTabView.h"

#include "core/fileops/ConfirmationQuestion.h"
#include "core/fileops/Prompter.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormWidth.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolDrop.h"
#include "ui/tools/ToolDropOverlay.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabHeader.h"

#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

ToolTabView::ToolTabView(AppState& app, TabModel& tab, QWidget* parent)
    : QWidget(parent), app_(app), tab_(&tab), tool_(tab.toolTab().get())
{
    Q_ASSERT(tool_);
    setFocusPolicy(Qt::ClickFocus);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (!tool_->kind().drawsOwnPage()) {
        header_ = new ToolTabHeader(app, *tool_);
        stack->addWidget(header_);
    }
    host_ = new QWidget;
    auto* hostLayout = new QVBoxLayout(host_);
    hostLayout->setSpacing(0);
    stack->addWidget(host_, 1);

    // These environment values are set before rebuildBody() so that the first view finds them. The
    // width stays marked as unmeasured until the first resize event.
    FormWidth::write(*this, FormWidth::kUnmeasured);
    ViewEnvironment::set<ToolContextKey>(*this, QPointer<ToolTab>(tool_));
    // Holds the app and a guarded tab pointer but not this view, so the action does nothing once
    // the tab is gone and does not depend on the page still existing.
    ViewEnvironment::set<SheetDismissKey>(*this, [&app, held = tab_] {
        if (held)
            app.toolTabs().closeToolTab(held);
    });
    overlay_ = new ToolDropOverlay(tool_->kind(), *this);
    ToolDrop::install(*this, *tool_, [this](bool targeted) { overlay_->setVisible(targeted); });

    // Window-wide, as the focus may be nowhere once a tool tab comes in
    // front, but only on the page of the tool in front. Escape alone: Ctrl+.
    // is Stop Recording's, and Qt runs neither of two shortcuts on one key.
    auto* exit = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    exit->setContext(Qt::WindowShortcut);
    connect(exit, &QShortcut::activated, this, [this] { requestClose(); });
    exits_.append(exit);

    connect(tool_, &ToolTab::revisionChanged, this, [this] { rebuildBody(); });
    connect(tool_, &ToolTab::confirmCloseChanged, this, [this] {
        if (tool_ && tool_->confirmClose())
            askToClose();
    });
    connect(&app, &AppState::activeSideChanged, this, [this] { refreshActive(); });
    for (const PaneSide side : PaneSide::allCases) {
        connect(&app.pane(side), &PaneModel::activeIndexChanged, this, [this] { refreshActive(); });
        connect(&app.pane(side), &PaneModel::tabsChanged, this, [this] { refreshActive(); });
    }
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { update(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    refreshActive();
    rebuildBody();
    // A tool already asked to close before its page was made still asks.
    if (tool_->confirmClose())
        askToClose();
}

ToolTabView::~ToolTabView() = default;

// There is no top inset, since the header above brings its own bottom margin.
QMargins ToolTabView::viewerPadding(double width)
{
    const int side = width < FormWidth::kCompactBelow ? 12 : 24;
    return QMargins(side, 0, side, 20);
}

QString ToolTabView::closeTitle(const ToolTab& tool)
{
    if (tool.kind() == ToolTab::Kind::editImage)
        return localized(u"Discard changes?"_s);
    return localized(u"Stop %1?"_s).arg(localized(tool.kind().title()).toLower());
}

// Tests the same kind as closeTitle(), so that question and button agree; a new special case
// belongs in both.
QString ToolTabView::closeButton(const ToolTab& tool)
{
    return localized(tool.kind() == ToolTab::Kind::editImage ? u"Discard and Close"_s : u"Stop and Close"_s);
}

void ToolTabView::rebuildBody()
{
    // The old view is hidden at once but deleted from the event loop, so a handler inside it that
    // raised the revision can still return safely to its caller.
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    if (!tool_ || !tab_)
        return;
    body_ = ToolTabContent::toolBody({app_, *tool_, *tab_});
    if (!body_)
        return;
    // The page decides the tool's size; a tool lays itself out in what it
    // gets (the all-tools page counts its columns from its width).
    body_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    host_->layout()->addWidget(body_);
    body_->show();
}

// Active means that the tab is the front tab of the active side. The search stops at the first
// pane holding the tab; if none does, the page is inactive.
void ToolTabView::refreshActive()
{
    bool active = false;
    for (const PaneSide side : PaneSide::allCases) {
        if (app_.pane(side).tabs().contains(tab_.data())) {
            active = side == app_.activeSide() && app_.pane(side).activeTab() == tab_;
            break;
        }
    }
    // Skips the work only if member and environment both hold the value already, so the two cannot
    // drift apart.
    if (active == active_ && ViewEnvironment::value<ToolTabActiveKey>(*this) == active)
        return;
    active_ = active;
    // Pages of other tool tabs may live in the same window, and two enabled shortcuts on Escape
    // would block each other.
    for (QShortcut* exit : std::as_const(exits_))
        exit->setEnabled(active);
    ViewEnvironment::set<ToolTabActiveKey>(*this, active);
}

void ToolTabView::requestClose()
{
    // Escape over a sheet belongs to the sheet.
    if (tab_ && !app_.sheet())
        app_.toolTabs().requestCloseToolTab(tab_);
}

void ToolTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double width = this->width();
    const bool changed = width != width_;
    width_ = width;
    host_->layout()->setContentsMargins(header_ ? viewerPadding(width) : QMargins());
    // Hands the header its own head back, so a resize changes only the width and keeps any
    // headline or state set earlier.
    if (header_)
        header_->showHead(width, header_->head());
    if (changed)
        FormWidth::write(*this, width);
}

void ToolTabView::paintEvent(QPaintEvent*)
{
    // A glass theme leaves the page unpainted so that what lies behind shows through.
    if (Theme::resolved().glass)
        return;
    QPainter(this).fillRect(rect(), Theme::pane().resolve());
}

// The view, the tool and the tab may each be destroyed while the question is open. Guarded
// pointers and a local app reference are therefore taken before the wait, and no member is touched
// after it except through self. asking_ keeps a second request from opening another question.
QCoro::Task<> ToolTabView::askToClose()
{
    if (asking_ || !tool_)
        co_return;
    asking_ = true;
    const QPointer<ToolTabView> self(this);
    const QPointer<ToolTab> tool(tool_);
    const QPointer<TabModel> tab(tab_);
    AppState& app = app_;
    FileOps::ConfirmationQuestion question{
        .message = closeTitle(*tool),
        .informativeText = {},
        .confirmTitle = closeButton(*tool),
        .critical = true,
        .cancelIsDefault = false,
        .cancelTitle = localized(u"Keep Working"_s),
    };
    QCoro::Task<bool> asking = app.prompter().ask(std::move(question));
    const bool stop = co_await asking;
    if (self)
        self->asking_ = false;
    if (!tool)
        co_return;
    // Lowered whatever the answer, so a later close request can raise it and ask again. The change
    // signal this may send finds the flag false and opens nothing.
    tool->setConfirmClose(false);
    if (!stop || !tab)
        co_return;
    // Works on a copy of the hook, which stays alive even if running it destroys the tool; that is
    // also why tool and tab are tested again afterwards.
    if (const std::function<void()> onStop = tool->onStop())
        onStop();
    // Cleared before the close, so the tab is no longer marked busy when it goes.
    if (tool)
        tool->setBusy(false);
    if (tab)
        app.toolTabs().closeToolTab(tab);
}

} // namespace tarnwick
