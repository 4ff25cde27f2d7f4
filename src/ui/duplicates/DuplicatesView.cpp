/*
 * Shows groups of identical files, lets the user mark copies and moves the marked ones to the
 * Trash with an undo. The model holds the search state; its change signals lead to refresh(),
 * which derives texts, visibility and the current page from the model and moving_, so handlers
 * change the model and leave the widgets alone. Showing the view can start a search, and hiding it
 * stops one. A move goes through a question, a re-check of the disk, the trashing and the journal;
 * these steps are static coroutines holding QPointers, since the view may be deleted while they
 * wait.
 */
#include "ui/duplicates/DuplicatesView.h"

#include "agent/services/PreviewTargetGuards.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/fileops/ConfirmationQuestion.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/fileops/Prompter.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/EntryUndo.h"
#include "state/OneShotAction.h"
#include "state/opening/ViewHandlers.h"
#include "ui/duplicates/DuplicateGroupList.h"
#include "ui/duplicates/DuplicateListDelegate.h"
#include "ui/duplicates/DuplicateListModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/tools/ShowInPane.h"
#include "ui/tools/ToolHero.h"
#include "ui/tools/ToolTabJob.h"

#include <QDir>
#include <QFuture>
#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The values are the page indices in content_, so they must match the order of the addWidget calls
// in the constructor.
enum Page { scanningPage = 0, stoppedPage = 1, listPage = 2, emptyPage = 3 };

QString filesPhrase(qint64 count)
{
    return countPhrase(count, u"file"_s, u"files"_s);
}

// The folder text of a URL as it stands: its path less the last component.
QString folderOf(const QUrl& file)
{
    // Cuts at the last slash: "/Photos/a.jpg" has it at 7 and gives "/Photos". For "/a.jpg" it is
    // at 0, where the cut would leave an empty text, so the root folder is written out.
    const QString path = localPath(file);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

} // namespace

// The bar under the list: the marked count and the move button in one row
// when they fit, else one above the other, on the elevated colour (the
// glass bar's on glass themes).
class DuplicatesView::Footer : public QWidget {
public:
    Footer(QWidget* leading, QWidget* trailing, QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new ThemeDivider(Qt::Horizontal));
        bar_ = new QWidget;
        auto* padding = new QVBoxLayout(bar_);
        padding->setContentsMargins(24, 8, 24, 8);
        auto* fitted = new QWidget;
        new RowOrColumnLayout(leading, trailing, 8, 6, fitted);
        padding->addWidget(fitted);
        column->addWidget(bar_);
        // The colours are resolved on each paint, so a repaint is enough to take on a new theme.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool glass = Theme::resolved().glass;
        // Only the bar's rectangle is filled, which leaves the divider above it as it is. The bar
        // is a child and paints after this, so its content lies on top of the fill.
        painter.fillRect(bar_->geometry(), (glass ? Theme::glassBarFill() : Theme::elevated()).resolve());
    }

private:
    QWidget* bar_;
};

// Builds the widgets first, connects the model's signals next and calls refresh() last, because
// refresh() touches nearly every widget and would meet unset pointers if it ran earlier. No search
// starts here; that waits for showEvent().
DuplicatesView::DuplicatesView(AppState& app, QList<QUrl> roots, PaneSide source,
                               std::function<bool()> isOpen, DuplicatesModel::Setup setup, QWidget* parent)
    : QWidget(parent), app_(app), roots_(std::move(roots)), source_(source), isOpen_(std::move(isOpen)),
      model_(new DuplicatesModel(std::move(setup), this))
{
    rows_ = new DuplicateListModel(*model_, this);
    // Read once and captured by value, so that painting rows does not look up the home folder
    // again.
    const QString home = QDir::homePath();
    delegate_ = new DuplicateListDelegate(
        [this, home](const QUrl& file) { return relativeFolder(file, roots_, home); }, this);
    // The stop action holds the model weakly, so calling it after the model is gone does nothing.
    job_ = new ToolTabJob(*this, false, [] { return false; }, [model = QPointer(model_)] {
        if (model)
            model->stop();
    });

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // Header: the hero, then the toolbar.
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(24, 16, 24, 14);
    headerColumn->setSpacing(12);
    hero_ = new ToolHero(QString(), QString(), Theme::textDim().resolve(), u"The same file, twice."_s);
    headerColumn->addWidget(hero_);
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    summary_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                              .elide = Qt::ElideMiddle});
    // With the width hint ignored, a long summary is elided in the middle instead of pushing the
    // buttons out or widening the view; the stretch of 1 gives it the space left over.
    summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    toolbar->addWidget(summary_, 1);
    toolbar->addSpacing(8);

    auto* keepLabel = new QWidget;
    auto* keepRow = new QHBoxLayout(keepLabel);
    keepRow->setContentsMargins(0, 0, 0, 0);
    keepRow->setSpacing(4);
    keepRow->addWidget(new ThemeText({.size = 12, .tracking = true}, localized(u"Keep"_s)), 0, Qt::AlignVCenter);
    keepRow->addWidget(new GlyphImage(u"chevron.down"_s, 9, Theme::textDim().resolve()), 0, Qt::AlignVCenter);
    keep_ = new ThemedMenuButton([this](MenuModel& menu) { keepMenu(menu); });
    keep_->setLabel(keepLabel);
    keep_->setToolTip(localized(u"Choose which copy to keep in each group"_s));
    // The button takes the size its label asks for at this moment; a label changed later would
    // need the size set again.
    keep_->setFixedSize(keepLabel->sizeHint());
    toolbar->addWidget(keep_);
    stop_ = new SheetButton(localized(u"Stop"_s), SheetButtonStyle::Weight::normal);
    connect(stop_, &QAbstractButton::clicked, this, [this] { model_->stop(); });
    toolbar->addWidget(stop_);
    rescan_ = new SheetButton(localized(u"Rescan"_s), SheetButtonStyle::Weight::normal);
    // The hidden-files setting is read at the press, so a rescan follows a change made since the
    // last search.
    connect(rescan_, &QAbstractButton::clicked, this, [this] { model_->scan(roots_, app_.showHidden()); });
    toolbar->addWidget(rescan_);
    headerColumn->addLayout(toolbar);
    stack->addWidget(header);
    stack->addWidget(new ThemeDivider(Qt::Horizontal));

    // Content: one page per state.
    content_ = new QStackedWidget;
    scanningPage_ = new QWidget;
    auto* scanning = new QVBoxLayout(scanningPage_);
    scanning->setContentsMargins(24, 0, 24, 0);
    scanning->setSpacing(10);
    scanning->addStretch(1);
    status_ = new ThemeText({.size = 13, .tracking = true, .wraps = true});
    status_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Caps the wrapped status at two lines plus 2 pixels of slack: a line spacing of 16 gives 34.
    // A long status thus cannot grow without limit and push the progress bar away.
    status_->setMaximumHeight(2 * QFontMetrics(status_->styledFont()).lineSpacing() + 2);
    scanning->addWidget(status_);
    progress_ = new ProgressTrack;
    progress_->setMaximumWidth(280);
    progress_->setMinimumWidth(120);
    scanning->addWidget(progress_, 0, Qt::AlignHCenter);
    scanning->addStretch(1);
    // First of four pages; their order here gives the indices that Page names.
    content_->addWidget(scanningPage_);
    stopped_ = new ToolEmptyState(u"stop.circle"_s, localized(u"Stopped"_s),
                                  localized(u"The search was stopped. Press Rescan to start again."_s));
    content_->addWidget(stopped_);
    list_ = new DuplicateGroupList(
        *rows_, *delegate_, [this](const DuplicateFile& file) { showInPane(file); },
        [this](const QUrl& url) {
            // Without a registered Quick Look handler the request is ignored.
            if (const ViewHandlers::QuickLookHandler& handler = app_.handlers().quickLookHandler())
                handler({url});
        });
    content_->addWidget(list_);
    empty_ = new ToolEmptyState(u"checkmark.circle"_s, localized(u"No duplicates"_s),
                                pseudoMarked(localizedFilled(u"No identical files in %@."_s, {rootsText(roots_)})));
    content_->addWidget(empty_);
    stack->addWidget(content_, 1);

    // Footer.
    marked_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }});
    move_ = new SheetButton(QString(), SheetButtonStyle::Weight::normal);
    // The returned task is dropped; the coroutine keeps running by itself until it ends.
    connect(move_, &QAbstractButton::clicked, this, [this] { askToMove(); });
    footer_ = new Footer(marked_, move_, this);
    stack->addWidget(footer_);

    // Each of the model's signals triggers the same full refresh, so it does not matter in which
    // order the model reports several changes.
    for (const auto changed : {&DuplicatesModel::groupsChanged, &DuplicatesModel::marksChanged,
                               &DuplicatesModel::scanningChanged, &DuplicatesModel::stoppedChanged,
                               &DuplicatesModel::statusTextChanged, &DuplicatesModel::fractionChanged})
        connect(model_, changed, this, [this] { refresh(); });
    // Kept apart from refresh(), which also runs for changes that have nothing to do with the
    // tab's busy flag.
    connect(model_, &DuplicatesModel::scanningChanged, this, [this] { job_->setBusy(model_->scanning()); });
    // The model has sent no signal yet, so the initial state has to be put into the widgets by
    // hand.
    refresh();
}

DuplicatesView::~DuplicatesView() = default;

QString DuplicatesView::rootsText(const QList<QUrl>& roots)
{
    QStringList names;
    for (const QUrl& root : roots)
        names.append(lastPathComponent(root));
    return names.join(u", "_s);
}

QString DuplicatesView::relativeFolder(const QUrl& file, const QList<QUrl>& roots, const QString& home)
{
    const QString folder = folderOf(file);
    for (const QUrl& root : roots) {
        // The root is standardized before the comparison, but the file's folder is taken as it
        // stands.
        const QUrl standard = standardizedFileURL(root);
        const QString rootPath = localPath(standard);
        if (folder == rootPath)
            return lastPathComponent(standard);
        // The added slash keeps siblings apart: with the root "/a/Photos", the folder "/a/Photos2"
        // does not match. For "/a/Photos/2024/Trip" the text after the root's path is
        // "/2024/Trip", which gives "Photos/2024/Trip". The first matching root wins, so with
        // nested roots their order decides.
        if (folder.startsWith(rootPath + u'/'))
            return lastPathComponent(standard) + folder.mid(rootPath.size());
    }
    return Agent::homeAbbreviated(folder, fileURL(home));
}

QString DuplicatesView::summaryText() const
{
    if (model_->scanning() || model_->groups().isEmpty())
        return {};
    return pseudoMarked(localizedFilled(u"%@ · %@ can be freed"_s,
                               {countPhrase(model_->groups().size(), u"group"_s, u"groups"_s),
                                formatBytes(model_->reclaimableBytes())}));
}

void DuplicatesView::keep(DuplicateFinder::KeepRule rule)
{
    // The new marks replace the old set as a whole; the widgets follow through marksChanged.
    model_->setMarks(DuplicateFinder::marks(model_->groups(), rule));
}

void DuplicatesView::unmarkAll()
{
    // With no marks left, refresh() disables the move button.
    model_->setMarks({});
}

void DuplicatesView::keepMenu(MenuModel& menu)
{
    using Rule = DuplicateFinder::KeepRule;
    menu.item(localized(u"Oldest"_s), true, [this] { keep(Rule::oldest); });
    menu.item(localized(u"Newest"_s), true, [this] { keep(Rule::newest); });
    menu.item(localized(u"Shortest path"_s), true, [this] { keep(Rule::shortestPath); });
    menu.separator();
    menu.item(localized(u"Unmark all"_s), true, [this] { unmarkAll(); });
}

void DuplicatesView::showInPane(const DuplicateFile& file)
{
    // The qualified name is needed: inside the class the plain name finds this method and hides
    // the free function.
    tarnwick::showInPane(app_.pane(source_), file.url);
    app_.setActiveSide(source_);
}

QCoro::Task<> DuplicatesView::askToMove()
{
    // Not a coroutine itself: it hands a weak pointer to the static one, so no frame depends on
    // this view staying alive.
    return ask(this);
}

QCoro::Task<> DuplicatesView::moveMarkedToTrash()
{
    return move(this);
}

QCoro::Task<> DuplicatesView::undoTrash(JournalEntry entry)
{
    // The state, roots and open check are passed as copies or weak pointers because undoing can go
    // on after the view is deleted.
    return undo(this, &app_, isOpen_, roots_, std::move(entry));
}

// Asks for confirmation and goes on to move() on a yes. The conditions are the same as those for
// the enabled button, but are tested here too because the method can be called without it.
QCoro::Task<> DuplicatesView::ask(QPointer<DuplicatesView> view)
{
    if (!view || view->moving_)
        co_return;
    DuplicatesModel& model = view->model();
    if (model.marks().isEmpty() || model.anyGroupFullyMarked())
        co_return;
    // The question is complete before the wait, so its count and size describe the marks at the
    // time of asking.
    FileOps::ConfirmationQuestion question;
    question.message = pseudoMarked(localizedFilled(u"Move %@ to the Trash?"_s, {filesPhrase(model.marks().size())}));
    question.informativeText = pseudoMarked(localizedFilled(u"%@ will be freed. One copy of every file stays where it is; you can put the rest back from the "
                  "Operation Journal."_s,
        {formatBytes(model.markedBytes())}));
    question.confirmTitle = localized(u"Move to Trash"_s);
    QCoro::Task<bool> asking = view->app_.prompter().ask(question);
    const bool confirmed = co_await asking;
    // The view may have been closed while the question was open, and `model` would then dangle;
    // nothing after the wait uses it.
    if (!confirmed || !view)
        co_return;
    QCoro::Task<> moving = move(view);
    co_await moving;
}

// Re-checks the marked copies on the work pool, trashes those that pass there too, then settles
// the result on the main thread. The view and the state are tested again after each wait. The
// paths that end early with the view alive call setMoving(false), without which the list and
// toolbar would stay disabled.
QCoro::Task<> DuplicatesView::move(QPointer<DuplicatesView> view)
{
    if (!view || view->moving_)
        co_return;
    DuplicatesModel& model = view->model();
    // Tested again although ask() did so, since the marks may have changed while the question was
    // open and moveMarkedToTrash() skips ask() altogether.
    if (model.marks().isEmpty() || model.anyGroupFullyMarked())
        co_return;
    const QPointer<AppState> app(&view->app_);
    // The worker gets its own copies of groups and marks, because the model belongs to the main
    // thread. The run number tells later whether they still describe the model's search.
    const QList<DuplicateGroup> groups = model.groups();
    const QSet<QUrl> marks = model.marks();
    const int run = model.run();
    // The marks stay as they were checked until the move is over.
    view->setMoving(true);
    QFuture<DuplicateFinder::Recheck> checking = QtConcurrent::run(
        &workPool(), [groups, marks] { return DuplicateFinder::recheck(groups, marks); });
    DuplicateFinder::Recheck checked = co_await checking;
    if (!view || !app)
        co_return;
    // Stopping raises the number as well, even with no search running, so hiding the view during
    // the re-check also drops the move, without a notice.
    if (view->model().run() != run) {
        // A new search replaced what was checked.
        view->setMoving(false);
        co_return;
    }
    // One group that would lose its last unchanged copy halts the whole move, including the files
    // of other groups; the message names the first such case.
    if (!checked.unprotected.isEmpty()) {
        view->setMoving(false);
        view->notify(pseudoMarked(localizedFilled(u"Nothing was moved: no unchanged copy of “%@” would be left. The "
                                                   "files changed after the search — search again."_s,
                                         {checked.unprotected.front()})),
                     true);
        co_return;
    }
    // Reached when no group is at risk but not one marked copy passed the re-check.
    if (checked.toTrash.isEmpty()) {
        view->setMoving(false);
        view->notify(u"Nothing was moved: the marked files changed after the search. Search again."_s, true);
        co_return;
    }
    QList<QUrl> files = checked.toTrash;
    // Hands the files over in path order; those that compare equal keep the order the re-check
    // gave.
    std::ranges::stable_sort(files, [](const QUrl& a, const QUrl& b) { return pathPrecedes(a, b); });
    // Carries its own leading space so it can be appended to the result sentence, and is empty
    // when nothing was left out.
    const QString note =
        checked.changed.isEmpty()
            ? QString()
            : u" "_s + pseudoMarked(localizedFilled(u"Left alone, changed after the search: %@."_s,
                                            {filesPhrase(checked.changed.size())}));

    // Keeps two results apart: what trashEach reports, for the journal, and which files are no
    // longer in place, for the list and the counts.
    struct Moved {
        FileOps::TrashMoves moves;
        QSet<QUrl> gone;
    };
    // The moves and the look at what left wait on the files' disks.
    QFuture<Moved> moving = QtConcurrent::run(&workPool(), [files] {
        Moved done{FileOps::trashEach(files), {}};
        for (const QUrl& file : files) {
            // A file counts as moved when no entry is found at its old path, whatever trashEach
            // reported for it.
            if (!entryStatus(nativePath(file)))
                done.gone.insert(file);
        }
        return done;
    });
    Moved done = co_await moving;
    // Only the state is required from here on: the files have already left, so the journal entry
    // and the refresh must happen even without a view.
    if (!app)
        co_return;
    // The journal learns of the move whether or not the view is still there.
    const FileOps::TrashOutcome outcome = FileOps::settleTrashed(std::move(done.moves), true, app->journal());
    if (view) {
        // The run number is not compared again, since the files are gone whichever search is
        // current; forget() takes out just those.
        view->setMoving(false);
        view->model().forget(done.gone);
    }
    app->refreshAll();
    const qsizetype moved = done.gone.size();
    // With five files handed over and three gone, the text says that three were moved and two
    // could not be.
    QString text = filesPhrase(moved) + u" moved to the Trash."_s + note;
    if (moved < files.size())
        text += u" "_s + QString::number(files.size() - moved) + u" could not be moved."_s;
    if (!view)
        co_return;
    // Counts as failed only when nothing left its place; a partial move is a success that names
    // the rest. Undo is offered if the journal recorded an entry.
    view->notify(text, moved == 0, outcome.recorded);
}

QCoro::Task<> DuplicatesView::undo(QPointer<DuplicatesView> view, QPointer<AppState> app,
                                   std::function<bool()> isOpen, QList<QUrl> roots, JournalEntry entry)
{
    QCoro::Task<bool> undoing = undoEntry(app, std::move(entry), true);
    // An undo that reports failure ends here and leaves the list as it is.
    if (!co_await undoing)
        co_return;
    // The files are back on disk but were forgotten by the model, so only a new search can list
    // them again. An unset open check counts as closed.
    if (view && isOpen && isOpen())
        view->model().scan(roots, app->showHidden());
}

void DuplicatesView::notify(const QString& text, bool failed, std::optional<JournalEntry> undoEntry)
{
    AppNotice notice{.title = localized(u"Duplicates"_s), .text = text, .action = std::nullopt, .failed = failed};
    if (undoEntry) {
        // The notice can outlast the view, so the action captures weak pointers and copies instead
        // of `this`.
        notice.action = oneShotAction(
            localized(u"Undo"_s), [view = QPointer(this), app = QPointer(&app_), isOpen = isOpen_, roots = roots_,
                        entry = *undoEntry] { undo(view, app, isOpen, roots, entry); });
    }
    app_.showNotice(notice, kNoticeSeconds);
}

void DuplicatesView::setMoving(bool moving)
{
    // moving_ is not part of the model and sends no signal, hence the direct refresh.
    moving_ = moving;
    refresh();
}

// Sets the widgets from the current state without relying on what they showed before, so it can be
// called at any time once the constructor has built them.
void DuplicatesView::refresh()
{
    const DuplicatesModel& model = *model_;
    const bool scanning = model.scanning();
    const bool hasGroups = !model.groups().isEmpty();
    hero_->setEyebrow(pseudoMarked(localized(u"DUPLICATES"_s)) + u" / "_s + rootsText(roots_).toUpper());
    hero_->setState(pseudoMarked(localized(scanning ? u"SCANNING"_s : u"READY"_s)),
                    scanning ? signalOrange() : Theme::textDim().resolve());
    summary_->setText(summaryText());
    keep_->setVisible(!scanning && hasGroups);
    keep_->setEnabled(!moving_);
    stop_->setVisible(scanning);
    rescan_->setEnabled(!scanning && !moving_);
    list_->setEnabled(!moving_);

    // The order of the tests matters: a running search hides the other states, and a stopped one
    // must not fall through to "No duplicates" just because its groups are empty.
    if (scanning) {
        status_->setText(model.statusText());
        // Without a fraction, as while walking the folders, the track runs as indefinite; it gets
        // a value only once there is one.
        progress_->setIndefinite(!model.fraction());
        if (model.fraction())
            progress_->setFraction(*model.fraction());
        content_->setCurrentIndex(scanningPage);
    } else if (model.stopped()) {
        content_->setCurrentIndex(stoppedPage);
    } else if (hasGroups) {
        content_->setCurrentIndex(listPage);
    } else {
        content_->setCurrentIndex(emptyPage);
    }

    footer_->setVisible(!scanning && hasGroups);
    const qsizetype markedCount = model.marks().size();
    marked_->setText(pseudoMarked(localizedNumbers(u"%lld marked"_s, {markedCount})));
    move_->setText(pseudoMarked(localizedFilled(u"Move to Trash (%@)"_s, {formatBytes(model.markedBytes())})));
    const bool fullyMarked = model.anyGroupFullyMarked();
    // Also disabled during a move, so the button cannot start a second one while moving_ is set.
    move_->setEnabled(markedCount > 0 && !fullyMarked && !moving_);
    move_->setToolTip(localized(fullyMarked ? u"Keep at least one copy in each group"_s
                                            : u"Move the marked files to the Trash"_s));
    // The size in the label changes the button's width, so the footer's layout has to measure it
    // again.
    move_->updateGeometry();
}

void DuplicatesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // A search that finished without finding anything also meets this test, so it runs again at
    // the next showing. One that was stopped does not, and waits for Rescan.
    if (model_->groups().isEmpty() && !model_->scanning() && !model_->stopped())
        model_->scan(roots_, app_.showHidden());
}

void DuplicatesView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimized;
    // the search goes on through those.
    if (!event->spontaneous())
        model_->stop();
}

} // namespace tarnwick
