/*
 * Holds what the brand guardian shows and runs the checks of layout files against the guide being
 * worked on. Appearing starts a probe of the local model server, whose answer decides whether
 * later runs ask the model too, and the probe then starts the first run. A run works on copies in
 * a coroutine and writes back through a guarded pointer, since the object may be gone after each
 * wait. Choosers and drops end in the same checkLayouts, so the one-run rule is kept in one place.
 * The setters share a helper that compares before it writes.
 */
#include "ui/brand/BrandGuardianState.h"

#include "agent/backends/VoiceCommand.h"
#include "checks/brand/BrandBookAnalysis.h"
#include "checks/brand/LayoutCheck.h"
#include "checks/brand/LayoutReviewRequest.h"
#include "core/files/FolderPaths.h"
#include "llm/clients/OllamaClient.h"
#include "platform/Error.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/system/MemoryBudget.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "search/visual/LayoutReaders.h"

#include <QUuid>

#include <algorithm>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The field is written before the signal goes out, so a slot reading the state back finds the new
// value. Value is deduced from both arguments, so they must have exactly the same type and support
// comparison.
template <typename Value, typename Signal>
void assign(BrandGuardianState& state, Value& field, const Value& value, Signal signal)
{
    // An equal write ends here: setPage(1) while the page is 1 emits nothing, which also stops two
    // views that answer each other's changes from looping.
    if (field == value)
        return;
    field = value;
    Q_EMIT(state.*signal)();
}

BrandGuide startingGuide(const BrandStore& store)
{
    if (std::optional<BrandGuide> current = store.current())
        return *std::move(current);
    return BrandGuardianState::freshGuide(localized(u"New brand"_s));
}

} // namespace

// Members are initialised in the order the class declares them, so store_ must stay declared ahead
// of guides_ and guide_, which read from it. The store is shared because a run keeps its own hold
// on it and may outlast this object.
BrandGuardianState::BrandGuardianState(Host host, Defaults& defaults, BrandStore store,
                                       BrandCheck::VisualReaders readers, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      defaults_(defaults),
      store_(std::make_shared<const BrandStore>(std::move(store))),
      readers_(std::move(readers)),
      guides_(store_->list()),
      guide_(startingGuide(*store_))
{
}

BrandGuardianState::~BrandGuardianState()
{
    // A 900-page book read for a sheet that closed would go on for minutes.
    stop_->cancel();
}

BrandCheck::VisualReaders BrandGuardianState::defaultReaders() { return VisualAnalysis::layoutReaders(); }

// The id is new each time, so guideIsSaved, which compares ids, does not find this guide among the
// saved ones until it is written.
BrandGuide BrandGuardianState::freshGuide(const QString& name)
{
    return BrandGuide(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name);
}

// One filled list is enough. A guide with just a name or limits such as the colour tolerance gives
// nothing to compare a layout with.
bool BrandGuardianState::canCheck() const
{
    return !guide_.colors.isEmpty() || !guide_.fonts.isEmpty() || !guide_.legalText.isEmpty()
           || !guide_.logoFiles.isEmpty();
}

QList<QUrl> BrandGuardianState::currentLayouts() const { return host_.layouts(); }

qsizetype BrandGuardianState::count(Preflight::Status status) const
{
    qsizetype sum = 0;
    for (const Preflight::Report& report : reports_)
        sum += std::ranges::count(report.items, status, &Preflight::Item::status);
    return sum;
}

// Nothing waits for the probe here: the task starts at once and goes on by itself, so the view
// appears without waiting for the server.
void BrandGuardianState::appear()
{
    if (!store_->current()) {
        setEditing(true);
        setPage(1);
    }
    probe();
}

QString BrandGuardianState::modelName() const
{
    return VoiceCommand::visionModelName(defaults_, smallModelMemory(), OllamaClient::lastKnownModels());
}

QCoro::Task<> BrandGuardianState::probe()
{
    const QPointer<BrandGuardianState> self(this);
    // The number is taken before the wait, so it marks when the question was asked, not when the
    // answer came.
    const quint64 asked = ++qwenAsked_;
    const OllamaClient client(OllamaClient::base(defaults_));
    QCoro::Task<std::optional<QString>> asking = BrandAnalyzer::modelProblem(modelName(), client);
    const std::optional<QString> problem = co_await asking;
    if (!self)
        co_return;
    // With probes 1 and 2 under way, if 2 answers first qwenFoundBy_ becomes 2 and the late answer
    // of 1 is dropped, as 1 > 2 is false. Answering in order, both are taken. A dropped answer
    // still goes on to the layout check below.
    if (asked > self->qwenFoundBy_) {
        self->qwenFoundBy_ = asked;
        assign(*self, self->qwenReady_, !problem, &BrandGuardianState::qwenReadyChanged);
    }
    // Asked again: a guide saved while the server was asked counts.
    if (self->store_->current())
        self->checkLayouts();
}

// An empty function means a check without the model's review. Otherwise client and model name are
// captured by value, so a run keeps asking the model it started with even when the settings change
// meanwhile.
BrandCheck::ReviewAsk BrandGuardianState::reviewAsk() const
{
    if (!qwenReady_)
        return {};
    const OllamaClient client(OllamaClient::base(defaults_));
    const QString model = modelName();
    return [client, model](const QString& system, const QString& prompt, const QString& image) {
        return client.reviewChat(system, prompt, image, model, QByteArray(BrandCheck::ReviewRequest::kSchema));
    };
}

bool BrandGuardianState::checkLayouts(std::optional<QList<QUrl>> files)
{
    if (running_)
        return false;
    // Only an absent list falls back to the host's layouts; a list given but empty stays empty and
    // is refused below.
    const QList<QUrl> checked = files ? *std::move(files) : currentLayouts();
    if (checked.isEmpty())
        return false;
    setLastChecked(checked);
    // Running is set before the reports are emptied, so a view told of the empty reports can
    // already see that a run is on and not take them for a state without results.
    setRunning(true);
    setReports({});
    run(this, checked, guide_, store_, readers_, reviewAsk());
    return true;
}

// Static, with its arguments by value: they live in the coroutine's frame, so files, guide and
// store stay valid while a check is awaited even if the state is destroyed.
QCoro::Task<> BrandGuardianState::run(QPointer<BrandGuardianState> state, QList<QUrl> files, BrandGuide guide,
                                      std::shared_ptr<const BrandStore> store, BrandCheck::VisualReaders readers,
                                      BrandCheck::ReviewAsk ask)
{
    QList<Preflight::Report> reports;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QUrl& file = files[index];
        state->setChecking(progressText(index + 1, files.size(), file));
        QCoro::Task<Preflight::Report> checking = BrandCheck::check(file, guide, *store, readers, ask);
        Preflight::Report report = co_await checking;
        // The state may have been deleted during the wait. This test must come before any use of
        // it, and it ends the run without checking the remaining files.
        if (!state)
            co_return;
        reports.append(std::move(report));
        // The list so far is written after each file, so results show up one by one: after the
        // second of five files the state holds two reports.
        state->setReports(reports);
    }
    state->setRunning(false);
    state->setChecking(QString());
}

bool BrandGuardianState::checkAgain()
{
    // Empty lists are refused before they are remembered, so an empty lastChecked_ means no run
    // has started yet.
    return lastChecked_.isEmpty() ? checkLayouts() : checkLayouts(lastChecked_);
}

// Host::chooseFiles has no default, unlike Host::layouts, so the host must set it before this is
// called.
QCoro::Task<> BrandGuardianState::chooseLayoutsToCheck()
{
    const QPointer<BrandGuardianState> self(this);
    FileOps::FilesQuestion question;
    question.confirmTitle = localized(u"Check"_s);
    question.message = pseudoMarked(localized(u"Layouts to check against “%1”"_s).arg(guide_.name));
    QCoro::Task<QList<QUrl>> asking = host_.chooseFiles(std::move(question));
    const QList<QUrl> chosen = co_await asking;
    if (self && !chosen.isEmpty())
        self->checkLayouts(chosen);
}

// The conditions are tested twice because the folder test leaves the main thread: a reading may
// have started or the guide been emptied by the time it returns. A run started meanwhile is caught
// by checkLayouts itself.
QCoro::Task<bool> BrandGuardianState::dropLayouts(QList<QUrl> files)
{
    if (running_ || analyzing_ || !canCheck())
        co_return false;
    const QPointer<BrandGuardianState> self(this);
    // What is a folder is asked off the window: a dropped file may lie on
    // a mount that does not answer.
    const auto keeping = [files] {
        QList<QUrl> kept;
        for (const QUrl& file : files) {
            // A file whose facts cannot be read (gone meanwhile) stays: the
            // check says what became of it.
            const std::optional<FileResources::Target> target = FileResources::readTarget(localPath(file));
            if (!target || !target->isDirectory)
                kept.append(file);
        }
        return kept;
    };
    const QList<QUrl> kept = co_await onWorkPool(keeping);
    if (!self || kept.isEmpty() || self->analyzing_ || !self->canCheck())
        co_return false;
    co_return self->checkLayouts(kept);
}

// Both tasks are started and left to run, so the drop event returns at once, and whether the files
// were taken is not reported to the caller.
void BrandGuardianState::handleDrop(BrandDropZone zone, const QList<QUrl>& files)
{
    switch (zone) {
    case BrandDropZone::layouts: dropLayouts(files); break;
    case BrandDropZone::guide: dropOnGuide(files); break;
    }
}

QCoro::Task<> BrandGuardianState::dropOnGuide(QList<QUrl> files)
{
    const QPointer<BrandGuardianState> self(this);
    QCoro::Task<bool> taking = dropOnGuideZone(std::move(files));
    const bool took = co_await taking;
    if (self && took)
        self->setPage(1);
}

bool BrandGuardianState::guideIsSaved() const
{
    return std::ranges::any_of(guides_, [this](const BrandGuide& saved) { return saved.id == guide_.id; });
}

// True means the edit was allowed, not that something changed: an edit equal to the current guide
// returns true without a signal.
bool BrandGuardianState::editGuide(const BrandGuide& edited)
{
    if (reading())
        return false;
    setGuide(edited);
    return true;
}

bool BrandGuardianState::saveGuide()
{
    bool saved = true;
    try {
        store_->save(guide_);
    } catch (const Error& failure) {
        // A lost guide must not look saved.
        setNotice(QString::fromUtf8(failure.what()));
        saved = false;
    }
    // The list is read again after a failed write too, so it shows what the store holds. The guide
    // on the card is not reloaded and keeps its edits.
    setGuides(store_->list());
    return saved;
}

QString BrandGuardianState::reportText() const
{
    QStringList texts;
    for (const Preflight::Report& report : reports_)
        texts.append(report.plainText());
    return texts.join(u"\n\n"_s);
}

// Built from content, not from a position in the list, so the same finding in a later run has the
// same key. Two items of one file with equal code and name share a key.
QString BrandGuardianState::findingKey(const Preflight::Report& report, const Preflight::Item& item)
{
    return localPath(report.url) + item.code + item.name;
}

QString BrandGuardianState::progressText(qsizetype position, qsizetype total, const QUrl& file)
{
    const QString name = lastPathComponent(file);
    if (total == 1)
        return name;
    // The three texts go in with one arg call, which replaces all places in a single pass. Chained
    // calls would also replace a "%1" that happens to stand in a file name.
    return pseudoMarked(localized(u"%1 of %2: %3"_s).arg(QString::number(position), QString::number(total), name));
}

// This opens and does not toggle: a key already in the set stays there and no signal is sent. The
// set is changed in place, hence its own test instead of the shared helper.
void BrandGuardianState::revealFix(const QString& key)
{
    if (openFix_.contains(key))
        return;
    openFix_.insert(key);
    Q_EMIT openFixChanged();
}

void BrandGuardianState::openPreview(const QUrl& file) { setPreviewURL(file); }
void BrandGuardianState::closePreview() { setPreviewURL(std::nullopt); }

void BrandGuardianState::setGuides(const QList<BrandGuide>& guides)
{
    assign(*this, guides_, guides, &BrandGuardianState::guidesChanged);
}
// Not held back by a reading, unlike editGuide, so edits coming from the card must go through
// editGuide.
void BrandGuardianState::setGuide(const BrandGuide& guide)
{
    assign(*this, guide_, guide, &BrandGuardianState::guideChanged);
}
void BrandGuardianState::setReports(const QList<Preflight::Report>& reports)
{
    assign(*this, reports_, reports, &BrandGuardianState::reportsChanged);
}
void BrandGuardianState::setRunning(bool running)
{
    assign(*this, running_, running, &BrandGuardianState::runningChanged);
}
void BrandGuardianState::setChecking(const QString& text)
{
    assign(*this, checking_, text, &BrandGuardianState::checkingChanged);
}
void BrandGuardianState::setEditing(bool editing)
{
    assign(*this, editing_, editing, &BrandGuardianState::editingChanged);
}
void BrandGuardianState::setNewColor(const QString& text)
{
    assign(*this, newColor_, text, &BrandGuardianState::newColorChanged);
}
void BrandGuardianState::setNewFont(const QString& text)
{
    assign(*this, newFont_, text, &BrandGuardianState::newFontChanged);
}
void BrandGuardianState::setNewLegal(const QString& text)
{
    assign(*this, newLegal_, text, &BrandGuardianState::newLegalChanged);
}
// Having a value is what counts as reading, so an empty text still locks the guide; only nullopt
// releases it.
void BrandGuardianState::setAnalyzing(const std::optional<QString>& line)
{
    assign(*this, analyzing_, line, &BrandGuardianState::analyzingChanged);
}
void BrandGuardianState::setNotice(const std::optional<QString>& notice)
{
    assign(*this, notice_, notice, &BrandGuardianState::noticeChanged);
}
// A direct finding takes the next number and outranks the probes under way: if a probe holds 3,
// this takes 4, and the probe's later answer fails 3 > 4. The number is taken even when the value
// stays the same.
void BrandGuardianState::setQwenReady(bool ready)
{
    qwenFoundBy_ = ++qwenAsked_;
    assign(*this, qwenReady_, ready, &BrandGuardianState::qwenReadyChanged);
}
void BrandGuardianState::setShowTints(bool show)
{
    assign(*this, showTints_, show, &BrandGuardianState::showTintsChanged);
}
void BrandGuardianState::setDropZone(const std::optional<BrandDropZone>& zone)
{
    assign(*this, dropZone_, zone, &BrandGuardianState::dropZoneChanged);
}
void BrandGuardianState::setTabHeight(double height)
{
    assign(*this, tabHeight_, height, &BrandGuardianState::tabHeightChanged);
}
// Page 1 is the guide page, 0 the review page; the number is stored without a range check.
void BrandGuardianState::setPage(int page)
{
    assign(*this, page_, page, &BrandGuardianState::pageChanged);
}
void BrandGuardianState::setPaneWidth(double width)
{
    assign(*this, paneWidth_, width, &BrandGuardianState::paneWidthChanged);
}
void BrandGuardianState::setLastChecked(const QList<QUrl>& files)
{
    assign(*this, lastChecked_, files, &BrandGuardianState::lastCheckedChanged);
}
// No value means no preview is open. Asking again for the file already shown sends no signal.
void BrandGuardianState::setPreviewURL(const std::optional<QUrl>& file)
{
    assign(*this, previewURL_, file, &BrandGuardianState::previewURLChanged);
}

} // namespace tarnwick
