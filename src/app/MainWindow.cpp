#include "app/MainWindow.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/desktop/DesktopButtonLayout.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "state/QuitCoordinator.h"
#include "state/command/VoiceCommandCenter.h"
#include "ui/chrome/HeaderBar.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/commands/CommandTable.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SurfacePalette.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menubar/AppCommands.h"
#include "ui/panes/PaneSplit.h"
#include "ui/window/ContentView.h"
#include "ui/window/WindowAlert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>

namespace tarnwick {

MainWindow::MainWindow(AppState& state, std::function<void()> terminate, QWidget* parent)
    : QMainWindow(parent)
    , state_(state)
    , quit_(new QuitCoordinator(state, Clock::system(), std::move(terminate), this))
    , commands_(new CommandTable(state, *quit_, this))
    , content_(new ContentView(state, *commands_, this))
{
    setWindowTitle(localized(QStringLiteral("Tarnwick")));
    chrome_ = new WindowChrome(*content_, this);
    chrome_->setLidBlurSetting([this] { return state_.lidBlur(); });
    setCentralWidget(chrome_);
    content_->setMinimumSize(kMinimumContent);
    // The header fills its place of the title row and tells the content,
    // through headerFitsControls, whether the pane bar must stand in for it.
    auto* headerPlace = new QHBoxLayout(chrome_->header());
    headerPlace->setContentsMargins(0, 0, 0, 0);
    header_ = new HeaderBar(state_, VoiceCommandCenter::shared(), chrome_->header());
    headerPlace->addWidget(header_);
    // The window buttons stand where the desktop puts its own; the header's
    // sidebar region then ends above the sidebar's edge.
    connect(chrome_, &WindowChrome::relaidOut, header_, [this] { header_->setHeaderLeft(chrome_->headerLeft()); });
    chrome_->setButtonLayout(DesktopButtonLayout::shared().layout());
    connect(&DesktopButtonLayout::shared(), &DesktopButtonLayout::changed, chrome_, &WindowChrome::setButtonLayout);
    // Or the desktop's own frame, as chosen in the settings.
    const auto followFrame = [this] {
        chrome_->setDesktopFrame(state_.d().boolean(WindowChrome::kDesktopFrameKey).value_or(false));
    };
    followFrame();
    connect(&state_.d(), &Defaults::changed, chrome_, [followFrame](const QString& key) {
        if (key == WindowChrome::kDesktopFrameKey)
            followFrame();
    });
    ViewEnvironment::set<OnGlassKey>(*content_, true);
    // The function keys the window binds; F3, F7 and F8 go through the key
    // watcher, which leaves them to text fields.
    addActions(commands_->actions());
    menus_ = new AppCommands(state_, *commands_, *menuBar(), *this);
    resize(kDefaultSize);
    alert_ = new WindowAlert(state_, *this);
    applyTheme();
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { applyTheme(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyTheme(); });
}

MainWindow::~MainWindow()
{
    // The state outlives the window and must not ask through its dialogs.
    if (&state_.prompter() == &prompter_)
        state_.setPrompter(nullptr);
}

OverlayHost* MainWindow::overlay() const { return content_->overlay(); }
PaneSplit& MainWindow::panes() const { return content_->panes(); }
SidebarView& MainWindow::sidebar() const { return content_->sidebar(); }
FunctionKeyBar& MainWindow::functionBar() const { return content_->functionBar(); }
CommanderKeyWatcher& MainWindow::keyWatcher() const { return content_->keyWatcher(); }
NoticeStrip& MainWindow::noticeStrip() const { return content_->noticeStrip(); }
StatusBar& MainWindow::statusStrip() const { return content_->statusStrip(); }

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
    const QPalette menus =
        surfacePalette(QApplication::palette(), Theme::elevated().resolve(), Theme::elevated().resolve());
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setPalette(menus);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The coordinator ends the program itself, now or once a recording is
    // saved; until then the window stays.
    event->ignore();
    quit_->requestQuit();
}

} // namespace tarnwick
