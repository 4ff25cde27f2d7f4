#include "core/fileops/FileOpsCopyMove.h"

#include "core/fileops/BatchProgress.h"
#include "core/fileops/BatchSteps.h"
#include "core/fileops/FileCopier.h"
#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/ItemCopyTask.h"
#include "core/fileops/PlacementChecks.h"
#include "core/fileops/SmallCopies.h"
#include "core/fileops/merge/FolderMerge.h"
#include "core/fileops/merge/FolderMergeRun.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

#include <numeric>

namespace tarnwick::FileOps {
namespace {

using Mode = FolderMerge::Mode;
using Kind = JournalEntry::Kind;

std::optional<Mode> mergeMode(ConflictChoice choice)
{
    switch (choice) {
    case ConflictChoice::merge: return Mode::merge;
    case ConflictChoice::update: return Mode::update;
    case ConflictChoice::askEach: return Mode::askEach;
    default: return std::nullopt;
    }
}

// What becomes of one item, decided on the main thread before anything on
// disk changes.
struct Action {
    enum class Kind { skip, stop, prompt, copy, replace, merge };

    Kind kind = Kind::skip;
    QUrl target{};
    QString text{}; // prompt
    Mode mode = Mode::merge;

    static Action skip() { return {}; }
    static Action stop() { return {Kind::stop}; }
    static Action prompt(const QString& text) { return {Kind::prompt, {}, text}; }
    static Action copy(const QUrl& target) { return {Kind::copy, target}; }
    static Action replace(const QUrl& target) { return {Kind::replace, target}; }
    static Action merge(const QUrl& target, Mode mode) { return {Kind::merge, target, {}, mode}; }
};

// A copy of an item into its own folder under the copy rule's free name;
// when none is left, the question whether to go on without it.
Action copyBeside(const QUrl& target)
{
    try {
        return Action::copy(duplicateURL(target));
    } catch (const NoFreeName& none) {
        return Action::prompt(none.message());
    }
}

// The size of each item, and whether it is a small file or link.
struct Measured {
    QList<qint64> sizes;
    QList<bool> small;
};

Measured measure(const QList<QUrl>& items)
{
    Measured measured{itemSizes(items), {}};
    for (const QUrl& item : items) {
        const std::optional<EntryStatus> status = entryStatus(nativePath(item));
        measured.small.append(status && !status->isFolder() && status->size < SmallCopies::kSmallItem);
    }
    return measured;
}

// One run of copyOrMove, item by item. A plain copy of a small item goes to
// the small copies and the batch goes on with the next item meanwhile; it
// takes them back in order, and waits for all of them before anything else
// (a question, a prompt, a replacement, a merge, a copy of its own) and
// before it decides on a target a copy in hand goes to. Futures and tasks
// are awaited as named locals: g++ 12 frees a temporary inside a co_await
// expression while the coroutine still waits on it.
class Batch {
public:
    Batch(QList<QUrl> items, QUrl destination, bool move, NameConflicts conflicts, OperationContext context)
        : items_(std::move(items)), destination_(std::move(destination)), move_(move), context_(context),
          progress_(context.progress), answers_(RememberedAnswers::starting(conflicts)),
          smallCopies_(progress_.cancelFlag())
    {
    }

    QCoro::Task<Renames> run();

private:
    QCoro::Task<Action> decide(QUrl source, QUrl target);
    Action answer(ConflictChoice choice, const QUrl& source, const QUrl& target);
    // Carries the action out; false when the batch is to stop.
    QCoro::Task<bool> carry(Action action, qsizetype index);
    QCoro::Task<bool> copy(QUrl source, QUrl target, std::optional<Displaced> displaced, qsizetype index);
    // Takes back every small copy in hand, in order; false when the batch is
    // to stop.
    QCoro::Task<bool> finishSmallCopies();
    // Counts and records one small copy, asking whether to go on when it
    // failed; false when the batch is to stop.
    QCoro::Task<bool> takeBack(SmallCopies::Ended ended);
    // After a stop: the small copies not begun never begin, and those that
    // arrived are recorded.
    QCoro::Task<void> endSmallCopies();

    QList<QUrl> items_;
    QUrl destination_;
    bool move_;
    OperationContext context_;
    OperationProgress& progress_;
    BatchProgress batchProgress_{progress_};
    RememberedAnswers answers_;
    bool duplicated_ = false;
    BatchRecord record_;
    Renames renames_;
    QList<qint64> sizes_;
    QList<bool> small_;
    SmallCopies smallCopies_;
};

QCoro::Task<Renames> Batch::run()
{
    progress_.start(move_ ? localized(QStringLiteral("Moving…")) : localized(QStringLiteral("Copying…")));
    QFuture<Measured> measuring = QtConcurrent::run(&workPool(), [items = items_] { return measure(items); });
    Measured measured = co_await measuring;
    sizes_ = std::move(measured.sizes);
    small_ = std::move(measured.small);
    batchProgress_.start(std::accumulate(sizes_.cbegin(), sizes_.cend(), qint64(0)));

    bool stopped = false;
    for (qsizetype index = 0; index < items_.size(); ++index) {
        if (isCancelled(progress_))
            break;
        const QUrl& source = items_[index];
        const QString name = lastPathComponent(source);
        batchProgress_.setCounter(progressCounterText(index + 1, items_.size()));
        batchProgress_.showItem(name);
        QCoro::Task<Action> deciding = decide(source, childURL(destination_, name));
        const Action action = co_await deciding;
        if (action.kind == Action::Kind::stop) {
            stopped = true;
            break;
        }
        if (action.kind == Action::Kind::copy && !move_ && small_[index]) {
            if (smallCopies_.isFull()) {
                QCoro::Task<SmallCopies::Ended> ending = smallCopies_.next();
                QCoro::Task<bool> takingBack = takeBack(co_await ending);
                if (!co_await takingBack) {
                    stopped = true;
                    break;
                }
            }
            smallCopies_.start(index, source, action.target);
            continue;
        }
        QCoro::Task<bool> finishing = finishSmallCopies();
        if (!co_await finishing) {
            stopped = true;
            break;
        }
        QCoro::Task<bool> carrying = carry(action, index);
        if (!co_await carrying) {
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        QCoro::Task<bool> finishing = finishSmallCopies();
        stopped = !co_await finishing;
    }
    if (stopped) {
        QCoro::Task<void> ending = endSmallCopies();
        co_await ending;
    } else {
        progress_.setDetail(QString());
        progress_.setFraction(1.0);
    }
    recordJournal(move_, duplicated_, record_, context_.journal);
    progress_.finish();
    co_return renames_;
}

QCoro::Task<Action> Batch::decide(QUrl source, QUrl target)
{
    if (const std::optional<QString> problem = intoItselfProblem(source, destination_, move_))
        co_return Action::prompt(*problem);
    if (isSameLocation(fileURL(parentPath(source)), destination_)) {
        if (move_)
            co_return Action::skip();
        // Worked out apart: a coroutine may not suspend in a handler.
        Action action = copyBeside(target);
        if (action.kind == Action::Kind::copy && smallCopies_.headsFor(action.target)) {
            QCoro::Task<bool> finishing = finishSmallCopies();
            if (!co_await finishing)
                co_return Action::stop();
            action = copyBeside(target);
        }
        duplicated_ = duplicated_ || action.kind == Action::Kind::copy;
        co_return action;
    }
    // A copy in hand may be about to take the name; and the question that
    // follows comes after every prompt of the items before.
    if (smallCopies_.headsFor(target) || (!smallCopies_.isEmpty() && entryExists(target))) {
        QCoro::Task<bool> finishing = finishSmallCopies();
        if (!co_await finishing)
            co_return Action::stop();
    }
    if (!entryExists(target))
        co_return Action::copy(target);
    if (FolderMerge::isRealFolder(source) && FolderMerge::isRealFolder(target)) {
        QCoro::Task<ConflictChoice> asking =
            askConflict(context_.prompter, localConflict(source, target, true), answers_.folder);
        const ConflictChoice choice = co_await asking;
        if (const std::optional<Mode> mode = mergeMode(choice))
            co_return Action::merge(target, *mode);
        co_return answer(choice, source, target);
    }
    QCoro::Task<ConflictChoice> asking =
        askConflict(context_.prompter, localConflict(source, target, false), answers_.file);
    const ConflictChoice choice = co_await asking;
    switch (choice) {
    case ConflictChoice::merge:
    case ConflictChoice::askEach: co_return Action::skip();
    case ConflictChoice::update:
        co_return FolderMerge::isNewer(source, target) ? Action::replace(target) : Action::skip();
    default: co_return answer(choice, source, target);
    }
}

Action Batch::answer(ConflictChoice choice, const QUrl& source, const QUrl& target)
{
    switch (choice) {
    case ConflictChoice::stop: return Action::stop();
    case ConflictChoice::replace: return Action::replace(target);
    case ConflictChoice::keepBoth: {
        QUrl numbered;
        try {
            numbered = numberedURL(target, !isPlainFolder(source));
        } catch (const NoFreeName& none) {
            return Action::prompt(none.message());
        }
        renames_.append({lastPathComponent(source), lastPathComponent(numbered)});
        return Action::copy(numbered);
    }
    default: return Action::skip();
    }
}

QCoro::Task<bool> Batch::carry(Action action, qsizetype index)
{
    const QUrl& source = items_[index];
    switch (action.kind) {
    case Action::Kind::skip: co_return true;
    case Action::Kind::stop: co_return false;
    case Action::Kind::prompt: {
        QCoro::Task<bool> asking = askToContinue(context_.prompter, action.text);
        const bool goOn = co_await asking;
        co_return goOn;
    }
    case Action::Kind::merge: {
        // Inside merges that ask about each file, answers for all stand apart
        // from those for the batch's own file clashes.
        std::optional<ConflictChoice>& answer =
            action.mode == Mode::askEach ? answers_.mergeFile : answers_.file;
        QCoro::Task<bool> merging = mergeFolder(source, action.target, action.mode, move_,
                                                {batchProgress_, context_.prompter, answer, record_});
        const bool goOn = co_await merging;
        batchProgress_.add(sizes_[index]);
        co_return goOn;
    }
    case Action::Kind::replace: {
        if (const std::optional<QString> message = cannotReplaceMessage(action.target, source, move_)) {
            QCoro::Task<bool> asking = askToContinue(context_.prompter, *message);
            const bool goOn = co_await asking;
            co_return goOn;
        }
        std::optional<Displaced> displaced;
        try {
            displaced = moveOutOfTheWay(action.target);
        } catch (const ReplaceRefused& refused) {
            action.text = refused.message();
        }
        if (!displaced) {
            QCoro::Task<bool> asking = askToContinue(context_.prompter, action.text);
            const bool goOn = co_await asking;
            co_return goOn;
        }
        QCoro::Task<bool> copying = copy(source, action.target, displaced, index);
        const bool goOn = co_await copying;
        co_return goOn;
    }
    case Action::Kind::copy: {
        QCoro::Task<bool> copying = copy(source, action.target, std::nullopt, index);
        const bool goOn = co_await copying;
        co_return goOn;
    }
    }
    co_return true;
}

QCoro::Task<bool> Batch::copy(QUrl source, QUrl target, std::optional<Displaced> displaced, qsizetype index)
{
    const QString name = lastPathComponent(source);
    QCoro::Task<CopyOutcome> copying = copyOneInBackground(source, target, move_, batchProgress_.report(name));
    const CopyOutcome outcome = co_await copying;
    batchProgress_.add(sizes_[index]);
    const bool cancelled = isCancelled(progress_);
    QFuture<Settlement> settling = QtConcurrent::run(
        &workPool(), [=, move = move_] { return settle(source, target, move, outcome, cancelled, displaced); });
    const Settlement settlement = co_await settling;
    record_.add(settlement, source, target);
    if (!outcome.message)
        co_return true;
    QCoro::Task<bool> asking = askToContinue(context_.prompter, name + QStringLiteral(": ") + *outcome.message
                                                 + (settlement.note ? u' ' + *settlement.note : QString()));
    const bool goOn = co_await asking;
    co_return goOn;
}

QCoro::Task<bool> Batch::finishSmallCopies()
{
    while (!smallCopies_.isEmpty()) {
        QCoro::Task<SmallCopies::Ended> ending = smallCopies_.next();
        QCoro::Task<bool> takingBack = takeBack(co_await ending);
        if (!co_await takingBack)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> Batch::takeBack(SmallCopies::Ended ended)
{
    if (!ended.begun)
        co_return true;
    batchProgress_.add(sizes_[ended.item]);
    record_.add(ended.settlement, ended.source, ended.target);
    if (!ended.outcome.message)
        co_return true;
    // The other copies stop at their next file, as a stop would stop them,
    // until the user has answered.
    smallCopies_.hold();
    QCoro::Task<bool> asking = askToContinue(
        context_.prompter, lastPathComponent(ended.source) + QStringLiteral(": ") + *ended.outcome.message
            + (ended.settlement.note ? u' ' + *ended.settlement.note : QString()));
    const bool goOn = co_await asking;
    if (goOn)
        smallCopies_.resume();
    co_return goOn;
}

QCoro::Task<void> Batch::endSmallCopies()
{
    smallCopies_.hold();
    while (!smallCopies_.isEmpty()) {
        QCoro::Task<SmallCopies::Ended> ending = smallCopies_.next();
        const SmallCopies::Ended ended = co_await ending;
        if (ended.begun)
            record_.add(ended.settlement, ended.source, ended.target);
    }
}

} // namespace

QCoro::Task<Renames> copyOrMove(QList<QUrl> items, QUrl destination, bool move, NameConflicts conflicts,
                                OperationContext context)
{
    if (items.isEmpty())
        co_return Renames{};
    Batch batch(std::move(items), std::move(destination), move, conflicts, context);
    QCoro::Task<Renames> running = batch.run();
    Renames renames = co_await running;
    co_return renames;
}

QList<qint64> itemSizes(const QList<QUrl>& urls)
{
    QList<qint64> sizes;
    sizes.reserve(urls.size());
    for (const QUrl& url : urls)
        sizes.append(FileCopier::itemSize(url));
    return sizes;
}

std::optional<QString> cannotReplaceMessage(const QUrl& target, const QUrl& source, bool moving)
{
    if (!isSameOrInside(target, source))
        return std::nullopt;
    const QString sentence = moving
        ? QStringLiteral("“%1” can’t be replaced because it contains “%2”, the item you’re moving.")
        : QStringLiteral("“%1” can’t be replaced because it contains “%2”, the item you’re copying.");
    return localized(sentence).arg(displayName(target), displayName(source));
}

bool isPlainFolder(const QUrl& url)
{
    // A link is an entry of its own here, never the directory it leads to,
    // so a plain folder is exactly a real one.
    return FolderMerge::isRealFolder(url);
}

void recordJournal(bool move, bool duplicated, const BatchRecord& record, OperationJournal& journal)
{
    if (!record.items.isEmpty())
        journal.add({.kind = move ? Kind::move : duplicated ? Kind::duplicate : Kind::copy,
                     .items = record.items,
                     .replaced = record.replaced.isEmpty() ? std::nullopt : std::optional(record.replaced)});
    if (!record.keptAside.isEmpty())
        journal.add({.kind = Kind::rename, .items = record.keptAside});
}

} // namespace tarnwick::FileOps
