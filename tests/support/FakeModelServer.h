#pragma once

#include "support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace tarnwick::test {

// A local model server on 127.0.0.1 as the clients of Ollama's interface
// see it: api/tags lists `models`, api/version answers, and api/chat gives
// the answer recorded for the first words of the request's system text
// (an empty answer for none, which the client takes as a failure). Every
// chat body is kept as sent. Once stopped it hangs up on every request, as
// a server that went away between two requests. A test whose chats share
// one system text answers them by a rule instead.
class FakeModelServer {
public:
    using Answer = LoopbackHttpServer::Answer;
    // The answer to chat number `index` (from 0) with the request's body.
    using ChatRule = std::function<Answer(int index, const QByteArray& body)>;

    explicit FakeModelServer(const QStringList& models = {QStringLiteral("qwen3-vl:8b")});

    QUrl base() const { return http_.base(); }

    // The content a chat whose system text begins with `words` is answered
    // with; of several recorded for a system text, the latest.
    void answer(const QString& words, const QString& content);
    // Lets `chats` more chat requests through, then hangs up on every
    // request.
    void stopAfter(int chats);
    // Answers every later chat by `rule`, ahead of the recorded answers.
    void answerChatsBy(ChatRule rule);

    // A chat answer whose message content is `content`.
    static Answer reply(const QString& content);
    // A chat answer carrying the server's error text ("model not found").
    static Answer error(const QString& text, int status = 404);
    // A chat that is read and never answered: a time-out, a stop mid-request.
    static Answer silence() { return Answer::silence(); }

    QList<QByteArray> chatBodies() const;

private:
    Answer chat(const LoopbackHttpServer::Request& request);
    bool stopped();

    mutable std::mutex mutex_;
    QList<std::pair<QString, QString>> answers_;
    std::optional<int> chatsLeft_;
    ChatRule rule_;
    int chats_ = 0;
    // Last, so its thread stops before the answers it reads go.
    LoopbackHttpServer http_;
};

} // namespace tarnwick::test
