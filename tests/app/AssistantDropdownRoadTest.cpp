#include "MenuBarFixture.h"

#include "agent/backends/OllamaClient.h"
#include "agent/backends/VoiceCommand.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedEnvironment.h"
#include "ui/command/AssistantDropdown.h"
#include "ui/command/AssistantDropdownPanel.h"
#include "ui/command/AssistantPhaseView.h"
#include "ui/command/FilterRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = VoiceSession::Phase::Kind;
using Answer = test::LoopbackHttpServer::Answer;

// The window's command field and the card under it, in front of a loopback
// server that answers like the local model server.
class AssistantDropdownRoadTest : public test::MenuBarTest {
protected:
    void SetUp() override
    {
        environment.set("VL_MEMORY_GB", "16");
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
        defaults.set(QString::fromLatin1(VoiceCommand::kModelKey), u"qwen3-vl:8b"_s);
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
    FilterRow& row()
    {
        for (FilterRow* shown : main->findChildren<FilterRow*>())
            if (shown->isVisible())
                return *shown;
        ADD_FAILURE() << "no command field";
        return *main->findChild<FilterRow*>();
    }
    VoiceSession* session() const { return VoiceCommandCenter::shared().session(); }
    AssistantDropdownPanel& panel() const { return AssistantDropdownPanel::shared(); }
    SheetButton* cardButton(const QString& title)
    {
        if (!panel().card())
            return nullptr;
        for (SheetButton* button : panel().card()->phaseView().buttons())
            if (button->text() == title && button->isVisible())
                return button;
        return nullptr;
    }

    test::ScopedEnvironment environment;
    test::LoopbackHttpServer server;
};

TEST_F(AssistantDropdownRoadTest, ThePlanHangsUnderTheFieldRunsOnAClickAndIsUndoneFromTheCard)
{
    answerPlan(R"({"steps":[{"tool":"create_folders","folders":["Archive"]},)"
               R"({"tool":"move","kinds":["pdf"],"inside":"Archive"}]})");
    QLineEdit& field = row().editor();
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClicks(&field, u"move the PDFs to Archive"_s);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), &field) << "the session's focus request keeps the typing in the field shown";
    EXPECT_FALSE(panel().isShown()) << "an idle session shows no card";
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::plan; }));
    ASSERT_TRUE(test::spinUntil([&] { return panel().isShown() && cardButton(u"Run"_s); }));

    // Under the field, 6 points down, inside the window, as wide as the field
    // or 360.
    const QRect fieldFrame(row().mapTo(main.get(), QPoint(0, 0)), row().size());
    AssistantDropdown* card = panel().card();
    EXPECT_EQ(card->window(), main.get());
    const QRect shown(card->mapTo(main.get(), card->cardRect().topLeft()), card->cardRect().size());
    EXPECT_EQ(shown.top(), fieldFrame.bottom() + 1 + 6);
    EXPECT_EQ(shown.width(), std::max(360, fieldFrame.width()));
    EXPECT_LE(shown.right(), main->width() - 8);
    EXPECT_EQ(card->phaseView().titleText().text(), u"2 steps — check them and press Run · qwen3-vl:8b"_s);
    // The card is as tall as its parts: the buttons keep their height.
    EXPECT_EQ(cardButton(u"Run"_s)->height(), int(SheetButtonStyle::kHeight));
    EXPECT_EQ(card->cardRect().height(), card->phaseView().heightForWidth(card->cardRect().width()));

    QTest::mouseClick(cardButton(u"Run"_s), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &field) << "typing stays in the field";
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::done; }));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/Archive/report.pdf"));
    ASSERT_TRUE(test::spinUntil([&] { return cardButton(u"Undo"_s) != nullptr; }));
    EXPECT_EQ(panel().card()->phaseView().titleText().text(), u"Done"_s);

    QTest::mouseClick(cardButton(u"Undo"_s), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &field);
    ASSERT_TRUE(test::spinUntil([&] { return session()->phase().kind == Kind::message; }));
    EXPECT_TRUE(QFileInfo::exists(temp / "Left/report.pdf"));
    EXPECT_FALSE(QFileInfo::exists(temp / "Left/Archive"));
    EXPECT_TRUE(panel().isShown()) << "the card says how the undo went";

    QTest::keyClick(&field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(panel().isShown());
}

} // namespace
} // namespace tarnwick
