#pragma once

#include "MenuBarFixture.h"

#include "agent/backends/VoiceCommand.h"
#include "llm/clients/OllamaClient.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "ui/command/FilterRow.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarnwick::test {

// The real window with its command field in front of a loopback server that
// answers like the local model server, with the plans the test scripts, and
// two PDFs in the left pane's folder.
class CommandRoadTest : public MenuBarTest {
protected:
    using Answer = LoopbackHttpServer::Answer;

    void SetUp() override
    {
        environment.set("VL_MEMORY_GB", "16");
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
        defaults.set(QString::fromLatin1(VoiceCommand::kModelKey), QStringLiteral("qwen3-vl:8b"));
        server.answer("/api/generate", Answer::json("{}"));
        server.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"}]})"));
        server.answer("/api/version", Answer::json(R"({"version":"0.9"})"));
        temp.file("Left/report.pdf", "%PDF-1.4 report");
        temp.file("Left/invoice.pdf", "%PDF-1.4 invoice");
        MenuBarTest::SetUp();
    }
    void TearDown() override
    {
        VoiceCommandCenter::shared().closeAssistant();
        settle();
        MenuBarTest::TearDown();
    }

    void answerPlan(const QByteArray& plan)
    {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", QString::fromUtf8(plan)}}}};
        server.answer("/api/chat", Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    // The command field on screen (the header's, or the pane bar's while the
    // header lacks room).
    FilterRow& row()
    {
        for (FilterRow* shown : main->findChildren<FilterRow*>())
            if (shown->isVisible())
                return *shown;
        ADD_FAILURE() << "no command field";
        return *main->findChild<FilterRow*>();
    }
    QLineEdit& field() { return row().editor(); }
    VoiceSession* session() const { return VoiceCommandCenter::shared().session(); }

    ScopedEnvironment environment;
    LoopbackHttpServer server;
};

} // namespace tarnwick::test
