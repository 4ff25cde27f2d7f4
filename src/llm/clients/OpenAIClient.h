#pragma once

#include "llm/speech/SpeechSegment.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace tarnwick {

class Defaults;
class RequestCancel;

// The client of the OpenAI API: the planner's chat request with a strict
// JSON-schema answer, the account's chat models and the transcription of a
// spoken command; beside it the key store (the API key in the Secret
// Service, never in settings, logs or files) and the transcription prompt.
// A plain value; network calls are awaited on the thread that makes them.
// The HTTP status is never examined: every answer body is read as JSON. No
// request follows a redirect, which would carry the key to another host: it
// fails with `server` naming the host. An answer larger than
// Http::kAnswerLimit fails with `server` too.
class OpenAIClient {
public:
    using Milliseconds = std::chrono::milliseconds;
    // How long each request may take in all; past it the request fails with
    // `network`.
    struct Timeouts {
        Milliseconds chat{60000};
        Milliseconds models{15000};
        Milliseconds transcription{30000};
        // A stretch of a long recording, up to a minute and a half of speech.
        Milliseconds segments{120000};
    };

    // Every failure of the OpenAI backend, worded as a full sentence.
    // `network` (no answer came) is the one callers treat as an unreachable
    // service.
    class Failure : public Error {
    public:
        enum class Case { network, server, noKey, emptyAnswer };

        static Failure network(const QString& description);
        static Failure server(const QString& message);
        static Failure noKey();
        static Failure emptyAnswer();

        Case kind() const { return kind_; }
        // The transport error's words for network, the API's for server.
        const QString& detail() const { return detail_; }

    private:
        Failure(Case kind, const QString& detail, const QString& description);

        Case kind_;
        QString detail_;
    };

    // The settings key of the API's version-1 base address, and its default
    // (also for a blank setting).
    static constexpr const char* kBaseKey = "com.moorcrest.agent.openai.base";
    static QUrl base(const Defaults& defaults);
    // Whether the base address is this computer (localhost, 127.0.0.0/8,
    // ::1): an OpenAI-compatible server there (llama-server, vLLM, LM Studio,
    // LocalAI) is asked without a key.
    static bool isLoopback(const QUrl& base);

    // Where every caller keeps the key in the Secret Service.
    static constexpr const char* kKeyService = "io.local.moorcrest.openai";
    static constexpr const char* kKeyAccount = "api-key";

    OpenAIClient(QUrl base, QString key);
    OpenAIClient(QUrl base, QString key, Timeouts timeouts);

    // POST chat/completions with `schema` (JSON text, spliced in unchanged)
    // as the strict answer format. A reasoning model (gpt-5, o1, o3, o4) is
    // asked with the effort "minimal", then "low", then none, going on only
    // while the API refuses the effort; any other model once at temperature
    // 0. The trimmed, non-empty answer; throws Failure or RequestCancelled.
    QCoro::Task<QString> chat(QString model, QString system, QString user, QByteArray schema,
                              RequestCancel* cancel = nullptr) const;

    // The body of one chat attempt.
    static QByteArray chatBody(const QString& model, const QString& system, const QString& user,
                               const QByteArray& schema, const std::optional<QString>& effort);

    // GET models: the identifiers that begin with "gpt" or "o", sorted.
    QCoro::Task<QStringList> models() const;

    // POST audio/transcriptions: the samples (mono, 16 kHz) as WAV in a
    // multipart form; the trimmed text, possibly empty.
    QCoro::Task<QString> transcribe(std::span<const float> samples, std::optional<QString> language, QString prompt,
                                    QString model, RequestCancel* cancel = nullptr) const;

    // What a timed transcription answers: the segments, their times the
    // stretch's own, and the language heard by name ("english"), empty when
    // the answer names none.
    struct TimedTranscript {
        std::vector<SpeechSegment> segments;
        QString languageName;
    };

    // POST audio/transcriptions with the answer in timed segments
    // (TranscriptionAnswer::segments): each segment's text trimmed, one
    // without words or times left out, the end never before the start.
    QCoro::Task<TimedTranscript> transcribeSegments(std::span<const float> samples, std::optional<QString> language,
                                                    QString model, RequestCancel* cancel = nullptr) const;

    // The prompt that tells the transcriber the product's words and up to
    // 40 of the names in view (without extensions or a trailing slash).
    static QString transcriptionPrompt(const QStringList& names);

    // The key store. Awaited on the main thread; never throws.
    // The stored key trimmed of white space, or nothing when none or blank.
    static QCoro::Task<std::optional<QString>> readKey(QString service, QString account);
    // Replaces any stored key; true when the new one is stored. A failed
    // save keeps the key stored before.
    static QCoro::Task<bool> saveKey(QString key, QString service, QString account);
    static QCoro::Task<> deleteKey(QString service, QString account);

private:
    QUrl base_;
    // The headers with the key's Authorization first; no such header without a key.
    QList<QPair<QByteArray, QByteArray>> withKey(QList<QPair<QByteArray, QByteArray>> headers) const;

    QString key_;
    Timeouts timeouts_;
};

} // namespace tarnwick
