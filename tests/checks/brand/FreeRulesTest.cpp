/*
 * Checks how a model's JSON answer and the guide's own text become rules and share limits on a
 * BrandGuide. applyRules takes both sources together and applySharesFromText only the text; each
 * returns an updated guide, which the tests store back in the fixture, so a second call in one
 * test builds on the first. Rules are compared as whole lists, shares through the short strings of
 * shares(). The last two tests call percent and letterKey directly.
 */
#include "checks/brand/FreeRules.h"
#include "GuideColours.h"
#include "ModelAnswers.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {

// Has to stand in tarnwick itself, outside the unnamed namespace: GoogleTest finds it by
// argument-dependent lookup in the namespace that holds BrandGuide.
inline void PrintTo(const BrandGuide::Rule& rule, std::ostream* out)
{
    *out << "{" << rule.topic.toStdString() << " " << rule.kind.toStdString() << " " << rule.text.toStdString()
         << "}";
}

namespace {

using BrandAnalyzer::applyRules;
using BrandAnalyzer::applySharesFromText;
using BrandAnalyzer::letterKey;
using BrandAnalyzer::percent;
using Rule = BrandGuide::Rule;
using test::colour;
using test::modelAnswer;

class FreeRulesTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so rules and shares carry over within a test
    // but not between tests.
    BrandGuide guide{u"G"_s, u"Acme"_s};

    // Stores the result in the fixture's guide, so calling it twice adds to the rules of the first
    // call. The text is left empty, which keeps share reading out of the rule tests.
    QList<Rule> rulesRead(const QByteArray& json)
    {
        guide = applyRules(modelAnswer(json), QString(), guide);
        // EXPECT, because ASSERT returns without a value and does not compile in a function that
        // returns a list. value_or then keeps a failed read from touching an empty optional.
        EXPECT_TRUE(guide.rules);
        return guide.rules.value_or(QList<Rule>());
    }

    // The shares of the guide's colours, by name: "min/max", "-" for none.
    QStringList shares() const
    {
        QStringList result;
        for (const BrandGuide::Color& color : guide.colors) {
            // QString::number writes up to six significant digits without trailing zeros, so 0.3
            // prints as "0.3" and 0.125 in full, and the expected strings can be written by hand.
            const auto share = [](const std::optional<double>& value) {
                return value ? QString::number(*value) : u"-"_s;
            };
            result.append(color.name + u' ' + share(color.minShare) + u'/' + share(color.maxShare));
        }
        return result;
    }
};

TEST_F(FreeRulesTest, RulesAreTrimmedKeptOnceAndShortOnesDropped)
{
    guide.rules = QList<Rule>{{u"colour"_s, u"do"_s, u"Use the full palette"_s}};
    // Of five dos and donts two are added. "Red" is too short, "use the FULL palette" repeats the
    // existing rule in other case, and the blue and white pair under type repeats the one under
    // colour: duplicates are found across topics, and the first topic keeps the rule.
    const QList<Rule> rules = rulesRead(R"({
        "colour": {"dos": ["  Pair blue with white \n", "Red", "use the FULL palette"], "donts": ["Never tint black"]},
        "type": {"dos": ["Pair blue with white"], "donts": []}
    })");
    EXPECT_EQ(rules, (QList<Rule>{{u"colour"_s, u"do"_s, u"Use the full palette"_s},
                                  {u"colour"_s, u"do"_s, u"Pair blue with white"_s},
                                  {u"colour"_s, u"dont"_s, u"Never tint black"_s}}));
}

TEST_F(FreeRulesTest, ARuleGoesToTheTopicItSpeaksOf)
{
    struct Case {
        QString section;
        QString rule;
        QString topic;
    };
    // The words of a rule outrank the section it was listed in, and the section decides only when
    // no topic word is found, as for the skies. Logo outranks imagery when both are named. Topic
    // words match as words: "Columns" means layout, but "columnist" does not.
    const QList<Case> cases{
        {u"colour"_s, u"Never recolour the Logo"_s, u"logo"_s},
        {u"type"_s, u"Keep a 10 mm margin around text"_s, u"layout"_s},
        {u"type"_s, u"Set text on the grid"_s, u"layout"_s},
        {u"type"_s, u"Two Columns at most"_s, u"layout"_s},
        {u"type"_s, u"Round every corner radius alike"_s, u"layout"_s},
        {u"type"_s, u"Quote the columnist by name"_s, u"type"_s},
        {u"colour"_s, u"Photos stay in full colour"_s, u"imagery"_s},
        {u"layout"_s, u"No clip-art illustrations"_s, u"imagery"_s},
        {u"colour"_s, u"Put the logo on photos only in white"_s, u"logo"_s},
        {u"imagery"_s, u"Keep skies bright"_s, u"imagery"_s},
        {u"logo"_s, u"Keep it upright"_s, u"logo"_s},
    };
    for (const Case& c : cases) {
        // A new guide for each case, or the rules of earlier cases would pile up in the list that
        // is compared whole.
        BrandGuide fresh(u"G"_s, u"Acme"_s);
        QJsonObject section{{u"dos"_s, QJsonArray{c.rule}}};
        fresh = applyRules(QJsonObject{{c.section, section}}, QString(), fresh);
        ASSERT_TRUE(fresh.rules);
        EXPECT_EQ(*fresh.rules, (QList<Rule>{{c.topic, u"do"_s, c.rule}})) << c.rule.toStdString();
    }
}

TEST_F(FreeRulesTest, AListOrSectionOfAnotherKindCountsAsEmpty)
{
    // One entry of another type voids its whole list, so the valid "Keep the blue pure" goes with
    // the 5. A string in place of a list and a list in place of a section are passed over too, and
    // none of this stops the logo section from being read.
    const QList<Rule> rules = rulesRead(R"({
        "colour": {"dos": ["Keep the blue pure", 5], "donts": "Never tint black"},
        "type": ["Use sentence case"],
        "logo": {"dos": ["Keep the mark upright"]}
    })");
    EXPECT_EQ(rules, (QList<Rule>{{u"logo"_s, u"do"_s, u"Keep the mark upright"_s}}));
    EXPECT_EQ(rulesRead("{}"), rules) << "existing rules stay";
}

TEST_F(FreeRulesTest, SharesComeFromTheTextsOwnPercentages)
{
    struct Case {
        QString text;
        QList<BrandGuide::Color> colors;
        QStringList shares;
    };
    // A limit belongs to the colour named nearest before it, so "Brand Blue and Deep Green" gives
    // 30% to Deep Green alone. Case, line breaks, tabs and a decimal comma do not matter: 12,5 %
    // becomes 0.125. Limits of 0%, 100% or 120% set nothing, and a full stop between name and
    // number breaks the link. The accent Orange gets no share, nor does the three-letter Red,
    // though it is primary. The brackets of "Blue (C100)" must appear in the text as written.
    const QList<Case> cases{
        {u"Brand Blue should cover at least 30% of each layout."_s,
         {colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s)},
         {u"Brand Blue 0.3/-"_s}},
        {u"BRAND BLUE should\ncover at least\t30 %. Brand blue never more than 60 %."_s,
         {colour(u"#0000FF"_s, u"Brand Blue"_s, u"text"_s)},
         {u"Brand Blue 0.3/0.6"_s}},
        {u"Brand Blue and Deep Green cover at least 30%."_s,
         {colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s), colour(u"#00FF00"_s, u"Deep Green"_s, u"secondary"_s)},
         {u"Brand Blue -/-"_s, u"Deep Green 0.3/-"_s}},
        {u"Blue: at most 120%. Blue: at least 12,5 %."_s,
         {colour(u"#0000FF"_s, u"Blue"_s, u"primary"_s)},
         {u"Blue 0.125/-"_s}},
        {u"Blue: at least 100 %, at most 100 %."_s, {colour(u"#0000FF"_s, u"Blue"_s, u"primary"_s)}, {u"Blue -/-"_s}},
        {u"Blue: at least 0 %"_s, {colour(u"#0000FF"_s, u"Blue"_s, u"primary"_s)}, {u"Blue -/-"_s}},
        {u"Orange covers at least 20 %. Red at least 10 %."_s,
         {colour(u"#FF8800"_s, u"Orange"_s, u"accent"_s), colour(u"#FF0000"_s, u"Red"_s, u"primary"_s)},
         {u"Orange -/-"_s, u"Red -/-"_s}},
        {u"Blue (C100) covers at least 20 %; Blue C100 at most 50 %."_s,
         {colour(u"#0000FF"_s, u"Blue (C100)"_s, u"primary"_s)},
         {u"Blue (C100) 0.2/-"_s}},
        {u"Brand Blue. It covers at least 30 %."_s,
         {colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s)},
         {u"Brand Blue -/-"_s}},
    };
    for (const Case& c : cases) {
        // Replaces the colours together with any shares the previous case left on them; a colour
        // that already has a share would take none from the text.
        guide.colors = c.colors;
        guide = applySharesFromText(c.text, guide);
        EXPECT_EQ(shares(), c.shares) << c.text.toStdString();
    }
}

TEST_F(FreeRulesTest, AColourWithAShareAlreadyGetsNoneFromTheText)
{
    BrandGuide::Color blue = colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s);
    // One limit is enough to close the colour to the text: the 50% maximum is not taken either,
    // though no maximum was set.
    blue.minShare = 0.1;
    guide.colors = {blue};
    guide = applyRules(QJsonObject(), u"Brand Blue: at least 30 %, at most 50 %."_s, guide);
    EXPECT_EQ(shares(), QStringList{u"Brand Blue 0.1/-"_s});
}

TEST_F(FreeRulesTest, ShareRulesOfTheAnswerNeedTheTextsNumbers)
{
    struct Case {
        QByteArray rule;
        QString text;
        QStringList shares;
    };
    // One colour of each role: the cases below give shares to the primary and the secondary, while
    // the accent gets none even when the text backs the number.
    const QList<BrandGuide::Color> palette{colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s),
                                           colour(u"#FFFFFF"_s, u"White"_s, u"secondary"_s),
                                           colour(u"#FF0000"_s, u"Signal Red"_s, u"accent"_s)};
    // 0.2 and 0.4 are read as fractions and match 20 % and 40 % in the text. Equal limits of 30
    // and 30 keep only the minimum. Each limit is checked on its own: with only 20 % in the text,
    // a maximum of 40 is dropped and the minimum stays. The text must also name the colour by its
    // "blue"; "brand" is not enough. A number given as a string, a colour given as a number and
    // limits above 100 set nothing.
    const QList<Case> cases{
        {R"({"color": "Brand Blue", "min_percent": 0.2, "max_percent": 0.4})", u"blue between 20 % and 40 %"_s,
         {u"Brand Blue 0.2/0.4"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "Brand Blue", "min_percent": 30, "max_percent": 30})", u"blue: 30 %"_s,
         {u"Brand Blue 0.3/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "blue", "min_percent": 20})", u"blue at least 20 %"_s,
         {u"Brand Blue 0.2/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "white", "max_percent": 50})", u"White at most 50 %"_s,
         {u"Brand Blue -/-"_s, u"White -/0.5"_s, u"Signal Red -/-"_s}},
        {R"({"color": "Brand Blue", "min_percent": 20, "max_percent": 40})", u"blue at least 20 %"_s,
         {u"Brand Blue 0.2/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "Brand Blue", "min_percent": 20})", u"brand at least 20 %"_s,
         {u"Brand Blue -/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "Signal Red", "min_percent": 20})", u"red at least 20 %"_s,
         {u"Brand Blue -/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "Brand Blue", "min_percent": "20"})", u"blue at least 20 %"_s,
         {u"Brand Blue -/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": 5, "min_percent": 20})", u"5 at least 20 %"_s,
         {u"Brand Blue -/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
        {R"({"color": "Brand Blue", "min_percent": 120, "max_percent": 150})", u"blue 120 % 150 %"_s,
         {u"Brand Blue -/-"_s, u"White -/-"_s, u"Signal Red -/-"_s}},
    };
    for (const Case& c : cases) {
        // Starts each case from colours without shares, so a "-/-" means that nothing was set in
        // this case.
        guide.colors = palette;
        guide = applyRules(modelAnswer("{\"share_rules\": [" + c.rule + "]}"), c.text, guide);
        EXPECT_EQ(shares(), c.shares) << c.rule.toStdString();
    }
}

TEST_F(FreeRulesTest, ShareRulesReplaceTheTextsSharesAndEarlierOnes)
{
    BrandGuide::Color white = colour(u"#FFFFFF"_s, u"White"_s, u"secondary"_s);
    white.minShare = 0.5;
    guide.colors = {colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s), white};
    // The text alone would give Brand Blue 0.3, so 0.25 shows that the answer's rule wins over it.
    // White already holds 0.5 and still changes to 0.4, unlike in the reading from text, where an
    // existing share blocks a new one. Both 25 % and 40 % stand in the text, as the rules need.
    guide = applyRules(modelAnswer(R"({"share_rules": [{"color": "Brand Blue", "min_percent": 25},
                                                        {"color": "White", "min_percent": 40}]})"),
                       u"Brand Blue covers at least 30 %, or 25 % in print. White 40 %."_s, guide);
    EXPECT_EQ(shares(), (QStringList{u"Brand Blue 0.25/-"_s, u"White 0.4/-"_s}));
}

TEST_F(FreeRulesTest, AShareRuleFindsItsColourByTheWholeKeyBeforeItsEnd)
{
    // Brand Blue stands first on purpose. Its key "brandblue" ends in "blue", so a search that
    // took the first fitting end would give it the share meant for Blue.
    guide.colors = {colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s), colour(u"#000080"_s, u"Blue"_s, u"text"_s)};
    guide = applyRules(modelAnswer(R"({"share_rules": [{"color": "BLUE", "min_percent": 20}]})"), u"blue 20 %"_s,
                       guide);
    EXPECT_EQ(shares(), (QStringList{u"Brand Blue -/-"_s, u"Blue 0.2/-"_s}));
}

TEST_F(FreeRulesTest, AColourWithoutLettersTakesNoShare)
{
    // Without the letter key an empty name would "end" every key and take
    // the first share colour's share.
    guide.colors = {colour(u"#333333"_s, QString(), u"primary"_s), colour(u"#0000FF"_s, u"Brand Blue"_s, u"primary"_s)};
    // None of the three names holds a letter or digit, so all of them shorten to an empty key.
    // Both percentages stand in the text, so only the names can be the reason that no share is
    // set.
    guide = applyRules(modelAnswer(R"({"share_rules": [{"color": "", "min_percent": 20},
                                                        {"color": "—", "min_percent": 30},
                                                        {"color": " ", "min_percent": 30}]})"),
                       u"— at least 20 % or 30 %"_s, guide);
    EXPECT_EQ(shares(), (QStringList{u" -/-"_s, u"Brand Blue -/-"_s}));

    guide = applyRules(modelAnswer(R"({"share_rules": [{"color": "blue", "min_percent": 20}]})"),
                       u"blue: 20 %"_s, guide);
    EXPECT_EQ(shares(), (QStringList{u" -/-"_s, u"Brand Blue 0.2/-"_s})) << "the nameless colour ends no key";
}

TEST_F(FreeRulesTest, APercentIsReadFromTheEndOfTheFirstMatchOnly)
{
    // The middle part bridges up to 50 characters but no full stop, percent sign or digit, which
    // ties the number to the name in the same sentence. The number has one or two digits and at
    // most one decimal: "120 %" cannot match, as a third digit stands where the percent sign must
    // be.
    const QString pattern = u"(?i)blue[^.%\\d]{0,50}?at least\\s*(\\d{1,2}(?:[.,]\\d)?)\\s?%"_s;
    EXPECT_EQ(percent(pattern, u"Blue at least 12,5 %"_s, {}), 12.5);
    EXPECT_EQ(percent(pattern, u"Blue at least 7%"_s, {}), 7.0);
    EXPECT_FALSE(percent(pattern, u"Blue covers much"_s, {}));
    // The later "Blue at least 20 %" would be a clean match, but the first one contains "green"
    // and its failure is final.
    EXPECT_FALSE(percent(pattern, u"Blue and green at least 30 %. Blue at least 20 %"_s, {u"green"_s}))
        << "a first match holding another colour's word ends the search";
    EXPECT_FALSE(percent(u"blue"_s, u"blue"_s, {})) << "no percentage at its end";
    EXPECT_FALSE(percent(u"("_s, u"blue 20 %"_s, {})) << "a pattern that does not compile finds nothing";
}

TEST_F(FreeRulesTest, TheLetterKeyKeepsLettersAndNumbersOfEveryScript)
{
    // Lower-cases and drops spaces, hyphens and brackets, which lets "Brand-Blue" and "brand blue"
    // meet in one key. Digits stay, so colours that differ only by a number remain apart. The
    // numero sign is neither letter nor digit and goes, while Cyrillic letters are kept and
    // lower-cased.
    EXPECT_EQ(letterKey(u"Brand-Blue 2 (C100)"_s), u"brandblue2c100"_s);
    EXPECT_EQ(letterKey(u"Синий №1"_s), u"синий1"_s);
    EXPECT_EQ(letterKey(u"— · —"_s), QString());
}

} // namespace
} // namespace tarnwick
