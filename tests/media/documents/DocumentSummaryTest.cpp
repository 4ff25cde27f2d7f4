/*
 * Checks how DocumentIndex::summary asks a language model about a document, and what it keeps of
 * the answer. A loopback server stands in for Ollama's /api/chat: a test sets the reply, calls
 * summary() and then looks at the result and at the recorded requests. The number of requests is
 * the evidence for caching, because a stored summary is returned without a new one. The reading of
 * the model's answer is also tested by itself, without server or index.
 */
#include "media/documents/DocumentIndex.h"
#include "media/documents/DocumentSummary.h"
#include "platform/files/NativePath.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

// Compared with the raw request body as text. Parsing it first would hide a change of order, since
// QJsonObject sorts its keys and would put "properties" ahead of "type".
constexpr const char* kSchema =
    R"({"type":"object","properties":{"type":{"type":"string","enum":["invoice","receipt","contract","offer","brief","presentation","report","letter","cv","manual","form","other"]},"summary":{"type":"string"},"keywords":{"type":"array","items":{"type":"string"},"maxItems":6}},"required":["type","summary","keywords"]})";

class DocumentSummaryTest : public test::TempFolderTest {
protected:
    // Wraps `content` as the assistant's message. The model's JSON travels as a string inside the
    // reply's JSON, so it is parsed twice on the way back. A later call replaces the reply, which
    // lets one test go from a bad answer to a good one.
    void answerWith(const QByteArray& content)
    {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", QString::fromUtf8(content)}}}};
        server.answer("/api/chat", Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }

    // Waits for the task and hands back its result. The model name stays the same, so in these
    // tests a stored summary can differ by file and language alone.
    std::optional<VisionDescription> summary(const QUrl& file, const QString& lang)
    {
        return test::runTask(index.summary(file, lang, u"llama3"_s, OllamaClient(server.base())));
    }

    // The messages of the chat request with this number, counted from 0 in the order of arrival.
    // Message 0 holds the instructions and message 1 the document.
    QJsonArray messages(qsizetype request) const
    {
        return QJsonDocument::fromJson(server.requests("/api/chat").at(request).body).object().value("messages").toArray();
    }

    LoopbackHttpServer server;
    // `temp` belongs to the base fixture and therefore exists before the database path is built
    // from it. Declared after the server, the index is also destroyed before it.
    DocumentIndex index{temp / u"index.sqlite"_s};
};

TEST_F(DocumentSummaryTest, TheModelIsAskedWithThePromptTheSchemaAndTheStartOfTheText)
{
    // 41 characters repeated 200 times make 8200, well over the 6000 that are sent. The cut falls
    // 14 characters into the 147th repeat (146 × 41 = 5986), right after "Invoice number".
    const QString text = u"Invoice number 17 for the spring season. "_s.repeated(200);
    const QUrl file = fileURL(temp.file(u"Invoice 17.txt"_s, text.toUtf8()));
    answerWith(R"({"type":"invoice","summary":"An invoice.","keywords":["invoice"]})");
    ASSERT_TRUE(summary(file, u"cs"_s));

    const QList<LoopbackHttpServer::Request> requests = server.requests("/api/chat");
    ASSERT_EQ(requests.size(), 1);
    // The schema goes out as written, its keys in their order.
    EXPECT_TRUE(requests[0].body.contains(QByteArray("\"format\":") + kSchema)) << requests[0].body.toStdString();
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    // A missing option would read as 0 here, so these lines also prove that both options are sent.
    EXPECT_EQ(body.value("options").toObject().value("num_predict").toInt(), 1500);
    EXPECT_EQ(body.value("options").toObject().value("num_ctx").toInt(), 8192);
    EXPECT_EQ(messages(0)[0].toObject().value("content").toString(),
              u"You read the start of a document for a file manager and return JSON only.\n"
              "- type: one of invoice, receipt, contract, offer, brief, presentation, report, letter, cv, manual, form, other.\n"
              "- summary: 1–2 sentences in Czech: what it is, who it is from or for, key amounts and dates if there are any.\n"
              "- keywords: 3–6 keywords in Czech, lowercase."_s);
    // The file name goes ahead of the text, parted from it by a blank line, so the model sees it
    // as well.
    EXPECT_EQ(messages(0)[1].toObject().value("content").toString(),
              u"File: Invoice 17.txt\n\n"_s + text.trimmed().left(6000));
}

TEST_F(DocumentSummaryTest, EachLanguageHasItsOwnStoredSummary)
{
    const QUrl file = fileURL(temp.file(u"offer.md"_s, "Offer for the new office chairs, valid until May."));
    // Leaves out the role that answerWith() sends; the message content alone has to be enough.
    const auto chat = [](const char* summary) {
        const QJsonObject message{{"message", QJsonObject{{"content", QString::fromUtf8(summary)}}}};
        return Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact));
    };
    // Replies are handed out in this order, so the calls below must stay in the order cs, en, de.
    server.answerInTurn("/api/chat", {chat(R"({"type":"offer","summary":"Nabídka židlí.","keywords":["židle"]})"),
                                      chat(R"({"type":"offer","summary":"Chairs offer.","keywords":["chairs"]})"),
                                      chat(R"({"type":"offer","summary":"Stühle.","keywords":["stühle"]})")});
    EXPECT_EQ(summary(file, u"cs"_s), (VisionDescription{u"offer"_s, u"Nabídka židlí."_s, {u"židle"_s}}));
    EXPECT_EQ(summary(file, u"en"_s), (VisionDescription{u"offer"_s, u"Chairs offer."_s, {u"chairs"_s}}));
    EXPECT_EQ(summary(file, u"de"_s), (VisionDescription{u"offer"_s, u"Stühle."_s, {u"stühle"_s}}));
    ASSERT_EQ(server.requests("/api/chat").size(), 3);
    // "de" is worded in English and kept under its own code.
    EXPECT_TRUE(messages(2)[0].toObject().value("content").toString().contains(u"sentences in English"_s));

    // Stored: asked again, nothing goes to the model.
    EXPECT_EQ(summary(file, u"cs"_s), (VisionDescription{u"offer"_s, u"Nabídka židlí."_s, {u"židle"_s}}));
    // Asking for "de" again shows that its summary was not stored as the English one, although
    // both prompts ask for English: the expected text is the third reply and not the second.
    EXPECT_EQ(summary(file, u"de"_s), (VisionDescription{u"offer"_s, u"Stühle."_s, {u"stühle"_s}}));
    EXPECT_EQ(server.requests("/api/chat").size(), 3);

    // A changed file is summarised again.
    const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    // Changes the modification time and nothing else: UTIME_OMIT leaves the access time alone, and
    // 2000000000 seconds falls in the year 2033, clearly apart from the time the file was written.
    // The content is the same, so the new time alone must make the stored summary stale.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(localPath(file)).constData(), later, 0), 0);
    // The result is ignored because the request count on the next line is what tells whether the
    // model was asked.
    summary(file, u"cs"_s);
    EXPECT_EQ(server.requests("/api/chat").size(), 4);
}

TEST(DocumentSummaryAnswerTest, TheAnswerIsReadLeniently)
{
    // Type and keywords are lowercased and the summary is trimmed. A missing type or one that is
    // not a string becomes "other", yet "memo" is kept although the schema does not list it. A
    // field of the wrong kind is emptied without losing the rest, and a single number among the
    // keywords leaves none of them, not even "a". An answer that is not a JSON object gives
    // nullopt.
    const struct {
        const char* answer;
        std::optional<VisionDescription> read;
    } table[] = {
        {R"({"type":"Contract","summary":"  A lease.  \n","keywords":["Lease","FLAT"]})",
         VisionDescription{u"contract"_s, u"A lease."_s, {u"lease"_s, u"flat"_s}}},
        {R"({"summary":"Untyped.","keywords":[]})", VisionDescription{u"other"_s, u"Untyped."_s, {}}},
        {R"({"type":7,"summary":["no"],"keywords":"one"})", VisionDescription{u"other"_s, QString(), {}}},
        {R"({"type":"memo","summary":"S.","keywords":["a",2]})", VisionDescription{u"memo"_s, u"S."_s, {}}},
        {R"(["invoice","an array"])", std::nullopt},
        {R"(Sure! Here is the JSON)", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(DocumentSummary::parsed(QString::fromUtf8(row.answer)), row.read) << row.answer;
}

TEST_F(DocumentSummaryTest, NothingIsStoredWhenThereIsNoSummary)
{
    // With 19 characters the text is too short to be worth a question, so the model is not
    // contacted at all.
    const QUrl shortText = fileURL(temp.file(u"short.txt"_s, "nineteen characters"));
    EXPECT_EQ(summary(shortText, u"en"_s), std::nullopt);
    EXPECT_TRUE(server.requests("/api/chat").isEmpty());

    const QUrl report = fileURL(temp.file(u"report.txt"_s, "The yearly report of the garden club, 2024."));
    // Valid JSON but an array, so there is no summary to keep. The same file and language are
    // asked for three times from here on.
    answerWith(R"(["report"])");
    EXPECT_EQ(summary(report, u"en"_s), std::nullopt);
    // An error from the server must likewise leave nothing stored, or the next call would not
    // reach the model.
    server.answer("/api/chat", Answer::json(R"({"error":"model 'llama3' not found"})", 404, "Not Found"));
    EXPECT_EQ(summary(report, u"en"_s), std::nullopt);
    answerWith(R"({"type":"report","summary":"The club's report.","keywords":["garden"]})");
    EXPECT_EQ(summary(report, u"en"_s), (VisionDescription{u"report"_s, u"The club's report."_s, {u"garden"_s}}));
    // Three requests for three calls: neither failure was remembered, and the good answer came
    // from a fresh question.
    EXPECT_EQ(server.requests("/api/chat").size(), 3);
}

} // namespace
} // namespace tarnwick
