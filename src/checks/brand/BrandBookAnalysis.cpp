/*
 * Takes a brand book through at most four model requests in turn and folds each answer into a copy
 * of the guide. The files are read once, on the work pool, and the stages share that one result:
 * colours, typography, logo and layout, then rules, each starting from the copy the stage before
 * it left. A cancelled run returns the untouched guide and a failed request leaves by exception,
 * so a half-filled copy does not get out. The request function for the local server and the check
 * that it has the model stand at the end.
 */
#include "checks/brand/BrandBookAnalysis.h"
#include "checks/brand/BookPages.h"
#include "checks/brand/BrandBookRequests.h"
#include "checks/brand/ColourSpecs.h"
#include "checks/brand/ColourStage.h"
#include "checks/brand/FreeRules.h"
#include "checks/brand/GuideFiles.h"
#include "checks/brand/LayoutRulesReader.h"
#include "checks/brand/PageTexts.h"
#include "checks/brand/PrintedSwatches.h"
#include "checks/brand/TypefaceNames.h"
#include "checks/brand/TypographyReader.h"
#include "core/jobs/CancelFlag.h"
#include "llm/schemas/SchemaSplice.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

// A page shorter than this holds no text worth a request.
constexpr qsizetype kReadablePage = 41;

// What the files give before the model is asked.
struct Book {
    // All files' pages in one list; an index into it therefore runs across files, while
    // Page::number starts again at 1 in each.
    QList<Page> pages;
    QList<Swatch> swatches;
    QStringList fonts;  // the embedded fonts' names, file by file
};

Book read(const QList<QUrl>& files, const CancelFlag& stop)
{
    Book book;
    book.pages = pages(files, stop);
    for (const Page& page : std::as_const(book.pages))
        book.swatches += swatches(page);
    for (const QUrl& file : files)
        book.fonts += BrandImport::baseFonts(file);
    return book;
}

QString readingLine(const QList<QUrl>& files)
{
    const QString what = files.size() == 1 ? files.front().fileName() : QString::number(files.size()) + u" documents"_s;
    return u"Reading "_s + what + u"…"_s;
}

QStringList fileNames(const QList<QUrl>& files)
{
    QStringList names;
    for (const QUrl& file : files)
        names.append(file.fileName());
    return names;
}

// The answer as a JSON object; none for any other answer.
std::optional<QJsonObject> answerObject(const QString& answer)
{
    // Text that does not parse gives a null document, so broken JSON, an empty answer and a
    // top-level array all end as none.
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

// One stage's request; a failed request ends the analysis.
QCoro::Task<std::optional<QJsonObject>> asking(const Ask& ask, const Progress& progress, QString line,
                                               const char* system, QString prompt, const char* schema)
{
    progress(line);
    QString answer;
    try {
        // The system and schema strings are temporaries that end with this statement, before the
        // answer is awaited, so an Ask that suspends must hold its own copies of them.
        QCoro::Task<QString> request = ask(QString::fromUtf8(system), prompt, QString::fromUtf8(schema));
        answer = co_await request;
    } catch (const Error& failure) {
        // Whatever Error the request raised becomes the one kind that callers of analyze tell
        // apart by kind(); its sentence is kept as it is.
        throw Failure::model(failure.message());
    }
    co_return answerObject(answer);
}

} // namespace

Failure::Failure(Case kind, const QString& message)
    : Error(message), kind_(kind)
{
}

Failure Failure::model(const QString& message)
{
    return Failure(Case::model, message);
}

Failure Failure::unreadable()
{
    return Failure(Case::unreadable, localized(u"No text in these PDFs — nothing to analyse."_s));
}

QCoro::Task<BrandGuide> analyze(QList<QUrl> files, BrandGuide guide, QString model, Ask ask, Progress progress,
                                std::shared_ptr<const CancelFlag> stop)
{
    // From here on the pointer is never null, so neither the checks below nor the worker need to
    // test it; the flag made here is never set.
    if (!stop)
        stop = std::make_shared<const CancelFlag>();
    const auto stopped = [&stop] { return stop->isCancelled(); };
    progress(readingLine(files));
    // Plain pointers go to the pool thread. They point into this coroutine's own parameters, which
    // must stay alive until the reading is awaited.
    const QList<QUrl>* given = &files;
    const CancelFlag* flag = stop.get();
    QCoro::Task<Book> reading = onWorkPool([given, flag] { return read(*given, *flag); });
    const Book book = co_await reading;
    // Tested before the search for readable text: a cancelled read may have brought no pages, and
    // would otherwise be reported as unreadable.
    if (stopped())
        co_return guide;
    if (std::none_of(book.pages.cbegin(), book.pages.cend(),
                     [](const Page& page) { return characterCount(page.text) >= kReadablePage; }))
        throw Failure::unreadable();

    // The copy reaches the caller only once every stage is through.
    BrandGuide copy = guide;
    if (!copy.sourceName)
        copy.sourceName = fileNames(files).join(u", "_s);
    copy.colors = fillCodes(copy.colors, book.swatches);

    if (!book.swatches.isEmpty()) {
        QCoro::Task<std::optional<QJsonObject>> colours =
            asking(ask, progress, u"Qwen reads the colour pages…"_s, Requests::kColourPrompt,
                   colorPagesText(book.pages, book.swatches), Requests::kColourSchema);
        if (const std::optional<QJsonObject> answer = co_await colours) {
            // The swatches step in only when the answer was no JSON object and the guide has no
            // colours of its own; colours already there are kept.
            copy = applyColors(*answer, book.swatches, copy);
        } else if (copy.colors.isEmpty()) {
            QList<BrandGuide::Color> printed;
            for (const Swatch& swatch : book.swatches)
                printed.append(swatch.color);
            copy.colors = BrandImport::named(printed, u"primary"_s);
        }
    }

    if (stopped())
        co_return guide;
    QStringList texts;
    for (const Page& page : book.pages)
        texts.append(page.text);
    const QString guideText = texts.join(u'\n');
    // The whole book's text decides, not the selected pages. Without typography no request goes
    // out, and the type data already in the copy is cleared only when isReanalysis holds; for
    // other files it stays.
    if (!mentionsTypography(guideText)) {
        if (isReanalysis(copy, files)) {
            copy.typography.reset();
            copy.typeRules.reset();
            copy.fonts.clear();
        }
    } else {
        const QString chosen = selectPages(book.pages, Topic::typography, 9000, 1600, false);
        const QStringList found = typefaceNames(book.pages, book.fonts);
        // Pages or font names alone are enough to ask. The pages can be missing although
        // typography is mentioned: "schrift" passes that test but is not among the topic's words,
        // so a page with that word alone scores 0.
        if (!chosen.isEmpty() || !found.isEmpty()) {
            QCoro::Task<std::optional<QJsonObject>> typography =
                asking(ask, progress, u"Qwen reads the typography pages…"_s, Requests::kTypographyPrompt,
                       u"Font names found in the guide: "_s + found.join(u", "_s) + u"\n\n"_s + chosen,
                       Requests::kTypographySchema);
            // The reader gets the whole guide text, not just the selected pages the model saw.
            if (const std::optional<QJsonObject> answer = co_await typography)
                copy = applyTypography(*answer, found, guideText, copy);
        }
    }

    if (stopped())
        co_return guide;
    if (const QString chosen = selectPages(book.pages, Topic::logoLayout, 10000, 1600, false); !chosen.isEmpty()) {
        QCoro::Task<std::optional<QJsonObject>> layout =
            asking(ask, progress, u"Qwen reads the logo and layout pages…"_s, Requests::kLogoPrompt, chosen,
                   Requests::kLogoSchema);
        if (const std::optional<QJsonObject> answer = co_await layout)
            copy = applyLayout(*answer, chosen, copy);
    }

    if (stopped())
        co_return guide;
    // Lines with colour values are left out so that the budget goes to rules. With an 11-character
    // label a full block is 1411 characters: nine make 12699, a tenth would make 14110 and is
    // passed over for a shorter one.
    if (const QString chosen = selectPages(book.pages, Topic::rules, 14000, 1400, true); !chosen.isEmpty()) {
        QCoro::Task<std::optional<QJsonObject>> rules =
            asking(ask, progress, u"Qwen reads the rules…"_s, Requests::kRulesPrompt, chosen, Requests::kRulesSchema);
        if (const std::optional<QJsonObject> answer = co_await rules)
            copy = applyRules(*answer, chosen, copy);
    }

    // A cancel during the last request still discards the finished copy.
    if (stopped())
        co_return guide;
    // Earlier documents stay in front and a repeat keeps its first place: A, B with B, C added
    // gives A, B, C. File names are compared without folders, so two files of one name count once.
    QStringList documents = copy.analysis ? copy.analysis->documents : QStringList();
    documents += fileNames(files);
    documents.removeDuplicates();
    copy.analysis = BrandGuide::Analysis{model, BrandGuide::now(), documents};
    co_return copy;
}

QCoro::Task<QString> ask(QString system, QString prompt, QString schema, OllamaClient client, QString model)
{
    // The empty object holds the place of the format, which is then replaced by the schema's own
    // text. Passing the schema through QJsonObject would sort its members by name and lose the
    // order in which it is written.
    const QByteArray body = OllamaClient::chatBody(model, system, prompt, QJsonObject(), 2500, 8192);
    const QByteArray sent = SchemaSplice::spliced(body, {u"format"_s}, schema.toUtf8()).value_or(body);
    QCoro::Task<QString> answer = client.postChat(model, sent);
    co_return co_await answer;
}

QCoro::Task<std::optional<QString>> modelProblem(QString model, OllamaClient client)
{
    QCoro::Task<OllamaClient::Status> asking = client.installedModels();
    const OllamaClient::Status status = co_await asking;
    // The server is tested first, because a model list says nothing about the model when the
    // server is not running.
    if (!status.running)
        co_return localized(u"Ollama isn't running — open Ollama and try again."_s);
    if (OllamaClient::isInstalled(model, status.models))
        co_return std::nullopt;
    // The name is filled in after the lookup, so the sentence is looked up with its %1 and stays
    // the same for all models.
    co_return localized(u"The model %1 isn't in Ollama yet — download it in Settings ▸ AI Agent."_s).arg(model);
}

} // namespace tarnwick::BrandAnalyzer
