/*
 * Carries out the commands of visual search and tracks the folder they would act on. follow picks
 * the current tab and watches it, evaluate turns it into a target whose disk check is answered
 * from the work pool, and targetChanged announces both steps. Most commands are coroutines that
 * wait for a panel, the pool or the background indexer and then post a notice, refresh the figures
 * or start the job. As the object may be destroyed during a wait, each coroutine takes a guarded
 * pointer to itself first and tests it before using members again.
 */
#include "ui/visualsearch/IndexCommands.h"

#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/threads/WorkPool.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/indexer/VisualIndexJob.h"
#include "state/ActiveTabWatch.h"
#include "state/AppNotice.h"
#include "state/AppState.h"
#include "ui/visualsearch/IndexFigures.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QTime>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QString quoted(const QString& name) { return u"“"_s + name + u"”"_s; }

} // namespace

IndexCommands::IndexCommands(AppState& app, const ToolTab* tool, IndexFigures& figures, QObject* parent)
    : IndexCommands(app, tool, figures, Services{}, parent)
{
}

IndexCommands::IndexCommands(AppState& app, const ToolTab* tool, IndexFigures& figures, Services services,
                             QObject* parent)
    : QObject(parent), app_(app), tool_(tool), figures_(figures), services_(std::move(services)),
      watch_(new ActiveTabWatch(app, this))
{
    // Filled in here so that the commands can call ask without testing for an empty function. The
    // active window is looked up when a question is asked, not now.
    if (!services_.ask)
        services_.ask = [](IndexPanels::Question question) {
            return IndexPanels::present(std::move(question), QApplication::activeWindow());
        };
    connect(watch_, &ActiveTabWatch::changed, this, &IndexCommands::follow);
    if (tool_)
        connect(tool_, &ToolTab::sourceTabChanged, this, &IndexCommands::follow);
    // Set before connecting, so a job already under way does not count as one that has just
    // started. The handler reads the roots only on the step from idle to running, however often
    // changed fires during a pass.
    jobWasRunning_ = job().running();
    connect(&job(), &VisualIndexJob::changed, this, [this] {
        const bool running = job().running();
        // A job adds its folders before it starts: they show at once.
        if (running && !jobWasRunning_)
            figures_.refreshRoots();
        jobWasRunning_ = running;
    });
    follow();
}

IndexCommands::~IndexCommands() = default;

VisualIndexJob& IndexCommands::job() const
{
    return services_.job ? *services_.job : VisualIndexJob::shared();
}

BackgroundIndexer& IndexCommands::background() const
{
    return services_.background ? *services_.background : BackgroundIndexer::shared();
}

VisualIndex& IndexCommands::index() const
{
    return services_.index ? *services_.index : VisualIndex::shared();
}

// The connections are swapped only when the tab differs, but the target is evaluated on each call.
// followed_ turns null by itself when its tab is destroyed, so a dead tab is never used.
void IndexCommands::follow()
{
    TabModel* const tab = IndexTarget::currentTab(app_, tool_);
    if (tab != followed_) {
        for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
            disconnect(connection);
        tabWatch_.clear();
        followed_ = tab;
        if (tab) {
            // The destroyed connection is queued so that follow looks for the next tab after the
            // destructor has finished and not in the middle of it.
            tabWatch_ << connect(tab, &TabModel::urlChanged, this, &IndexCommands::evaluate)
                      << connect(tab, &TabModel::virtualTitleChanged, this, &IndexCommands::evaluate)
                      << connect(tab, &TabModel::toolTabChanged, this, &IndexCommands::evaluate)
                      // A closed source tab hands over to the active tab.
                      << connect(tab, &QObject::destroyed, this, &IndexCommands::follow, Qt::QueuedConnection);
        }
    }
    evaluate();
}

void IndexCommands::evaluate()
{
    // Each call takes a new number, and an answer counts only while its number is the latest. If
    // calls 4 and 5 overlap, the answer to 4 is dropped even when it arrives last, so a slow disk
    // cannot mark the wrong folder as indexable.
    const quint64 generation = ++targetGeneration_;
    IndexTarget target = followed_ ? IndexTarget::of(*followed_) : IndexTarget{};
    // Until the disk has answered, the folder is not offered for indexing.
    target_ = target;
    Q_EMIT targetChanged();
    QPointer<IndexCommands> self(this);
    answerOnMainThread(workPool(), [target] { return IndexTarget::indexable(target); },
                       [self, generation](bool indexable) {
                           // An answer that equals the value already shown is dropped as well,
                           // which spares listeners a second signal.
                           if (!self || generation != self->targetGeneration_ || self->target_.canIndex == indexable)
                               return;
                           self->target_.canIndex = indexable;
                           Q_EMIT self->targetChanged();
                       });
}

void IndexCommands::notify(const QString& text, bool failed)
{
    AppNotice notice;
    notice.title = u"Visual Search"_s;
    notice.text = text;
    notice.failed = failed;
    app_.showNotice(notice, kNoticeSeconds);
}

QCoro::Task<> IndexCommands::chooseFolders(bool background)
{
    const QPointer<IndexCommands> self(this);
    IndexPanels::Question question;
    question.kind = IndexPanels::Question::Kind::folders;
    if (target_.canIndex)
        question.startFolder = target_.folder;
    question.confirmTitle = pseudoMarked(localized(background ? u"Index in Background"_s : u"Index Now"_s));
    question.message =
        pseudoMarked(localized(u"Folders for Visual Search — pictures and videos inside them and their subfolders."_s));
    QCoro::Task<QList<QUrl>> asking = services_.ask(question);
    const QList<QUrl> chosen = co_await asking;
    if (!self || chosen.isEmpty())
        co_return;
    // The pointer leads into this coroutine's frame, where the chosen list stays put while the
    // worker reads it and the coroutine is suspended.
    const QList<QUrl> kept = co_await onWorkPool([given = &chosen] {
        QList<QUrl> kept;
        for (const QUrl& folder : *given)
            if (!VisualIndex::isRefusedRoot(folder))
                kept << folder;
        return kept;
    });
    if (!self)
        co_return;
    // Refused folders do not hold up the others: with three chosen and one refused, the failed
    // notice goes up and the remaining two are still indexed. If all are refused, this notice is
    // the only one.
    if (kept.size() < chosen.size())
        notify(u"The whole disk and system folders aren’t indexed — choose your project folders."_s, true);
    if (kept.isEmpty())
        co_return;
    if (background) {
        // Folders are queued one after another, and the guard is tested after each wait. If this
        // object goes away midway, the remaining folders are not handed over and no notice
        // follows.
        for (const QUrl& folder : kept) {
            QCoro::Task<> queueing = this->background().indexFolder(folder);
            co_await queueing;
            if (!self)
                co_return;
        }
        notify(kept.size() == 1
                   ? u"Indexing "_s + quoted(IndexTarget::lastComponent(kept.front()))
                         + u" in the background — progress in the status bar"_s
                   : u"Indexing "_s + QString::number(kept.size()) + u" folders"_s
                         + u" in the background — progress in the status bar"_s);
    } else {
        // The job adds the folders and then starts; the figures follow its
        // start.
        job().start(kept);
    }
    // After a job start this read may come before the job has added its folders. The handler set
    // up in the constructor reads again once the job runs, and IndexFigures keeps the newer read.
    figures_.refreshRoots();
}

void IndexCommands::indexCurrentNow()
{
    if (!target_.canIndex)
        return;
    job().start(QList<QUrl>(1, target_.folder));
    figures_.refreshRoots();
}

QCoro::Task<> IndexCommands::indexCurrentInBackground()
{
    const QPointer<IndexCommands> self(this);
    // Copied because target_ can move on to another folder during the wait, while the notice must
    // name the one that was queued. The test below does not ask for canIndex, so a folder whose
    // disk check is still pending goes through.
    const IndexTarget target = target_;
    if (target.virtualListing || target.folder.isEmpty())
        co_return;
    QCoro::Task<> queueing = background().indexFolder(target.folder);
    co_await queueing;
    if (!self)
        co_return;
    notify(pseudoMarked(localized(u"Indexing “%1” in the background — progress in the status bar"_s).arg(target.name)));
}

// The folder is taken by value, since a reference could dangle once the coroutine has suspended
// and its caller has moved on.
QCoro::Task<> IndexCommands::indexPictureFolder(QUrl folder)
{
    const QPointer<IndexCommands> self(this);
    QCoro::Task<> queueing = background().indexFolder(folder);
    co_await queueing;
    if (!self)
        co_return;
    notify(pseudoMarked(localized(u"Indexing “%1” in the background — search again when it’s done"_s)
                            .arg(IndexTarget::lastComponent(folder))));
    figures_.refreshRoots();
}

QCoro::Task<> IndexCommands::reindexAll()
{
    const QPointer<IndexCommands> self(this);
    VisualIndex* const shown = &index();
    // Read from the index itself and not from the figures, whose list is only as fresh as their
    // last refresh.
    const QList<QUrl> roots = co_await onWorkPool([shown] { return shown->roots(); });
    if (!self || roots.isEmpty())
        co_return;
    job().run(roots);
}

QCoro::Task<> IndexCommands::removeRoot(QUrl folder)
{
    const QPointer<IndexCommands> self(this);
    VisualIndex* const shown = &index();
    // The removal is awaited before the refresh; otherwise the new read could still list the
    // folder.
    co_await onWorkPool([shown, given = &folder] { shown->removeRoot(*given); });
    if (self)
        figures_.refreshRoots();
}

QCoro::Task<> IndexCommands::exportIndex()
{
    const QPointer<IndexCommands> self(this);
    IndexPanels::Question question;
    question.kind = IndexPanels::Question::Kind::saveFile;
    question.suggestedName = QString::fromLatin1(kSuggestedName);
    question.confirmTitle = pseudoMarked(localized(u"Export"_s));
    question.message = pseudoMarked(localized(u"Save the Visual Search index to open it on another computer"_s));
    QCoro::Task<QList<QUrl>> asking = services_.ask(question);
    const QList<QUrl> chosen = co_await asking;
    if (!self || chosen.isEmpty())
        co_return;
    const QUrl destination = chosen.front();
    VisualIndex* const shown = &index();
    // The exception is caught on the worker and turned into text, so a failure comes back as an
    // ordinary value and an empty optional means success.
    const std::optional<QString> failure =
        co_await onWorkPool([shown, given = &destination]() -> std::optional<QString> {
            try {
                shown->exportIndex(*given);
                return std::nullopt;
            } catch (const Error& error) {
                return error.message();
            }
        });
    if (!self)
        co_return;
    notify(failure ? *failure
                   : pseudoMarked(localized(u"Index exported to “%1” — %2 files from %3"_s)
                                      .arg(IndexTarget::lastComponent(destination), QString::number(figures_.count()),
                                           countPhrase(figures_.roots().size(), u"folder"_s))));
}

QCoro::Task<> IndexCommands::importIndexes()
{
    const QPointer<IndexCommands> self(this);
    IndexPanels::Question question;
    question.kind = IndexPanels::Question::Kind::files;
    question.confirmTitle = pseudoMarked(localized(u"Import"_s));
    question.message =
        pseudoMarked(localized(u"Choose one or more indexes exported from Tarnwick on other computers"_s));
    QCoro::Task<QList<QUrl>> asking = services_.ask(question);
    const QList<QUrl> chosen = co_await asking;
    if (!self || chosen.isEmpty())
        co_return;
    VisualIndex* const shown = &index();
    const VisualIndex::FolderExists* const exists = &services_.exists;
    const QString summary =
        co_await onWorkPool([shown, given = &chosen, exists] { return importSummary(*shown, *given, *exists); });
    if (!self)
        co_return;
    figures_.refreshRoots();
    notify(summary);
}

// Imports the files one by one, and one that fails with an Error costs only its own line. In
// English, two files bringing 3 entries and none give the heading "3 files added from 2 indexes"
// and then a line each; a failed file still counts among the indexes but adds nothing to the
// total. A single file gets no heading, as its one line says it all. importIndexes turns back an
// empty list before it gets here.
QString IndexCommands::importSummary(VisualIndex& index, const QList<QUrl>& files,
                                     const VisualIndex::FolderExists& exists)
{
    const qsizetype n = files.size();
    QStringList lines;
    qint64 total = 0;
    QStringList missing;
    for (const QUrl& file : files) {
        const QString name = IndexTarget::lastComponent(file);
        VisualIndex::ImportReport report;
        try {
            report = index.importIndex(file, exists);
        } catch (const Error& error) {
            lines << quoted(name) + u": "_s + error.message();
            continue;
        }
        total += report.files;
        // Several indexes may lack the same folder; it is listed and counted once, in the order of
        // first appearance.
        for (const QString& path : std::as_const(report.missing))
            if (!missing.contains(path))
                missing << path;
        if (n == 1) {
            lines << (report.files == 0
                          ? pseudoMarked(localized(u"Nothing new in “%1” — this index is already up to date"_s).arg(name))
                          : pseudoMarked(localized(u"%1 added from “%2”"_s).arg(countPhrase(report.files, u"file"_s), name)));
        } else {
            lines << quoted(name) + u": "_s
                         + (report.files == 0 ? pseudoMarked(localized(u"nothing new"_s))
                                              : countPhrase(report.files, u"file"_s));
        }
    }
    if (n != 1)
        lines.prepend(pseudoMarked(localized(u"%1 added from %2"_s)
                                       .arg(countPhrase(total, u"file"_s), countPhrase(n, u"index"_s, u"indexes"_s))));
    if (!missing.isEmpty())
        lines << pseudoMarked(
            localized(u"Skipped %1 not found on this computer: %2. Mount the disk at the same path and import again."_s)
                .arg(countPhrase(missing.size(), u"folder"_s), missing.join(u", "_s)));
    return lines.join(u'\n');
}

QString IndexCommands::scheduleTime(qint64 minutes)
{
    const QDateTime at = QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(minutes * 60);
    return QLocale().toString(at.time(), QLocale::ShortFormat);
}

} // namespace tarnwick
