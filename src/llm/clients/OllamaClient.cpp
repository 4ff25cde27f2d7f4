/*
 * Talks to an Ollama server over HTTP: lists its models, loads one ahead of use, sends chats and
 * downloads models. A chat goes from chatBody(), which builds the JSON, through withPicture(),
 * which adds an image and the answer's schema, to postChat(), which sends it and picks the text
 * out of the reply; reviewChat() runs the three in that order. Chats and downloads report trouble
 * by throwing Failure or RequestCancelled, while installedModels() returns a default Status and
 * warmUp() ignores its answer. The last model list is shared by all clients in the process, behind
 * a mutex.
 */
#include "llm/clients/OllamaClient.h"

#include "llm/schemas/SchemaSplice.h"
#include "platform/network/HttpExchange.h"
#include "platform/network/RequestCancel.h"
#include "platform/store/Defaults.h"
#include "platform/system/MemoryBudget.h"
#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <mutex>

namespace tarnwick {
namespace {

using Failure = OllamaClient::Failure;
using Outcome = Http::Answer::Outcome;

// Guards knownModels, which belongs to the process and not to one client: a list fetched by one
// instance, whatever its base address, is what lastKnownModels() gives everywhere.
std::mutex modelsLock;
// No value means that no list has been fetched yet; an empty list means that a server answered and
// named no models.
std::optional<QStringList> knownModels;

const QList<QPair<QByteArray, QByteArray>> kJson = {{"Content-Type", "application/json"}};

// A request that got no answer, as the local backend words it.
[[noreturn]] void throwTransportFailure(const Http::Answer& answer)
{
    // A cancelled request leaves as RequestCancelled and not as a Failure, so callers can tell the
    // user's own stop from trouble with the server. Outcomes without wording of their own break
    // out to the last line, which passes on the answer's error text.
    switch (answer.outcome) {
    case Outcome::cancelled:
        throw RequestCancelled();
    case Outcome::unreachable:
        throw Failure::notRunning();
    case Outcome::timedOut:
        throw Failure::timedOut();
    case Outcome::redirected:
        throw Failure::server(localized(QStringLiteral("the server redirected the request to %1. Requests to the "
                                                       "local model server never follow a redirect."))
                                  .arg(answer.redirectHost()));
    case Outcome::answered:
    case Outcome::tooLarge:
    case Outcome::failed:
        break;
    }
    throw Failure::server(answer.errorText);
}

// Bytes that aren't JSON, or whose top level isn't an object, give an empty object. Lookups in it
// then find nothing, so callers need no separate check for a damaged body.
QJsonObject jsonObject(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace

// The sentence for the user goes to Error, while `detail` keeps the bare model name or server
// message, free of the wording around it.
OllamaClient::Failure::Failure(Case kind, const QString& detail, const QString& description)
    : Error(pseudoMarked(description)), kind_(kind), detail_(detail)
{
}

Failure Failure::missingModel(const QString& model)
{
    return Failure(Case::missingModel, model,
                   localized(QStringLiteral("The model %1 isn't in Ollama yet — download it in Settings ▸ AI Agent."))
                       .arg(model));
}

Failure Failure::server(const QString& message)
{
    return Failure(Case::server, message, localized(QStringLiteral("Ollama: %1")).arg(message));
}

Failure Failure::notRunning()
{
    // Linux has no Ollama application to open: the server is started by hand
    // or runs as the service its installer sets up.
    return Failure(Case::notRunning, {},
                   localized(QStringLiteral("Ollama isn't running — start it with “ollama serve” (or “sudo systemctl "
                                            "start ollama” for its system service) and try again; Settings ▸ Voice "
                                            "shows how to install it.")));
}

Failure Failure::emptyAnswer()
{
    return Failure(Case::emptyAnswer, {}, localized(QStringLiteral("The model gave no answer.")));
}

Failure Failure::timedOut()
{
    return Failure(Case::timedOut, {},
                   localized(QStringLiteral("Ollama didn't answer in time — the model may still be loading or is too "
                                            "big for this computer's memory. Try again, or pick a smaller model in "
                                            "Settings ▸ AI Agent.")));
}

// Reads one line of the download's stream. No value means that the line isn't a JSON object, and
// pull() passes over such lines.
std::optional<OllamaClient::PullLine> OllamaClient::PullLine::read(const QByteArray& line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    PullLine read;
    // An error outranks whatever else the line holds. Its text also becomes the status, so a
    // reader of the status alone sees it too.
    if (object.value(u"error").isString()) {
        read.error = object.value(u"error").toString();
        read.status = *read.error;
        return read;
    }
    read.status = object.value(u"status").toString();
    const QJsonValue total = object.value(u"total");
    const QJsonValue completed = object.value(u"completed");
    // The fraction is set only with a total above zero, which rules out dividing by zero: 1000 of
    // 4000 gives 0.25, and 5000 of 4000 is held at 1.0. Lines without both numbers carry a status
    // and no fraction.
    if (total.isDouble() && total.toDouble() > 0 && completed.isDouble())
        read.fraction = std::clamp(completed.toDouble() / total.toDouble(), 0.0, 1.0);
    return read;
}

// The address stored under kBaseKey wins; without one, the loopback address on Ollama's usual port
// is used.
QUrl OllamaClient::base(const Defaults& defaults)
{
    return QUrl(defaults.text(QString::fromLatin1(kBaseKey)).value_or(QStringLiteral("http://127.0.0.1:11434")));
}

OllamaClient::OllamaClient(QUrl base)
    : OllamaClient(std::move(base), Timeouts{})
{
}

OllamaClient::OllamaClient(QUrl base, Timeouts timeouts)
    : base_(std::move(base)), timeouts_(timeouts)
{
}

QCoro::Task<OllamaClient::Status> OllamaClient::installedModels() const
{
    auto tagsRequest = Http::send({.url = Http::appendingPath(base_, QStringLiteral("api/tags")),
                                   .timeout = timeouts_.status});
    const Http::Answer tags = co_await tagsRequest;
    // The model list alone decides whether the server counts as running. Returning here leaves
    // knownModels untouched, so the last good list survives a server that is stopped for a while.
    if (tags.outcome != Outcome::answered || tags.status != 200)
        co_return Status{};

    auto versionRequest = Http::send({.url = Http::appendingPath(base_, QStringLiteral("api/version")),
                                      .timeout = timeouts_.status});
    const Http::Answer version = co_await versionRequest;
    Status status{.running = true};
    // The version is an extra: if this second request fails, the status still says running and
    // still lists the models.
    if (version.outcome == Outcome::answered && version.status == 200) {
        const QJsonValue text = jsonObject(version.body).value(u"version");
        if (text.isString())
            status.version = text.toString();
    }
    for (const QJsonValue& model : jsonObject(tags.body).value(u"models").toArray()) {
        const QJsonValue name = model.toObject().value(u"name");
        // Entries without a name in text are skipped; the others keep the server's order.
        if (name.isString())
            status.models << name.toString();
    }
    {
        // Taken after both awaits and released before co_return, so the lock is never held while
        // the coroutine is suspended.
        std::lock_guard lock(modelsLock);
        knownModels = status.models;
    }
    co_return status;
}

// Loads the model without asking it anything: a generate request with no prompt makes Ollama bring
// the model into memory. The answer is dropped, so a failure here isn't reported.
QCoro::Task<> OllamaClient::warmUp(QString model) const
{
    // The context size equals chatBody()'s default of 8192. Ollama loads a model again when a
    // request asks for another size, so the two values have to stay equal for the warm-up to be of
    // use.
    const QJsonObject body{{"model", model},
                           {"keep_alive", keepAlive()},
                           {"options", QJsonObject{{"num_ctx", 8192}}}};
    auto request = Http::send({.url = Http::appendingPath(base_, QStringLiteral("api/generate")),
                               .method = "POST",
                               .headers = kJson,
                               .body = QJsonDocument(body).toJson(QJsonDocument::Compact),
                               .timeout = timeouts_.warmUp});
    co_await request;
}

// Builds the request for one system and one user message. `numPredict` caps the length of the
// answer in tokens, and `numCtx` falls back to 8192.
QByteArray OllamaClient::chatBody(const QString& model, const QString& system, const QString& prompt,
                                  const QJsonObject& format, int numPredict, std::optional<int> numCtx)
{
    QJsonArray messages{QJsonObject{{"role", QStringLiteral("system")}, {"content", system}},
                        QJsonObject{{"role", QStringLiteral("user")}, {"content", prompt}}};
    // Streaming is off because postChat() parses the reply as a single JSON object. Temperature 0
    // makes the model take its likeliest words, so the same prompt tends to give the same answer.
    QJsonObject body{{"model", model},
                     {"stream", false},
                     {"format", format},
                     {"keep_alive", keepAlive()},
                     {"options", QJsonObject{{"temperature", 0},
                                              {"num_ctx", numCtx.value_or(8192)},
                                              {"num_predict", numPredict}}}};
    // qwen3 thinks at length unless told not to and handed an empty thought.
    if (model.toLower().startsWith(u"qwen3")) {
        body[u"think"] = false;
        // Placed last, so the model carries on after a thought that is already closed. It also
        // means the user's message isn't always the last one, which withPicture() allows for.
        messages.append(QJsonObject{{"role", QStringLiteral("assistant")}, {"content", QStringLiteral("<think>\n\n</think>\n\n")}});
    }
    // Set after the turn above is appended: QJsonObject stores a copy of the array, so a message
    // added later would not reach the body.
    body[u"messages"] = messages;
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Sends a finished body and returns the first text the model gave. `model` is used just to name
// the missing model in a failure, so it must be the one written in `body`. Both are taken by
// value, as the coroutine still needs them after the caller's own strings may be gone.
QCoro::Task<QString> OllamaClient::postChat(QString model, QByteArray body, RequestCancel* cancel) const
{
    auto request = Http::send({.url = Http::appendingPath(base_, QStringLiteral("api/chat")),
                               .method = "POST",
                               .headers = kJson,
                               .body = body,
                               .timeout = timeouts_.chat},
                              cancel);
    const Http::Answer answer = co_await request;
    if (answer.outcome != Outcome::answered)
        throwTransportFailure(answer);

    // The server words its failures in the body, whatever the status.
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    // A reply that isn't a JSON object, such as an empty body or plain text, counts as no answer.
    if (!document.isObject())
        throw Failure::emptyAnswer();
    const QJsonObject object = document.object();
    if (object.value(u"error").isString()) {
        const QString error = object.value(u"error").toString();
        // A missing model is told by the server's wording: an error like “model 'x' not found”
        // becomes missingModel, whose message tells the user where to download it. Other errors
        // are passed on as worded.
        if (error.contains(u"not found"))
            throw Failure::missingModel(model);
        throw Failure::server(error);
    }
    const QJsonObject message = object.value(u"message").toObject();
    // The order matters: the answer proper comes first, and the thinking text stands in when the
    // content is missing or blank. Trimming comes before the test, so a content of line breaks
    // alone counts as blank.
    for (const QStringView key : {QStringView(u"content"), QStringView(u"thinking")}) {
        const QString text = message.value(key).toString().trimmed();
        if (!text.isEmpty())
            co_return text;
    }
    throw Failure::emptyAnswer();
}

// Adds the picture and the schema to a body that chatBody() made. A body that isn't a JSON object
// comes back unchanged; one without a list of messages still gets the schema.
QByteArray OllamaClient::withPicture(const QByteArray& body, const QByteArray& base64Picture, QByteArrayView schema)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return body;
    QJsonObject object = document.object();
    if (object.value(u"messages").isArray()) {
        QJsonArray messages = object.value(u"messages").toArray();
        // A qwen3 body ends on its empty thinking turn: the picture goes on
        // the user's message before it.
        for (qsizetype index = messages.size() - 1; index >= 0; --index) {
            // at() gives a value and toObject() a copy, so the changed message has to be written
            // back to the array, and the array to the object, or the picture would be lost. The
            // walk runs from the end and stops at the first user message it meets, so one message
            // gets the picture.
            QJsonObject message = messages.at(index).toObject();
            if (message.value(u"role") != QStringLiteral("user"))
                continue;
            message[u"images"] = QJsonArray{QString::fromLatin1(base64Picture)};
            messages[index] = message;
            break;
        }
        object[u"messages"] = messages;
    }
    // The schema reaches the server with its members in the order written.
    return SchemaSplice::spliced(object, {QStringLiteral("format")}, schema);
}

// Asks one question about one picture. `image` is base64 text, which is plain ASCII, so toLatin1()
// loses nothing.
QCoro::Task<QString> OllamaClient::reviewChat(QString system, QString prompt, QString image, QString model,
                                              QByteArray schema) const
{
    // The empty format object is a placeholder: withPicture() puts the real schema in under the
    // same key. The answer is capped at 1200 tokens within a context of 8192.
    const QByteArray plain = chatBody(model, system, prompt, QJsonObject(), 1200, 8192);
    const QByteArray body = withPicture(plain, image.toLatin1(), schema);
    QCoro::Task<QString> answer = postChat(model, body);
    co_return co_await answer;
}

// Downloads a model, calling `progress` with the fraction, when known, and the status of each line
// that can be read and isn't an error. It returns normally only if the last such line said
// “success”; otherwise it throws.
QCoro::Task<> OllamaClient::pull(QString model, std::function<void(std::optional<double>, const QString&)> progress,
                                 RequestCancel* cancel) const
{
    std::optional<QString> error;
    // The server's last word on a model it has whole; a stream that stops
    // before it was cut short, however its body ended.
    bool complete = false;
    // Captures by reference, which holds because `error`, `complete` and `progress` live in the
    // coroutine's frame until the awaited stream has ended. An error line is kept for the checks
    // below and answers false; it doesn't reach `progress`.
    auto onLine = [&](const QByteArray& text) {
        const std::optional<PullLine> line = PullLine::read(text);
        if (!line)
            return true;
        if (line->error) {
            error = line->error;
            return false;
        }
        // Set anew by each status line, so a “success” followed by another status no longer counts
        // as complete.
        complete = line->status == u"success";
        progress(line->fraction, line->status);
        return true;
    };
    const QJsonObject body{{"model", model}, {"stream", true}};
    auto request = Http::stream({.url = Http::appendingPath(base_, QStringLiteral("api/pull")),
                                 .method = "POST",
                                 .headers = kJson,
                                 .body = QJsonDocument(body).toJson(QJsonDocument::Compact),
                                 .timeout = timeouts_.pull,
                                 .timing = Http::Request::Timing::idle},
                                onLine, cancel);
    const Http::Answer answer = co_await request;
    const QString incomplete =
        localized(QStringLiteral("the download of %1 stopped before it was complete.")).arg(model);
    // Comes before the general case because throwTransportFailure() would also take this outcome,
    // but would report the transport's error text instead of saying that the download was cut
    // short.
    if (answer.outcome == Outcome::failed)
        throw Failure::server(incomplete);
    if (answer.outcome != Outcome::answered)
        throwTransportFailure(answer);
    if (!answer.isSuccess())
        throw Failure::server(answer.statusLine());
    // Tested before `complete`: an error line leaves that flag false as well, and the other order
    // would replace the server's own words with the general message.
    if (error)
        throw Failure::server(*error);
    if (!complete)
        throw Failure::server(incomplete);
}

// A name without a tag means “latest”, as it does to Ollama: “llama3” matches “llama3” or
// “llama3:latest”, but not “llama3:8b”. A name with a tag matches only itself. Upper and lower
// case are told apart.
bool OllamaClient::isInstalled(const QString& name, const QStringList& among)
{
    const QString tagged = name.contains(u':') ? name : name + QStringLiteral(":latest");
    return among.contains(name) || among.contains(tagged);
}

// Gives a copy made under the lock, so the caller can use the list while another thread replaces
// it. It sends no request, and the list is as old as the last installedModels() that succeeded.
std::optional<QStringList> OllamaClient::lastKnownModels()
{
    std::lock_guard lock(modelsLock);
    return knownModels;
}

void OllamaClient::forgetKnownModelsForTesting()
{
    std::lock_guard lock(modelsLock);
    knownModels.reset();
}

// How long Ollama keeps the model loaded after a request, shorter where memory is small. warmUp()
// and chatBody() both send it, since a request without it would put the server's own default back
// in force.
QString OllamaClient::keepAlive()
{
    return smallModelMemory() ? QStringLiteral("3m") : QStringLiteral("15m");
}

} // namespace tarnwick
