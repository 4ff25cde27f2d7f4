/*
 * Checks how a picture or video is described by a vision model on an Ollama server. The first
 * tests take the parts one by one: the prompt, the cleaning of names, the reading of an answer and
 * the request body. The fixture tests run the whole describe call against a local HTTP server
 * whose answers they set and whose requests they count. The index connects the calls: a caption
 * stored for the same file, time and languages is returned without another request, so the request
 * count shows whether the index or the server answered.
 */
#include "search/vlm/VisionDescriber.h"

#include "VisionFixtures.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VisionLM {
namespace {

using test::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;

// Kept as text because the request is compared byte by byte. A QJsonObject would sort its keys and
// put "description" before "name", so the schema cannot be rebuilt through one and still match.
constexpr const char* kSchema =
    R"({"type":"object","properties":{"name":{"type":"string"},"description":{"type":"string"},"tags":{"type":"array","items":{"type":"string"},"maxItems":8}},"required":["name","description","tags"]})";

TEST(VisionPrompts, TheNameLineNamesItsLanguageAndExamplesAndTheTextLanguageStaysPlain)
{
    // The first language is for the file name, the second for the description and tags. The whole
    // text is compared here, so any change of wording in the picture prompt has to be made in this
    // test too.
    const QString english = picturePrompt({u"en"_s, u"en"_s});
    EXPECT_EQ(english,
              u"You look at one picture for a file manager and return JSON only.\n"
              "- name: a short file name written in English, 2–5 words, lowercase, no extension, no punctuation, "
              "saying what is shown: \"owl close up\", \"red car night street\", \"logo on white\". For a layout or "
              "banner, name the brand or headline if readable.\n"
              "- description: one sentence in English — what is shown, the setting, the style.\n"
              "- tags: 4–8 keywords in English, lowercase, one or two words each: objects, scene, colours, style."_s);

    const QString russian = videoPrompt({u"ru"_s, u"ru"_s});
    EXPECT_TRUE(russian.startsWith(u"You see a contact sheet of one video: numbered frames from its shots, in order "
                                   "(1 is the start). Return JSON only.\n"_s));
    EXPECT_TRUE(russian.contains(u"written in Russian (not English), 2–6 words"_s));
    EXPECT_TRUE(russian.contains(u"«сова крупным планом», «красная машина ночью», «логотип на белом»."_s));
    EXPECT_TRUE(russian.contains(u"one or two sentences in Russian — "_s));
    EXPECT_FALSE(russian.contains(u"Russian (not English) —"_s)) << "the text language has no addition";

    // Mixed languages show that the two are independent: the name line and its examples turn Czech
    // while the description stays English.
    const QString czech = picturePrompt({u"cs"_s, u"en"_s});
    EXPECT_TRUE(czech.contains(u"written in Czech (not English)"_s));
    EXPECT_TRUE(czech.contains(u"«sova zblízka», «červené auto v noci», «logo na bílém»"_s));
    EXPECT_TRUE(czech.contains(u"one sentence in English"_s));
    // Any other code is English, and a name code other than "en" says so.
    EXPECT_TRUE(picturePrompt({u"de"_s, u"fr"_s}).contains(u"written in English (not English)"_s));
    EXPECT_TRUE(picturePrompt({u"de"_s, u"fr"_s}).contains(u"one sentence in English — "_s));
}

TEST(VisionAnswers, NamesAreCleanedToWordsOfAtMostSixtyCharacters)
{
    struct Case {
        QString proposed;
        QString cleaned;
    };
    const std::vector<Case> cases{
        {u"Owl.JPG"_s, u"owl jpg"_s},
        {u"«Red  car» at night!"_s, u"red car at night"_s},
        {u"a/b\\c:d \"e\" (f) [g] {h} <i> j|k *l? m; n, o'p “q”"_s, u"a b c d e f g h i j k l m n o p q"_s},
        {QString(59, u'a') + u" bbbbbbbbbbbbbbbbbbbb"_s, QString(59, u'a')},
        {u"Ünïcode  Straße"_s, u"ünïcode straße"_s},
        {u"?!."_s, QString()},
    };
    for (const Case& one : cases)
        EXPECT_EQ(cleanName(one.proposed), one.cleaned) << one.proposed.toStdString();
}

TEST(VisionAnswers, AnAnswerReadsAsADescriptionOnlyWhenItSaysSomething)
{
    struct Case {
        const char* name;
        QString answer;
        std::optional<VisionDescription> read;
    };
    const QString thirtyOne(31, u'x');
    const std::vector<Case> cases{
        {"good", uR"({"name":"Owl.JPG","description":"  An owl at night.\n","tags":["Owl","owl ","","night"]})"_s,
         VisionDescription{u"owl jpg"_s, u"An owl at night."_s, {u"owl"_s, u"night"_s}}},
        {"long tag", uR"({"name":"owl","description":"","tags":[")"_s + thirtyOne + uR"(","night"]})"_s,
         VisionDescription{u"owl"_s, QString(), {u"night"_s}}},
        {"twelve tags keep eight",
         uR"({"name":"x","description":"d","tags":["a","b","c","d","e","f","g","h","i","j","k","l"]})"_s,
         VisionDescription{u"x"_s, u"d"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s}}},
        {"mixed list gives no tags", uR"({"name":"owl","description":"d","tags":["a",3,"b"]})"_s,
         VisionDescription{u"owl"_s, u"d"_s, {}}},
        {"description only", uR"({"description":"Only this."})"_s, VisionDescription{QString(), u"Only this."_s, {}}},
        {"punctuation name and no description", uR"({"name":"?!","description":"","tags":["a"]})"_s, std::nullopt},
        {"empty object", u"{}"_s, std::nullopt},
        {"a list", uR"(["owl"])"_s, std::nullopt},
        {"plain text", u"An owl."_s, std::nullopt},
    };
    for (const Case& one : cases)
        EXPECT_EQ(parseAnswer(one.answer), one.read) << one.name;
}

TEST(VisionRequests, TheBodyCarriesTheSchemaAsWrittenAndThePictureOnTheUserMessage)
{
    const QByteArray body = requestBody(u"llava"_s, u"Prompt"_s, u"owl.png"_s, "QUJD");
    EXPECT_TRUE(body.contains(QByteArray("\"format\":") + kSchema)) << body.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    // It must be there as an explicit false: a missing key would not compare equal, and Ollama
    // streams its reply in pieces unless told otherwise.
    EXPECT_EQ(object.value("stream"), false);
    EXPECT_EQ(object.value("options").toObject().value("num_predict").toInt(), 1500);
    EXPECT_EQ(object.value("options").toObject().value("num_ctx").toInt(), 8192);
    EXPECT_EQ(object.value("options").toObject().value("temperature").toInt(), 0);
    const QJsonArray messages = object.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("content").toString(), u"Prompt"_s);
    EXPECT_EQ(messages[1].toObject().value("content").toString(), u"File: owl.png"_s);
    EXPECT_EQ(messages[1].toObject().value("images").toArray(), QJsonArray{u"QUJD"_s});

    // This model gets a third message after the user's. The picture has to stay on the user
    // message and must not move to the last one. The capitals in the name do not keep the model
    // from being recognised.
    const QJsonArray qwen = QJsonDocument::fromJson(requestBody(u"Qwen3-VL:8b"_s, u"P"_s, u"a.png"_s, "QUJD"))
                                .object()
                                .value("messages")
                                .toArray();
    ASSERT_EQ(qwen.size(), 3);
    EXPECT_EQ(qwen[1].toObject().value("images").toArray(), QJsonArray{u"QUJD"_s}) << "the user message, second of three";
    EXPECT_FALSE(qwen[2].toObject().contains("images"));
}

class VisionDescribeTest : public test::TempHomeTest {
protected:
    // Files added to this set count as lying in the cloud. Each test starts with an empty set.
    void SetUp() override { placeholders = std::make_shared<test::NamedPlaceholders>(); }

    // The server wraps `content` as the assistant's message of a chat reply. `content` is itself
    // JSON in a string, so it is parsed separately from the reply around it. Another call replaces
    // the answer for later requests.
    void answerWith(const QByteArray& content)
    {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", QString::fromUtf8(content)}}}};
        server.answer("/api/chat", Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    std::optional<VisionDescription> describe(const QUrl& file, Languages languages = {u"en"_s, u"en"_s},
                                              const QString& model = u"llava"_s)
    {
        // The client is new for each call, while the index is the fixture's; that is how a second
        // call can find the caption stored by the first. The name is qualified because this helper
        // hides the function it calls.
        return test::runTask(VisionLM::describe(file, languages, model, OllamaClient(server.base()), index, placeholders));
    }
    QList<LoopbackHttpServer::Request> requests() const { return server.requests("/api/chat"); }
    QJsonArray messages(qsizetype request) const
    {
        return QJsonDocument::fromJson(requests().at(request).body).object().value("messages").toArray();
    }
    // The picture the request carried.
    QImage sentPicture(qsizetype request) const
    {
        // Looks through the messages instead of assuming a position, as their number depends on
        // the model.
        const QJsonArray list = messages(request);
        for (const QJsonValue& message : list)
            if (message.toObject().contains("images")) {
                // QBuffer only points to these bytes, so they need a variable that lives until the
                // reader is done.
                QByteArray bytes = QByteArray::fromBase64(message.toObject().value("images").toArray()[0].toString().toLatin1());
                QBuffer buffer(&bytes);
                QImageReader reader(&buffer, "jpeg");
                return reader.read();
            }
        return {};
    }
    QString picture(const QString& name, QSize size = {1200, 800})
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::solid(size, Qt::darkGreen).save(path, "png"));
        return path;
    }
    static void setTime(const QString& path, double seconds)
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on and is marked
        // as failed.
        ASSERT_TRUE(test::setModificationTime(nativePath(path), seconds));
    }

    LoopbackHttpServer server;
    // The base class has already made the temporary folder when this member opens its file there.
    VisualIndex index{temp / u"visual-index.sqlite"_s};
    std::shared_ptr<test::NamedPlaceholders> placeholders;
};

TEST_F(VisionDescribeTest, AnUnchangedFileIsAskedOnceAndAChangeOfASecondAsksAgain)
{
    const QString owl = picture(u"owl.png"_s);
    // A fixed time, so that the steps of half a second and one second below do not depend on when
    // the test runs.
    setTime(owl, 1'700'000'000);
    answerWith(R"({"name":"Owl close up","description":"An owl.","tags":["owl"]})");
    const std::optional<VisionDescription> first = describe(fileURL(owl));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, u"owl close up"_s);
    EXPECT_EQ(describe(fileURL(owl)), first);
    EXPECT_EQ(requests().size(), 1) << "the stored caption answers";

    const QImage sent = sentPicture(0);
    // 1200 × 800 scaled to a width of 640 gives a height of 426.7, rounded to 427.
    EXPECT_EQ(sent.size(), QSize(640, 427)) << "a preview of at most 640 pixels";
    EXPECT_TRUE(messages(0)[0].toObject().value("content").toString().startsWith(u"You look at one picture"_s));
    EXPECT_EQ(messages(0)[1].toObject().value("content").toString(), u"File: owl.png"_s);

    setTime(owl, 1'700'000'000.5);
    EXPECT_EQ(describe(fileURL(owl)), first) << "within a second is unchanged";
    EXPECT_EQ(requests().size(), 1);
    // This is only half a second after the last time seen, but a full second after the one the
    // caption was asked with, and that one counts. The new answer is set before the call, so the
    // name "barn owl" proves that the server was asked.
    setTime(owl, 1'700'000'001);
    answerWith(R"({"name":"barn owl","description":"A barn owl.","tags":["owl","barn"]})");
    const std::optional<VisionDescription> second = describe(fileURL(owl));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, u"barn owl"_s);
    EXPECT_EQ(requests().size(), 2);
    EXPECT_EQ(describe(fileURL(owl)), second) << "the row was replaced";
    EXPECT_EQ(requests().size(), 2);
}

TEST_F(VisionDescribeTest, EachPairOfLanguagesIsAskedAndStoredOnItsOwn)
{
    const QString owl = picture(u"owl.png"_s);
    answerWith(R"({"name":"сова","description":"An owl.","tags":[]})");
    ASSERT_TRUE(describe(fileURL(owl), {u"ru"_s, u"en"_s}));
    answerWith(R"({"name":"owl","description":"An owl.","tags":[]})");
    ASSERT_TRUE(describe(fileURL(owl), {u"en"_s, u"en"_s}));
    EXPECT_EQ(requests().size(), 2);
    // The server would now answer "owl" to anyone, so "сова" can only come from the row stored for
    // Russian names. The second pair did not overwrite it.
    EXPECT_EQ(describe(fileURL(owl), {u"ru"_s, u"en"_s})->name, u"сова"_s);
    EXPECT_EQ(describe(fileURL(owl), {u"en"_s, u"en"_s})->name, u"owl"_s);
    EXPECT_EQ(requests().size(), 2);
}

TEST_F(VisionDescribeTest, AnswersThatSayNothingAndAnUnreachableServerStoreNothing)
{
    const QString owl = picture(u"owl.png"_s);
    // Each answer arrives as a proper reply, but none gives a usable name or description. Were one
    // stored, the next call would not ask, and the count would stay below four.
    for (const QByteArray& answer : {QByteArray("{}"), QByteArray("[\"owl\"]"), QByteArray("An owl."),
                                     QByteArray(R"({"name":"?!","description":"","tags":[]})")}) {
        answerWith(answer);
        EXPECT_EQ(describe(fileURL(owl)), std::nullopt) << answer.toStdString();
    }
    EXPECT_EQ(requests().size(), 4) << "nothing was stored, so each call asked";

    // The error reply is the fifth request. The two calls after it add none: one uses a client for
    // another address, and the text file gives no picture to send.
    server.answer("/api/chat", Answer::json(R"({"error":"model 'llava' not found"})", 404, "Not Found"));
    EXPECT_EQ(describe(fileURL(owl)), std::nullopt);
    const OllamaClient nowhere(QUrl(u"http://127.0.0.1:9"_s));
    EXPECT_EQ(test::runTask(VisionLM::describe(fileURL(owl), {u"en"_s, u"en"_s}, u"llava"_s, nowhere, index, placeholders)),
              std::nullopt);
    EXPECT_EQ(describe(fileURL(temp.file(u"notes.txt"_s, "text"))), std::nullopt) << "no picture, no request";
    EXPECT_EQ(requests().size(), 5);
}

TEST_F(VisionDescribeTest, AVideoIsShownAsASheetUnlessItIsInTheCloudOrHasOneFrame)
{
    const QString clip = temp / u"walk.MOV"_s;
    ASSERT_TRUE(test::makeClip(clip, {.size = {1080, 1920}, .seconds = 12, .rate = 5}));
    answerWith(R"({"name":"walk","description":"A walk.","tags":["walk"]})");
    ASSERT_TRUE(describe(fileURL(clip)));
    // Its one shot of twelve seconds gives two frames, side by side.
    EXPECT_EQ(sentPicture(0).size(), QSize(818, 412));
    EXPECT_TRUE(messages(0)[0].toObject().value("content").toString().startsWith(u"You see a contact sheet"_s));

    const QString single = temp / u"still.mp4"_s;
    // 0.04 seconds hold a single frame. It is sent without a sheet around it, yet the prompt is
    // still the one for videos.
    ASSERT_TRUE(test::makeClip(single, {.size = {320, 180}, .seconds = 0.04}));
    ASSERT_TRUE(describe(fileURL(single)));
    EXPECT_LE(sentPicture(1).width(), 400) << "the bare frame";
    EXPECT_TRUE(messages(1)[0].toObject().value("content").toString().startsWith(u"You see a contact sheet"_s));

    // A pipe in the cloud: never read, only its cached thumbnail is sent.
    const QByteArray cloud = nativePath(temp / u"cloud.mp4"_s);
    // Opening a pipe for reading waits until somebody writes to it. If describe tried to read the
    // file, the test would hang instead of passing unnoticed.
    ASSERT_EQ(::mkfifo(cloud.constData(), 0600), 0);
    placeholders->add(fileURL(cloud));
    // The thumbnail needs the pipe's own modification time to count as current. Asking for the
    // status does not open the pipe, so this call does not wait.
    struct stat status {};
    ASSERT_EQ(::stat(cloud.constData(), &status), 0);
    test::cacheThumbnail(cloud, {256, 144}, Qt::blue, status.st_mtim.tv_sec);
    ASSERT_TRUE(describe(fileURL(cloud)));
    // The thumbnail is below the limit of 640 pixels and is sent in its own size. As it is one
    // plain image, the picture prompt goes with it, although the file is a video.
    EXPECT_EQ(sentPicture(2).size(), QSize(256, 144));
    EXPECT_TRUE(messages(2)[0].toObject().value("content").toString().startsWith(u"You look at one picture"_s));
}

} // namespace
} // namespace tarnwick::VisionLM
