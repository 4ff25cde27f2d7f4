#pragma once

#include "support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <mutex>
#include <optional>
#include <utility>

namespace tarnwick::test {

// A local model server on 127.0.0.1 as the clients of Ollama's interface
// see it: api/tags lists `models`, api/version answers, and api/chat gives
// the answer recorded for the first words of the request's system text
// (an empty answer for none, which the client takes as a failure). Every
// chat body is kept as sent. Once stopped it hangs up on every request, as
// a server that went away between two requests.
class FakeModelServer {
public:
    explicit FakeModelServer(const QStringList& models = {QStringLiteral("qwen3-vl:8b")});

    QUrl base() const { return http_.base(); }

    // The content a chat whose system text begins with `words` is answered
    // with; of several recorded for a system text, the latest.
    void answer(const QString& words, const QString& content);
    // Lets `chats` more chat requests through, then hangs up on every
    // request.
    void stopAfter(int chats);

    QList<QByteArray> chatBodies() const;

private:
    LoopbackHttpServer::Answer chat(const LoopbackHttpServer::Request& request);
    bool stopped();

    mutable std::mutex mutex_;
    QList<std::pair<QString, QString>> answers_;
    std::optional<int> chatsLeft_;
    // Last, so its thread stops before the answers it reads go.
    LoopbackHttpServer http_;
};

} // namespace tarnwick::test
