/*
 * Keeps the text of documents in step with the files and answers searches and summaries from it.
 * Files go in through index(), which compares modification times, reads the stale ones and hands
 * their text to the store; searches turn words into a full-text query and see only what was stored
 * before. summary() joins both halves: it reuses a stored summary, or indexes the file, asks the
 * model and stores the answer. The store is the only state an object holds, and files are known to
 * it by their native path bytes.
 */
#include "media/documents/DocumentIndex.h"

#include "core/files/FolderPaths.h"
#include "media/documents/DocumentIndexStore.h"
#include "media/documents/DocumentReader.h"
#include "media/documents/DocumentSummary.h"
#include "media/documents/TextRecognition.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <QSet>
#include <QString>
#include <QtConcurrent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Times closer than this are the same: volumes keep them to a second or
// two, and a copy may round them.
constexpr double kSameTime = 1.0;

bool sameTime(std::optional<double> stored, double now)
{
    return stored && std::abs(*stored - now) < kSameTime;
}

} // namespace

DocumentIndex::DocumentIndex(const QString& databasePath)
    : store_(std::make_unique<DocumentIndexStore>(nativePath(databasePath)))
{
}

DocumentIndex::~DocumentIndex() = default;

std::shared_ptr<DocumentIndex> DocumentIndex::shared()
{
    static const std::shared_ptr<DocumentIndex> index = std::make_shared<DocumentIndex>(defaultPath());
    return index;
}

QString DocumentIndex::defaultPath()
{
    return AppFolders::dataFile(u"document-index.sqlite"_s);
}

bool DocumentIndex::canIndex(const QUrl& file)
{
    // PDF and Illustrator, then the text, word-processor, web-page and
    // office-package sets, each read its own way by the index.
    static const QSet<QString> extensions{
        u"pdf"_s,  u"ai"_s,
        u"txt"_s,  u"md"_s,   u"markdown"_s, u"csv"_s, u"tsv"_s, u"json"_s, u"xml"_s, u"log"_s, u"srt"_s, u"vtt"_s,
        u"doc"_s,  u"docx"_s, u"rtf"_s,      u"rtfd"_s, u"odt"_s,
        u"html"_s, u"htm"_s,
        u"pptx"_s, u"xlsx"_s, u"odp"_s,      u"ods"_s,
    };
    return extensions.contains(pathExtension(file.fileName()).toLower());
}

QString DocumentIndex::folderName(const QString& type)
{
    static const QHash<QString, QString> folders{
        {u"invoice"_s, u"Invoices"_s},   {u"receipt"_s, u"Receipts"_s}, {u"contract"_s, u"Contracts"_s},
        {u"offer"_s, u"Offers"_s},       {u"brief"_s, u"Briefs"_s},     {u"presentation"_s, u"Presentations"_s},
        {u"report"_s, u"Reports"_s},     {u"letter"_s, u"Letters"_s},   {u"cv"_s, u"CVs"_s},
        {u"manual"_s, u"Manuals"_s},     {u"form"_s, u"Forms"_s},       {u"other"_s, u"Other"_s},
    };
    // The lookup uses the lower-cased type and the English name found is localized afterwards, so
    // "Invoice" and "invoice" lead to the same folder.
    return localized(folders.value(type.toLower(), u"Other"_s));
}

double DocumentIndex::modificationTime(const QUrl& file)
{
    // The time of what a link leads to: that is the content read.
    const std::optional<EntryStatus> status = targetStatus(nativePath(file));
    if (!status || !status->modified)
        return 0;
    // The file system gives nanoseconds; the index keeps and compares seconds.
    return double(*status->modified) / 1e9;
}

bool DocumentIndex::isCurrent(const QUrl& file) const
{
    return sameTime(store_->storedTime(nativePath(file)), modificationTime(file));
}

int DocumentIndex::index(const QList<QUrl>& files, const Progress& progress) const
{
    // The stale files are gathered before the first is read, since the progress line needs their
    // total.
    QList<QUrl> stale;
    for (const QUrl& file : files) {
        if (canIndex(file) && !isCurrent(file))
            stale.append(file);
    }
    for (qsizetype number = 1; number <= stale.size(); ++number) {
        const QUrl& file = stale.at(number - 1);
        if (progress)
            progress(localizedNumbers(u"Reading %lld of %lld: "_s, {number, stale.size()}) + displayName(file));
        // A failed reading becomes empty text and is stored all the same. The file then counts as
        // current and is not read again until its time changes.
        const QString text = DocumentReader::readText(file, kMaxChars, kMaxOCRPages).value_or(QString());
        store_->store(nativePath(file), nameWithoutExtension(file), text, modificationTime(file));
    }
    return int(stale.size());
}

// Builds the full-text expression: the words inv and 20"24 become "inv"* AND "2024"*. The quotes
// are removed from a copy of each word, since one left inside would end the phrase early, and a
// word made only of quotes drops out.
std::optional<QString> DocumentIndex::query(const QStringList& words)
{
    QStringList phrases;
    for (QString word : words) {
        word.remove(u'"');
        if (!word.isEmpty())
            phrases.append(u'"' + word + u"\"*"_s);
    }
    if (phrases.isEmpty())
        return std::nullopt;
    return phrases.join(u" AND "_s);
}

PathSet DocumentIndex::matchingPaths(const QStringList& words) const
{
    const std::optional<QString> text = query(words);
    if (!text)
        return {};
    return PathSet(store_->matchingPaths(*text));
}

// Runs one query for all the words and then filters `among` by set lookup, so the cost of the
// query does not grow with the number of candidates. The order of `among` is kept, and so are its
// duplicates.
QList<QByteArray> DocumentIndex::search(const QStringList& words, const QList<QByteArray>& among) const
{
    const PathSet matched = matchingPaths(words);
    QList<QByteArray> found;
    if (matched.isEmpty())
        return found;
    for (const QByteArray& file : among) {
        if (matched.contains(file))
            found.append(file);
    }
    return found;
}

std::optional<QString> DocumentIndex::recognizeText(const QUrl& pdf, int pageIndex)
{
    return TextRecognition::recognizePage(pdf, pageIndex);
}

std::optional<QString> DocumentIndex::body(const QUrl& file) const
{
    return store_->body(nativePath(file));
}

// Works in three steps: look up or index on the work pool, ask the model, store on the work pool.
// The arguments are taken by value because they must live on across each suspension. The jobs hold
// a plain `this`, so the index must outlive the task.
QCoro::Task<std::optional<VisionDescription>> DocumentIndex::summary(QUrl file, QString lang, QString model,
                                                                     OllamaClient client) const
{
    // What a stored summary is, or the text to ask about. (Each awaited
    // call is made into a named local first: g++ 12 destroys temporaries
    // of an awaited expression too early.)
    struct Start {
        std::optional<VisionDescription> stored;
        std::optional<QString> body;
    };
    QFuture<Start> reading = QtConcurrent::run(&workPool(), [this, file, lang] {
        const std::optional<DocumentIndexStore::Summary> stored = store_->summary(nativePath(file), lang);
        // A summary stored without a time fails this test and is made again.
        if (stored && sameTime(stored->mtime, modificationTime(file)))
            return Start{VisionDescription{stored->type, stored->summary, stored->keywords}, std::nullopt};
        // Does nothing when the stored text is already current, so a summary in a second language
        // does not read the document again. A file that canIndex() refuses is skipped, and body()
        // then answers with whatever is stored, if anything.
        index({file});
        return Start{std::nullopt, body(file)};
    });
    Start start = co_await reading;
    if (start.stored)
        co_return start.stored;
    // Too little text ends here, before the model is asked.
    if (!start.body || start.body->size() < DocumentSummary::kLeastBody)
        co_return std::nullopt;

    QString answer;
    try {
        const QByteArray request = DocumentSummary::requestBody(model, displayName(file), *start.body, lang);
        QCoro::Task<QString> asking = client.postChat(model, request);
        answer = co_await asking;
    } catch (const Error&) {
        // A failed request stores nothing, so the next call asks again.
        co_return std::nullopt;
    }
    std::optional<VisionDescription> summary = DocumentSummary::parsed(answer);
    if (!summary)
        co_return std::nullopt;
    // The fields change names on the way in: name is kept as the type, description as the summary
    // and tags as the keywords, the reverse of the stored case above. The time travels as its own
    // argument, so the one inside the record stays empty.
    QFuture<void> writing = QtConcurrent::run(&workPool(), [this, file, lang, made = *summary] {
        store_->writeSummary(nativePath(file), lang, modificationTime(file),
                             {std::nullopt, made.name, made.description, made.tags});
    });
    co_await writing;
    co_return summary;
}

} // namespace tarnwick
