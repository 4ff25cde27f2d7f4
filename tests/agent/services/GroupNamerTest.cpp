/*
 * Checks how a group of pictures gets its folder name from a vision model. A local HTTP server
 * stands in for Ollama: a test sets the answer, runs nameGroup to its end and then inspects both
 * the name and the request that was sent. The files are previewed, joined into one image where
 * there are several, and sent with a prompt and the count of files. The answer is then cleaned
 * into one folder name, and a failure on the way gives no name. The answer has to be set before
 * the call that needs it.
 */
#include "agent/services/GroupNamer.h"

#include "platform/files/NativePath.h"
#include "search/vlm/VisionPreviews.h"
#include "support/LoopbackHttpServer.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::LoopbackHttpServer;

// Holds the server and the helpers that make pictures, ask for a name and read back what was sent.
// Each test gets its own fixture, so recorded requests do not carry over from one test to the
// next.
class GroupNamerTest : public test::TempHomeTest {
protected:
    // The model's answer is itself JSON, but it travels as a plain string inside the chat reply,
    // so it is encoded twice. A later call replaces the earlier answer, and the loops below rely
    // on that.
    void answerWith(const QString& content)
    {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", content}}}};
        server.answer("/api/chat", LoopbackHttpServer::Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }

    // `count` wide pictures, each its own colour.
    QList<QUrl> pictures(int count, int from = 0)
    {
        // The index gives both the file name and the colour. A second call with the same range
        // writes the same files again, so a caller that needs a further picture passes another
        // start.
        QList<QUrl> files;
        for (int index = from; index < from + count; ++index)
            files.append(fileURL(temp.file(u"shot%1.png"_s.arg(index), test::solidPicture(200, 100, colour(index), "png"))));
        return files;
    }
    // Neighbouring colours are 29 degrees of hue apart. The first six are 15, 44, 73, 102, 131 and
    // 160, well clear of the point where hue wraps at 360, so they can be compared by plain
    // difference.
    static QColor colour(int index) { return QColor::fromHsv((15 + index * 29) % 360, 255, 230); }

    std::optional<QString> name(const QList<QUrl>& files, const QString& language = u"en"_s)
    {
        return test::runTask(nameGroup(files, language, u"qwen2.5vl:7b"_s, OllamaClient(server.base())));
    }

    QJsonObject sentBody(qsizetype request = 0) const
    {
        // Requests are counted from the start of the test, and the default is the first one sent.
        // A test that asks more than once has to pass the index of the request it means.
        return QJsonDocument::fromJson(server.requests("/api/chat").at(request).body).object();
    }

    LoopbackHttpServer server;
};

TEST_F(GroupNamerTest, TwelvePicturesShowTheirFirstSixOnOneSheetAndTellTheirCount)
{
    answerWith(uR"({"name": "night streets"})"_s);
    EXPECT_EQ(name(pictures(12)), u"Night streets"_s);

    ASSERT_EQ(server.requests("/api/chat").size(), 1);
    const QByteArray raw = server.requests("/api/chat").at(0).body;
    // The raw bytes are searched because a QJsonObject sorts its keys. After parsing, the order of
    // "type" and "properties" could no longer be seen.
    EXPECT_TRUE(raw.contains(R"("format":{"type":"object","properties":{"name":{"type":"string"}},"required":["name"]})"))
        << "the schema as written, members in order";
    const QJsonObject body = sentBody();
    EXPECT_EQ(body.value("options").toObject().value("num_predict").toInt(), 1500);
    const QJsonArray messages = body.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("content").toString(), groupNamerPrompt(u"en"_s));
    const QJsonObject user = messages[1].toObject();
    EXPECT_EQ(user.value("role").toString(), u"user"_s);
    // The count is that of the whole group, although the image shows only six of its pictures.
    EXPECT_EQ(user.value("content").toString(), u"12 pictures"_s);
    EXPECT_FALSE(messages[0].toObject().contains("images"));

    const QJsonArray images = user.value("images").toArray();
    ASSERT_EQ(images.size(), 1);
    // Strict decoding gives an empty result when it meets a line break, and the next check then
    // fails. By default such characters would be skipped and the fault would go unnoticed.
    const QByteArray jpeg = QByteArray::fromBase64(images[0].toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF")) << "a JPEG, no line breaks in its Base64";
    const QImage sheet = QImage::fromData(jpeg, "JPEG");
    // Two rows of three cells 400 wide and 200 high, 6 pixels apart and
    // from the edges: six pictures, not twelve.
    ASSERT_EQ(sheet.size(), QSize(3 * 400 + 4 * VisionLM::kSheetGap, 2 * 200 + 3 * VisionLM::kSheetGap));
    for (int index = 0; index < 6; ++index) {
        // The remainder gives the column and the quotient the row. Index 4 is column 1, row 1, so
        // with a gap of 6 its centre is at x = 6 + 406 + 200 = 612 and y = 6 + 206 + 100 = 312.
        const QPoint centre(VisionLM::kSheetGap + (index % 3) * (400 + VisionLM::kSheetGap) + 200,
                            VisionLM::kSheetGap + (index / 3) * (200 + VisionLM::kSheetGap) + 100);
        const QColor seen = sheet.pixelColor(centre);
        // JPEG shifts colours a little, so the hue may be off by 8. That is far less than the 29
        // degrees between neighbours, so a swapped cell is still caught.
        EXPECT_NEAR(seen.hue(), colour(index).hue(), 8) << "cell " << index;
    }
}

TEST_F(GroupNamerTest, AGroupWhoseFirstSixFilesGiveNoPictureIsNotNamed)
{
    // The unreadable files fill the first six places, and the readable ones come after them. Later
    // files must not move up to replace those that failed.
    QList<QUrl> files;
    for (int index = 0; index < 6; ++index)
        files.append(fileURL(temp.file(u"broken%1.jpg"_s.arg(index), "no picture")));
    files.append(pictures(3));
    answerWith(uR"({"name": "Owls"})"_s);
    // A usable answer is waiting on the server, so the missing name shows that the model was not
    // asked at all. The next check confirms it.
    EXPECT_EQ(name(files), std::nullopt);
    EXPECT_TRUE(server.requests("/api/chat").isEmpty());

    // One readable picture among them is sent as it is, the count of all.
    files[4] = pictures(1, 20).first();
    // The readable picture now stands fifth, within the first six. Its start index of 20 keeps it
    // from overwriting the three pictures at the end of the list.
    EXPECT_EQ(name(files), u"Owls"_s);
    const QJsonArray messages = sentBody().value("messages").toArray();
    EXPECT_EQ(messages[1].toObject().value("content").toString(), u"9 pictures"_s);
    const QByteArray jpeg = QByteArray::fromBase64(messages[1].toObject().value("images").toArray()[0].toString().toLatin1());
    // A single picture keeps its own 200×100. On a sheet it would have been enlarged to a cell of
    // 400×200 with gaps around it.
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(200, 100));
}

TEST_F(GroupNamerTest, TheAnswerIsCleanedIntoOneFolderNameOrNothing)
{
    const QList<QUrl> files = pictures(2);
    struct Case {
        QString answer;
        std::optional<QString> name;
    };
    // Besides cleaning, the first letter is raised, in Cyrillic as well. Only an object with a
    // string under "name" counts: a number, another key, an array or bare text gives no name.
    const Case cases[] = {
        {uR"({"name": "owls/birds"})"_s, u"Owls-birds"_s},
        {uR"({"name": "портреты"})"_s, u"Портреты"_s},
        {uR"({"name": "  logos.  "})"_s, u"Logos"_s},
        {uR"({"name": ""})"_s, std::nullopt},
        {uR"({"name": " ... "})"_s, std::nullopt},
        {uR"({"name": 7})"_s, std::nullopt},
        {uR"({"title": "Owls"})"_s, std::nullopt},
        {uR"(["Owls"])"_s, std::nullopt},
        {u"Owls"_s, std::nullopt},
    };
    for (const Case& item : cases) {
        answerWith(item.answer);
        EXPECT_EQ(name(files), item.name) << item.answer.toStdString();
    }
}

TEST_F(GroupNamerTest, AHostileNameNeverLeadsOutOfTheFolderItNames)
{
    const QList<QUrl> files = pictures(1);
    // The two long names are beyond what a folder name can hold: 300 Cyrillic letters take 600
    // bytes in UTF-8.
    for (const QString& hostile : {u"../x"_s, u"a/b"_s, u"/etc/passwd"_s, u".."_s, QString(300, u'я'),
                                   QString(300, u'x')}) {
        answerWith(QString::fromUtf8(QJsonDocument(QJsonObject{{"name", hostile}}).toJson(QJsonDocument::Compact)));
        const std::optional<QString> got = name(files);
        // Refusing such a name is as good as cleaning it. The check after the loop makes sure that
        // names with a slash are not simply all refused.
        if (!got)
            continue;
        EXPECT_FALSE(got->contains(u'/')) << hostile.toStdString();
        EXPECT_NE(*got, u"."_s);
        EXPECT_NE(*got, u".."_s);
        EXPECT_FALSE(got->isEmpty());
        EXPECT_LE(got->toUtf8().size(), 255) << hostile.toStdString();
    }
    answerWith(uR"({"name": "a/b"})"_s);
    EXPECT_EQ(name(files), u"A-b"_s);
}

TEST_F(GroupNamerTest, AFailingServerNamesNothing)
{
    // Two failures are told apart here: an HTTP error with a message in its body, and a successful
    // reply whose content is empty.
    server.answer("/api/chat", LoopbackHttpServer::Answer::json(R"({"error":"model 'qwen2.5vl:7b' not found"})", 404,
                                                                "Not Found"));
    EXPECT_EQ(name(pictures(2)), std::nullopt);
    answerWith(u""_s);
    EXPECT_EQ(name(pictures(2)), std::nullopt) << "an empty answer";
}

TEST_F(GroupNamerTest, ThePromptAsksInTheLanguageOfTheCode)
{
    // The English prompt is fixed word for word, since any change in it can change what the model
    // answers. The other languages are checked only for the part that differs, and a code without
    // a language of its own falls back to English.
    EXPECT_EQ(groupNamerPrompt(u"en"_s),
              uR"(These pictures were grouped together in a file manager. Return JSON {"name": "..."}: a folder name in English, 1–3 words, first letter capitalized, a plural noun saying what they have in common ("Owls", "Night streets", "Logos", "Портреты").)"_s);
    EXPECT_TRUE(groupNamerPrompt(u"ru"_s).contains(u"a folder name in Russian, 1–3 words"_s));
    EXPECT_TRUE(groupNamerPrompt(u"cs"_s).contains(u"a folder name in Czech, 1–3 words"_s));
    EXPECT_TRUE(groupNamerPrompt(u"de"_s).contains(u"a folder name in English, 1–3 words"_s));

    answerWith(uR"({"name": "Совы"})"_s);
    EXPECT_EQ(name(pictures(1), u"ru"_s), u"Совы"_s);
    EXPECT_EQ(sentBody().value("messages").toArray()[0].toObject().value("content").toString(),
              groupNamerPrompt(u"ru"_s));
}

} // namespace
} // namespace tarnwick::Agent
