/*
 * Follows file-check reports on their way to a chat model and back: lines for items, a digest for
 * each report, the system message, then whole explain() calls. Those calls go to a small HTTP
 * server on the same machine, whose answer has to be set before the call and which keeps the
 * requests for the test to read. No failing report, an unusable answer and a server in trouble all
 * end the same way, as an empty optional.
 */
#include "agent/services/CheckExplainer.h"

#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

using Preflight::Status;
using test::LoopbackHttpServer;

const QString kModel = u"qwen2.5vl:7b"_s;

// The found value is "found" throughout, so a line differs only by name, expected value and fix.
Preflight::Item item(const QString& name, Status status, const QString& expected = {}, const QString& fix = {})
{
    return {Preflight::Section::video, u"CODE"_s, name, u"found"_s, status, expected, fix, {}};
}

// Nothing needs to exist at this path; the digest shows only its last part, such as "spot.mov".
Preflight::Report report(const QString& file, const QList<Preflight::Item>& items)
{
    Preflight::Report made;
    made.url = QUrl::fromLocalFile(u"/work/delivery/"_s + file);
    made.kind = Preflight::Kind::video;
    made.profileName = u"TV HD 25 Master"_s;
    made.items = items;
    return made;
}

// The chat server on 127.0.0.1 answering with the content given, and the
// requests it got.
class CheckExplainerTest : public testing::Test {
protected:
    // The content is a string inside the server's JSON, so a JSON answer from the model is JSON
    // within JSON and has to be parsed a second time. A later call replaces the earlier answer.
    void answerWith(const QString& content)
    {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", content}}}};
        server->answer("/api/chat",
                       LoopbackHttpServer::Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }

    std::optional<QString> explained(const QList<Preflight::Report>& reports, const QString& language = u"en"_s,
                                     OllamaClient::Timeouts timeouts = {})
    {
        return test::runTask(explain(reports, language, kModel, OllamaClient(base, timeouts)));
    }

    QList<LoopbackHttpServer::Request> chats() const { return server->requests("/api/chat"); }

    // Reads the first request, so a test has to be sure that one was made.
    QJsonArray sentMessages() const
    {
        return QJsonDocument::fromJson(chats().at(0).body).object().value("messages").toArray();
    }

    // Held by pointer so that a test can shut the server down halfway. The address below is taken
    // while it runs and stays usable as a dead address afterwards.
    std::unique_ptr<LoopbackHttpServer> server = std::make_unique<LoopbackHttpServer>();
    QUrl base = server->base();
};

TEST_F(CheckExplainerTest, ItemLinesLeaveOutWhatIsEmpty)
{
    const struct {
        QString expected;
        QString fix;
        QString line;
    } cases[] = {
        {{}, {}, u"- Frame rate: found"_s},
        {u"25 fps"_s, {}, u"- Frame rate: found (expected 25 fps)"_s},
        {{}, u"Re-export at 25 fps"_s, u"- Frame rate: found; fix: Re-export at 25 fps"_s},
        {u"25 fps"_s, u"Re-export at 25 fps"_s, u"- Frame rate: found (expected 25 fps); fix: Re-export at 25 fps"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemLine(item(u"Frame rate"_s, Status::fail, c.expected, c.fix)), c.line) << c.line.toStdString();
}

// Of ten checks the odd ones fail and the even ones warn. The heading counts all five errors,
// checks 7 and 9 among them, though the list ends after six; the passing and info items take none
// of the six places.
TEST_F(CheckExplainerTest, ADigestListsTheFirstSixItemsThatWarnOrFail)
{
    QList<Preflight::Item> items{item(u"Container"_s, Status::pass), item(u"Codec"_s, Status::info)};
    for (int index = 1; index <= 10; ++index)
        items.append(item(u"Check %1"_s.arg(index), index % 2 ? Status::fail : Status::warn));
    EXPECT_EQ(reportDigest(report(u"spot.mov"_s, items)),
              u"spot.mov — FAIL (5 errors) (profile: TV HD 25 Master)\n"
              u"- Check 1: found\n- Check 2: found\n- Check 3: found\n"
              u"- Check 4: found\n- Check 5: found\n- Check 6: found"_s);
}

// The code is matched as written: "RU" in capitals falls back to English just like the unlisted
// "de".
TEST_F(CheckExplainerTest, TheLanguageNameFollowsTheCodeAndIsEnglishForAnyOther)
{
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"ru", "Russian"}, {"cs", "Czech"}, {"en", "English"}, {"de", "English"}, {"RU", "English"}};
    for (const auto& c : cases)
        EXPECT_EQ(explainerSystemMessage(QString::fromLatin1(c.code)),
                  u"You explain file checks to a designer in "_s + QString::fromLatin1(c.name)
                      + u". Return JSON {\"summary\": \"...\"}: 2–4 short sentences — what fails across the files, "
                        u"why it matters for delivery, and how to fix it. Plain words, no lists, don't repeat every "
                        u"file."_s)
            << c.code;
}

TEST_F(CheckExplainerTest, ReportsThatPassAskNothing)
{
    // The server is ready to answer, so an empty result can only mean that nothing was asked. A
    // report without items counts as passing too.
    answerWith(uR"({"summary": "All fine."})"_s);
    const QList<Preflight::Report> passing{report(u"a.mov"_s, {item(u"Codec"_s, Status::pass)}),
                                           report(u"b.mov"_s, {item(u"Codec"_s, Status::info)}),
                                           report(u"c.mov"_s, {})};
    EXPECT_EQ(explained(passing), std::nullopt);
    EXPECT_EQ(explained({}), std::nullopt);
    EXPECT_TRUE(chats().isEmpty());
}

TEST_F(CheckExplainerTest, TheFirstTwelveFailingReportsAreSentWithTheSchemaAndTheAnswerIsTrimmed)
{
    answerWith(u"{\"summary\": \"  The frame rate is off; re-export at 25 fps.\\n\"}"_s);
    // One passing report and thirteen failing ones. The passing one is skipped without using up a
    // place, so cut1 to cut12 are sent and cut13 is dropped.
    QList<Preflight::Report> reports{report(u"fine.mov"_s, {item(u"Codec"_s, Status::pass)})};
    for (int index = 1; index <= 13; ++index)
        reports.append(report(u"cut%1.mov"_s.arg(index), {item(u"Frame rate"_s, Status::fail, u"25 fps"_s)}));

    EXPECT_EQ(explained(reports, u"de"_s), u"The frame rate is off; re-export at 25 fps."_s);
    ASSERT_EQ(chats().size(), 1);
    // Compared as raw bytes because QJsonObject sorts its keys: once parsed, the order in which
    // the schema was sent would be lost.
    const QByteArray raw = chats().at(0).body;
    EXPECT_TRUE(raw.contains(R"("format":{"type":"object","properties":{"summary":{"type":"string"}},"required":["summary"]})"))
        << "the schema as written, members in order";
    const QJsonObject body = QJsonDocument::fromJson(raw).object();
    EXPECT_EQ(body.value("model").toString(), kModel);
    EXPECT_EQ(body.value("options").toObject().value("num_predict").toInt(), 1500);
    const QJsonArray messages = sentMessages();
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("role").toString(), u"system"_s);
    // The call asked for "de", which has no name of its own, so the message equals the English
    // one.
    EXPECT_EQ(messages[0].toObject().value("content").toString(), explainerSystemMessage(u"en"_s));
    EXPECT_EQ(messages[1].toObject().value("role").toString(), u"user"_s);
    QStringList digests;
    for (int index = 1; index <= 12; ++index)
        digests.append(u"cut%1.mov — FAIL (1 error) (profile: TV HD 25 Master)\n"
                       u"- Frame rate: found (expected 25 fps)"_s.arg(index));
    EXPECT_EQ(messages[1].toObject().value("content").toString(), digests.join(u"\n\n"_s));
}

// The server answers properly each time, and only the content is unusable: blank, a number,
// another key, an array or plain words. The last case shows that the same setup does give a text.
// The report has a warning only, which is enough to be asked about.
TEST_F(CheckExplainerTest, AnAnswerWithoutATextSummaryIsNoExplanation)
{
    const QList<Preflight::Report> failing{report(u"a.mov"_s, {item(u"Codec"_s, Status::warn)})};
    const struct {
        QString content;
        std::optional<QString> explanation;
    } cases[] = {
        {uR"({"summary": "   "})"_s, std::nullopt},
        {uR"({"summary": " \n\t"})"_s, std::nullopt},
        {uR"({"summary": 3})"_s, std::nullopt},
        {uR"({"text": "Fix the codec."})"_s, std::nullopt},
        {uR"(["Fix the codec."])"_s, std::nullopt},
        {u"Fix the codec."_s, std::nullopt},
        {uR"({"summary": "Fix the codec."})"_s, u"Fix the codec."_s},
    };
    for (const auto& c : cases) {
        answerWith(c.content);
        EXPECT_EQ(explained(failing), c.explanation) << c.content.toStdString();
    }
}

TEST_F(CheckExplainerTest, AFailingOrSilentServerGivesNoExplanation)
{
    const QList<Preflight::Report> failing{report(u"a.mov"_s, {item(u"Codec"_s, Status::fail)})};

    // The model is not on the server.
    server->answer("/api/chat", LoopbackHttpServer::Answer::json(R"({"error": "model 'qwen2.5vl:7b' not found"})", 404,
                                                                 "Not Found"));
    EXPECT_EQ(explained(failing), std::nullopt);

    // A server that never answers, past the client's deadline.
    server->answer("/api/chat", LoopbackHttpServer::Answer::silence());
    OllamaClient::Timeouts shortWait;
    // Keeps the wait for the silent server short; the other calls use the client's own times.
    shortWait.chat = 300ms;
    EXPECT_EQ(explained(failing, u"en"_s, shortWait), std::nullopt);

    // No server at that address any more.
    server.reset();
    EXPECT_EQ(explained(failing), std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
