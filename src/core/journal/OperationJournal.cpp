#include "core/journal/OperationJournal.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"
#include "platform/text/Localization.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tarnwick {
namespace {

Q_LOGGING_CATEGORY(lcJournal, "tarnwick.journal")

using namespace std::chrono_literals;

constexpr auto kSaveDelay = 500ms;
const QString kAsideMarker = QStringLiteral(".bad-");

std::optional<QList<JournalEntry>> decodeEntries(const QJsonDocument& document)
{
    if (!document.isArray())
        return std::nullopt;
    QList<JournalEntry> entries;
    for (const QJsonValue& value : document.array()) {
        std::optional<JournalEntry> entry = JournalEntry::fromJson(value);
        if (!entry)
            return std::nullopt;
        entries.append(std::move(*entry));
    }
    return entries;
}

qsizetype indexOf(const QList<JournalEntry>& entries, const QUuid& id)
{
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [&](const JournalEntry& entry) { return entry.id == id; });
    return found == entries.cend() ? -1 : found - entries.cbegin();
}

QString keptAsideProblem(const QString& aside)
{
    const QFileInfo info(aside);
    return localized("The operation journal could not be read, so a new one was started. "
                     "The old journal was kept as “%1” in %2.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

QString leftInPlaceProblem(const QString& file)
{
    const QFileInfo info(file);
    return localized("The operation journal “%1” in %2 could not be read or kept aside, so it was "
                     "left as it is. Operations are listed but not saved until it is moved away.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

// Runs on the writer thread, on a snapshot of the entries.
bool write(const QList<JournalEntry>& entries, const QString& file)
{
    QJsonArray array;
    for (const JournalEntry& entry : entries)
        array.append(entry.toJson());
    try {
        JsonFile(file, kAsideMarker).save(QJsonDocument(array), QJsonDocument::Compact);
        return true;
    } catch (const JsonFile::WriteError& error) {
        // The entries stay in memory and the next save writes them again.
        qCWarning(lcJournal) << error.message();
        return false;
    }
}

} // namespace

QString OperationJournal::defaultFile() { return AppFolders::dataFile(QStringLiteral("journal.json")); }

OperationJournal& OperationJournal::shared()
{
    // Owned by the application, so it goes before Qt does.
    static OperationJournal* const journal = new OperationJournal(defaultFile(), QCoreApplication::instance());
    // The application-data folder follows the environment, which may point
    // at another home since (a test's): the one journal moves there, as the
    // same object, so whoever holds it records into the current home's file
    // and never into a home that has gone.
    if (const QString file = defaultFile(); file != journal->file_)
        journal->reopen(file);
    return *journal;
}

OperationJournal::OperationJournal(QString file, QObject* parent)
    : QObject(parent), file_(std::move(file))
{
    writer_.setMaxThreadCount(1);
    writer_.setThreadPriority(QThread::LowPriority);
    writer_.setObjectName(QStringLiteral("journal.writer"));
    load();
    if (QCoreApplication::instance() && file_ == defaultFile())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &OperationJournal::flush);
}

OperationJournal::~OperationJournal() { writer_.waitForDone(); }

void OperationJournal::reopen(QString file)
{
    // Like going away: writes already handed over finish, a scheduled one is
    // dropped.
    writer_.waitForDone();
    saveScheduled_ = false;
    file_ = std::move(file);
    entries_.clear();
    writable_ = true;
    const bool hadProblem = loadProblem_.has_value();
    loadProblem_.reset();
    load();
    Q_EMIT entriesChanged();
    if (hadProblem || loadProblem_)
        Q_EMIT loadProblemChanged();
}

void OperationJournal::load()
{
    const JsonFile journalFile(file_, kAsideMarker);
    const JsonFile::Loaded loaded = journalFile.load();
    if (!loaded.setAsidePath.isEmpty()) {
        loadProblem_ = keptAsideProblem(loaded.setAsidePath);
        qCWarning(lcJournal) << *loadProblem_;
        return;
    }
    if (!loaded.document.isNull()) {
        if (std::optional<QList<JournalEntry>> entries = decodeEntries(loaded.document)) {
            // The entries beyond the limit stay in the file until the next save.
            entries_ = std::move(*entries);
            if (entries_.size() > capacity)
                entries_.resize(capacity);
            return;
        }
    } else if (!loaded.leftInPlace) {
        return;
    }
    // Valid JSON that holds no journal is kept aside like a damaged file.
    if (const std::optional<QString> aside = loaded.leftInPlace ? std::nullopt : journalFile.setAside()) {
        loadProblem_ = keptAsideProblem(*aside);
    } else {
        writable_ = false;
        loadProblem_ = leftInPlaceProblem(file_);
    }
    qCWarning(lcJournal) << *loadProblem_;
}

void OperationJournal::add(const JournalEntry& entry)
{
    entries_.prepend(entry);
    if (entries_.size() > capacity)
        entries_.resize(capacity);
    Q_EMIT entriesChanged();
    scheduleSave();
}

void OperationJournal::markUndone(const QUuid& id)
{
    const qsizetype index = indexOf(entries_, id);
    if (index < 0)
        return;
    if (!entries_[index].undone) {
        entries_[index].undone = true;
        Q_EMIT entriesChanged();
    }
    scheduleSave();
}

void OperationJournal::replaceSyncOps(const QUuid& id, const QList<SyncOp>& syncOps)
{
    const qsizetype index = indexOf(entries_, id);
    if (index < 0)
        return;
    if (entries_[index].syncOps != syncOps) {
        entries_[index].syncOps = syncOps;
        Q_EMIT entriesChanged();
    }
    scheduleSave();
}

void OperationJournal::clear()
{
    if (!entries_.isEmpty()) {
        entries_.clear();
        Q_EMIT entriesChanged();
    }
    scheduleSave();
}

void OperationJournal::scheduleSave()
{
    // A save already pending writes this change too; the delay counts from
    // the first change, so a steady stream is written about twice a second.
    if (saveScheduled_)
        return;
    saveScheduled_ = true;
    // A timer of the file the journal has left behind writes nothing.
    QTimer::singleShot(kSaveDelay, this, [this, file = file_] {
        if (saveScheduled_ && file == file_)
            save(false);
    });
}

bool OperationJournal::mayWrite()
{
    if (writable_)
        return true;
    // Anything at the path, the damaged file or whatever replaced it, is not
    // ours to overwrite.
    if (entryStatus(nativePath(file_)))
        return false;
    writable_ = true;
    loadProblem_.reset();
    qCInfo(lcJournal) << "the unreadable journal" << file_ << "has gone; saving resumes";
    Q_EMIT loadProblemChanged();
    return true;
}

void OperationJournal::save(bool sync)
{
    saveScheduled_ = false;
    if (!mayWrite())
        return;
    writer_.start([this, snapshot = entries_, file = file_] {
        if (write(snapshot, file))
            QMetaObject::invokeMethod(this, [this] { Q_EMIT saved(); }, Qt::QueuedConnection);
    });
    if (sync)
        writer_.waitForDone();
}

} // namespace tarnwick
