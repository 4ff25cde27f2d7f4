/*
 * Sends the requests to the OpenAI API and turns each answer into plain values or a thrown
 * failure. The network methods share one path: the address is built on `base_`, `withKey` adds the
 * key, `Http::send` is awaited with that request's own timeout, and `answerObject` sorts out what
 * went wrong before a field is read. `chat` adds a loop on top, which repeats the request with
 * another effort when the API refuses the one it was given. Nothing is kept between calls, so
 * requests need no particular order.
 */
#include "llm/clients/OpenAIClient.h"

#include "llm/clients/TranscriptionForm.h"
#include "llm/clients/WavData.h"
#include "llm/schemas/SchemaSplice.h"
#include "platform/network/HttpExchange.h"
#include "platform/network/RequestCancel.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace tarnwick {
namespace {

using Failure = OpenAIClient::Failure;
using Outcome = Http::Answer::Outcome;

// The answer body as an object, after the failures every request shares:
// no answer at all, a body that is no object, an "error" object.
QJsonObject answerObject(const Http::Answer& answer)
{
    // A cancelled request throws `RequestCancelled`, which is no `Failure`, so the catch in `chat`
    // lets it through and doesn't try again.
    switch (answer.outcome) {
    case Outcome::answered:
        break;
    case Outcome::cancelled:
        throw RequestCancelled();
    case Outcome::redirected:
        throw Failure::server(localized(QStringLiteral("the server redirected the request to %1. Requests carrying "
                                                       "your API key never follow a redirect."))
                                  .arg(answer.redirectHost()));
    // Kept apart from the cases below because a server did answer; `network` is for requests that
    // got no usable answer.
    case Outcome::tooLarge:
        throw Failure::server(answer.errorText);
    case Outcome::unreachable:
    case Outcome::timedOut:
    case Outcome::failed:
        throw Failure::network(answer.errorText);
    }
    // A body that doesn't parse gives a null document, so broken JSON and a top-level array both
    // end as `emptyAnswer`.
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    if (!document.isObject())
        throw Failure::emptyAnswer();
    const QJsonObject object = document.object();
    // Only an object counts as an error: an answer carrying "error": null goes on as a success.
    if (object.value(u"error").isObject()) {
        const QJsonValue message = object.value(u"error").toObject().value(u"message");
        throw Failure::server(message.isString() ? message.toString() : QStringLiteral("error"));
    }
    return object;
}

// A missing or mistyped step on the way to choices[0].message yields an empty object instead of a
// crash, so an empty "choices" ends as `emptyAnswer`.
QString chatAnswer(const Http::Answer& answer)
{
    const QJsonObject message =
        answerObject(answer).value(u"choices").toArray().first().toObject().value(u"message").toObject();
    // Read before the content, since a refusal without content would otherwise be reported as an
    // empty answer and its words lost.
    const QString refusal = message.value(u"refusal").toString();
    if (!refusal.isEmpty())
        throw Failure::server(refusal);
    const QString content = message.value(u"content").toString().trimmed();
    if (content.isEmpty())
        throw Failure::emptyAnswer();
    return content;
}

// Goes by the beginning of the name in any case: "gpt-5-mini" and "O3-mini" match, "gpt-4o"
// doesn't. Both the request body and the number of attempts depend on it.
bool isReasoningModel(const QString& model)
{
    const QString lower = model.toLower();
    return std::ranges::any_of(std::initializer_list<QStringView>{u"gpt-5", u"o1", u"o3", u"o4"},
                               [&](QStringView prefix) { return lower.startsWith(prefix); });
}

// The API says so when a model takes no reasoning effort, or not this one.
bool refusesEffort(const Failure& failure)
{
    // Reads the API's own words from `detail`, not the localized sentence, so the test doesn't
    // depend on the interface language.
    const QString message = failure.detail().toLower();
    return failure.kind() == Failure::Case::server
        && (message.contains(u"reasoning_effort") || message.contains(u"unsupported value"));
}

QString withoutExtension(const QString& name)
{
    // Cuts at the last dot only, "archive.tar.gz" to "archive.tar". A dot at position 0 doesn't
    // count, so ".bashrc" stays whole instead of becoming empty.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

// Only the description is marked for display; `detail` keeps the words as they came, which
// `refusesEffort` relies on.
OpenAIClient::Failure::Failure(Case kind, const QString& detail, const QString& description)
    : Error(pseudoMarked(description)), kind_(kind), detail_(detail)
{
}

Failure Failure::network(const QString& description)
{
    return Failure(Case::network, description, localized(QStringLiteral("OpenAI didn't answer: %1")).arg(description));
}

Failure Failure::server(const QString& message)
{
    return Failure(Case::server, message, localized(QStringLiteral("OpenAI: %1")).arg(message));
}

Failure Failure::noKey()
{
    return Failure(Case::noKey, {},
                   localized(QStringLiteral("There's no OpenAI API key — add it in Settings ▸ AI Agent.")));
}

Failure Failure::emptyAnswer()
{
    return Failure(Case::emptyAnswer, {}, localized(QStringLiteral("OpenAI gave no answer.")));
}

QUrl OpenAIClient::base(const Defaults& defaults)
{
    // A setting that is absent, empty or only white space falls back to the default address.
    const QString stored = defaults.text(QString::fromLatin1(kBaseKey)).value_or(QString()).trimmed();
    return QUrl(stored.isEmpty() ? QStringLiteral("https://api.openai.com/v1") : stored);
}

OpenAIClient::OpenAIClient(QUrl base, QString key)
    : OpenAIClient(std::move(base), std::move(key), Timeouts{})
{
}

OpenAIClient::OpenAIClient(QUrl base, QString key, Timeouts timeouts)
    : base_(std::move(base)), key_(std::move(key)), timeouts_(timeouts)
{
}

QByteArray OpenAIClient::chatBody(const QString& model, const QString& system, const QString& user,
                                  const QByteArray& schema, const std::optional<QString>& effort)
{
    QJsonObject body{
        {"model", model},
        {"messages", QJsonArray{QJsonObject{{"role", "system"}, {"content", system}},
                                QJsonObject{{"role", "user"}, {"content", user}}}},
        {"response_format",
         QJsonObject{{"type", "json_schema"}, {"json_schema", QJsonObject{{"name", "plan"}, {"strict", true}}}}}};
    // The two parameters exclude each other: a reasoning model gets no temperature, and an effort
    // passed for any other model is ignored. A reasoning model without an effort gets neither.
    if (!isReasoningModel(model))
        body["temperature"] = 0;
    else if (effort)
        body["reasoning_effort"] = *effort;
    // The schema goes in as text because a `QJsonObject` would sort its keys; this way their order
    // reaches the API as written.
    return SchemaSplice::spliced(body, {"response_format", "json_schema", "schema"}, schema);
}

QList<QPair<QByteArray, QByteArray>> OpenAIClient::withKey(QList<QPair<QByteArray, QByteArray>> headers) const
{
    // An empty key leaves the header out altogether, instead of sending "Bearer " with nothing
    // after it.
    if (!key_.isEmpty())
        headers.prepend({"Authorization", "Bearer " + key_.toUtf8()});
    return headers;
}

bool OpenAIClient::isLoopback(const QUrl& base)
{
    // `QHostAddress` parses literal addresses only and looks no name up, so "localhost" needs its
    // own comparison and any other host name gives a null address, hence false.
    const QHostAddress address(base.host());
    return base.host().compare(u"localhost", Qt::CaseInsensitive) == 0 || (!address.isNull() && address.isLoopback());
}

QCoro::Task<QString> OpenAIClient::chat(QString model, QString system, QString user, QByteArray schema,
                                        RequestCancel* cancel) const
{
    // One entry for each attempt, in the order tried; the final `nullopt` sends no effort at all,
    // leaving the choice to the API.
    const QList<std::optional<QString>> efforts = isReasoningModel(model)
        ? QList<std::optional<QString>>{QStringLiteral("minimal"), QStringLiteral("low"), std::nullopt}
        : QList<std::optional<QString>>{std::nullopt};
    // The loop needs no end condition: the last attempt either returns or throws, so
    // `efforts[attempt]` stays in range. The timeout holds for each attempt, not for the whole
    // call. Later attempts read `base_`, `key_` and `timeouts_` again, so the client must outlive
    // the task.
    for (qsizetype attempt = 0;; ++attempt) {
        auto request = Http::send({.url = Http::appendingPath(base_, QStringLiteral("chat/completions")),
                                   .method = "POST",
                                   .headers = withKey({{"Content-Type", "application/json"}}),
                                   .body = chatBody(model, system, user, schema, efforts[attempt]),
                                   .timeout = timeouts_.chat},
                                  cancel);
        const Http::Answer answer = co_await request;
        try {
            co_return chatAnswer(answer);
        } catch (const Failure& failure) {
            // With "minimal" refused, attempt 1 sends "low"; with that refused too, attempt 2
            // sends none, and its failure is passed on whatever it says. Any failure other than a
            // refused effort ends the call at once.
            if (!refusesEffort(failure) || attempt + 1 == efforts.size())
                throw;
        }
    }
}

QCoro::Task<QStringList> OpenAIClient::models() const
{
    auto request = Http::send({.url = Http::appendingPath(base_, QStringLiteral("models")),
                               .headers = withKey({}),
                               .timeout = timeouts_.models});
    const Http::Answer answer = co_await request;
    QStringList identifiers;
    // An answer without a "data" array gives an empty list, not a failure.
    for (const QJsonValue& model : answerObject(answer).value(u"data").toArray()) {
        const QJsonValue id = model.toObject().value(u"id");
        // The prefixes are compared with case: "gpt-4o" and "o3" stay, "whisper-1" is dropped.
        if (id.isString() && (id.toString().startsWith(u"gpt") || id.toString().startsWith(u'o')))
            identifiers << id.toString();
    }
    std::sort(identifiers.begin(), identifiers.end());
    co_return identifiers;
}

QCoro::Task<QString> OpenAIClient::transcribe(std::span<const float> samples, std::optional<QString> language,
                                              QString prompt, QString model, RequestCancel* cancel) const
{
    // The same boundary must stand in the header and in the form. Being random, it is practically
    // certain not to occur in the audio bytes, where it would end the file early.
    const QByteArray boundary = "Velloran-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    auto request = Http::send({.url = Http::appendingPath(base_, QStringLiteral("audio/transcriptions")),
                               .method = "POST",
                               .headers = withKey({{"Content-Type", "multipart/form-data; boundary=" + boundary}}),
                               .body = transcriptionForm(boundary, model, language, prompt, wavData(samples, 16000)),
                               .timeout = timeouts_.transcription},
                              cancel);
    const Http::Answer answer = co_await request;
    // Unlike in `chat`, an empty or missing text is a valid result, as for a recording without
    // speech.
    co_return answerObject(answer).value(u"text").toString().trimmed();
}

QCoro::Task<OpenAIClient::TimedTranscript> OpenAIClient::transcribeSegments(std::span<const float> samples,
                                                                             std::optional<QString> language,
                                                                             QString model, RequestCancel* cancel) const
{
    const QByteArray boundary = "Velloran-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    // The samples are copied into the form before the first suspension, so the span isn't read
    // once the request is under way. The empty prompt leaves that field out.
    auto request = Http::send({.url = Http::appendingPath(base_, QStringLiteral("audio/transcriptions")),
                               .method = "POST",
                               .headers = withKey({{"Content-Type", "multipart/form-data; boundary=" + boundary}}),
                               .body = transcriptionForm(boundary, model, language, QString(), wavData(samples, 16000),
                                                         TranscriptionAnswer::segments),
                               .timeout = timeouts_.segments},
                              cancel);
    const Http::Answer answer = co_await request;
    const QJsonObject object = answerObject(answer);
    TimedTranscript transcript;
    transcript.languageName = object.value(u"language").toString().trimmed();
    for (const QJsonValue& value : object.value(u"segments").toArray()) {
        const QJsonObject segment = value.toObject();
        const QJsonValue start = segment.value(u"start");
        const QJsonValue end = segment.value(u"end");
        const QString text = segment.value(u"text").toString().trimmed();
        // One unusable segment is skipped and the rest are kept.
        if (!start.isDouble() || !end.isDouble() || text.isEmpty())
            continue;
        // A segment from 4.0 to 3.5 becomes 4.0 to 4.0, so no length is negative.
        transcript.segments.push_back({start.toDouble(), std::max(start.toDouble(), end.toDouble()), text});
    }
    co_return transcript;
}

QString OpenAIClient::transcriptionPrompt(const QStringList& names)
{
    QStringList collected;
    for (const QString& name : names) {
        // A trailing slash marks a folder, whose dots belong to its name: "v1.2/" gives "v1.2",
        // while "shot.exr" gives "shot".
        const QString shown = name.endsWith(u'/') ? name.chopped(1) : withoutExtension(name);
        // Duplicates are judged after the extension is gone, so "cat.jpg" and "cat.png" take one
        // place.
        if (shown.size() < 2 || shown.size() > 40 || collected.contains(shown))
            continue;
        collected << shown;
        // Counts the names kept, not those looked at, so earlier names win and skipped ones use up
        // no place.
        if (collected.size() == 40)
            break;
    }
    QString prompt = QStringLiteral("Команды файловому менеджеру Tarnwick на русском, английском или чешском. Форматы: "
                                    "PSD, PDF, JPG, PNG, TIFF, hip, nk, aep, mov, mp4, zip, dmg, epub.");
    if (!collected.isEmpty())
        prompt += QStringLiteral(" Папки и файлы: ") + collected.join(QStringLiteral(", ")) + u'.';
    return prompt;
}

} // namespace tarnwick
