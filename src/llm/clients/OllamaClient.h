#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnwick {

class Defaults;
class RequestCancel;

// The client of the local model server (Ollama's HTTP interface): whether it
// runs and which models it has, warming a model up, chat requests and model
// downloads. A plain value: every request goes through the thread's network
// manager, and the only state shared between clients is `lastKnownModels`.
// Network calls are awaited on the thread that makes them; a RequestCancel,
// when given, stops the request with RequestCancelled. No request follows a
// redirect (it fails with `server` naming the host it pointed to) or keeps
// more than Http::kAnswerLimit bytes of an answer.
class OllamaClient {
public:
    using Milliseconds = std::chrono::milliseconds;
    // How long each request may take in all; a download, which shows its
    // progress, only how long it may go without a byte moving.
    struct Timeouts {
        Milliseconds status{3000};
        Milliseconds warmUp{120000};
        Milliseconds chat{180000};
        Milliseconds pull{3600000};
    };

    struct Status {
        bool running = false; // the model list answered with HTTP 200
        std::optional<QString> version{};
        QStringList models{}; // installed names, in the server's order

        bool operator==(const Status&) const = default;
    };

    // Every user-facing failure of the local backend, worded as a full sentence.
    class Failure : public Error {
    public:
        enum class Case { missingModel, server, notRunning, emptyAnswer, timedOut };

        static Failure missingModel(const QString& model);
        static Failure server(const QString& message);
        static Failure notRunning();
        static Failure emptyAnswer();
        static Failure timedOut();

        Case kind() const { return kind_; }
        // The model name of missingModel, the message of server, else empty.
        const QString& detail() const { return detail_; }

    private:
        Failure(Case kind, const QString& detail, const QString& description);

        Case kind_;
        QString detail_;
    };

    // One line of download progress.
    struct PullLine {
        std::optional<double> fraction; // 0 to 1
        QString status;
        std::optional<QString> error;

        // The line read as JSON; nothing when it is not a JSON object.
        static std::optional<PullLine> read(const QByteArray& line);
    };

    // The settings key of the server's base address, and its default.
    static constexpr const char* kBaseKey = "com.moorcrest.agent.ollama.base";
    static QUrl base(const Defaults& defaults);

    explicit OllamaClient(QUrl base);
    OllamaClient(QUrl base, Timeouts timeouts);

    // GET api/tags, then api/version. Never throws: an unreachable server is
    // `running` false and leaves `lastKnownModels` as it was; a server that
    // answered replaces it.
    QCoro::Task<Status> installedModels() const;

    // Asks the server to load `model`; the answer and any failure are ignored.
    QCoro::Task<> warmUp(QString model) const;

    // The chat request body: format, keep-alive, temperature 0, the context
    // size (8192 when none), the tokens to predict and the system and user
    // messages; a qwen3 model (any case) gets "think": false and an empty
    // thinking turn as a third message.
    static QByteArray chatBody(const QString& model, const QString& system, const QString& prompt,
                               const QJsonObject& format, int numPredict, std::optional<int> numCtx = std::nullopt);

    // POST api/chat; the trimmed answer (the content, else the thinking).
    // Throws Failure (missingModel names `model`) or RequestCancelled.
    QCoro::Task<QString> postChat(QString model, QByteArray body, RequestCancel* cancel = nullptr) const;

    // A chat body (not JSON: as it is) with one picture (Base64 of a JPEG)
    // on its last user message, found from the end, and `schema` spliced in
    // as "format" as its own text.
    static QByteArray withPicture(const QByteArray& body, const QByteArray& base64Picture, QByteArrayView schema);

    // A look at one picture: the chat body of `system` and `prompt`
    // answering up to 1200 tokens in an 8192-token context, with the
    // picture (Base64 of a JPEG) and the answer's schema, posted as
    // postChat posts it. Throws what postChat throws.
    QCoro::Task<QString> reviewChat(QString system, QString prompt, QString image, QString model,
                                    QByteArray schema) const;

    // POST api/pull, read line by line as it arrives; `progress` gets each
    // line's fraction and status on the calling thread. A status other than
    // 2xx or an error line ends it with Failure::server, and so does a stream
    // that ends, or breaks off, before its last status line says "success".
    // Throws Failure or RequestCancelled.
    QCoro::Task<> pull(QString model, std::function<void(std::optional<double>, const QString&)> progress,
                       RequestCancel* cancel = nullptr) const;

    // True when `name`, or `name`:latest for a name without a tag, is listed
    // exactly.
    static bool isInstalled(const QString& name, const QStringList& among);

    // The models of the last status request that reached a server in this
    // process; nothing before the first. Any thread.
    static std::optional<QStringList> lastKnownModels();
    // Back to nothing known, as at the process's start, so a test of the
    // choice made before any status request does not depend on which
    // tests ran before it in the same process.
    static void forgetKnownModelsForTesting();

    // How long the server keeps a model loaded: "3m" below the large-model
    // memory budget, "15m" from it on.
    static QString keepAlive();

    const QUrl& base() const { return base_; }

private:
    QUrl base_;
    Timeouts timeouts_;
};

} // namespace tarnwick
