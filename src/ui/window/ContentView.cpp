/*
 * Assembles the window's content: a sidebar beside a main column that stacks the pane bar, the
 * panes with the inspector, the notice, the optional command line, the status bar and the function
 * keys. State objects announce changes by signal, and the matching show method reads the state
 * afresh and adjusts the widgets. Grips, card edges, backdrop and focus light lie outside the
 * layouts, so geometry changes go through schedulePlace, which gathers them into one queued
 * placeLayers call. Sheets and other overlays cover the whole view and are likewise placed by
 * hand.
 */
#include "ui/window/ContentView.h"

#include "core/jobs/OperationProgress.h"
#include "core/layout/WindowColumns.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/files/FreeSpace.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "files/customactions/CustomAction.h"
#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "platform/process/LoginShellPath.h"
#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"
#include "remote/transfers/DirectTransferCenter.h"
#include "platform/time/Clock.h"
#include "state/ActiveTabWatch.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/inspector/InfoPanel.h"
#include "state/AppState.h"
#include "state/command/VoiceCommandCenter.h"
#include "ui/chrome/CommanderKeyWatcher.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/chrome/GlassFocusLight.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/chrome/ModuleEdge.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/chrome/WindowXReader.h"
#include "ui/command/CommandLinePanel.h"
#include "ui/command/AssistantDropdownHost.h"
#include "ui/command/AssistantDropdownPanel.h"
#include "ui/command/PaneViewBar.h"
#include "ui/fonts/FontManagerWindow.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/panes/PaneFrame.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"
#include "ui/panes/ResizeGrip.h"
#include "ui/preview/FloatingWindows.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/window/DirectTransferAttention.h"
#include "ui/strips/NoticeStrip.h"
#include "ui/strips/StatusBar.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarnwick {

namespace {

// A grip writes its width under one of these keys, and the Defaults changed signal for that key
// then lays the columns out again.
const QString kSidebarWidthKey = QStringLiteral("sidebarColumnWidth");
const QString kInspectorWidthKey = QStringLiteral("inspectorColumnWidth");

bool underGlass() { return Theme::resolved().glass; }

} // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// makeInspectorColumn needs mainColumn_, makePaneBar needs mainColumn_ and paneBars_, and the
// findChild calls need their finished column, so those declarations must keep their order.
ContentView::ContentView(AppState& app, CommandTable& commands, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , sidebarColumn_(makeSidebarColumn())
    , sidebar_(sidebarColumn_->findChild<SidebarView*>())
    , sidebarEdge_(sidebarColumn_->findChild<ModuleEdge*>())
    , mainColumn_(new QWidget(this))
    , column_(new QVBoxLayout(mainColumn_))
    , paneBars_(new QStackedWidget(mainColumn_))
    , paneBarPlace_(makePaneBar())
    , panes_(new PaneSplit(app_, mainColumn_))
    , inspectorColumn_(makeInspectorColumn())
    , inspectorCard_(inspectorColumn_->findChild<QWidget*>(QStringLiteral("inspectorCard")))
    , inspectorEdge_(inspectorColumn_->findChild<ModuleEdge*>())
    , notice_(new NoticeStrip([this] { app_.setNotice(std::nullopt); }, mainColumn_))
    , statusBar_(new StatusBar(app_, FreeSpace::shared(), mainColumn_))
    , divider_(new ThemeDivider(Qt::Horizontal, mainColumn_))
    , functionBar_(new FunctionKeyBar(app_, commands, mainColumn_))
    , keyWatcher_(new CommanderKeyWatcher(app_, commands, this))
    , columnReader_(new WindowXReader([this](double x) { columnEdgeReported(x); }, mainColumn_))
    , backdrop_(new GlassBackdrop(this))
    , light_(new GlassFocusLight(this))
    , sidebarGrip_(makeGrip(kSidebarWidthKey, false))
    , inspectorGrip_(makeGrip(kInspectorWidthKey, true))
    , voiceShortcut_(new QShortcut(keySequence(Shortcut::askByVoice), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Only these two columns share the row; the stretch of 1 hands the main column whatever width
    // the sidebar leaves.
    row->addWidget(sidebarColumn_);
    row->addWidget(mainColumn_, 1);

    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(paneBarPlace_);
    paneRow_ = new QHBoxLayout;
    paneRow_->setContentsMargins(0, 0, 0, 0);
    paneRow_->setSpacing(0);
    // The font manager joins the panes' place here.
    paneRow_->addWidget(panes_, 1);
    paneRow_->addWidget(inspectorColumn_);
    column_->addLayout(paneRow_, 1);
    column_->addWidget(notice_);
    // The command line goes here, under the notice strip.
    column_->addWidget(statusBar_);
    column_->addWidget(divider_);
    column_->addWidget(functionBar_);
    // Sits at the main column's origin, so the x it reports is the column's leading edge, which
    // columnEdgeReported stores as the sidebar's width.
    columnReader_->move(0, 0);
    columnReader_->lower();

    backdrop_->lower();
    light_->lower();
    backdrop_->setAttribute(Qt::WA_TransparentForMouseEvents);
    light_->setAttribute(Qt::WA_TransparentForMouseEvents);
    sidebarGrip_->raise();
    inspectorGrip_->raise();
    inspectorGrip_->setTip(localized("Drag to resize the inspector"));
    // Window context lets the shortcut work wherever the focus is inside the active window.
    voiceShortcut_->setContext(Qt::WindowShortcut);
    connect(voiceShortcut_, &QShortcut::activated, this, [this] { askAssistant(true); });

    // The hand-placed layers follow these widgets, so eventFilter must hear when one of them
    // moves, resizes, shows or hides.
    sidebarColumn_->installEventFilter(this);
    inspectorColumn_->installEventFilter(this);
    sidebar_->installEventFilter(this);
    inspectorCard_->installEventFilter(this);
    panes_->installEventFilter(this);
    mainColumn_->installEventFilter(this);

    // The assistant's card hangs under the command field.
    addOverlay(*new AssistantDropdownHost(VoiceCommandCenter::shared(), AssistantDropdownPanel::shared()));

    auto* title = new ActiveTabWatch(app_, this);
    connect(title, &ActiveTabWatch::changed, this, [this] { showTitle(); });
    connect(&app_, &AppState::activeSideChanged, this, [this] {
        showPaneBar();
        schedulePlace();
    });
    connect(&app_.sidebar(), &SidebarLayout::showSidebarChanged, this, [this] { showSideColumns(); });
    connect(&app_, &AppState::showInfoPanelChanged, this, [this] { showSideColumns(); });
    // The signal carries the key of whichever setting changed; other keys leave the columns alone.
    connect(&app_.d(), &Defaults::changed, this, [this](const QString& key) {
        if (key == kSidebarWidthKey || key == kInspectorWidthKey)
            showSideColumns();
    });
    connect(&app_.bars(), &WindowBars::headerFitsControlsChanged, this, [this] { showPaneBar(); });
    connect(&app_.bars(), &WindowBars::headerHiddenChanged, this, [this] { showPaneBar(); });
    connect(&app_, &AppState::paneCountChanged, this, [this] { schedulePlace(); });
    connect(&app_.bars(), &WindowBars::showCommandLineChanged, this, [this] { showCommandLine(); });
    connect(&app_.bars(), &WindowBars::showFunctionBarChanged, this, [this] { showFunctionBar(); });
    connect(&app_.bars(), &WindowBars::showFontManagerChanged, this, [this] { showFontManager(); });
    connect(&app_, &AppState::sheetChanged, this, [this] { showSheet(); });
    connect(&app_, &AppState::noticeChanged, this, [this] { showNotice(); });
    connect(&app_.progress(), &OperationProgress::isRunningChanged, this, [this] { showNotice(); });
    connect(&app_.progress(), &OperationProgress::visibleChanged, this, [this] { showNotice(); });
    // The appearance is reapplied before applyTheme, which reads the resolved theme.
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] {
        app_.reapplyAppearance();
        applyTheme();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyTheme(); });

    // Signals tell of later changes only, so the first state is read here, once the widgets these
    // methods touch exist.
    showSideColumns();
    showPaneBar();
    showNotice();
    showCommandLine();
    showFontManager();
    showFunctionBar();
    showSheet();
    applyTheme();
}

ContentView::~ContentView()
{
    // The layers may live in the frame, which outlives the content.
    delete leaving_;
    // After adoptLayers these are children of the frame, so destroying this widget would not take
    // them along.
    delete backdrop_;
    delete light_;
}

// The width as stored, or the default when nothing is stored. showSideColumns passes it through
// WindowColumns before using it.
double ContentView::sidebarColumnWidth() const
{
    return app_.d().storedNumber(kSidebarWidthKey).value_or(WindowColumns::kSidebarDefault);
}

double ContentView::inspectorColumnWidth() const
{
    return app_.d().storedNumber(kInspectorWidthKey).value_or(WindowColumns::kInspectorDefault);
}

// The edge is a child of the column but not of its layout: placeLayers lays it over the sidebar by
// hand, and the constructor finds both by type.
QWidget* ContentView::makeSidebarColumn()
{
    auto* column = new QWidget(this);
    auto* card = new QVBoxLayout(column);
    card->setContentsMargins(kSidebarInsets);
    auto* sidebar = new SidebarView(app_, SidebarContents::standard(), column);
    card->addWidget(sidebar);
    new ModuleEdge(PaneFrame::cornerRadius(), column);
    return column;
}

QWidget* ContentView::makeInspectorColumn()
{
    auto* column = new QWidget(mainColumn_);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(kInspectorInsets);
    auto* card = new QWidget(column);
    // The card is a plain QWidget, a type that many children match, so the constructor finds it by
    // this name. Renaming it here alone would leave inspectorCard_ null.
    card->setObjectName(QStringLiteral("inspectorCard"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(new InfoPanel(app_, card));
    layout->addWidget(card);
    new ModuleEdge(PaneFrame::cornerRadius(), column);
    return column;
}

// Makes a grip that stores widths and resizes nothing itself; the Defaults signal does the rest.
// `leading` picks the inspector's width and drag rule, otherwise the sidebar's are used.
ResizeGrip* ContentView::makeGrip(const QString& key, bool leading)
{
    auto* grip = new ResizeGrip(this);
    // Keeps the width at the start of the drag. Later steps are computed from it and not from the
    // previous step, so rounding or limits do not add up along the way.
    grip->onBegin = [this, leading] { gripStart_ = leading ? inspectorColumnWidth() : sidebarColumnWidth(); };
    grip->onDrag = [this, key, leading](double dx) {
        // A drag step without a begin has no width to start from and is ignored.
        if (!gripStart_)
            return;
        app_.d().set(key, leading ? WindowColumns::inspectorWidthAfterDrag(*gripStart_, dx)
                                  : WindowColumns::sidebarWidthAfterDrag(*gripStart_, dx));
    };
    grip->onEnd = [this] { gripStart_.reset(); };
    return grip;
}

// The header has no view-mode or filter controls when it lacks room, so
// the active pane's own bar stands above the panes.
QWidget* ContentView::makePaneBar()
{
    auto* place = new QWidget(mainColumn_);
    auto* padding = new QVBoxLayout(place);
    padding->setContentsMargins(12, 10, 12, 10);
    padding->addWidget(paneBars_);
    // One bar per pane side is built up front, whatever the pane count, so changing the active
    // side merely switches the page in showPaneBar.
    for (const PaneSide side : {PaneSide::left, PaneSide::right, PaneSide::third, PaneSide::fourth})
        paneBars_->addWidget(new PaneViewBar(app_, side, VoiceCommandCenter::shared(), Clock::system(), paneBars_));
    return place;
}

// Brings visibility and width of both side columns in line with the state. It is run for either
// column's change, since setting unchanged values costs little.
void ContentView::showSideColumns()
{
    sidebarColumn_->setVisible(app_.sidebar().showSidebar());
    // The fraction is cut here: a width of 260.7 is laid out as 260.
    sidebarColumn_->setFixedWidth(int(WindowColumns::sidebarWidth(sidebarColumnWidth())));
    // The inspector tells of the panes' selection; while the font manager
    // covers the panes it gives its room to the font manager's own columns,
    // and comes back with the panes.
    inspectorColumn_->setVisible(app_.showInfoPanel() && !app_.bars().showFontManager());
    // Laid out in whole points; the stored width keeps its fraction.
    inspectorColumn_->setFixedWidth(int(std::lround(WindowColumns::inspectorWidth(inspectorColumnWidth()))));
    schedulePlace();
}

void ContentView::showPaneBar()
{
    paneBarPlace_->setVisible(
        WindowColumns::showsPaneBar(app_.bars().headerFitsControls(), app_.bars().headerHidden()));
    // The band behind the bar is painted by this widget, not by the bar, so showing or hiding the
    // bar needs a repaint here.
    update();
    // Pages are matched by side, not by index. The cast holds because makePaneBar adds nothing but
    // PaneViewBar pages.
    for (int i = 0; i < paneBars_->count(); ++i)
        if (static_cast<PaneViewBar*>(paneBars_->widget(i))->side() == app_.activeSide())
            paneBars_->setCurrentIndex(i);
}

void ContentView::showNotice()
{
    // The progress strip, while it shows, stands in for the notice.
    const OperationProgress& progress = app_.progress();
    // Both conditions must hold for the progress to win: an operation that runs with its strip
    // hidden leaves the notice showing.
    const bool shown = app_.notice() && !(progress.isRunning() && progress.visible());
    // An equal notice is not set again, so a change in the progress alone does not restart the
    // strip's content.
    if (shown && !(notice_->notice() == *app_.notice()))
        notice_->setNotice(*app_.notice());
    notice_->setVisible(shown);
}

void ContentView::showCommandLine()
{
    // Both sides say whether the panel is there, wanted on the left and existing on the right;
    // when they agree nothing is to be done, so repeated calls neither rebuild nor lose a typed
    // line.
    if (app_.bars().showCommandLine() == !commandLine_.isNull())
        return;
    if (!app_.bars().showCommandLine()) {
        // Its typed line and history place go with it; the session stays.
        delete commandLine_;
        return;
    }
    commandLine_ = new CommandLinePanel(app_, mainColumn_);
    // Taking the status bar's current index puts the panel straight above it, below the notice.
    column_->insertWidget(column_->indexOf(statusBar_), commandLine_);
}

void ContentView::showFunctionBar()
{
    divider_->setVisible(app_.bars().showFunctionBar());
    functionBar_->setVisible(app_.bars().showFunctionBar());
}

CommandLinePanel* ContentView::commandLine() const { return commandLine_; }
GlassBackdrop& ContentView::backdrop() const { return *backdrop_; }
GlassFocusLight& ContentView::focusLight() const { return *light_; }
GlassFocusLight* ContentView::leavingLight() const { return leaving_; }

FontManagerWindow* ContentView::fontManager() const { return fontManager_; }

// Swaps the panes for the font manager and back. The panes are hidden, not destroyed, while the
// font manager is built anew for each opening.
void ContentView::showFontManager()
{
    const bool shown = app_.bars().showFontManager();
    if (shown && !fontManager_) {
        fontManager_ = new FontManagerWindow(app_, FontLibrary::shared(), GoogleFonts::shared(), mainColumn_);
        // Index 0 puts it ahead of the hidden panes, with the same stretch of 1, so it takes their
        // room.
        paneRow_->insertWidget(0, fontManager_, 1);
    } else if (!shown && fontManager_) {
        // Its close button may be what led here: it goes once the event is over.
        fontManager_->hide();
        fontManager_->deleteLater();
        // Cleared at once, so that opening again before the deferred deletion builds a new window
        // instead of reusing the dying one.
        fontManager_ = nullptr;
    }
    panes_->setVisible(!shown);
    // The inspector's visibility depends on the font manager's, so the side columns are worked out
    // again.
    showSideColumns();
}

// A host that is fading out counts as none, so a sheet opened during the fade gets a host of its
// own.
OverlayHost* ContentView::overlay() const { return overlay_ && !overlay_->isLeaving() ? overlay_.data() : nullptr; }

// Matches the overlay to the state's sheet: none lets the host leave, a first one creates a host,
// and a different one replaces the content in place. shownSheet_ remembers what is on view, so a
// repeated signal for the same sheet keeps its view and whatever was entered there.
void ContentView::showSheet()
{
    if (!app_.sheet()) {
        if (overlay_ && !overlay_->isLeaving()) {
            overlay_->leave();
            // Forgotten here, so opening the same sheet again counts as a change and builds fresh
            // content.
            shownSheet_.reset();
            // Once the sheet is gone the keyboard is the active list's again.
            // The fading host keeps none: its fields ask for no focus more.
            QMetaObject::invokeMethod(
                this, [this] { FunctionKeyBar::focusActivePane(app_, window()); }, Qt::QueuedConnection);
        }
        return;
    }
    // Runs before shownSheet_ is updated, while the old value still tells whether the sheet really
    // changed.
    if (shownSheet_ != app_.sheet())
        closeFloatingWindows(FloatingWindowKind::sheet, &app_);
    if (!overlay()) {
        overlay_ = new OverlayHost(false, [this] { app_.setSheet(std::nullopt); }, this);
        overlay_->enter();
    }
    // Another kind replaces the view in the same overlay.
    if (shownSheet_ != app_.sheet() || !overlay_->content()) {
        shownSheet_ = app_.sheet();
        overlay_->setContent(SheetRouter::sheetContent(*app_.sheet(), app_));
    }
}

void ContentView::showTitle()
{
    // With no active tab the window keeps its present title.
    if (const TabModel* tab = app_.pane(app_.activeSide()).activeTab())
        window()->setWindowTitle(tab->title());
}

// Takes the widget as a child, so it is destroyed with this view. It is sized here and again in
// resizeEvent, as no layout holds it.
void ContentView::addOverlay(QWidget& child)
{
    child.setParent(this);
    child.setGeometry(rect());
    overlays_.append(&child);
    // setParent hides a widget, so it must be shown again explicitly.
    child.show();
    // The new child lands on top of its siblings; raising the sheet's host keeps an open sheet
    // above it.
    if (overlay_)
        overlay_->raise();
}

// The assistant's card hangs under the top bar field, so with that field hidden a notice says how
// to bring it back and nothing is opened.
void ContentView::askAssistant(bool listen)
{
    if (app_.bars().headerHidden().contains(HeaderElement::filter)) {
        AppNotice notice;
        notice.title = localized("Assistant");
        notice.text = localized("The top bar field is hidden — turn it on in Settings ▸ Top Bar.");
        notice.failed = true;
        app_.showNotice(notice, kNoticeSeconds);
        return;
    }
    VoiceCommandCenter::shared().openAssistant(app_, listen);
}

void ContentView::columnEdgeReported(double x)
{
    // Edges at or below the least value are dropped, so the stored width keeps its last usable
    // figure; an equal value is not written again.
    if (x > kLeastColumnEdge && x != app_.sidebar().sidebarWidth())
        app_.sidebar().setSidebarWidth(x);
}

// Takes over what depends on the theme outside the child widgets' own painting: backdrop, fills
// and corner radii. The placing pass is booked too, as placeFrame asks whether glass is on.
void ContentView::applyTheme()
{
    backdrop_->setVisible(underGlass());
    update();
    const double radius = PaneFrame::cornerRadius();
    sidebarEdge_->setRadius(radius);
    inspectorEdge_->setRadius(radius);
    schedulePlace();
}

bool ContentView::event(QEvent* event)
{
    // Being put into a frame, or taken out of one, moves the background layers to the new parent.
    if (event->type() == QEvent::ParentChange)
        adoptLayers();
    // A new appearance comes as a new palette.
    if (event->type() == QEvent::PaletteChange)
        update();
    return QWidget::event(event);
}

void ContentView::paintEvent(QPaintEvent*)
{
    // The main column's fill and the pane bar's band, in the colours of the
    // moment: clear under glass, where the backdrop shows through.
    QPainter painter(this);
    const bool glass = underGlass();
    if (!glass)
        painter.fillRect(mainColumn_->geometry(), Theme::base().resolve());
    // Painted after the base fill so the band lies over it. The bar is a child of the main column,
    // hence the mapping into this widget's coordinates.
    if (paneBarPlace_->isVisible())
        painter.fillRect(QRect(paneBarPlace_->mapTo(this, QPoint(0, 0)), paneBarPlace_->size()),
                         (glass ? Theme::glassColor(GlassSurface::bar) : Theme::chrome()).resolve());
}

void ContentView::adoptLayers()
{
    // The backdrop and the light lie behind the frame's title row too.
    QWidget* frame = parentWidget() ? parentWidget() : this;
    // Each lower() sends a layer to the very bottom, so the one handled last ends up deepest: the
    // backdrop lies under the light. Swapping the order would put the light beneath it.
    for (QWidget* layer : {static_cast<QWidget*>(light_.data()), static_cast<QWidget*>(backdrop_.data())}) {
        if (layer->parentWidget() != frame) {
            layer->setParent(frame);
            // Needed because setParent hides the layer; the backdrop's real visibility is settled
            // after the loop.
            layer->show();
        }
        layer->lower();
    }
    backdrop_->setVisible(underGlass());
    // The layers fill the frame, so its resizes must book a placing pass too. Installing the same
    // filter twice does not make it run twice.
    if (frame != this)
        frame->installEventFilter(this);
    schedulePlace();
}

bool ContentView::eventFilter(QObject* watched, QEvent* event)
{
    // The reader sees its own moves only; the column carries it along.
    if (watched == mainColumn_ && event->type() == QEvent::Move)
        QCoreApplication::postEvent(columnReader_, new QEvent(QEvent::LayoutRequest));
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        schedulePlace();
        break;
    case QEvent::ChildAdded:
        // Pane views come and go with the pane count; their moves matter.
        if (watched == panes_)
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
        break;
    default: break;
    }
    // The events are observed, not consumed, so the watched widgets still handle them.
    return QWidget::eventFilter(watched, event);
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Entries are guarded pointers, so an overlay destroyed elsewhere is simply skipped.
    for (const QPointer<QWidget>& child : std::as_const(overlays_))
        if (child)
            child->setGeometry(rect());
    schedulePlace();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for instance when a minimised window is
    // restored, and need none of the set-up below.
    if (event->spontaneous())
        return;
    // The search path the outside programs get, learnt in the background.
    LoginShellPath::warmUp();
    // The user's own actions are read once per launch; the Tools menu
    // reloads them on request.
    if (!std::exchange(shownOnce_, true))
        CustomAction::reload();
    // A transfer that needs the user brings its view and this window forward.
    DirectTransferCenter::shared().setOnAttention([view = QPointer<ContentView>(this)] {
        if (!view)
            return;
        bringDirectTransferForward(view->app_);
        view->window()->raise();
        view->window()->activateWindow();
    });
    // By now the view sits in its window; earlier, window() could have been the view itself.
    showTitle();
    schedulePlace();
}

// Books one placing pass however many events ask for it: a resize that shifts the sidebar, the
// main column and a pane gives several events but one pass. Being queued, it runs after the
// current event has been dealt with.
void ContentView::schedulePlace()
{
    if (std::exchange(placePending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before placing, so a change caused by the placing itself can book a further
            // pass instead of being lost.
            placePending_ = false;
            placeLayers();
        },
        Qt::QueuedConnection);
}

void ContentView::placeLayers()
{
    const QRect sidebar = sidebarColumn_->geometry();
    sidebarGrip_->setVisible(sidebarColumn_->isVisible());
    // QRect::right() is left + width - 1, so the 1 is added back: a sidebar at 0 and 240 wide has
    // right() 239 and its edge at 240. The grip's width and shift are counted from there.
    sidebarGrip_->setGeometry(sidebar.right() + 1 - kSidebarGripWidth + kSidebarGripShift, sidebar.top(),
                              kSidebarGripWidth, sidebar.height());
    // The inspector lies inside the main column, while its grip is a child of this widget, so its
    // position is mapped; the sidebar's geometry already has the right origin.
    const QRect inspector(inspectorColumn_->mapTo(this, QPoint(0, 0)), inspectorColumn_->size());
    inspectorGrip_->setVisible(inspectorColumn_->isVisible());
    inspectorGrip_->setGeometry(inspector.left() - kInspectorGripShift, inspector.top(), kInspectorGripWidth,
                                inspector.height());
    sidebarGrip_->raise();
    inspectorGrip_->raise();
    // Edge and card share the same parent column, so the card's geometry fits without mapping.
    sidebarEdge_->setGeometry(sidebar_->geometry());
    inspectorEdge_->setGeometry(inspectorCard_->geometry());
    sidebarEdge_->raise();
    inspectorEdge_->raise();
    placeFrame();
}

// Stretches both layers over their parent and points the light at the active pane's card. `active`
// stays empty when that pane has no visible view, as while the font manager covers the panes, and
// the light then gets no frame.
void ContentView::placeFrame()
{
    QWidget* frame = light_->parentWidget();
    backdrop_->setGeometry(frame->rect());
    light_->setGeometry(frame->rect());
    std::optional<QRectF> active;
    if (const PaneView* view = panes_->paneView(app_.activeSide()); view && view->isVisible()) {
        const QWidget& card = view->card();
        active = QRectF(QRect(card.mapTo(frame, QPoint(0, 0)), card.size()));
    }
    // True only when the active side has changed since the last pass. The first pass has no
    // earlier side, and a mere resize moves the light without a fade.
    const bool otherSide = litSide_ && *litSide_ != app_.activeSide();
    litSide_ = app_.activeSide();
    // Must come before setFrame, while light_ still holds the old card's frame for the departing
    // copy to take.
    if (otherSide && active && light_->frame() && underGlass() && !Motion::reduced())
        crossFadeLight(*light_->frame());
    light_->setFrame(active);
    LitPaneFrame::set(active);
}

// Leaves a copy of the light at the old frame and fades it out while light_ fades in at the new
// one. The caller gives light_ its new frame right after this returns.
void ContentView::crossFadeLight(const QRectF& frame)
{
    // Deleted at once and not later: its destroyed handler strips the effect from light_, which
    // must happen before the new effect is set below.
    delete leaving_;
    leaving_ = new GlassFocusLight(light_->parentWidget());
    leaving_->setAttribute(Qt::WA_TransparentForMouseEvents);
    leaving_->setGeometry(light_->geometry());
    leaving_->setFrame(frame);
    // A new child is stacked above its siblings; without this the copy would lie over the window's
    // content.
    leaving_->stackUnder(light_);
    leaving_->show();
    auto* out = new QGraphicsOpacityEffect(leaving_);
    leaving_->setGraphicsEffect(out);
    auto* in = new QGraphicsOpacityEffect(light_);
    // Starts fully clear, so light_ does not flash at the new card before the first animation
    // step.
    in->setOpacity(0);
    light_->setGraphicsEffect(in);
    // A child of the departing light, so deleting that light during a fade ends the animation with
    // it.
    auto* fade = new QVariantAnimation(leaving_);
    fade->setDuration(OverlayHost::kFadeMilliseconds);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The two opacities add up to 1: at 0.25 the old light shows at 0.75 and the new one at 0.25.
    connect(fade, &QVariantAnimation::valueChanged, leaving_, [out, in](const QVariant& value) {
        out->setOpacity(1 - value.toDouble());
        in->setOpacity(value.toDouble());
    });
    connect(fade, &QVariantAnimation::finished, leaving_, [this] {
        // Taking the effect off also deletes it, and light_ is painted directly again.
        light_->setGraphicsEffect(nullptr);
        leaving_->deleteLater();
    });
    // A light replaced again before its fade ended is shown whole.
    connect(leaving_, &QObject::destroyed, light_, [light = light_] {
        if (light)
            light->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tarnwick
