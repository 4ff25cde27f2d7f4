/*
 * Checks how a model's answer about typefaces is merged into a brand guide. Each test hands
 * applyTypography() a JSON answer, the fonts found in the book, the guide's text and a guide, then
 * looks at the guide it returns. The answer is not taken at its word: a family must be confirmed
 * by the found fonts or the text, and what the text says about roles, capitals and sizes decides
 * over the answer. If no face survives, the typography and type rules stay as they were.
 */
#include "checks/brand/TypographyReader.h"
#include "ModelAnswers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using BrandAnalyzer::applyTypography;
using Typeface = BrandGuide::Typeface;
using test::modelAnswer;

// Each typeface as "role family priority usage".
QStringList facesOf(const BrandGuide& guide)
{
    // A guide without typography gives an empty list, just as one with an empty list would; a test
    // that cares about the difference looks at guide.typography itself. A missing usage shows as
    // "-".
    QStringList faces;
    for (const Typeface& face : guide.typography.value_or(QList<Typeface>()))
        faces.append(face.role + u' ' + face.family + u' ' + QString::number(face.priority) + u' ' +
                     face.usage.value_or(u"-"_s));
    return faces;
}

class TypographyReaderTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so nothing read in one test reaches the next.
    BrandGuide guide{u"G"_s, u"Acme"_s};
    // These two count as confirmed without any mention in the text. Other families in the answers
    // need the text to name them.
    QStringList fontsFound{u"Brand Sans"_s, u"Acme Light"_s};

    void read(const QByteArray& json, const QString& text)
    {
        // The result replaces the guide, so a second read() in the same test builds on the first.
        guide = applyTypography(modelAnswer(json), fontsFound, text, guide);
    }
};

TEST_F(TypographyReaderTest, AWeightIsAttachedWhereTheGuideWritesTheLongerName)
{
    struct Case {
        QByteArray face;
        QString text;
        QString family;
    };
    // The weight is joined to the family only if the longer name is confirmed: "Brand Sans Bold"
    // stands in the first text, but the second has only "Bold titles". A weight the family already
    // ends with is not added again. A closing "Font" in any case gives way to the weight, so "Acme
    // Font" with "Light" becomes the found "Acme Light". A weight that is a number is ignored, and
    // blanks around the family are trimmed. The hyphen in "grotesk-bold" still confirms "Grotesk
    // Bold".
    const QList<Case> cases{
        {R"({"family": "Brand Sans", "weight": "Bold", "role": "headline"})", u"Brand Sans Bold for titles"_s,
         u"Brand Sans Bold"_s},
        {R"({"family": "Brand Sans", "weight": "Bold", "role": "headline"})", u"Bold titles"_s, u"Brand Sans"_s},
        {R"({"family": "Brand Sans", "weight": "Sans", "role": "headline"})", u"Brand Sans Sans"_s, u"Brand Sans"_s},
        {R"({"family": "Acme Font", "weight": "Light", "role": "body"})", u"Text in Acme Light"_s, u"Acme Light"_s},
        {R"({"family": "Acme FONT", "weight": "Light", "role": "body"})", u"Text in Acme Light"_s, u"Acme Light"_s},
        {R"({"family": " Brand Sans\t", "weight": 700, "role": "body"})", QString(), u"Brand Sans"_s},
        {R"({"family": "Grotesk", "weight": "Bold", "role": "body"})", u"Set in grotesk-bold."_s, u"Grotesk Bold"_s},
    };
    for (const Case& c : cases) {
        // A new guide for each case, so that typography left by an earlier case cannot hide a face
        // that was dropped.
        BrandGuide fresh(u"G"_s, u"Acme"_s);
        fresh = applyTypography(modelAnswer("{\"typefaces\": [" + c.face + "]}"), fontsFound, c.text, fresh);
        // Both checks stop the test, because the lines after them open the optional and take its
        // first face.
        ASSERT_TRUE(fresh.typography) << c.face.toStdString();
        ASSERT_EQ(fresh.typography->size(), 1) << c.face.toStdString();
        EXPECT_EQ(fresh.typography->front().family, c.family) << c.face.toStdString();
    }
}

TEST_F(TypographyReaderTest, OnlyConfirmedFamiliesOfKnownShapeStay)
{
    // Phantom Grotesk is confirmed by nothing and goes. The second Brand Sans headline repeats a
    // role and family, so the first stays, without "Titles". A role or family that is not a string
    // drops its entry.
    read(R"({"typefaces": [
        {"family": "Phantom Grotesk", "role": "headline", "priority": 1},
        {"family": "Brand Sans", "role": "headline"},
        {"family": "Brand Sans", "role": "headline", "usage": "Titles"},
        {"family": "Brand Sans", "role": "body", "priority": 0},
        {"family": "Acme Serif", "role": "caption", "priority": -1},
        {"family": "Acme Serif", "role": "subhead", "priority": 1e20},
        {"family": "Acme Serif", "role": "accent", "priority": 2.7, "usage": ""},
        {"family": "Acme Serif", "role": 3},
        {"family": ["Acme Serif"], "role": "ui"}
    ]})",
         u"Captions and quotes use Acme Serif sparingly."_s);
    // A priority that is missing, 0, negative or as large as 1e20 becomes 1, and 2.7 is cut to 2.
    // The empty usage counts as none.
    EXPECT_EQ(facesOf(guide), (QStringList{u"headline Brand Sans 1 -"_s, u"subhead Acme Serif 1 -"_s,
                                           u"body Brand Sans 1 -"_s, u"caption Acme Serif 1 -"_s,
                                           u"accent Acme Serif 2 -"_s}));
    // The fonts are the families of the sorted faces, each once.
    EXPECT_EQ(guide.fonts, (QList<QString>{u"Brand Sans"_s, u"Acme Serif"_s}));
}

TEST_F(TypographyReaderTest, AListWithAnElementOfAnotherKindIsEmpty)
{
    guide.fonts = {u"Old Face"_s};
    // The single 5 voids the whole list, even the valid Brand Sans before it, and an object where
    // the fallbacks' list belongs counts as empty too. With no face left, the old fonts stay.
    read(R"({"typefaces": [{"family": "Brand Sans", "role": "body"}, 5],
             "fallbacks": {"family": "Brand Sans", "where": "web"}})",
         u"Brand Sans"_s);
    EXPECT_FALSE(guide.typography);
    EXPECT_EQ(guide.fonts, QList<QString>{u"Old Face"_s});
}

TEST_F(TypographyReaderTest, FallbacksReplaceTheirAlternativesButNotTheMainChoice)
{
    // Arial for body has priority 2 and gives way to the fallback of the same family, whereas
    // Arial for captions is a first choice and stays. The second "ARIAL" adds nothing, so "Office
    // documents" is kept. Georgia is neither a found font nor in the text. Fallbacks get priority
    // 2.
    read(R"({"typefaces": [
            {"family": "Arial", "role": "body", "priority": 2},
            {"family": "Arial", "role": "caption", "priority": 1},
            {"family": "Brand Sans", "role": "body", "priority": 1}],
        "fallbacks": [
            {"family": "ARIAL", "where": "Office documents"},
            {"family": "ARIAL", "where": "again"},
            {"family": "Georgia", "where": "e-mail"},
            {"family": "Verdana", "where": ""}]})",
         u"Arial stands in where Brand Sans is missing; Verdana on the web."_s);
    EXPECT_EQ(facesOf(guide), (QStringList{u"body Brand Sans 1 -"_s, u"caption Arial 1 -"_s,
                                           u"fallback ARIAL 2 Office documents"_s, u"fallback Verdana 2 -"_s}));
    // The faces are matched without regard to case, but the font list keeps both spellings,
    // "Arial" and "ARIAL".
    EXPECT_EQ(guide.fonts, (QList<QString>{u"Brand Sans"_s, u"Arial"_s, u"ARIAL"_s, u"Verdana"_s}));
}

TEST_F(TypographyReaderTest, TheTextsOwnRoleStatementsWin)
{
    // Where the text names a face for a role, the answer's faces for that role all go. Brand Sans
    // was the second choice for headlines with the usage "Posters"; it comes back from the text
    // with priority 1 and no usage. Acme Serif loses both its roles although the text confirms the
    // family.
    read(R"({"typefaces": [
            {"family": "Acme Serif", "role": "headline", "priority": 1},
            {"family": "Brand Sans", "role": "headline", "priority": 2, "usage": "Posters"},
            {"family": "Acme Serif", "role": "body", "priority": 1}]})",
         u"Headlines are set in Brand Sans.\nBody copy: Acme Light. Quotes in Acme Serif."_s);
    EXPECT_EQ(facesOf(guide), (QStringList{u"headline Brand Sans 1 -"_s, u"body Acme Light 1 -"_s}))
        << "Acme Light is a found font the model never named";
}

TEST_F(TypographyReaderTest, AFaceWhoseUsageForbidsItIsListedAsForbidden)
{
    guide.forbiddenFonts = {u"Comic Sans"_s};
    // A forbidding usage takes the face out and puts its family on the forbidden list, once: Brand
    // Sans is refused twice, and Comic Sans was there already. "Primary" and "DEFAULT" alone say
    // nothing about use and are dropped, while a sentence that merely begins with "Primary" is
    // kept.
    read(R"({"typefaces": [
            {"family": "Brand Sans", "role": "body", "usage": "Do not use in headlines"},
            {"family": "Brand Sans", "role": "caption", "usage": "Must NOT be condensed"},
            {"family": "Comic Sans", "role": "accent", "usage": "Forbidden"},
            {"family": "Acme Serif", "role": "accent", "usage": "Primary"},
            {"family": "Acme Serif", "role": "body", "usage": "Primary brand font for print"},
            {"family": "Acme Serif", "role": "caption", "usage": "DEFAULT"}]})",
         u"Acme Serif and Comic Sans"_s);
    EXPECT_EQ(guide.forbiddenFonts, (QList<QString>{u"Comic Sans"_s, u"Brand Sans"_s}));
    EXPECT_EQ(facesOf(guide), (QStringList{u"body Acme Serif 1 Primary brand font for print"_s,
                                           u"caption Acme Serif 1 -"_s, u"accent Acme Serif 1 -"_s}));
}

TEST_F(TypographyReaderTest, FacesSortByRoleThenPriority)
{
    // Role outranks priority: the logo face has priority 1 and still follows the fallback with 2.
    // Within headlines the priorities decide, against the order of the answer.
    read(R"({"typefaces": [
            {"family": "Acme Serif", "role": "logo", "priority": 1},
            {"family": "Brand Sans", "role": "body", "priority": 1},
            {"family": "Acme Serif", "role": "headline", "priority": 2},
            {"family": "Brand Sans", "role": "headline", "priority": 1}],
        "fallbacks": [{"family": "Georgia", "where": "e-mail"}]})",
         u"Acme Serif, Georgia"_s);
    EXPECT_EQ(facesOf(guide), (QStringList{u"headline Brand Sans 1 -"_s, u"headline Acme Serif 2 -"_s,
                                           u"body Brand Sans 1 -"_s, u"fallback Georgia 2 e-mail"_s,
                                           u"logo Acme Serif 1 -"_s}));
}

TEST_F(TypographyReaderTest, TypeRulesNeedTheTextsWords)
{
    struct Case {
        QByteArray rules;
        QString text;
        BrandGuide::TypeRules expected;
    };
    // Every rule starts with a value, so a rule that was left alone can be told from one that was
    // cleared.
    BrandGuide::TypeRules before;
    before.allCaps = u"allowed"_s;
    before.italic = u"allowed"_s;
    before.textCase = u"sentence"_s;
    // Builds an expectation from the starting rules with one change, which also checks that the
    // other rules stay.
    const auto with = [&](auto change) {
        BrandGuide::TypeRules rules = before;
        change(rules);
        return rules;
    };
    // A rule changes only if the text speaks of the matter and the answer gives a known value:
    // "unknown", "any", the capitalised "Title" and values of another type leave it as it was. A
    // text that sets headlines in capitals wins over the answer, whether that says "avoid" or
    // "unknown", even across a line break or in Czech. It must be one sentence, though: "Headlines
    // are short." followed by a remark on body text leaves "avoid" in force.
    const QList<Case> cases{
        {R"("all_caps": "avoid", "italic": "avoid", "case": "title")", u"No words about it."_s, before},
        {R"("all_caps": "avoid")", u"Avoid UPPERCASE runs."_s,
         with([](BrandGuide::TypeRules& r) { r.allCaps = u"avoid"_s; })},
        {R"("all_caps": "unknown", "italic": "unknown", "case": "unknown")", u"caps, italics, title case"_s, before},
        {R"("italic": "avoid")", u"Never use kurzíva."_s, with([](BrandGuide::TypeRules& r) { r.italic = u"avoid"_s; })},
        {R"("case": "any")", u"Any case goes: title case, sentence case."_s, before},
        {R"("case": "title")", u"Write in Title-Case."_s, with([](BrandGuide::TypeRules& r) { r.textCase = u"title"_s; })},
        {R"("case": "title")", u"Titles in lowercase."_s, before},
        {R"("case": "Title")", u"Title case."_s, before},
        {R"("all_caps": "avoid")", u"Headlines are always set in capitals."_s,
         with([](BrandGuide::TypeRules& r) { r.allCaps = u"headlines"_s; })},
        {R"("all_caps": "unknown")", u"Nadpisy\npíšeme verzálkami."_s,
         with([](BrandGuide::TypeRules& r) { r.allCaps = u"headlines"_s; })},
        {R"("all_caps": "avoid")", u"Headlines are short. Body text never uses capitals."_s,
         with([](BrandGuide::TypeRules& r) { r.allCaps = u"avoid"_s; })},
        {R"("all_caps": 1, "italic": ["avoid"])", u"caps and italics"_s, before},
    };
    for (const Case& c : cases) {
        BrandGuide fresh(u"G"_s, u"Acme"_s);
        fresh.typeRules = before;
        // The Brand Sans face is needed in every answer, because the type rules are left alone
        // when no face survives.
        fresh = applyTypography(modelAnswer("{\"typefaces\": [{\"family\": \"Brand Sans\", \"role\": \"body\"}], " +
                                            c.rules + "}"),
                                fontsFound, c.text, fresh);
        EXPECT_EQ(fresh.typeRules, c.expected) << c.rules.toStdString() << " / " << c.text.toStdString();
    }
}

TEST_F(TypographyReaderTest, SizeRatiosComeFromTheAnswerWhereTheTextStatesThem)
{
    BrandGuide::TypeRules before;
    // An earlier ratio, there to show that a range the text does not state leaves the old one in
    // place instead of clearing it.
    before.bodyOfSubhead = QList<double>{0.5, 0.6};
    guide.typeRules = before;
    read(R"({"typefaces": [{"family": "Brand Sans", "role": "body"}],
             "subhead_percent_of_headline": {"min": 0.6, "max": 0.7},
             "body_percent_of_subhead": {"min": 80, "max": 90}})",
         u"Subheads are 60–70 % of the headline."_s);
    ASSERT_TRUE(guide.typeRules);
    EXPECT_EQ(guide.typeRules->subheadOfHeadline, (QList<double>{0.6, 0.7}));
    EXPECT_EQ(guide.typeRules->bodyOfSubhead, (QList<double>{0.5, 0.6})) << "80–90 % is never written";
}

TEST_F(TypographyReaderTest, WithoutASurvivingFaceTheGuideKeepsItsTypography)
{
    guide.fonts = {u"Old Face"_s};
    // Typography, fonts and rules are all set, so that any of them being touched shows in the
    // comparison of whole guides.
    guide.typography = QList<Typeface>{{u"Old Face"_s, u"body"_s, 1, std::nullopt}};
    BrandGuide::TypeRules rules;
    rules.italic = u"allowed"_s;
    guide.typeRules = rules;
    const BrandGuide before = guide;
    // Neither Phantom nor Ghost Serif is confirmed, so no face is left. The text and the answer
    // would otherwise change both the capitals and the italic rule.
    read(R"({"typefaces": [{"family": "Phantom", "role": "body"}],
             "fallbacks": [{"family": "Ghost Serif"}],
             "all_caps": "avoid", "italic": "avoid"})",
         u"Never italic. Headlines are always set in capitals."_s);
    EXPECT_EQ(guide, before);

    // Brand Sans is a found font, but its usage forbids it: it leaves the faces, which again
    // leaves none, and still reaches the forbidden list.
    read(R"({"typefaces": [{"family": "Brand Sans", "role": "body", "usage": "Not allowed on dark"}]})", QString());
    EXPECT_EQ(guide.forbiddenFonts, QList<QString>{u"Brand Sans"_s}) << "only the forbidden fonts grow";
    // With that one change undone, comparing the whole guide proves that nothing else moved.
    guide.forbiddenFonts.clear();
    EXPECT_EQ(guide, before);
}

} // namespace
} // namespace tarnwick
