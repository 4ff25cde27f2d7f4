/*
 * Serves three HTTP paths on the loopback server and lets a test script what the chat path
 * returns. The constructor registers the handlers, which read state that the test may change
 * meanwhile, so a mutex guards the answers, the rule and the chat counters. A chat first spends
 * the remaining allowance, then goes to the rule if one is set, and otherwise to the recorded
 * answers.
 */
#include "support/FakeModelServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnwick::test {

using Answer = LoopbackHttpServer::Answer;
using Request = LoopbackHttpServer::Request;

FakeModelServer::FakeModelServer(const QStringList& models)
{
    QJsonArray listed;
    for (const QString& model : models)
        listed.append(QJsonObject{{"name", model}});
    // Serialised once and copied into the handler, so the model list is fixed for the server's
    // lifetime.
    const QByteArray tags = QJsonDocument(QJsonObject{{"models", listed}}).toJson(QJsonDocument::Compact);
    http_.answerBy("/api/tags", [this, tags](const Request&) { return stopped() ? Answer::closing() : Answer::json(tags); });
    http_.answerBy("/api/version", [this](const Request&) {
        return stopped() ? Answer::closing() : Answer::json(R"({"version":"0.12.6"})");
    });
    http_.answerBy("/api/chat", [this](const Request& request) { return chat(request); });
}

void FakeModelServer::answer(const QString& words, const QString& content)
{
    std::lock_guard lock(mutex_);
    // chat takes the first match, so prepending makes the newest win: a later "You" also hides an
    // earlier "You are".
    answers_.prepend({words, content});
}

void FakeModelServer::stopAfter(int chats)
{
    std::lock_guard lock(mutex_);
    chatsLeft_ = chats;
}

QList<QByteArray> FakeModelServer::chatBodies() const
{
    QList<QByteArray> bodies;
    for (const Request& request : http_.requests("/api/chat"))
        bodies.append(request.body);
    return bodies;
}

void FakeModelServer::answerChatsBy(ChatRule rule)
{
    std::lock_guard lock(mutex_);
    rule_ = std::move(rule);
    // A new rule counts its chats from 0 again.
    chats_ = 0;
}

Answer FakeModelServer::reply(const QString& content)
{
    const QJsonObject reply{{"message", QJsonObject{{"role", "assistant"}, {"content", content}}}, {"done", true}};
    return Answer::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

Answer FakeModelServer::error(const QString& text, int status)
{
    return Answer::json(QJsonDocument(QJsonObject{{"error", text}}).toJson(QJsonDocument::Compact), status,
                        status == 404 ? "Not Found" : "Internal Server Error");
}

bool FakeModelServer::stopped()
{
    std::lock_guard lock(mutex_);
    // An unset count means no limit. This check does not spend any of the allowance; only chats
    // do.
    return chatsLeft_ && *chatsLeft_ <= 0;
}

Answer FakeModelServer::chat(const Request& request)
{
    std::unique_lock lock(mutex_);
    // The old value is compared before the decrement takes effect: after stopAfter(2) two chats
    // see 2 and 1 and pass, and the third sees 0 and is hung up on.
    if (chatsLeft_ && (*chatsLeft_)-- <= 0)
        return Answer::closing();
    if (rule_) {
        // The rule is copied and called without the lock, so it may block or call back into this
        // object without deadlock, even to replace itself.
        const ChatRule rule = rule_;
        const int index = chats_++;
        lock.unlock();
        return rule(index, request.body);
    }
    // The first message is taken as the system text without checking its role; a body that does
    // not parse yields an empty text.
    const QString system = QJsonDocument::fromJson(request.body)
                               .object()
                               .value(QStringLiteral("messages"))
                               .toArray()
                               .at(0)
                               .toObject()
                               .value(QStringLiteral("content"))
                               .toString();
    QString content;
    for (const auto& [words, answer] : answers_) {
        if (system.startsWith(words)) {
            content = answer;
            break;
        }
    }
    const QJsonObject reply{{"model", QJsonDocument::fromJson(request.body).object().value(QStringLiteral("model"))},
                            {"message", QJsonObject{{"role", "assistant"}, {"content", content}}},
                            {"done", true}};
    return Answer::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace tarnwick::test
