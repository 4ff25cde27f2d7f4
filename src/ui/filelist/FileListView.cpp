/*
 * Connects one pane's list to its models: change signals come in, and snapshots go out to the page
 * cache. Signals ask for a render through scheduleRender, which folds a burst of them into one
 * queued call, while setList renders directly. The tab's connections are kept in tabWatch_ and
 * replaced with the tab; those to the application state, theme and cut mark last as long as the
 * widget. A selection change also takes a second path that runs at once.
 */
#include "ui/filelist/FileListView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "files/clipboard/CutMark.h"
#include "state/AppState.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListState.h"
#include "ui/fileviews/ListSelectionChrome.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ViewEnvironment.h"

#include <QEvent>

namespace tarnwick {

FileListView::FileListView(AppState& app, PaneSide side, QWidget* parent)
    : QWidget(parent), app_(app), side_(side), pages_(new FileListPages(this))
{
    // The rows' cells read the pane's focus and the list's scale from here.
    ViewEnvironment::set<PaneFocusKey>(*this, &app_.pane(side_).focus());
    // Each connection names this widget as its context, so Qt drops it along with the widget and
    // the captured pointer is not used afterwards.
    const auto later = [this] { scheduleRender(); };
    connect(&app_, &AppState::listFontSizeChanged, this, later);
    connect(&app_, &AppState::listRowSpacingChanged, this, later);
    connect(&app_, &AppState::rowShadingChanged, this, later);
    connect(&app_, &AppState::rowShadingStrengthChanged, this, later);
    connect(&app_.pane(side_).focus(), &PaneFocus::isOnChanged, this, later);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, later);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, later);
    connect(&CutMark::shared(), &CutMark::urlsChanged, this, later);
}

FileListView::~FileListView()
{
    // Done while the members still exist; QObject's own disconnecting comes only after they are
    // destroyed.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

void FileListView::setList(TabModel* tab, FileListLayout layout, double iconSize, bool visible)
{
    // Repeated calls with the same values cost nothing. The icon size is compared exactly, so the
    // smallest change renders.
    if (tab == tab_ && layout == layout_ && iconSize == iconSize_ && visible == visible_)
        return;
    // Compared before tab_ is overwritten. A change of layout or size alone keeps the connections.
    const bool newTab = tab != tab_;
    tab_ = tab;
    layout_ = layout;
    iconSize_ = iconSize;
    visible_ = visible;
    if (newTab)
        watchTab();
    render();
}

void FileListView::watchTab()
{
    // Disconnecting is harmless if the old tab is already gone; Qt then just returns false.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (!tab_)
        return;
    const auto later = [this] { scheduleRender(); };
    TabModel* tab = tab_;
    // selectionChanged is connected twice: the table's redraw can wait for the queued render,
    // while the active side and the follower are told right away.
    tabWatch_ = {
        connect(tab, &TabModel::urlChanged, this, later),
        connect(tab, &TabModel::renamingChanged, this, later),
        connect(&tab->listing(), &TabListing::displayItemsChanged, this, later),
        connect(&tab->listing(), &TabListing::folderSizesChanged, this, later),
        connect(&tab->listing(), &TabListing::dropHoverChanged, this, later),
        connect(&tab->selectionState(), &TabSelection::selectionChanged, this, later),
        connect(&tab->selectionState(), &TabSelection::selectionChanged, this, &FileListView::selectionDidChange),
        connect(&tab->selectionState(), &TabSelection::selectionEpochChanged, this, later),
        connect(&tab->displayOptions(), &TabDisplayOptions::sortOrderChanged, this, later),
        connect(&tab->fields(), &TabFields::fieldSchemaChanged, this, later),
        connect(&tab->fields(), &TabFields::fieldValuesChanged, this, later),
        connect(&tab->fields(), &TabFields::editingFieldChanged, this, later),
        connect(&tab->fields(), &TabFields::editingCommentChanged, this, later),
    };
}

void FileListView::scheduleRender()
{
    // Of three signals in one turn, the first queues a render and the other two return here; the
    // render reads the models as they are by then.
    if (renderPending_)
        return;
    renderPending_ = true;
    // With this widget as the context, the queued call is dropped if the widget is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

void FileListView::render()
{
    // Cleared before the work, so a change that arises during the render can queue another one.
    renderPending_ = false;
    // The weak pointer is null once the tab is deleted; the pages then keep what they last showed.
    if (!tab_)
        return;
    const bool focused = app_.pane(side_).focus().isOn();
    const FileListState state = FileListState::of(*tab_, app_, layout_, iconSize_, focused, visible_);
    // An equal scale is not set again, so nothing that follows it redraws.
    if (ViewEnvironment::value<ListScaleKey>(*this) != state.scale)
        ViewEnvironment::set<ListScaleKey>(*this, state.scale);
    pages_->update(app_, *tab_, side_, layout_, state);
}

void FileListView::selectionDidChange()
{
    // A selection changed in a hidden list must not make its pane the active one.
    if (!visible_ || !tab_)
        return;
    app_.setActiveSide(side_);
    ListSelectionChrome::tellFollower(app_, *tab_);
}

void FileListView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The appearance comes with a new palette; the rows are drawn anew in it.
    if (event->type() == QEvent::PaletteChange)
        scheduleRender();
}

void FileListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the page host, so it is sized here; its own resize event passes the size
    // on to the tables.
    pages_->setGeometry(rect());
}

} // namespace tarnwick
