/*
 * Runs the whole analysis of a brand book, from PDF pages through requests to a fake model server
 * to the filled guide. Text and swatches are read from the PDFs first; then up to four stages ask
 * the model in a fixed order: colours, typography, logo and layout, rules. Each stage may be
 * skipped when the book gives it nothing to send, and each answer is merged into a guide the
 * caller passed in. The server records each chat body, so the tests judge both the requests and
 * the result. The last tests cover naming guides, matching files to them and telling a brand book
 * from other PDFs.
 */
#include "checks/brand/BrandBookAnalysis.h"
#include "checks/brand/BrandBookRequests.h"
#include "checks/brand/GuideFiles.h"
#include "support/FakeModelServer.h"
#include "support/PdfPages.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using namespace BrandAnalyzer;

constexpr auto kModel = "qwen3-vl:8b";

// A brand book's pages: an introduction, a palette, typography, the logo
// and its grid, and the dos and don'ts.
const QList<test::PdfPage> kBook{
    {{u"Acme brand guidelines for everyone who designs for Acme."_s}},
    {{u"Colour palette: our primary colours"_s, u"Ocean Blue #0A3D62 C100 M60 Y0 K40"_s,
      u"Sun Yellow #FFCC00 C0 M20 Y100 K0"_s}},
    {{u"Typography: headlines are set in Acme Grotesk Bold."_s, u"Body copy: Acme Serif, never in caps."_s}},
    {{u"Logo: keep a clear space of 25 % of the logo width"_s, u"around the Acme Mark, on a grid of 12 columns."_s}},
    {{u"Dos and don'ts: never stretch the logo,"_s, u"always place it on a calm background."_s}},
};

// Colours are answered by name alone. Their hex and CMYK codes have to come from the swatches read
// in the book.
const QString kColours = uR"({"primary": ["Ocean Blue"], "secondary": ["Sun Yellow"], "text": []})"_s;
// Names just the body face, although the book also speaks of headlines, so the tests can see what
// the text adds to the answer.
const QString kTypography =
    uR"({"typefaces": [{"family": "Acme Serif", "weight": "", "role": "body", "priority": 1, "usage": ""}],
        "fallbacks": [], "all_caps": "avoid", "italic": "unknown", "case": "unknown"})"_s;
// The clear space comes as a number with its unit: 25 percent of the logo width has to become the
// ratio 0.25.
const QString kLayout = uR"({"logo_name": "Acme Mark", "clear_space": {"value": 25, "unit": "percent_of_logo_width"},
                             "print_grid": {"columns": 12, "rows": 0}})"_s;
const QString kRules = uR"({"logo": {"dos": [], "donts": ["Never stretch the logo"]}})"_s;

// Gives each test its own folder, server and progress log. The server answers by the opening words
// of the system text, so changing the start of a prompt means changing the keys in SetUp as well.
class BrandBookAnalysisTest : public testing::Test {
protected:
    test::TempFolder temp;
    test::FakeModelServer server;
    QStringList progressLines;

    void SetUp() override
    {
        server.answer(u"You read a brand guide and classify"_s, kColours);
        server.answer(u"You read the typography"_s, kTypography);
        server.answer(u"You read the logo"_s, kLayout);
        server.answer(u"You read the \"Dos"_s, kRules);
    }

    // Writes real PDF files, so text extraction is part of what is tested. Another page list
    // replaces the standard book, and the file name matters because the guide records it.
    QUrl book(const QString& name, const QList<test::PdfPage>& pages = kBook)
    {
        test::writePdf(temp / name, pages, {500, 200});
        return QUrl::fromLocalFile(temp / name);
    }

    // Runs the analysis to its end and returns the guide, or lets its failure through to the test.
    // Progress lines add up over several calls within one test, as do the recorded chats.
    BrandGuide analysed(const QList<QUrl>& files, const BrandGuide& guide)
    {
        const OllamaClient client(server.base());
        // Binds client and model, so the analysis sees nothing but a function from texts to an
        // answer. The lambda carries its own copy of the client.
        const Ask asking = [client](const QString& system, const QString& prompt, const QString& schema) {
            return BrandAnalyzer::ask(system, prompt, schema, client, QString::fromLatin1(kModel));
        };
        return test::runTask(analyze(files, guide, QString::fromLatin1(kModel), asking,
                                     [this](const QString& line) { progressLines.append(line); }));
    }

    // The system texts of the chats so far, each as its first words.
    QStringList asked() const
    {
        QStringList systems;
        // The first four words are enough to tell the stages apart, and punctuation stays
        // attached, which is why the logo stage reads "You read the logo," with its comma.
        for (const QByteArray& body : server.chatBodies())
            systems.append(QJsonDocument::fromJson(body)["messages"][0]["content"].toString().section(u' ', 0, 3));
        return systems;
    }

    // The second message of a chat is the user's. A chat that was not sent gives an empty text
    // instead of an index error, so the expectation fails plainly.
    QString userText(qsizetype chat) const
    {
        return QJsonDocument::fromJson(server.chatBodies().value(chat))["messages"][1]["content"].toString();
    }
};

TEST_F(BrandBookAnalysisTest, EachStageAsksOnceAndItsReaderFillsTheGuide)
{
    const BrandGuide filled = analysed({book(u"acme.pdf"_s)}, BrandGuide(u"G"_s, u"Acme"_s));
    // One chat per stage, in this order. The list is compared whole, so a repeated or additional
    // request fails too.
    EXPECT_EQ(asked(), (QStringList{u"You read a brand"_s, u"You read the typography"_s, u"You read the logo,"_s,
                                    u"You read the \"Dos"_s}));
    EXPECT_EQ(progressLines, (QStringList{u"Reading acme.pdf…"_s, u"Qwen reads the colour pages…"_s,
                                          u"Qwen reads the typography pages…"_s,
                                          u"Qwen reads the logo and layout pages…"_s, u"Qwen reads the rules…"_s}));
    ASSERT_EQ(filled.colors.size(), 2);
    EXPECT_EQ(filled.colors[0].name, u"Ocean Blue"_s);
    EXPECT_EQ(filled.colors[0].role, u"primary"_s);
    EXPECT_EQ(filled.colors[1].role, u"secondary"_s);
    ASSERT_TRUE(filled.typography);
    // The model named one typeface; the second is found in the typography page itself.
    EXPECT_EQ(filled.typography->size(), 2) << "the text ties headlines to Acme Grotesk Bold";
    EXPECT_EQ(filled.typeRules->allCaps, u"avoid"_s);
    ASSERT_TRUE(filled.layout);
    EXPECT_EQ(filled.layout->logoName, u"Acme Mark"_s);
    // 25 percent of the logo width, stored as a fraction.
    EXPECT_EQ(filled.clearSpaceRatio, 0.25);
    EXPECT_EQ(filled.layout->gridColumns, 12);
    ASSERT_TRUE(filled.rules);
    // The answer holds an empty list of dos and one "don't", which makes one rule.
    EXPECT_EQ(filled.rules->size(), 1);
    EXPECT_EQ(filled.sourceName, u"acme.pdf"_s);
    ASSERT_TRUE(filled.analysis);
    EXPECT_EQ(filled.analysis->model, QString::fromLatin1(kModel));
    EXPECT_EQ(filled.analysis->documents, QList<QString>{u"acme.pdf"_s});

    // Chat 1 is the typography stage. Font names found in the book are sent along as a hint, at
    // the very start of the user text.
    EXPECT_TRUE(userText(1).startsWith(u"Font names found in the guide: Acme Grotesk Bold, "_s)) << userText(1).toStdString();
    EXPECT_TRUE(userText(0).contains(u"Swatches: Ocean Blue, Sun Yellow"_s)) << userText(0).toStdString();
}

TEST_F(BrandBookAnalysisTest, TheRequestGoesOutByteForByteWithItsSchema)
{
    const OllamaClient client(server.base());
    // The failure is expected: the server knows no answer for these words, but it records the body
    // before it refuses.
    EXPECT_THROW(test::runTask(BrandAnalyzer::ask(u"System words"_s, u"User words"_s,
                                                  QString::fromUtf8(Requests::kColourSchema), client,
                                                  QString::fromLatin1(kModel))),
                 OllamaClient::Failure)
        << "no answer is recorded for these words";
    ASSERT_EQ(server.chatBodies().size(), 1);
    // Keys stand in alphabetical order at each level, as QJsonObject writes them. The chat ends
    // with an assistant turn holding an empty think block, beside "think":false. Temperature 0
    // keeps answers as repeatable as the model allows, and num_predict limits an answer to 2500
    // tokens. A change to any option must be repeated here.
    const QByteArray expected =
        R"({"format":)" + QByteArray(Requests::kColourSchema) + R"(,"keep_alive":")" + OllamaClient::keepAlive().toUtf8() +
        R"(","messages":[{"content":"System words","role":"system"},{"content":"User words","role":"user"},)"
        R"({"content":"<think>\n\n</think>\n\n","role":"assistant"}],"model":"qwen3-vl:8b",)"
        R"("options":{"num_ctx":8192,"num_predict":2500,"temperature":0},"stream":false,"think":false})";
    EXPECT_EQ(server.chatBodies().front(), expected);
}

TEST_F(BrandBookAnalysisTest, TheSchemasAreJsonObjectsThatRequireEveryMember)
{
    for (const char* schema : {Requests::kColourSchema, Requests::kTypographySchema, Requests::kLogoSchema,
                               Requests::kRulesSchema}) {
        const QJsonObject object = QJsonDocument::fromJson(schema).object();
        ASSERT_EQ(object["type"], u"object"_s) << schema;
        // QJsonObject returns its keys sorted, so the required names are sorted too before the two
        // lists are compared.
        QStringList properties = object["properties"].toObject().keys();
        QStringList required;
        for (const QJsonValue& name : object["required"].toArray())
            required.append(name.toString());
        required.sort();
        EXPECT_EQ(properties, required) << schema;
    }
    // Sizes in bytes, so a character outside ASCII counts more than once. Each edit of a prompt
    // that changes its length has to be matched here.
    EXPECT_EQ(QByteArray(Requests::kColourPrompt).size(), 688);
    EXPECT_EQ(QByteArray(Requests::kTypographyPrompt).size(), 881);
    EXPECT_EQ(QByteArray(Requests::kLogoPrompt).size(), 948);
    EXPECT_EQ(QByteArray(Requests::kRulesPrompt).size(), 668);
}

TEST_F(BrandBookAnalysisTest, ABookWithoutTextEndsBeforeAnyRequest)
{
    // Two pages without any text; the second file below is no PDF at all. Neither yields anything,
    // and the failure speaks of both together.
    const QUrl blank = book(u"blank.pdf"_s, QList<test::PdfPage>(2));
    try {
        analysed({blank, QUrl::fromLocalFile(temp.file(u"junk.pdf"_s, "no pdf"))}, BrandGuide(u"G"_s, u"Acme"_s));
        ADD_FAILURE() << "an unreadable book was analysed";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Case::unreadable);
        EXPECT_EQ(failure.message(), u"No text in these PDFs — nothing to analyse."_s);
    }
    EXPECT_TRUE(server.chatBodies().isEmpty());
    // The reading line goes out before the text is known to be missing, and with more than one
    // file it gives their number instead of a name.
    EXPECT_EQ(progressLines, QStringList{u"Reading 2 documents…"_s});
}

TEST_F(BrandBookAnalysisTest, WithoutSwatchesNoColourRequestIsSent)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.colors = {{u"#123456"_s, u"Old"_s, {}, {}, u"primary"_s, {}, {}, {}}};
    QList<test::PdfPage> pages = kBook;
    // Drops the palette page, the one place in the book with hex codes.
    pages.removeAt(1);
    const BrandGuide filled = analysed({book(u"acme.pdf"_s, pages)}, guide);
    // The other three stages still run.
    EXPECT_EQ(asked().size(), 3);
    EXPECT_FALSE(asked().contains(u"You read a brand"_s));
    // A skipped stage leaves the colours the guide came with untouched.
    EXPECT_EQ(filled.colors, guide.colors);
}

TEST_F(BrandBookAnalysisTest, AColourAnswerThatIsNoObjectKeepsOrFillsThePalette)
{
    // This key is shorter than the one from SetUp, and the test relies on the newer answer being
    // used.
    server.answer(u"You read a brand guide"_s, u"Blue and yellow, mostly."_s);
    const BrandGuide empty = analysed({book(u"acme.pdf"_s)}, BrandGuide(u"G"_s, u"Acme"_s));
    // The answer cannot be read, so the swatches go straight into the empty palette. With nobody
    // to sort them, both become primary.
    ASSERT_EQ(empty.colors.size(), 2);
    EXPECT_EQ(empty.colors[0].role, u"primary"_s);
    EXPECT_EQ(empty.colors[1].role, u"primary"_s);
    EXPECT_EQ(empty.colors[0].hex, u"#0A3D62"_s);
    EXPECT_EQ(empty.colors[0].name, u"Brand blue"_s) << "named as the import names colours";
    EXPECT_EQ(empty.colors[1].name, u"Brand yellow"_s);

    // Valid JSON this time, but a list where an object is needed. It is treated like the prose
    // answer above.
    server.answer(u"You read a brand guide"_s, u"[\"Ocean Blue\"]"_s);

    BrandGuide guide(u"G"_s, u"Acme"_s);
    // The hex is in lower case and without CMYK codes, while the book writes #0A3D62; matching
    // must not depend on case.
    guide.colors = {{u"#0a3d62"_s, u"Old"_s, {}, {}, u"text"_s, {}, {}, {}}};
    const BrandGuide kept = analysed({book(u"acme.pdf"_s)}, guide);
    // A palette that already has colours is not extended: Sun Yellow stays out, and the old name
    // remains.
    ASSERT_EQ(kept.colors.size(), 1);
    EXPECT_EQ(kept.colors[0].name, u"Old"_s);
    // Read from "C100 M60 Y0 K40" beside the hex in the book, in that order.
    EXPECT_EQ(kept.colors[0].cmyk, (QList<qint64>{100, 60, 0, 40})) << "codes are filled from the swatch of its hex";
}

TEST_F(BrandBookAnalysisTest, AServerThatStopsMidWayFailsTheWholeAnalysis)
{
    // Colours and typography are answered, and the connection drops at the logo stage. Two good
    // answers do not save the run: the caller gets a failure and no half-filled guide.
    server.stopAfter(2);
    BrandGuide guide(u"G"_s, u"Acme"_s);
    try {
        analysed({book(u"acme.pdf"_s)}, guide);
        ADD_FAILURE() << "the analysis went on without the server";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Case::model);
        EXPECT_FALSE(failure.message().isEmpty());
    }
    // The network layer may send a request once more when its connection
    // is dropped; the rules are never asked for.
    const QStringList systems = asked();
    // Just the first three are compared, because a resent logo request may follow them.
    EXPECT_EQ(systems.mid(0, 3), (QStringList{u"You read a brand"_s, u"You read the typography"_s,
                                              u"You read the logo,"_s}));
    EXPECT_FALSE(systems.contains(u"You read the \"Dos"_s));
}

TEST_F(BrandBookAnalysisTest, AStopAsksNothingMoreAndGivesTheGuideBackAsGiven)
{
    const OllamaClient client(server.base());
    const Ask asking = [client](const QString& system, const QString& prompt, const QString& schema) {
        return BrandAnalyzer::ask(system, prompt, schema, client, QString::fromLatin1(kModel));
    };
    BrandGuide given(u"G"_s, u"Acme"_s);
    // A font makes the guide different from an empty one, so a result built afresh would not pass
    // as the given guide.
    given.fonts = {u"Inter"_s};
    const QList<QUrl> files{book(u"acme.pdf"_s)};

    // Set before: no page is read, and a book without pages is no failure
    // then, as nobody waits for the answer.
    const auto stopped = std::make_shared<CancelFlag>();
    stopped->cancel();
    EXPECT_EQ(test::runTask(analyze(files, given, QString::fromLatin1(kModel), asking, [](const QString&) {}, stopped)),
              given);
    EXPECT_TRUE(server.chatBodies().isEmpty());

    // Set while the colours are asked: that answer is the last.
    const auto stop = std::make_shared<CancelFlag>();
    // A new flag, as the first one stays set. The same files and guide are used again.
    const BrandGuide returned = test::runTask(analyze(files, given, QString::fromLatin1(kModel), asking,
                                                      [&stop](const QString& line) {
                                                          // The line is reported before its request is sent,
                                                          // and that request still goes out: the flag is
                                                          // looked at between stages, not between the line and
                                                          // the chat.
                                                          if (line == u"Qwen reads the colour pages…"_s)
                                                              stop->cancel();
                                                      },
                                                      stop));
    EXPECT_EQ(returned, given) << "nothing read before the stop reaches the caller";
    // The first run sent nothing, so this one chat belongs to the second run.
    EXPECT_EQ(asked(), QStringList{u"You read a brand"_s});
}

TEST_F(BrandBookAnalysisTest, TypographyIsClearedOnlyWhenTheSameBookNoLongerSpeaksOfIt)
{
    QList<test::PdfPage> pages = kBook;
    // Speaks of headlines and body copy in everyday words, without saying anything about
    // typefaces.
    pages[2] = {{u"Headlines and body copy, read at a glance, are clear."_s}};
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.fonts = {u"Acme Serif"_s};
    guide.typography = QList<BrandGuide::Typeface>{{u"Acme Serif"_s, u"body"_s, 1, {}}};
    // Records that the guide was read from acme.pdf, which makes the next run a repeat of the same
    // book. A repeat may remove what the book no longer says.
    guide.analysis = BrandGuide::Analysis{u"m"_s, 0, {u"acme.pdf"_s}};
    const QUrl acme = book(u"acme.pdf"_s, pages);
    const BrandGuide again = analysed({acme}, guide);
    EXPECT_FALSE(again.typography);
    // The font list goes together with the typefaces.
    EXPECT_TRUE(again.fonts.isEmpty());
    EXPECT_FALSE(asked().contains(u"You read the typography"_s));

    // Now the typography came from another book. The silence of acme.pdf says nothing about it, so
    // it stays, and acme.pdf is added after the earlier document.
    guide.analysis->documents = {u"other.pdf"_s};
    const BrandGuide other = analysed({acme}, guide);
    EXPECT_EQ(other.typography, guide.typography);
    EXPECT_EQ(other.analysis->documents, (QList<QString>{u"other.pdf"_s, u"acme.pdf"_s}));
}

TEST_F(BrandBookAnalysisTest, ATypographyStageWithNothingToSendIsSkippedWithoutClearing)
{
    // The text speaks of type ("Schrift") on no page that scores for it, and
    // its one font names no family.
    const QByteArray content = "BT /F1 12 Tf 10 100 Td (Die Schrift bleibt ruhig und klar, in jedem Format gut "
                               "lesbar.) Tj ET";
    // Written by hand because the font dictionary must lack a BaseFont, which would give the font
    // a name. The stream length is computed from the content, so the text can be changed freely.
    const QUrl plain = QUrl::fromLocalFile(temp.file(u"plain.pdf"_s, test::handWrittenPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 200] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 >>",
    })));
    BrandGuide guide(u"G"_s, u"Acme"_s);
    guide.fonts = {u"Acme Serif"_s};
    guide.typography = QList<BrandGuide::Typeface>{{u"Acme Serif"_s, u"body"_s, 1, {}}};
    // Names this very file, so the run counts as a repeat and clearing would be possible.
    guide.analysis = BrandGuide::Analysis{u"m"_s, 0, {u"plain.pdf"_s}};
    const BrandGuide again = analysed({plain}, guide);
    // No stage finds anything to send, yet the run succeeds, unlike one for a book without text.
    EXPECT_TRUE(server.chatBodies().isEmpty());
    EXPECT_EQ(again.typography, guide.typography);
    EXPECT_EQ(again.fonts, guide.fonts);
}

TEST_F(BrandBookAnalysisTest, SourceNamesAndDocumentsAccumulate)
{
    const QUrl a = book(u"a.pdf"_s);
    const QUrl b = book(u"b.pdf"_s);
    const QUrl c = book(u"c.pdf"_s);
    BrandGuide guide = analysed({a, b}, BrandGuide(u"G"_s, u"Acme"_s));
    EXPECT_EQ(guide.sourceName, u"a.pdf, b.pdf"_s);
    // b.pdf is read a second time and c.pdf is new.
    guide = analysed({b, c}, guide);
    // The source name is set once and then kept, so c.pdf does not appear in it. The document list
    // does grow, without listing b.pdf twice.
    EXPECT_EQ(guide.sourceName, u"a.pdf, b.pdf"_s);
    EXPECT_EQ(guide.analysis->documents, (QList<QString>{u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s}));
    EXPECT_EQ(progressLines.front(), u"Reading 2 documents…"_s);
}

TEST_F(BrandBookAnalysisTest, TheModelsReadinessNamesWhatIsMissing)
{
    test::FakeModelServer tagged({u"qwen3-vl:latest"_s});
    // No problem is reported as an empty optional. A name without a tag matches the model listed
    // as ":latest".
    EXPECT_EQ(test::runTask(modelProblem(u"qwen3-vl"_s, OllamaClient(tagged.base()))), std::nullopt);
    EXPECT_EQ(test::runTask(modelProblem(u"llava"_s, OllamaClient(tagged.base()))),
              u"The model llava isn't in Ollama yet — download it in Settings ▸ AI Agent."_s);
    // From here on the server answers nothing, so the same model that was ready above is reported
    // as Ollama not running.
    tagged.stopAfter(0);
    EXPECT_EQ(test::runTask(modelProblem(u"qwen3-vl"_s, OllamaClient(tagged.base()))),
              u"Ollama isn't running — open Ollama and try again."_s);
}

TEST(GuideFilesTest, AGuideIsNamedByItsFiles)
{
    const auto named = [](const QStringList& names) {
        QList<QUrl> files;
        for (const QString& name : names)
            files.append(QUrl::fromLocalFile(u"/books/"_s + name));
        return guideName(files);
    };
    // Without files there is still a usable name.
    EXPECT_EQ(named({}), u"Brand"_s);
    // Leading numbers are dropped first; the names then share "lumen" as their beginning.
    EXPECT_EQ(named({u"01_lumen_guide.pdf"_s, u"02_lumen_logos.pdf"_s}), u"Lumen"_s);
    EXPECT_EQ(named({u"3 guide.pdf"_s}), u"Guide"_s);
    // Nothing is shared, so the first file gives the name, with its hyphen and underscore turned
    // into spaces.
    EXPECT_EQ(named({u"acme-brand_book.pdf"_s, u"zeta.pdf"_s}), u"Acme brand book"_s);
    // The shared "ab" is too short for a name, and the first file is used here too.
    EXPECT_EQ(named({u"ab_one.pdf"_s, u"ab_two.pdf"_s}), u"Ab one"_s);
    // Just the last extension is removed, so ".v2" stays, and the first letter is raised outside
    // ASCII as well.
    EXPECT_EQ(named({u"žluťoučký kůň.v2.pdf"_s}), u"Žluťoučký kůň.v2"_s);
}

TEST(GuideFilesTest, FilesBelongToAGuideByTheirLetters)
{
    const QList<QUrl> files{QUrl::fromLocalFile(u"/books/01_Café-Lumière guide.pdf"_s),
                            QUrl::fromLocalFile(u"/books/02_Café-Lumière logos.pdf"_s)};
    // Accents, case, hyphens and the leading number make no difference.
    EXPECT_TRUE(isGuide(u"cafe lumiere"_s, files));
    EXPECT_TRUE(isGuide(u"CAFÉ LUMIÈRE GUIDE"_s, files));
    // A match with one of the files is enough.
    EXPECT_TRUE(isGuide(u"logos"_s, files));
    // Both names begin with these letters, but two are too few to decide by.
    EXPECT_FALSE(isGuide(u"Ca"_s, files));
    EXPECT_FALSE(isGuide(u"Acme"_s, files));
    EXPECT_TRUE(isGuide(u"ﬁne"_s, {QUrl::fromLocalFile(u"/books/fine print.pdf"_s)})) << "compatibility forms fold";
}

TEST(GuideFilesTest, ABrandBookIsToldFromALayout)
{
    test::TempFolder temp;
    const auto pdf = [&](const QString& name, const QList<test::PdfPage>& pages) {
        test::writePdf(temp / name, pages, {500, 200});
        return QUrl::fromLocalFile(temp / name);
    };
    // Eight pages suffice by their number alone, even when they are blank.
    EXPECT_TRUE(looksLikeBrandGuide(pdf(u"long.pdf"_s, QList<test::PdfPage>(8))));
    EXPECT_TRUE(looksLikeBrandGuide(pdf(u"book.pdf"_s, {{{u"Typography"_s}}, {{u"#0A3D62 #FFCC00"_s}}, {{u"#E30613"_s}}})));
    // Three pages with two colours and no typical word are taken for a layout. The book above has
    // a typography heading and a third colour.
    EXPECT_FALSE(looksLikeBrandGuide(pdf(u"layout.pdf"_s, {{{u"Summer sale"_s}}, {{u"#0A3D62 #FFCC00"_s}}, {}})));
    EXPECT_TRUE(looksLikeBrandGuide(pdf(u"words.pdf"_s, {{{u"Brand book: clear space"_s}}})));
    EXPECT_FALSE(looksLikeBrandGuide(QUrl::fromLocalFile(temp.file(u"junk.pdf"_s, "no pdf"))));
    // A folder may end in ".pdf" too; it must be refused without an error.
    EXPECT_FALSE(looksLikeBrandGuide(QUrl::fromLocalFile(temp.folder(u"folder.pdf"_s))));
}

TEST(GuideFilesTest, AReanalysisReadsOnlyFilesTheGuideWasReadFrom)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    const QList<QUrl> files{QUrl::fromLocalFile(u"/x/a.pdf"_s), QUrl::fromLocalFile(u"/y/b.pdf"_s)};
    EXPECT_FALSE(isReanalysis(guide, files));
    guide.analysis = BrandGuide::Analysis{u"m"_s, 0, {}};
    EXPECT_FALSE(isReanalysis(guide, files));
    guide.analysis->documents = {u"b.pdf"_s};
    // File names are compared without their folders. Each recorded document must be among the
    // files, while additional files such as a.pdf do no harm.
    EXPECT_TRUE(isReanalysis(guide, files));
    guide.analysis->documents = {u"b.pdf"_s, u"c.pdf"_s};
    // c.pdf is recorded but not given, so what it contributed could be lost in a repeat.
    EXPECT_FALSE(isReanalysis(guide, files));
}

} // namespace
} // namespace tarnwick
