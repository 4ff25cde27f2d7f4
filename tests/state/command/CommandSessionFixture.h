/*
 * Drives a voice command session from typed words to its report, with a loopback HTTP server in
 * place of the model server. SetUp points the settings at that server and scripts its fixed
 * answers. A test then queues plans with answerPlans, submits words with plan, and may carry the
 * result out with runShown. Both of these spin the event loop until the phase moves on, so answers
 * must be queued before a command is submitted. Afterwards the requests received and the history
 * and undo files can be read back.
 */
#pragma once

#include "agent/backends/VoiceCommand.h"
#include "agent/run/AgentHistory.h"
#include "agent/run/AgentUndo.h"
#include "llm/clients/OllamaClient.h"
#include "platform/files/NativePath.h"
#include "state/FolderStateFixture.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A command session over real folders whose planner is a loopback server
// that answers like the local model server: the model the settings choose
// is installed, and each chat request gets the next scripted answer.
class CommandSessionTest : public FolderStateTest {
protected:
    using Answer = LoopbackHttpServer::Answer;
    using Phase = VoiceSession::Phase;
    using Kind = VoiceSession::Phase::Kind;

    // Has to match a name in the scripted /api/tags answer, or the chosen model would not count as
    // installed.
    static constexpr const char* kModel = "qwen3-vl:8b";

    void SetUp() override
    {
        environment.set("VL_MEMORY_GB", "16");
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
        defaults.set(QString::fromLatin1(VoiceCommand::kModelKey), QString::fromLatin1(kModel));
        server.answer("/api/generate", Answer::json("{}"));
        server.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"},{"name":"qwen3-vl:4b"}]})"));
        server.answer("/api/version", Answer::json(R"({"version":"0.9"})"));
    }
    // Closes the session while the server, the settings and the app state it works with still
    // exist.
    void TearDown() override { centre.closeAssistant(); }

    // The plan travels as text inside the message, not as nested JSON: {"steps":[]} is sent as the
    // string value of "content", with its quotes escaped.
    static Answer chat(const QByteArray& content)
    {
        const QJsonObject message{
            {"message", QJsonObject{{"role", "assistant"}, {"content", QString::fromUtf8(content)}}}};
        return Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    void answerPlans(const QList<QByteArray>& contents)
    {
        QList<Answer> answers;
        for (const QByteArray& content : contents)
            answers.append(chat(content));
        server.answerInTurn("/api/chat", answers);
    }

    VoiceSession& session()
    {
        // Opens the assistant on first use only, so several plan calls in a test go on with the
        // same session while it stays open.
        if (!centre.session())
            centre.openAssistant(state(), false);
        return *centre.session();
    }

    // Submits the command and waits until the session no longer thinks.
    VoiceSession& plan(const QString& command)
    {
        VoiceSession& asked = session();
        asked.setCommand(command);
        asked.submit();
        // EXPECT is needed because ASSERT cannot be used in a function that returns a value. After
        // a timeout the caller still gets the session, in whatever phase it is.
        EXPECT_TRUE(spinUntil([&] { return asked.phase().kind != Kind::thinking; }));
        return asked;
    }
    // Runs the shown plan and waits for its report.
    void runShown()
    {
        VoiceSession& shown = session();
        shown.run();
        EXPECT_TRUE(spinUntil([&] { return shown.phase().kind != Kind::running; }));
    }

    // The context message of each chat request, in order.
    QStringList contextsSent() const
    {
        QStringList sent;
        for (const LoopbackHttpServer::Request& request : server.requests("/api/chat")) {
            // The context is the second message, index 1. A request with fewer messages yields an
            // empty string here, so the list keeps one entry per request.
            const QJsonArray messages = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
            sent.append(messages.at(1).toObject().value("content").toString());
        }
        return sent;
    }

    QList<AgentHistory::Item> history() const
    {
        // A missing file and one that does not decode both give an empty list, so an empty history
        // alone does not prove that the file was readable.
        QFile file(localPath(AgentHistory::fileURL()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return AgentHistory::decoded(file.readAll()).value_or(QList<AgentHistory::Item>());
    }
    bool undoSaved() const { return QFileInfo::exists(localPath(AgentUndo::fileURL())); }
    bool exists(const QString& relative) const { return QFileInfo::exists(temp / relative); }

    // Members are destroyed in reverse order: the centre goes before the server it talks to, and
    // the environment is restored last.
    ScopedEnvironment environment;
    LoopbackHttpServer server;
    VoiceCommandCenter centre;
};

} // namespace tarnwick::test
