/*
 * Hashes the chosen files one after another on the work pool and holds the state the checksum
 * views draw. open() reads the sizes and then starts the first job; a new algorithm goes through
 * restart(), which drops the old results and starts another. The coroutines hold the model by
 * QPointer and look at it again after each wait, and a job number tells a running loop that a
 * newer one has replaced it. Comparison answers are worked out from the pasted text and the
 * digests at each call, so they need no updating. Saving writes the same list that Copy All puts
 * on the clipboard.
 */
#include "ui/checksum/ChecksumSheetModel.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/jobs/CancelFlag.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "files/checksum/ChecksumDigest.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/tools/ToolSources.h"

#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <QtConcurrent>

#include <cerrno>

#include <sys/stat.h>

namespace tarnwick {

// hosted_ is settled here once, so saving() can tell later whether a tool tab was given without
// asking tool_ again.
ChecksumSheetModel::ChecksumSheetModel(AppState& app, ToolTab* tool, QObject* parent)
    : QObject(parent)
    , app_(app)
    , tool_(tool)
    , hosted_(tool != nullptr)
{
}

// The worker holds its own copies and shares the flag, so it can outlive the model; cancelling
// only lets it end early. The waiting coroutine then finds its QPointer null and leaves.
ChecksumSheetModel::~ChecksumSheetModel()
{
    if (reading_)
        reading_->cancel();
}

// Takes effect once, however often a view is shown. running_ is set before the first signal so the
// views already show a busy state while the sizes are read.
void ChecksumSheetModel::open()
{
    if (opened_)
        return;
    opened_ = true;
    // The sizes are read before the first job; the sheet is busy meanwhile.
    running_ = true;
    Q_EMIT changed();
    opening(this, toolSources(app_, tool_.data()));
}

QCoro::Task<> ChecksumSheetModel::opening(QPointer<ChecksumSheetModel> model, QList<QUrl> sources)
{
    struct Status {
        QUrl url;
        bool isDirectory = false;
        std::optional<qint64> size;
    };
    // A status read may wait on a slow disk, so it happens off the main thread.
    // GCC 12 destroys a coroutine parameter captured inside a co_await
    // operand twice: the work is a named local holding its own copy.
    const QList<QUrl> urls = sources;
    const auto readStatuses = [urls] {
        QList<Status> out;
        for (const QUrl& url : urls) {
            Status status{url, false, std::nullopt};
            struct stat info {};
            // stat follows symbolic links, so a link to a folder counts as a folder and is left
            // out below. When the call fails the file stays in the list without a size; sizeText()
            // then shows a dash.
            if (::stat(nativePath(url).constData(), &info) == 0) {
                status.isDirectory = S_ISDIR(info.st_mode);
                status.size = qint64(info.st_size);
            }
            out.append(status);
        }
        return out;
    };
    const QList<Status> statuses = co_await QtConcurrent::run(&workPool(), readStatuses);
    // The model may have been destroyed during the wait, so nothing of it may be touched before
    // this test.
    if (!model)
        co_return;
    model->files_.clear();
    model->sizes_.clear();
    for (const Status& status : statuses) {
        if (status.isDirectory)
            continue;
        model->files_.append(status.url);
        if (status.size)
            model->sizes_.insert(status.url, *status.size);
    }
    model->algorithm_ = model->app_.checksumAlgorithm();
    // A Stop or a Close while the sizes were read holds: no job starts.
    if (model->stopped_) {
        model->running_ = false;
        Q_EMIT model->changed();
        co_return;
    }
    model->restart();
}

// The order matters. stop() ends the old reader but also sets stopped_, which must be cleared
// again for the new job. The raised number is what still ends the old loop: if job 3 is waiting
// when job_ becomes 4, it wakes with stopped_ false but sees that 4 is not 3.
void ChecksumSheetModel::restart()
{
    stop();
    results_.clear();
    errors_.clear();
    running_ = true;
    ++job_;
    stopped_ = false;
    Q_EMIT changed();
    hashFiles(this, job_);
}

// Only asks for the end. running_ stays true until the hashing coroutine wakes and clears it, so
// the views remain busy for that short time. Digests already finished are kept.
void ChecksumSheetModel::stop()
{
    stopped_ = true;
    if (reading_)
        reading_->cancel();
}

// A job is over when the model is gone, a newer job has started or a stop was asked for. The null
// test comes first because the others read the model.
bool ChecksumSheetModel::cancelled(const QPointer<ChecksumSheetModel>& model, quint64 job)
{
    return !model || model->job_ != job || model->stopped_;
}

// Reads one file at a time and waits for each before the next. After every wait it asks
// cancelled() before storing anything, so a stopped or replaced job adds no late result.
QCoro::Task<> ChecksumSheetModel::hashFiles(QPointer<ChecksumSheetModel> model, quint64 job)
{
    // The files and the algorithm as they are when the job starts.
    const QList<QUrl> files = model->files_;
    const Checksum::Algorithm algorithm = model->algorithm_;
    for (const QUrl& file : files) {
        if (cancelled(model, job))
            break;
        model->current_ = file;
        model->progress_ = 0;
        auto flag = std::make_shared<CancelFlag>();
        model->reading_ = flag;
        Q_EMIT model->changed();
        const QPointer<ChecksumSheetModel> target = model;
        // Each report hops to the main thread on its own, so the reader never
        // waits for the view.
        const auto progress = [target, job](double share) {
            // The call is aimed at qApp, not at the model, so the reading thread never touches an
            // object that may be going away. The QPointer is tested only inside the queued call,
            // on the main thread.
            QMetaObject::invokeMethod(
                qApp,
                [target, job, share] {
                    if (!cancelled(target, job)) {
                        target->progress_ = share;
                        Q_EMIT target->progressChanged();
                    }
                },
                Qt::QueuedConnection);
        };
        struct Outcome {
            QString digest;
            QString error;
        };
        // An Error must not leave the worker; it is turned into text here, so one unreadable file
        // gets its own message and the loop goes on with the next.
        const auto read = [file, algorithm, progress, flag] {
            try {
                return Outcome{Checksum::digest(file, algorithm, progress, [flag] { return flag->isCancelled(); }), {}};
            } catch (const Error& error) {
                return Outcome{{}, QString::fromUtf8(error.what())};
            }
        };
        const Outcome outcome = co_await QtConcurrent::run(&workPool(), read);
        // The file that was being read when the job ended gets neither a digest nor an error.
        if (cancelled(model, job))
            break;
        model->reading_.reset();
        // Tests for null, not for empty: a success leaves the error null, while an Error with an
        // empty message still gives a non-null string and counts as a failure.
        if (outcome.error.isNull())
            model->results_.insert(file, outcome.digest);
        else
            model->errors_.insert(file, outcome.error);
        Q_EMIT model->changed();
    }
    // A restarted job owns the state now; only the newest one ends it.
    if (!model || model->job_ != job)
        co_return;
    // Reached after a normal end and after a Stop alike. The flag is dropped again here because
    // leaving the loop early skips the reset inside it.
    model->reading_.reset();
    model->running_ = false;
    model->current_.reset();
    Q_EMIT model->changed();
}

// Choosing the algorithm already in use does nothing, which spares reading the files again. The
// pasted text is left as it is.
void ChecksumSheetModel::setAlgorithm(Checksum::Algorithm algorithm)
{
    if (algorithm == algorithm_)
        return;
    algorithm_ = algorithm;
    restart();
}

// Needs no new hashing: the signal makes the views ask for the comparison again, against the
// digests already there.
void ChecksumSheetModel::setExpected(const QString& text)
{
    if (text == expected_)
        return;
    expected_ = text;
    Q_EMIT changed();
}

// Follows the order of files_, not that of the results container, and leaves out files without a
// digest. Two finished files out of three give two lines, and the text ends with a line break.
QString ChecksumSheetModel::resultsText() const
{
    QStringList lines;
    for (const QUrl& file : files_)
        if (const auto found = results_.find(file); found != results_.end())
            lines.append(Checksum::listLine(*found, lastPathComponent(file)));
    return lines.join(u'\n') + u'\n';
}

QString ChecksumSheetModel::sizeText(const QUrl& file) const
{
    const auto found = sizes_.find(file);
    return found == sizes_.end() ? QStringLiteral("—") : formatBytes(*found);
}

QString ChecksumSheetModel::saveTitle(bool capital) const
{
    const QString raw = algorithm_.rawValue();
    return capital ? localized(QStringLiteral("Save .%1 File")).arg(raw) : localized(QStringLiteral("Save .%1 file")).arg(raw);
}

// An empty string means there is nothing to warn about; the sheet hides its label then.
QString ChecksumSheetModel::weakNote() const
{
    if (!algorithm_.isWeak())
        return {};
    return localized(QStringLiteral("%1 is fine for matching an existing list, not for proving integrity — use SHA-256 for that."))
        .arg(algorithm_.title());
}

void ChecksumSheetModel::copyAll() const
{
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(resultsText());
}

void ChecksumSheetModel::copyHash(const QUrl& file)
{
    const auto found = results_.find(file);
    if (found == results_.end())
        return;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(*found);
    copied_ = file;
    Q_EMIT changed();
    // Takes the mark back only if it is still on this file. If A is copied and then B, the timer
    // of A finds B marked and leaves it. The model is the timer's context, so nothing runs once it
    // is destroyed.
    QTimer::singleShot(kCopiedMilliseconds, this, [this, file] {
        if (copied_ == file) {
            copied_.reset();
            Q_EMIT changed();
        }
    });
}

// Prefers the tab that hosts the tool and falls back to the active tab of the active pane. The
// result can be null, and callers test for it.
TabModel* ChecksumSheetModel::targetTab() const
{
    if (tool_)
        if (TabModel* host = tool_->hostTab())
            return host;
    return app_.pane(app_.activeSide()).activeTab();
}

// Gives up silently while a job runs, without any digest, or when the target tab has no plain
// folder.
void ChecksumSheetModel::save()
{
    if (results_.isEmpty() || running_)
        return;
    TabModel* tab = targetTab();
    if (!tab)
        return;
    const std::optional<QUrl> folder = tab->plainFolderURL();
    if (!folder)
        return;
    // A single file lends its full name, extension included, so disk.iso becomes disk.iso plus a
    // dot and the algorithm's raw value. With several files the base is Checksums. The text is
    // made before the wait, so later changes do not reach the file.
    const QString base = files_.size() == 1 ? lastPathComponent(files_.first()) : QStringLiteral("Checksums");
    saving(this, *folder, base + u'.' + algorithm_.rawValue(), resultsText().toUtf8());
}

// Writes on the work pool and reports back through the QPointer. The parameters are copied into
// locals for the reason given in opening().
QCoro::Task<> ChecksumSheetModel::saving(QPointer<ChecksumSheetModel> model, QUrl folder, QString name, QByteArray text)
{
    struct Outcome {
        QString name;
        QString error;
    };
    const QUrl into = folder;
    const QString wanted = name;
    const QByteArray content = text;
    const auto write = [into, wanted, content] {
        const QUrl target = childURL(into, wanted);
        // A name taken between the free-name check and the write is tried
        // again with the next one; nothing present is ever replaced.
        for (int attempt = 0; attempt < 8; ++attempt) {
            try {
                const QUrl free = FileOps::duplicateURL(target);
                const int code = createWholeFile(nativePath(free), content);
                if (code == 0)
                    return Outcome{lastPathComponent(free), {}};
                // Only EEXIST goes round again; another code, such as one for a full disk, ends
                // the attempt with its reason.
                if (code != EEXIST)
                    return Outcome{wanted, errorReason(code)};
            } catch (const Error& error) {
                return Outcome{wanted, QString::fromUtf8(error.what())};
            }
        }
        // Eight names in a row were taken before the write, so the last reason is reported as the
        // failure.
        return Outcome{wanted, errorReason(EEXIST)};
    };
    const Outcome outcome = co_await QtConcurrent::run(&workPool(), write);
    if (!model)
        co_return;
    // Looked up anew after the wait, so no tab pointer is kept across it.
    TabModel* tab = model->targetTab();
    AppNotice notice;
    notice.title = QStringLiteral("Checksum");
    if (!outcome.error.isNull()) {
        notice.text = pseudoMarked(localized(QStringLiteral("Couldn't save %1: %2")).arg(outcome.name, outcome.error));
        notice.failed = true;
        model->app_.showNotice(notice, kNoticeSeconds);
    } else {
        // The selection is asked for before the reload below, so the request is in place when the
        // folder is read again.
        if (tab)
            tab->selectWhenLoaded(outcome.name);
        // Success is announced only for a model made with a tool tab, while a failure above is
        // shown in either case.
        if (model->hosted_) {
            notice.text = pseudoMarked(localized(QStringLiteral("Saved %1 in %2")).arg(outcome.name, lastPathComponent(folder)));
            model->app_.showNotice(notice, kNoticeSeconds);
        }
    }
    if (tab)
        tab->reload();
}

// Gives true when any entry has this file's digest, whatever name stands beside it. It gives false
// when nothing matches but an entry has no name or carries this file's name. For c.txt, a list
// naming only a.txt and b.txt says nothing, so the answer is nullopt; a bare, different hash gives
// false.
std::optional<bool> ChecksumSheetModel::matchState(const QUrl& file) const
{
    const std::vector<Checksum::ListEntry> entries = Checksum::parseList(expected_);
    if (entries.empty())
        return std::nullopt;
    const auto found = results_.find(file);
    if (found == results_.end())
        return std::nullopt;
    const QString digest = Checksum::normalizedHex(*found);
    bool unnamed = false;
    bool named = false;
    const QString name = lastPathComponent(file);
    for (const Checksum::ListEntry& entry : entries) {
        if (entry.hash == digest)
            return true;
        unnamed = unnamed || !entry.name;
        named = named || entry.name == name;
    }
    if (unnamed || named)
        return false;
    return std::nullopt;
}

// Tests in order of weight: nothing pasted, digests not ready, at least one match, then the
// reasons for none. Only files with a verdict enter the total: with three files and a list that
// names two of them, one of which matches, the result is 1 of 2.
ChecksumSheetModel::CompareState ChecksumSheetModel::compareState() const
{
    using Kind = CompareState::Kind;
    const std::vector<Checksum::ListEntry> entries = Checksum::parseList(expected_);
    if (entries.empty())
        return {Kind::idle};
    if (running_ || results_.isEmpty())
        return {Kind::pending};
    int matched = 0;
    int total = 0;
    for (const QUrl& file : files_) {
        if (const std::optional<bool> verdict = matchState(file)) {
            ++total;
            matched += *verdict ? 1 : 0;
        }
    }
    if (matched > 0)
        return {Kind::matches, matched, total};
    // A wrong algorithm is suggested only for a single pasted hash whose length differs from the
    // present one but fits another. For 32 digits under an algorithm with 64, md5 is chosen if it
    // is among the candidates, otherwise the first of them.
    if (entries.size() != 1)
        return {Kind::noMatch};
    const int length = int(entries.front().hash.size());
    if (length == algorithm_.hexLength())
        return {Kind::noMatch};
    const std::vector<Checksum::Algorithm> guesses = Checksum::algorithms(length);
    if (guesses.empty())
        return {Kind::noMatch};
    const bool hasMd5 = std::find(guesses.begin(), guesses.end(), Checksum::Algorithm::md5) != guesses.end();
    CompareState state{Kind::wrongLength};
    state.length = length;
    state.guess = hasMd5 ? Checksum::Algorithm(Checksum::Algorithm::md5) : guesses.front();
    return state;
}

QString ChecksumSheetModel::compareTitle() const
{
    using Kind = CompareState::Kind;
    const CompareState state = compareState();
    switch (state.kind) {
    case Kind::idle: return localized(QStringLiteral("Ready to compare"));
    case Kind::pending: return localized(QStringLiteral("Reading files…"));
    case Kind::matches:
        if (state.matched == state.total)
            return localized(QStringLiteral("Match"));
        return localized(QStringLiteral("%1 of %2 match")).arg(state.matched).arg(state.total);
    case Kind::wrongLength: return localized(QStringLiteral("Looks like %1")).arg(state.guess.title());
    case Kind::noMatch: return localized(QStringLiteral("No match"));
    }
    Q_UNREACHABLE();
}

QString ChecksumSheetModel::compareDetail() const
{
    using Kind = CompareState::Kind;
    const CompareState state = compareState();
    const QString title = algorithm_.title();
    const bool single = files_.size() == 1;
    const QString name = single ? lastPathComponent(files_.first()) : QString();
    switch (state.kind) {
    case Kind::idle: return localized(QStringLiteral("Paste the expected hash to check for a match."));
    case Kind::pending: return localized(QStringLiteral("The comparison runs as soon as the checksums are ready."));
    case Kind::matches:
        if (state.matched == state.total) {
            // Both values go into one arg() call, so a file name that itself contains %2 is not
            // filled in by mistake. The plural text below uses the matched count, which leaves out
            // files without a verdict.
            if (single)
                return localized(QStringLiteral("%1 has exactly this %2.")).arg(name, title);
            return localized(QStringLiteral("All %1 files have the expected %2.")).arg(state.matched).arg(title);
        }
        // With 1 of 3 matching, 3 - 1 = 2 files are said to differ.
        return localized(QStringLiteral("%1 differ — marked above."))
            .arg(countPhrase(state.total - state.matched, localized(QStringLiteral("file")), localized(QStringLiteral("files"))));
    case Kind::wrongLength:
        return localized(QStringLiteral("%1 characters — %2 has %3."))
            .arg(state.length)
            .arg(title)
            .arg(algorithm_.hexLength());
    case Kind::noMatch:
        if (single)
            return localized(QStringLiteral("%1 has a different %2.")).arg(name, title);
        return localized(QStringLiteral("None of the %1 files has this %2.")).arg(files_.size()).arg(title);
    }
    Q_UNREACHABLE();
}

// Treats the whole pasted text as one hash, unlike matchState(), which reads it as a list. A
// single matching file is enough for true. While text is pasted but no digest exists yet, the
// answer is false, not nullopt.
std::optional<bool> ChecksumSheetModel::verifyMatches() const
{
    if (expected_.isEmpty())
        return std::nullopt;
    const QString wanted = Checksum::normalizedHex(expected_);
    for (const QString& digest : results_) {
        const QString normalized = Checksum::normalizedHex(digest);
        if (!normalized.isEmpty() && normalized == wanted)
            return true;
    }
    return false;
}

// Hashing comes before any comparison. Idle, pending and a hash of the wrong length give no
// status, so a suggested algorithm is not announced as NO MATCH.
std::optional<ChecksumSheetModel::Status> ChecksumSheetModel::status() const
{
    if (running_)
        return Status::hashing;
    switch (compareState().kind) {
    case CompareState::Kind::matches: return Status::match;
    case CompareState::Kind::noMatch: return Status::noMatch;
    default: return std::nullopt;
    }
}

QString ChecksumSheetModel::statusText(Status status)
{
    switch (status) {
    case Status::hashing: return pseudoMarked(localized(QStringLiteral("HASHING")));
    case Status::match: return pseudoMarked(localized(QStringLiteral("MATCH")));
    case Status::noMatch: return pseudoMarked(localized(QStringLiteral("NO MATCH")));
    }
    Q_UNREACHABLE();
}

// No file is current before the first one starts, as while the sizes are read, so the text without
// a name covers that time.
QString ChecksumSheetModel::readingText() const
{
    if (!current_)
        return localized(QStringLiteral("Reading…"));
    return localized(QStringLiteral("Reading %1…")).arg(lastPathComponent(*current_));
}

} // namespace tarnwick
