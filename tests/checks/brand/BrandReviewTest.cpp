/*
 * Runs the layout review against a fake model server and checks both ends: the request that goes
 * out and the items that come back. A test registers a reply, runs modelLook() or reviewLayout()
 * to its end with runTask(), and compares the items by code, status, value and expected text.
 * modelLook() gives the model's findings alone, while reviewLayout() puts the measured items
 * before them. The reply has to be registered before the run, and chatBodies() holds the requests
 * for checks afterwards.
 */
#include "checks/brand/LayoutReview.h"
#include "checks/brand/LayoutReviewRequest.h"
#include "checks/brand/TypeChecks.h"
#include "llm/clients/OllamaClient.h"
#include "SaidItems.h"
#include "support/FakeModelServer.h"
#include "support/RunTask.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

constexpr auto kModel = "qwen3-vl:8b";
// The layout tests register their replies under this text, as the byte-for-byte test does under
// its own system message.
const QString kAsked = u"You look at one layout"_s;
const QString kSeen = u"Seen by the model — check it"_s;

using test::Said;

QList<Said> saidOf(const QList<Preflight::Item>& items)
{
    return test::saidOf(items, &Preflight::Item::expected);
}

// The first two fields are the same for the rules made here, so when one rule backs a shadow
// finding and another a box finding, the text has made the difference.
BrandGuide::Rule rule(const QString& text)
{
    return BrandGuide::Rule{u"imagery"_s, u"dont"_s, text};
}

// The frame is in fractions of the page, not in points: x 0.2 on a page 600 wide is 120 pt from
// the left edge. The default therefore keeps well clear of a 5% margin.
TextRun headline(const QString& font, const QRectF& frame = QRectF(0.2, 0.2, 0.6, 0.1))
{
    return TextRun{u"Summer sale now on"_s, font, 36, std::nullopt, frame};
}

QImage flat(int width, int height, const QString& hex)
{
    // A new QImage has undefined pixels until fill() sets them. One colour throughout lets the
    // share test expect exactly 100%.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(hex));
    return picture;
}

// A layout answer of the review schema; `logo` and the rest as given.
QString answer(const QString& logo, const QString& rest = {})
{
    // These defaults hold nothing to complain about, so findings come from the logo part.
    // "effects" is left out although the schema requires it; a reply without it still has to be
    // used.
    QString text = uR"({"logo": )"_s + logo + uR"(, "text_contrast": "ok", "content_boxes": "none",)"_s
                   + uR"( "hierarchy": "clear", "good": [])"_s;
    if (!rest.isEmpty())
        text = uR"({"logo": )"_s + logo + u", "_s + rest;
    return text + u'}';
}

QString logo(bool visible, int count, const QString& position, const QString& space = u"ok"_s, bool dark = false)
{
    // The last three values go in through one arg() call, which fills %3 to %5 in a single pass,
    // so a percent sign in the position is not taken for a placeholder.
    return uR"({"visible": %1, "count": %2, "position": "%3", "clear_space": "%4", "on_dark_background": %5})"_s
        .arg(visible ? u"true"_s : u"false"_s)
        .arg(count)
        .arg(position, space, dark ? u"true"_s : u"false"_s);
}

class BrandReviewTest : public testing::Test {
protected:
    test::FakeModelServer server;

    // The lambda captures the client by value because the local one is gone once this method
    // returns, while the review calls the lambda later.
    ReviewAsk asking() const
    {
        const OllamaClient client(server.base());
        return [client](const QString& system, const QString& prompt, const QString& image) {
            return client.reviewChat(system, prompt, image, QString::fromLatin1(kModel),
                                     QByteArray(ReviewRequest::kSchema));
        };
    }

    // The model's items for a 300 × 200 picture when the server answers
    // `text`.
    QList<Preflight::Item> looked(const QString& text, const BrandGuide& guide)
    {
        // Registered first, since the look asks while it runs. Tests call looked() repeatedly with
        // the same key, so the newest reply has to be the one served.
        server.answer(kAsked, text);
        return test::runTask(modelLook(flat(300, 200, u"#FFFFFF"_s), u"layout.png"_s, guide, {}, asking()));
    }
};

// Compares the whole request as bytes, so a changed option, another order of members or an extra
// space fails here. The members stand in alphabetical order at each level, as QJsonObject writes
// them.
TEST_F(BrandReviewTest, TheReviewChatGoesOutByteForByte)
{
    const OllamaClient client(server.base());
    server.answer(u"System words"_s, u"{}"_s);
    EXPECT_EQ(test::runTask(client.reviewChat(u"System words"_s, u"User words"_s, u"QUJD"_s,
                                              QString::fromLatin1(kModel), "{\"type\":\"object\"}")),
              u"{}"_s);
    ASSERT_EQ(server.chatBodies().size(), 1);
    // The picture rides on the user's message, not on qwen3's empty
    // thinking turn that ends the list.
    const QByteArray expected =
        R"({"format":{"type":"object"},"keep_alive":")" + OllamaClient::keepAlive().toUtf8() +
        R"(","messages":[{"content":"System words","role":"system"},)"
        R"({"content":"User words","images":["QUJD"],"role":"user"},)"
        R"({"content":"<think>\n\n</think>\n\n","role":"assistant"}],"model":"qwen3-vl:8b",)"
        R"("options":{"num_ctx":8192,"num_predict":1200,"temperature":0},"stream":false,"think":false})";
    EXPECT_EQ(server.chatBodies().front(), expected);
}

TEST_F(BrandReviewTest, TheLookSendsTheRulesTheMeasuresAndOneSmallJpeg)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    // The ratio is taken of the page's width: 0.05 × 600 = 30 pt, the figure that both the prompt
    // and the margin item must show.
    guide.layout.emplace().edgeRatio = 0.05;
    guide.rules = QList<BrandGuide::Rule>{rule(u"Never stretch the logo"_s)};
    Layout layout;
    layout.runs = {headline(u"Inter-Bold"_s)};
    layout.image = flat(3000, 2000, u"#D0021B"_s);
    layout.width = 600;
    layout.height = 800;
    server.answer(kAsked, answer(logo(false, 0, u"none"_s)));

    const QList<Preflight::Item> items =
        test::runTask(reviewLayout(QUrl::fromLocalFile(u"/work/Summer/layout.pdf"_s), layout, guide, asking()));
    ASSERT_EQ(server.chatBodies().size(), 1);
    const QByteArray body = server.chatBodies().front();
    // The schema goes out exactly as written, not re-serialised.
    EXPECT_TRUE(body.startsWith("{\"format\":" + QByteArray(ReviewRequest::kSchema) + ",\"keep_alive\""));
    const QJsonObject sent = QJsonDocument::fromJson(body).object();
    EXPECT_EQ(sent["options"]["num_predict"].toInt(), 1200);
    EXPECT_EQ(sent["options"]["num_ctx"].toInt(), 8192);
    const QJsonArray messages = sent["messages"].toArray();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0]["content"].toString(), QString::fromUtf8(ReviewRequest::kSystem));
    // The measured line carries its value, the guide's figure and the verdict. The file appears by
    // name alone, without its folder /work/Summer.
    EXPECT_EQ(messages[1]["content"].toString(),
              u"Brand: Acme\nRules:\n- Never stretch the logo\n\nMeasured by the program:\n"
              u"- Margins: text keeps the margin on all sides (guide: ≥ 30 pt) — ok\n\nLayout file: layout.pdf"_s);
    const QJsonArray images = messages[1]["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    // With this option a character outside the Base64 alphabet gives an empty result instead of
    // being skipped, so a damaged picture fails at the marker check below.
    const QByteArray jpeg = QByteArray::fromBase64(images[0].toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    const QImage seen = QImage::fromData(jpeg, "JPEG");
    // The longer side becomes 1024 and the other follows: 2000 × 1024 / 3000 = 682.67, cut to 682.
    EXPECT_EQ(seen.size(), QSize(1024, 682));
    EXPECT_FALSE(messages[2].toObject().contains(u"images"));

    // The margin, then the guide-backed answer: the logo is named by a rule.
    EXPECT_EQ(saidOf(items), (QList<Said>{
                                 {u"BRAND_MARGINS"_s, Status::pass, u"text keeps the margin on all sides"_s,
                                  u"≥ 30 pt"_s},
                                 {u"BRAND_REVIEW_LOGO"_s, Status::warn, u"no Logo visible"_s, {}},
                             }));
    EXPECT_EQ(items.last().note, kSeen);
}

TEST_F(BrandReviewTest, TheFixedTextsAreAsSent)
{
    // A length in bytes, not characters. A deliberate change of the system text has to update this
    // number too.
    EXPECT_EQ(QByteArray(ReviewRequest::kSystem).size(), 656);
    const QByteArray schema(ReviewRequest::kSchema);
    const QList<QByteArray> lines = schema.split('\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], R"({"type":"object","properties":{)");
    const QList<QByteArray> starts{"\"logo\":", "\"text_contrast\":", "\"effects\":", "\"content_boxes\":",
                                   "\"hierarchy\":", "\"good\":"};
    for (qsizetype index = 0; index < starts.size(); ++index)
        EXPECT_TRUE(lines[index + 1].startsWith(starts[index])) << lines[index + 1].toStdString();
    EXPECT_EQ(lines[7], R"(},"required":["logo","text_contrast","effects","content_boxes","hierarchy","good"]})");
    const QJsonObject parsed = QJsonDocument::fromJson(schema).object();
    EXPECT_EQ(parsed["properties"]["good"].toObject(),
              (QJsonObject{{"type", "array"}, {"maxItems", 2}, {"items", QJsonObject{{"type", "string"}}}}));
    EXPECT_EQ(parsed["properties"]["logo"]["required"].toArray().size(), 5);
    EXPECT_EQ(parsed["properties"]["effects"]["required"].toArray().size(), 3);
}

TEST_F(BrandReviewTest, AnswersBecomeFindingsAsTheGuideBacksThem)
{
    BrandGuide bare(u"ID"_s, u"Acme"_s);
    BrandGuide ruled = bare;
    // The first rule has to back two findings, gradients and metallic effects. A backed finding
    // shows the full text of its rule as the expected value.
    ruled.rules = QList<BrandGuide::Rule>{
        rule(u"Avoid gradients and metallic textures"_s), rule(u"No drop shadows"_s),
        rule(u"Use only white content boxes"_s), rule(u"Never place the mark on a dark background"_s),
        rule(u"Keep text contrast accessible"_s)};
    BrandGuide placed = bare;
    // "Center" has to match the model's "centre", so spelling and case are evened out; the
    // expected text shows the evened form as well.
    placed.layout.emplace().logoPositions = QList<QString>{u"Center"_s, u"Top Left"_s};
    BrandGuide onePerView = bare;
    onePerView.layout.emplace().maxLogosPerView = 1;
    BrandGuide twoPerView = bare;
    twoPerView.layout.emplace().maxLogosPerView = 2;
    BrandGuide named = bare;
    named.layout.emplace().logoName = u"Acme mark"_s;
    // Written with -> because a second emplace() would build a new layout part and lose the name.
    // The 0.5 is shown as 50% of the logo width.
    named.layout->logoClearSpace = 0.5;
    BrandGuide withFile = bare;
    withFile.logoFiles = {u"logo.svg"_s};

    // Starts with the value of "logo", not its name: the two cases that use it add the name and
    // the outer braces. It reports the dark background, poor contrast, other boxes and three
    // effects at once.
    const QString everything = logo(true, 1, u"centre"_s, u"ok"_s, true) +
                               uR"(, "text_contrast": "poor", "content_boxes": "other", "hierarchy": "clear",)"_s +
                               uR"( "good": [], "effects": {"gradients": true, "metallic_or_texture": true,)"_s +
                               uR"( "drop_shadows": true})"_s;
    const QString quiet = uR"("text_contrast": "ok", "content_boxes": "none", "hierarchy": "clear")"_s;
    struct Case {
        QString what;
        BrandGuide guide;
        QString answer;
        QList<Said> said;
    };
    // The first two cases send the same reply. Under `bare` the logo's pass and the contrast
    // remain, because effects, boxes and a dark background need a rule that names them; under
    // `ruled` six findings follow. A warning keeps the closing BRAND_REVIEW item out, while the
    // info about hierarchy does not. A logo counts as missing by either sign, visible false or
    // position "none". Members of the wrong JSON kind are passed over, so an array for "logo" is
    // not read as a missing logo even though that guide has one.
    const QList<Case> cases{
        {u"a guide without rules"_s, bare, u"{\"logo\": "_s + everything + u'}',
         {{u"BRAND_REVIEW_LOGO"_s, Status::pass, u"Logo centre, space around it"_s, {}},
          {u"BRAND_REVIEW_CONTRAST"_s, Status::warn, u"some text is hard to read on its background"_s, {}}}},
        {u"rules back each impression"_s, ruled, u"{\"logo\": "_s + everything + u'}',
         {{u"BRAND_REVIEW_LOGO_DARK"_s, Status::warn, u"Logo on a dark background"_s,
           u"Never place the mark on a dark background"_s},
          {u"BRAND_REVIEW_CONTRAST"_s, Status::warn, u"some text is hard to read on its background"_s,
           u"Keep text contrast accessible"_s},
          {u"BRAND_REVIEW_GRADIENT"_s, Status::warn, u"gradients"_s, u"Avoid gradients and metallic textures"_s},
          {u"BRAND_REVIEW_METALLIC"_s, Status::warn, u"metallic or textured effects"_s,
           u"Avoid gradients and metallic textures"_s},
          {u"BRAND_REVIEW_SHADOW"_s, Status::warn, u"drop shadows"_s, u"No drop shadows"_s},
          {u"BRAND_REVIEW_BOXES"_s, Status::warn, u"text boxes in other colours"_s,
           u"Use only white content boxes"_s}}},
        {u"an allowed position"_s, placed, answer(logo(true, 1, u"centre"_s)),
         {{u"BRAND_REVIEW_LOGO"_s, Status::pass, u"Logo centre, space around it"_s, {}},
          {u"BRAND_REVIEW"_s, Status::pass, u"no visible problems"_s, {}}}},
        {u"a position the guide does not allow"_s, placed, answer(logo(true, 1, u"top-left"_s)),
         {{u"BRAND_REVIEW_LOGO_POSITION"_s, Status::warn, u"Logo at top-left"_s, u"centre, top left"_s}}},
        {u"two logos where one is allowed"_s, onePerView, answer(logo(true, 2, u"top-right"_s)),
         {{u"BRAND_REVIEW_LOGO_COUNT"_s, Status::warn, u"2 logos in one view"_s, u"one per view"_s}}},
        {u"three logos where two are allowed"_s, twoPerView, answer(logo(true, 3, u"top-right"_s)),
         {{u"BRAND_REVIEW_LOGO"_s, Status::pass, u"Logo top-right, space around it"_s, {}},
          {u"BRAND_REVIEW"_s, Status::pass, u"no visible problems"_s, {}}}},
        {u"a crowded logo, the guide's space named"_s, named, answer(logo(true, 1, u"top-right"_s, u"tight"_s)),
         {{u"BRAND_REVIEW_LOGO_SPACE"_s, Status::warn, u"Acme mark looks crowded"_s,
           u"clear space 50% of the logo width"_s}}},
        {u"a crowded logo, no space stated"_s, bare, answer(logo(true, 1, u"top-right"_s, u"tight"_s)),
         {{u"BRAND_REVIEW_LOGO_SPACE"_s, Status::warn, u"Logo looks crowded"_s, u"the guide's clear space"_s}}},
        {u"no logo where the guide has none"_s, bare, answer(logo(false, 0, u"none"_s)),
         {{u"BRAND_REVIEW"_s, Status::pass, u"no visible problems"_s, {}}}},
        {u"no logo where the guide has a file"_s, withFile, answer(logo(true, 1, u"none"_s)),
         {{u"BRAND_REVIEW_LOGO"_s, Status::warn, u"no Logo visible"_s, {}}}},
        {u"no logo where the guide names it"_s, named, answer(logo(false, 1, u"top-left"_s)),
         {{u"BRAND_REVIEW_LOGO"_s, Status::warn, u"no Acme mark visible"_s, {}}}},
        {u"an unclear hierarchy does not hold the summary back"_s, bare,
         uR"({"hierarchy": "unclear", "good": ["Bold and calm"]})"_s,
         {{u"BRAND_REVIEW_HIERARCHY"_s, Status::info, u"no clear reading order"_s, {}},
          {u"BRAND_REVIEW"_s, Status::pass, u"Bold and calm"_s, {}}}},
        {u"members of other kinds"_s, withFile,
         uR"({"logo": [true], "effects": "gradients", "text_contrast": 1, "good": "Lovely type"})"_s,
         {{u"BRAND_REVIEW"_s, Status::pass, u"no visible problems"_s, {}}}},
        {u"a visible logo without a count or position"_s, bare, uR"({"logo": {"visible": true}, )"_s + quiet + u'}',
         {{u"BRAND_REVIEW"_s, Status::pass, u"no visible problems"_s, {}}}},
    };
    for (const Case& test : cases) {
        const QList<Preflight::Item> items = looked(test.answer, test.guide);
        EXPECT_EQ(saidOf(items), test.said) << test.what.toStdString();
        for (const Preflight::Item& item : items) {
            EXPECT_EQ(item.section, Preflight::Section::brand);
            EXPECT_TRUE(item.fix.isEmpty());
            // Findings carry a note. The closing item has none here, because its note is kept for
            // a second good point and no case supplies two.
            EXPECT_EQ(item.note.isEmpty(), item.code == u"BRAND_REVIEW"_s) << test.what.toStdString();
        }
    }
}

// The closing item has room for two good points: the first becomes its value, the second its note.
// With none the value is "no visible problems", as in the table above.
TEST_F(BrandReviewTest, GoodPointsFillTheSummary)
{
    const BrandGuide guide(u"ID"_s, u"Acme"_s);
    // Short points say nothing; a repeat is one point.
    QList<Preflight::Item> items = looked(uR"({"good": ["Nice", "Clear type", "Clear type"]})"_s, guide);
    ASSERT_EQ(items.size(), 1);
    // Of three entries one is left: "Nice" with its four letters is too short, and the second
    // "Clear type" is a repeat. Nothing remains for the note.
    EXPECT_EQ(items[0].value, u"Clear type"_s);
    EXPECT_EQ(items[0].note, u""_s);

    items = looked(uR"({"good": ["Clear type", "Calm white space"]})"_s, guide);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].value, u"Clear type"_s);
    EXPECT_EQ(items[0].note, u"Calm white space"_s);
}

TEST_F(BrandReviewTest, TheModelsLongTextsAreCut)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.layout.emplace().logoPositions = QList<QString>{u"centre"_s};
    const QString rambling = QString(600, u'x');
    QList<Preflight::Item> items = looked(answer(logo(true, 1, rambling)), guide);
    ASSERT_EQ(items.size(), 1);
    // The limit of 400 applies to the model's words, not to the whole value: "Logo at " comes on
    // top of it.
    EXPECT_EQ(items[0].value, u"Logo at "_s + QString(400, u'x'));

    // Never between the halves of a character outside the basic plane.
    const QString owls = QString(399, u'o') + u"🦉🦉"_s;
    items = looked(uR"({"good": [")"_s + owls + uR"("]})"_s, BrandGuide(u"ID"_s, u"Acme"_s));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].value, QString(399, u'o'));
}

TEST_F(BrandReviewTest, WithoutAUsableAnswerTheFallbackStands)
{
    const BrandGuide guide(u"ID"_s, u"Acme"_s);
    // The padding alone reaches the limit and the rest goes over it. The JSON is valid and holds a
    // good point, so its size is the sole reason to refuse it.
    const QString huge = uR"({"good": ["Clear type"], "pad": ")"_s + QString(kMostAnswerBytes, u'a') + u"\"}"_s;
    for (const QString& text : {u"[{\"logo\": {}}]"_s, u"the layout looks fine"_s, huge}) {
        const QList<Preflight::Item> items = looked(text, guide);
        EXPECT_EQ(saidOf(items), (QList<Said>{{u"BRAND_REVIEW"_s, Status::info, u"no answer from the model"_s, {}}}))
            << text.left(40).toStdString();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].name, u"Qwen review"_s);
        EXPECT_TRUE(items[0].note.isEmpty());
    }
}

TEST_F(BrandReviewTest, AServerThatIsDownLeavesTheMeasuredItemsAndOneWord)
{
    server.stopAfter(0);
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.layout.emplace().edgeRatio = 0.05;
    Layout layout;
    // The left edge is at 0.01 × 600 = 6 pt, under the required 0.05 × 600 = 30 pt. The right edge
    // at 0.51 leaves 294 pt, so the failure names the left side alone.
    layout.runs = {headline(u"Inter-Bold"_s, QRectF(0.01, 0.2, 0.5, 0.1))};
    layout.image = flat(400, 300, u"#FFFFFF"_s);
    layout.width = 600;
    layout.height = 800;
    const QList<Preflight::Item> items =
        test::runTask(reviewLayout(QUrl::fromLocalFile(u"/tmp/a.pdf"_s), layout, guide, asking()));
    EXPECT_EQ(saidOf(items), (QList<Said>{
                                 {u"BRAND_MARGINS"_s, Status::fail, u"left 6 pt"_s, u"≥ 30 pt"_s},
                                 {u"BRAND_REVIEW"_s, Status::info, u"no answer from the model"_s, {}},
                             }));
}

TEST_F(BrandReviewTest, NoLookWithoutAnAskOrAPicture)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.layout.emplace().edgeRatio = 0.05;
    BrandGuide::Color red;
    red.name = u"Red"_s;
    red.hex = u"#D0021B"_s;
    red.role = u"primary"_s;
    red.minShare = 0.5;
    guide.colors = {red};
    // Registered although it must not be used: if a request did go out, model items would turn up
    // in the results.
    server.answer(kAsked, answer(logo(true, 1, u"centre"_s)));
    Layout layout;
    // Margins are measured from boxes too; this layout has no text runs. The left edge is at 0.2 ×
    // 400 = 80 px, beyond the required 0.05 × 400 = 20 px.
    layout.boxes = {QRectF(0.2, 0.2, 0.5, 0.5)};
    layout.width = 400;
    layout.height = 300;

    // No picture: no shares and no look, the margins in pixels still.
    QList<Preflight::Item> items = test::runTask(reviewLayout(QUrl(u"file:///a.png"_s), layout, guide, asking()));
    EXPECT_EQ(saidOf(items), (QList<Said>{{u"BRAND_MARGINS"_s, Status::pass, u"text keeps the margin on all sides"_s,
                                           u"≥ 20 px"_s}}));
    // A picture but nobody to ask.
    layout.image = flat(400, 300, u"#D0021B"_s);
    // An empty ask turns the model's part off without a trace: not even the "no answer" item
    // appears.
    items = test::runTask(reviewLayout(QUrl(u"file:///a.png"_s), layout, guide, {}));
    EXPECT_EQ(saidOf(items), (QList<Said>{{u"BRAND_COLOUR_SHARE"_s, Status::pass, u"Red 100%"_s, u"at least 50%"_s},
                                          {u"BRAND_MARGINS"_s, Status::pass, u"text keeps the margin on all sides"_s,
                                           u"≥ 20 px"_s}}));
    // A picture that cannot be encoded gives no model items at all.
    EXPECT_TRUE(test::runTask(modelLook(QImage(), u"a.png"_s, guide, {}, asking())).isEmpty());
    EXPECT_TRUE(server.chatBodies().isEmpty());
}

// Pins how the pages are merged: a page that repeats page 1's failure adds nothing, a new failure
// is added with its page number, and a pass on page 1 gives way to a later failure.
TEST_F(BrandReviewTest, FurtherPagesAddTheirProblemsOnce)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"headline"_s, 1, std::nullopt}};
    const QList<TextRun> inter{headline(u"Inter-Bold"_s)};
    const QList<TextRun> comic{headline(u"ComicSansMS"_s)};
    const QList<TextRun> papyrus{headline(u"Papyrus-Regular"_s)};
    // Takes the wording from typeChecks() itself, so this test stays valid when the text of a
    // finding changes.
    const auto valueOf = [&](const QList<TextRun>& runs) {
        const QList<Preflight::Item> items = typeChecks(runs, guide);
        return items.isEmpty() ? QString() : items.first().value;
    };
    ASSERT_EQ(typeChecks(comic, guide).first().status, Status::fail);
    // `pages` begins with page 2, because page 1 is in `runs`: index 1 is reported as "(page 3)".
    // The empty ask keeps model items out, and without an edge ratio there is no margin item.
    const auto reviewed = [&](const QList<TextRun>& first, const QList<QList<TextRun>>& pages) {
        Layout layout;
        layout.runs = first;
        layout.pages = pages;
        layout.width = 600;
        layout.height = 800;
        return saidOf(test::runTask(reviewLayout(QUrl(u"file:///a.pdf"_s), layout, guide, {})));
    };
    const QString expected = u"Inter"_s;

    // Page 2 repeats page 1's failure; pages 3 and 4 share another, which
    // each lists with its page.
    EXPECT_EQ(reviewed(comic, {comic, papyrus, papyrus, inter}),
              (QList<Said>{{u"BRAND_TYPE_HEADLINE"_s, Status::fail, valueOf(comic), expected},
                           {u"BRAND_TYPE_HEADLINE"_s, Status::fail, valueOf(papyrus) + u" (page 3)"_s, expected},
                           {u"BRAND_TYPE_HEADLINE"_s, Status::fail, valueOf(papyrus) + u" (page 4)"_s, expected}}));
    // A later failure takes the place of page 1's pass.
    EXPECT_EQ(reviewed(inter, {{}, comic}),
              (QList<Said>{{u"BRAND_TYPE_HEADLINE"_s, Status::fail, valueOf(comic) + u" (page 3)"_s, expected}}));
    // A later pass adds nothing.
    EXPECT_EQ(reviewed(inter, {inter}), (QList<Said>{{u"BRAND_TYPE_HEADLINE"_s, Status::pass, valueOf(inter), {}}}));
}

} // namespace
} // namespace tarnwick::BrandCheck
