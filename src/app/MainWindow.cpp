#include "app/MainWindow.h"

#include "core/files/FreeSpace.h"
#include "core/jobs/OperationProgress.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "state/QuitCoordinator.h"
#include "ui/chrome/CommanderKeyWatcher.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/chrome/HeaderBar.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/command/PaneViewBar.h"
#include "state/command/VoiceCommandCenter.h"
#include "ui/commands/CommandTable.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menubar/AppCommands.h"
#include "ui/panes/PaneSplit.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/strips/NoticeStrip.h"
#include "ui/strips/StatusBar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarnwick {

MainWindow::MainWindow(AppState& state, std::function<void()> terminate, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , quit_(new QuitCoordinator(state, Clock::system(), std::move(terminate), this))
    , commands_(new CommandTable(state, *quit_, this))
    , content_(new QWidget(this))
    , sidebarColumn_(new QWidget(content_))
    , sidebar_(new SidebarView(state, SidebarContents::standard(), sidebarColumn_))
    , panes_(new PaneSplit(state, content_))
    , notice_(new NoticeStrip([this] { state_.setNotice(std::nullopt); }, content_))
    , statusBar_(new StatusBar(state, FreeSpace::shared(), content_))
    , divider_(new ThemeDivider(Qt::Horizontal, content_))
    , functionBar_(new FunctionKeyBar(state, *commands_, content_))
    , keyWatcher_(new CommanderKeyWatcher(state, *commands_, content_))
{
    setWindowTitle(localized(QStringLiteral("Tarnwick")));
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* sidebarCard = new QVBoxLayout(sidebarColumn_);
    sidebarCard->setContentsMargins(kSidebarInsets);
    sidebarCard->addWidget(sidebar_);
    sidebarColumn_->setFixedWidth(kSidebarWidth);
    row->addWidget(sidebarColumn_);
    auto* main = new QWidget(content_);
    row->addWidget(main, 1);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makePaneBars());
    column->addWidget(panes_, 1);
    column->addWidget(notice_);
    column->addWidget(statusBar_);
    column->addWidget(divider_);
    column->addWidget(functionBar_);
    chrome_ = new WindowChrome(*content_, this);
    chrome_->setLidBlurSetting([this] { return state_.lidBlur(); });
    setCentralWidget(chrome_);
    auto* headerPlace = new QHBoxLayout(chrome_->header());
    headerPlace->setContentsMargins(0, 0, 0, 0);
    header_ = new HeaderBar(state_, VoiceCommandCenter::shared(), chrome_->header());
    headerPlace->addWidget(header_);
    panes_->setMinimumSize(kMinimumContent);
    ViewEnvironment::set<OnGlassKey>(*content_, true);
    // The function keys the window binds; F3, F7 and F8 go through the key
    // watcher, which leaves them to text fields.
    addActions(commands_->actions());
    menus_ = new AppCommands(state_, *commands_, *menuBar(), *this);
    resize(kDefaultSize);
    applyTheme();
    showFunctionBar();
    showSidebar();
    showPaneBar();
    showNotice();
    showSheet();
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { applyTheme(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyTheme(); });
    connect(&state_, &AppState::activeSideChanged, this, [this] { showPaneBar(); });
    connect(&state_, &AppState::headerFitsControlsChanged, this, [this] { showPaneBar(); });
    connect(&state_, &AppState::headerHiddenChanged, this, [this] { showPaneBar(); });
    connect(&state_, &AppState::showFunctionBarChanged, this, [this] { showFunctionBar(); });
    connect(&state_, &AppState::showSidebarChanged, this, [this] { showSidebar(); });
    connect(&state_, &AppState::sheetChanged, this, [this] { showSheet(); });
    connect(&state_, &AppState::noticeChanged, this, [this] { showNotice(); });
    connect(&state_.progress(), &OperationProgress::isRunningChanged, this, [this] { showNotice(); });
    connect(&state_.progress(), &OperationProgress::visibleChanged, this, [this] { showNotice(); });
}

MainWindow::~MainWindow()
{
    // The state outlives the window and must not ask through its dialogs.
    if (&state_.prompter() == &prompter_)
        state_.setPrompter(nullptr);
}

OverlayHost* MainWindow::overlay() const { return overlay_ && !overlay_->isLeaving() ? overlay_.data() : nullptr; }

void MainWindow::applyTheme()
{
    setFont(Typography::font(13));
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, Theme::accent());
    tinted.setColor(QPalette::HighlightedText, rgbColor(Theme::onAccentRGB()));
    setPalette(tinted);
    // The bar lies on the window's background, which the appearance paints
    // in the theme's base; the platform's text colour may not read on it.
    QPalette titles = menuBar()->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        titles.setColor(role, Theme::text().resolve());
    menuBar()->setPalette(titles);
    // The bar's menus are windows of their own, which take nothing from the
    // window: each gets the theme's raised ground, its ink and its accent.
    QPalette menus = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        menus.setColor(role, Theme::elevated().resolve());
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        menus.setColor(role, Theme::text().resolve());
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        menus.setColor(QPalette::Disabled, role, Theme::textDim().resolve());
    // The style etches dimmed titles with the light role: none on the ground.
    menus.setColor(QPalette::Disabled, QPalette::Light, Theme::elevated().resolve());
    menus.setColor(QPalette::Highlight, Theme::accent());
    menus.setColor(QPalette::HighlightedText, rgbColor(Theme::onAccentRGB()));
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setPalette(menus);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A new appearance comes as a new palette; setting the same colours
    // again changes nothing, so this ends.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The coordinator ends the program itself, now or once a recording is
    // saved; until then the window stays.
    event->ignore();
    quit_->requestQuit();
}

void MainWindow::showFunctionBar()
{
    divider_->setVisible(state_.showFunctionBar());
    functionBar_->setVisible(state_.showFunctionBar());
}

void MainWindow::showSidebar() { sidebarColumn_->setVisible(state_.showSidebar()); }

void MainWindow::showNotice()
{
    // The progress strip, while it shows, stands in for the notice.
    const OperationProgress& progress = state_.progress();
    const bool shown = state_.notice() && !(progress.isRunning() && progress.visible());
    if (shown && !(notice_->notice() == *state_.notice()))
        notice_->setNotice(*state_.notice());
    notice_->setVisible(shown);
}

void MainWindow::showSheet()
{
    if (!state_.sheet()) {
        if (overlay_ && !overlay_->isLeaving()) {
            overlay_->leave();
            // Once the sheet is gone the keyboard is the active list's again.
            QMetaObject::invokeMethod(
                this, [this] { FunctionKeyBar::focusActivePane(state_, this); }, Qt::QueuedConnection);
        }
        return;
    }
    if (!overlay()) {
        overlay_ = new OverlayHost(false, [this] { state_.setSheet(std::nullopt); }, content_);
        overlay_->enter();
    }
    // Another kind replaces the view in the same overlay.
    if (shownSheet_ != state_.sheet() || !overlay_->content()) {
        shownSheet_ = state_.sheet();
        overlay_->setContent(SheetRouter::sheetContent(*state_.sheet(), state_));
    }
}

// The active pane's own bar stands above the panes while the header is too
// narrow for its view modes and field.
QWidget* MainWindow::makePaneBars()
{
    auto* place = new QWidget(content_);
    paneBarPlace_ = place;
    auto* padding = new QVBoxLayout(place);
    padding->setContentsMargins(12, 10, 12, 10);
    paneBars_ = new QStackedWidget(place);
    padding->addWidget(paneBars_);
    for (const PaneSide side : {PaneSide::left, PaneSide::right, PaneSide::third, PaneSide::fourth})
        paneBars_->addWidget(new PaneViewBar(state_, side, VoiceCommandCenter::shared(), Clock::system(), paneBars_));
    return place;
}

void MainWindow::showPaneBar()
{
    const QSet<HeaderElement>& hidden = state_.headerHidden();
    paneBarPlace_->setVisible(!state_.headerFitsControls()
                              && !(hidden.contains(HeaderElement::viewModes) && hidden.contains(HeaderElement::filter)));
    for (int i = 0; i < paneBars_->count(); ++i)
        if (static_cast<PaneViewBar*>(paneBars_->widget(i))->side() == state_.activeSide())
            paneBars_->setCurrentIndex(i);
}

} // namespace tarnwick
