#pragma once

#include "checks/brand/BrandGuide.h"
#include "core/jobs/CancelFlag.h"
#include "llm/clients/OllamaClient.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// A brand book read into a guide by the local model: four fixed requests
// (colours, typography, logo and layout, rules), each answer passed through
// the reader that keeps only what the book's own text backs.
namespace tarnwick::BrandAnalyzer {

// What ends an analysis; the message is the user's sentence.
class Failure : public Error {
public:
    enum class Case { model, unreadable };

    // A model request failed; the message is that request's own sentence.
    static Failure model(const QString& message);
    // "No text in these PDFs — nothing to analyse."
    static Failure unreadable();

    Case kind() const { return kind_; }

private:
    Failure(Case kind, const QString& message);

    Case kind_;
};

// One request: the system text, the user text and the answer's JSON schema
// to the model's answer text. Throws an Error when the request fails.
using Ask = std::function<QCoro::Task<QString>(const QString& system, const QString& prompt, const QString& schema)>;
// A short status line before each long step, on the analysis' thread.
using Progress = std::function<void(const QString&)>;

// The guide filled from the files, in the order given: the pages, swatches
// and embedded fonts are read on the work pool, then each stage whose pages
// exist asks once (at most one request at a time) and hands an answer that
// is a JSON object to its reader; any other answer changes nothing (a guide
// without colours then takes the book's swatches as primaries). The
// analysis works on a copy of `guide` and returns it with the analysis
// record (model, now, the documents so far without repeats); a guide
// without a source name takes the files' names. Throws Failure: unreadable
// (no page of 41 characters or more; nothing is asked), or model when a
// request fails, and then nothing read so far reaches the caller. Once
// `stop` is set no further page is read and nothing more is asked: the
// guide comes back as given.
QCoro::Task<BrandGuide> analyze(QList<QUrl> files, BrandGuide guide, QString model, Ask ask, Progress progress,
                                std::shared_ptr<const CancelFlag> stop = nullptr);

// One chat request to the local server: the system and user texts, answers
// up to 2500 tokens in an 8192-token context, and the schema spliced in as
// its own text for the answer's format (the empty format when it cannot
// be). Throws what OllamaClient::postChat throws.
QCoro::Task<QString> ask(QString system, QString prompt, QString schema, OllamaClient client, QString model);

// None when the server answers and has the model (a name without a tag also
// as ":latest"); otherwise the sentence telling the user what to do.
QCoro::Task<std::optional<QString>> modelProblem(QString model, OllamaClient client);

} // namespace tarnwick::BrandAnalyzer
