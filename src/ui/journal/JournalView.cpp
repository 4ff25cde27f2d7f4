/*
 * Builds the journal pane and ties it to the journal, the theme and the pane's tabs. Journal
 * changes, search edits and theme changes end in rebuild(), which regroups the entries, refills
 * the model and chooses the empty state. Pointer moves over the list's viewport set the hovered id
 * in the model, and placeRowButtons() lays one shared pair of buttons over that row. Show asks the
 * disk which paths exist and then steers the active tab; Undo and Clear run as coroutines that
 * hold guarded pointers, because the view may be gone when they resume.
 */
#include "ui/journal/JournalView.h"

#include "core/fileops/FileOpsTrash.h"
#include "core/files/FolderPaths.h"
#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "core/undo/JournalUndo.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/EntryUndo.h"
#include "state/journal/SyncUndoRuns.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/journal/JournalDelegate.h"
#include "ui/journal/JournalListModel.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/strips/StripButton.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace tarnwick {
namespace {

constexpr double kNoticeSeconds = 6;

// A theme without tracking leaves the font as it came, with its own letter spacing.
QFont tracked(QFont font)
{
    if (const double tracking = Theme::resolved().tracking; tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// The header strip's fill: the glass bar on glass themes, else elevated.
class HeaderStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::resolved().glass ? Theme::glassBarFill().resolve()
                                                         : Theme::elevated().resolve());
    }
};

// The search field's box: the pane colour in a rounded outline.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::cornerRadius();
        QPainterPath box;
        // The 1-wide pen is centred on the path, so the box is drawn in by half a pixel on each
        // side; otherwise the outer half of the outline would be cut off at the widget's edge.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(box, Theme::pane().resolve());
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(box);
    }
};

// The view's ground: the pane colour, clear on glass themes.
class Ground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (Theme::resolved().glass)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Theme::pane().resolve());
    }
};

// lstat() looks at a link itself, so a symbolic link with a missing target still counts as
// existing. A failure of another kind, such as a folder that may not be searched, counts as not
// there. The call can block on a slow mount, which is why showInPane() hands it to DiskQuestions.
bool exists(const QString& path)
{
    struct stat status{};
    return ::lstat(nativePath(path).constData(), &status) == 0;
}

} // namespace

// The members are set up in the order the header declares them, and later ones use earlier ones as
// parents: header_ before its labels, list_ before empty_ and rowButtons_. rowButtons_ is a child
// of the viewport, so its position is in the same coordinates as the rows' rectangles and the
// pointer's moves.
JournalView::JournalView(AppState& app, PaneModel& pane, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , pane_(pane)
    , close_action_(std::move(close))
    , header_(new HeaderStrip(this))
    , symbol_(new GlyphImage(QStringLiteral("clock.arrow.circlepath"), 14, std::nullopt, header_))
    , title_(new QLabel(localized(QStringLiteral("Operation Journal")), header_))
    , count_(new QLabel(header_))
    , searchBox_(new SearchBox(header_))
    , search_(new QLineEdit(searchBox_))
    , clear_(new StripButton(QStringLiteral("Clear…"), [this] { askToClear(); }, header_))
    , close_(new StripButton(QStringLiteral("Close"), [this] { close_action_(); }, header_))
    , list_(new QListView(this))
    , model_(new JournalListModel(this))
    , empty_(new PaneEmptyState(list_))
    , rowButtons_(new QWidget(list_->viewport()))
    , show_(new StripButton(QStringLiteral("Show"), [this] {
        // The row is looked up from the hovered id at the time of the click, because a rebuild may
        // have moved the entry or taken it out since the buttons were placed.
        if (const int at = model_->hovered() ? model_->rowOf(*model_->hovered()) : -1; at >= 0)
            showInPane(model_->row(at).entry);
    }, rowButtons_))
    , undo_(new StripButton(QStringLiteral("Undo"), [this] {
        if (const int at = model_->hovered() ? model_->rowOf(*model_->hovered()) : -1; at >= 0)
            undo(model_->row(at).entry);
    }, rowButtons_))
{
    auto* ground = new Ground(this);
    // The ground lies beneath the header and the list, and stands in no layout; resizeEvent()
    // gives it its size.
    ground->lower();
    ground->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* strip = new QHBoxLayout(header_);
    strip->setContentsMargins(12, 0, 12, 0);
    strip->setSpacing(10);
    header_->setFixedHeight(32);
    strip->addWidget(symbol_);
    strip->addWidget(title_);
    strip->addWidget(count_);
    strip->addStretch(1);
    auto* box = new QHBoxLayout(searchBox_);
    box->setContentsMargins(6, 3, 6, 3);
    box->setSpacing(4);
    auto* magnifier = new GlyphImage(QStringLiteral("magnifyingglass"), 12, std::nullopt, searchBox_);
    box->addWidget(magnifier);
    box->addWidget(search_);
    search_->setFrame(false);
    search_->setFixedWidth(160);
    search_->setPlaceholderText(localized(QStringLiteral("Search")));
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    strip->addWidget(searchBox_);
    strip->addWidget(clear_);
    strip->addWidget(close_);
    clear_->setToolTip(localized(QStringLiteral("Clear the list (your files are not touched)")));
    close_->setToolTip(localized(QStringLiteral("Back to the files (Esc)")));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(new ThemeDivider(Qt::Horizontal, this));
    column->addWidget(list_, 1);

    list_->setModel(model_);
    list_->setItemDelegate(new JournalDelegate(*model_, list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setResizeMode(QListView::Adjust);
    // Without tracking, moves would arrive only while a mouse button is held, and eventFilter()
    // could not follow the pointer.
    list_->setMouseTracking(true);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    // A scroll area's mouse events go to its viewport, so the filter has to sit there and not on
    // the list.
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        const JournalListModel::Row& row = model_->row(index.row());
        if (row.heading)
            return;
        model_->toggleExpanded(row.entry.id);
        // Expanding changes the row's height, so the rows are laid out again before
        // placeRowButtons() reads the row's rectangle.
        list_->doItemsLayout();
        placeRowButtons();
    });

    auto* buttons = new QHBoxLayout(rowButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addWidget(show_);
    buttons->addWidget(undo_);
    show_->setToolTip(localized(QStringLiteral("Show in the pane")));
    rowButtons_->hide();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is in this view or one of its children, the search field
    // included, and leaves other panes alone.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { close_action_(); });

    connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    connect(&app_.journal(), &OperationJournal::entriesChanged, this, [this] { rebuild(); });
    // A synchronisation's undo starting or ending affects only whether the Undo button is enabled,
    // so the rows need no rebuild.
    connect(&app_.syncUndo(), &SyncUndoRuns::syncUndoingChanged, this, [this] { placeRowButtons(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    // This also fills the list for the first time, as restyle() ends in rebuild().
    restyle();
}

JournalView::~JournalView() = default;

// Sets fonts and colours from the current theme, then rebuilds: resetting the model makes the list
// lay out its rows afresh, which a change of font can require. It runs once from the constructor
// and again on each of the two theme signals.
void JournalView::restyle()
{
    const bool calm = Theme::isCalm();
    symbol_->setInk(calm ? Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve()
                         : Theme::accent());
    QFont title = tracked(Typography::font(12, Theme::isBauhaus() ? QFont::Bold : Theme::emphasisWeight()));
    title_->setFont(title);
    count_->setFont(tracked(Typography::font(12)));
    search_->setFont(Typography::font(12));
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, Theme::text().resolve());
    title_->setPalette(ink);
    QPalette dim = palette();
    dim.setColor(QPalette::WindowText, Theme::textDim().resolve());
    count_->setPalette(dim);
    QPalette field = search_->palette();
    field.setColor(QPalette::Base, Qt::transparent);
    field.setColor(QPalette::Text, Theme::text().resolve());
    field.setColor(QPalette::PlaceholderText, Theme::textDim().resolve());
    search_->setPalette(field);
    // The search goes through the whole widget tree, so it also reaches the magnifier, which no
    // member holds. symbol_ is left out because it got its own ink above.
    for (QWidget* each : findChildren<GlyphImage*>()) {
        if (each != symbol_)
            static_cast<GlyphImage*>(each)->setInk(Theme::textDim().resolve());
    }
    QPalette scroller = list_->palette();
    // A transparent base lets the ground show through behind the rows, so the list need not know
    // whether the theme is glass.
    scroller.setColor(QPalette::Base, Qt::transparent);
    scroller.setColor(QPalette::Window, Theme::pane().resolve());
    list_->setPalette(scroller);
    empty_->restyle();
    rebuild();
    update();
}

// Fills the count, the rows and the empty state anew from the journal. The count covers the whole
// journal even while a search narrows the rows: with 40 entries and 3 matches it still says 40.
void JournalView::rebuild()
{
    const QList<JournalEntry>& entries = app_.journal().entries();
    count_->setText(countPhrase(entries.size(), QStringLiteral("operation"), QStringLiteral("operations")));
    clear_->setEnabled(!entries.isEmpty());
    // The day is read from the app's clock at each rebuild, so "Today" and "Yesterday" are right
    // as of the last rebuild and do not move on by themselves at midnight.
    const QDate today = app_.clock().date().toLocalTime().date();
    const QList<JournalRows::DayGroup> groups = JournalRows::groups(entries, search_->text(), today);
    model_->setGroups(groups, QDir::homePath());
    if (groups.isEmpty()) {
        const QString query = search_->text();
        if (query.isEmpty()) {
            empty_->setContent(PaneEmptyState::Content{
                QStringLiteral("clock.arrow.circlepath"), localized(QStringLiteral("No operations yet")),
                localized(QStringLiteral("Copies, moves, renames and deletions will appear here."))});
        } else {
            empty_->setContent(PaneEmptyState::Content{
                QStringLiteral("magnifyingglass"), localized(QStringLiteral("No matches")),
                localized(QStringLiteral("Nothing in the journal matches “%1”.")).arg(query)});
        }
        // The empty state is a child of the list outside any layout, so its size is set here and
        // again when the viewport is resized.
        empty_->setGeometry(list_->rect());
        empty_->raise();
    } else {
        empty_->setContent(std::nullopt);
    }
    // The hovered entry may now be in another row or filtered out, so the buttons are placed
    // again.
    placeRowButtons();
}

// The model comes first, since placeRowButtons() reads the hovered id from it.
void JournalView::setHovered(const std::optional<QUuid>& id)
{
    model_->setHovered(id);
    placeRowButtons();
}

// Puts the buttons over the hovered entry's row and brings their text and state up to date. To be
// called after whatever moves that row or changes whether its undo is running. An id that is no
// longer listed hides the buttons but stays hovered in the model, so they can return when a later
// rebuild lists the entry again.
void JournalView::placeRowButtons()
{
    const int at = model_->hovered() ? model_->rowOf(*model_->hovered()) : -1;
    if (at < 0) {
        rowButtons_->hide();
        return;
    }
    const JournalEntry& entry = model_->row(at).entry;
    const bool undoable = JournalUndo::canUndo(entry);
    undo_->setVisible(undoable);
    if (undoable) {
        const bool trash = entry.kind == JournalEntry::Kind::trash;
        undo_->setText(StripButton::label(trash ? QStringLiteral("Put Back") : QStringLiteral("Undo")));
        undo_->setToolTip(localized(trash ? QStringLiteral("Take it out of the Trash")
                                          : QStringLiteral("Undo this operation")));
        // Two places know of running undos: undoing_ for those started by runUndo(), and the app's
        // SyncUndoRuns for synchronisations.
        undo_->setEnabled(!undoing_.contains(entry.id) && !app_.syncUndo().isUndoingSync(entry.id));
    }
    // The width depends on the text and on whether Undo is shown, so the size is settled before
    // the room and the position are worked out from it.
    rowButtons_->adjustSize();
    // The buttons, the spacer of 8 before them and the row's end padding.
    model_->setButtonRoom(rowButtons_->width() + 8);
    const QRect row = list_->visualRect(model_->index(at));
    // In a row 500 wide starting at 0, right() is 499; buttons 100 wide then start at 387 and end
    // at 486, short of the row's end.
    rowButtons_->move(row.right() - 12 - rowButtons_->width(), row.top() + 4);
    rowButtons_->show();
    rowButtons_->raise();
}

// Follows the pointer for the hover and the viewport's size for the widgets laid over it. It only
// watches: the base class returns false, so the list still gets the events.
bool JournalView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QModelIndex index = list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            std::optional<QUuid> id;
            if (index.isValid() && !model_->row(index.row()).heading)
                id = model_->row(index.row()).entry.id;
            // Over a heading or blank space there is no id, and the hover is dropped, except
            // within the buttons' rectangle: there it is kept, so that the buttons do not vanish
            // under the pointer.
            if (id || !rowButtons_->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                setHovered(id);
        } else if (event->type() == QEvent::Leave) {
            setHovered(std::nullopt);
        } else if (event->type() == QEvent::Resize) {
            empty_->setGeometry(list_->rect());
            placeRowButtons();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void JournalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (QWidget* ground = findChild<Ground*>())
        ground->setGeometry(rect());
}

// Collects the paths worth showing in order of preference and asks the disk about them;
// showFirstThere() acts on the answer. A move from /a/x to /b/x gives /b/x, then /a/x. A trashed
// item gives only its former place, since its `to` is skipped.
void JournalView::showInPane(const JournalEntry& entry)
{
    QStringList candidates;
    for (const JournalEntry::Item& item : entry.items) {
        if (entry.kind == JournalEntry::Kind::trash) {
            if (item.from)
                candidates.append(*item.from);
            continue;
        }
        if (item.to)
            candidates.append(*item.to);
        if (item.from)
            candidates.append(*item.from);
    }
    // Whether the items and their folders are still there is asked off the
    // main thread: a place on a dead mount must not hold up the window. What
    // has not answered by the deadline counts as gone.
    QStringList asked = candidates;
    // The folders are asked about in the same round, for the second pass of showFirstThere(). That
    // pass builds its keys with the same parentPath(fileURL(path)); a key built differently would
    // not be found and would count as gone.
    for (const QString& path : std::as_const(candidates))
        asked.append(parentPath(fileURL(path)));
    // The flag is shared by the copies of the callback, so only its first call acts; a second one
    // would navigate again or repeat the notice.
    const auto shown = std::make_shared<bool>(false);
    DiskQuestions::ask<QString, bool>(
        asked, [](const QString& path) { return exists(path); }, this,
        [this, candidates, shown](const QHash<QString, bool>& there, bool) {
            if (!std::exchange(*shown, true))
                showFirstThere(candidates, there);
        });
}

// Tries the paths themselves first and their folders only after that. If /b/x is gone while its
// folder /b and the later candidate /a/x exist, /a/x is shown and /b is not opened. A path missing
// from `there` reads as false, so one without an answer is passed over.
void JournalView::showFirstThere(const QStringList& candidates, const QHash<QString, bool>& there)
{
    TabModel* tab = pane_.activeTab();
    for (const QString& path : std::as_const(candidates)) {
        if (!there.value(path) || !tab)
            continue;
        const QUrl item = fileURL(path);
        // This takes the journal out of the pane. The lines after it use only the local tab and
        // item, nothing of the view.
        pane_.setTool(std::nullopt);
        tab->navigate(fileURL(parentPath(item)), true);
        tab->selectWhenLoaded(lastPathComponent(item));
        return;
    }
    for (const QString& path : std::as_const(candidates)) {
        const QString folder = parentPath(fileURL(path));
        if (!there.value(folder) || !tab)
            continue;
        pane_.setTool(std::nullopt);
        tab->navigate(fileURL(folder), true);
        return;
    }
    app_.showNotice(AppNotice{.title = localized(QStringLiteral("Show")),
                              .text = localized(QStringLiteral("These files are no longer there.")),
                              .action = std::nullopt,
                              .failed = true},
                    kNoticeSeconds);
}

void JournalView::undo(const JournalEntry& entry)
{
    // A synchronisation goes back under the shared progress, which can stop
    // it part way and leave the rest for a later undo.
    if (entry.kind == JournalEntry::Kind::sync) {
        // This branch leaves undoing_ alone; placeRowButtons() learns of a running synchronisation
        // undo from isUndoingSync().
        app_.syncUndo().undoSync(entry);
        return;
    }
    if (undoing_.contains(entry.id))
        return;
    // The id is entered before the coroutine starts, so a second request for the same entry
    // returns above until runUndo() removes it. Other entries can be undone meanwhile.
    undoing_.insert(entry.id);
    placeRowButtons();
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on after its
    // handle is gone.
    runUndo(this, &app_, entry);
}

// Static, with its arguments taken by value, because it outlives the call that started it: the
// entry comes from a model row that a rebuild may clear during the wait, and the view may be
// closed.
QCoro::Task<> JournalView::runUndo(QPointer<JournalView> view, QPointer<AppState> app, JournalEntry entry)
{
    // Copied first, as the entry is moved away on the next line and the id is still needed
    // afterwards.
    const QUuid id = entry.id;
    co_await undoEntry(app, std::move(entry), true);
    // With the view gone its set of running undos is gone too, and there is nothing to tidy up.
    if (view) {
        view->undoing_.remove(id);
        view->placeRowButtons();
    }
}

void JournalView::askToClear()
{
    runClear(this, &app_, &app_.journal());
}

// Asks, then clears. `app` is used only before the wait, while the caller's object still stands;
// the journal and the view are checked after it, since either may go while the question is open.
// The journal is cleared even if the view has closed in the meantime.
QCoro::Task<> JournalView::runClear(QPointer<JournalView> view, QPointer<AppState> app,
                                    QPointer<OperationJournal> journal)
{
    FileOps::ConfirmationQuestion question;
    question.message = localized(QStringLiteral("Clear the journal?"));
    question.informativeText = localized(QStringLiteral("Only the list is cleared. Your files stay as they are."));
    question.confirmTitle = localized(QStringLiteral("Clear"));
    QCoro::Task<bool> asking = app->prompter().ask(question);
    const bool clear = co_await asking;
    if (!clear || !journal)
        co_return;
    journal->clear();
    // Expanded ids outlive a change of rows, so those of the cleared entries have to be dropped
    // here.
    if (view)
        view->model_->clearExpanded();
}

} // namespace tarnwick
