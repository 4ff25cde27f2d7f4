/*
 * Checks functions that reduce texts, compare colours, word colour lines and sort counts and
 * rules, by holding their results against literals. Where one function has many cases, they sit in
 * a table that a loop walks. The wording of colour lines is compared to the character, so a
 * changed separator or a different rounding fails here. The cases lean on boundaries: empty input,
 * ties, unreadable colours, shares just off a whole percent, and roles or rule kinds in another
 * letter case.
 */
#include "checks/brand/TextFunctions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

BrandGuide::Color colour(const QString& name, const QString& hex, const QString& role = u"primary"_s,
                         std::optional<double> minShare = {}, std::optional<double> maxShare = {})
{
    BrandGuide::Color color;
    color.name = name;
    color.hex = hex;
    color.role = role;
    color.minShare = minShare;
    color.maxShare = maxShare;
    return color;
}

TEST(BrandTextFunctionsTest, TextsAreReducedAndCounted)
{
    struct Case {
        QString text;
        QString kept;
    };
    // Letters and digits count in any script, so Cyrillic, the Arabic-Indic three and even ½ stay,
    // while spaces, punctuation and № go. The plus sign of a font's subset tag goes too, but the
    // tag's letters remain.
    const QList<Case> letters{
        {u"Acme Sans-Bold 700"_s, u"AcmeSansBold700"_s},
        {u"ABCDEF+Helvetica Neue, 55"_s, u"ABCDEFHelveticaNeue55"_s},
        {u"Шрифт №٣ – ½"_s, u"Шрифт٣½"_s},
        {u""_s, u""_s},
    };
    for (const Case& item : letters)
        EXPECT_EQ(lettersAndDigits(item.text), item.kept) << item.text.toStdString();

    EXPECT_EQ(fallbackSuffix(u"Arial"_s), u" — fallback for Arial"_s);

    struct Common {
        QList<QString> texts;
        std::optional<QString> most;
    };
    const QList<Common> common{
        {{}, std::nullopt},
        {{u"#000000"_s}, u"#000000"_s},
        {{u"#111111"_s, u"#222222"_s, u"#222222"_s, u"#111111"_s, u"#222222"_s}, u"#222222"_s},
        // Of equally frequent texts the first met wins.
        {{u"b"_s, u"a"_s, u"a"_s, u"b"_s}, u"b"_s},
    };
    for (const Common& item : common)
        EXPECT_EQ(mostCommon(item.texts), item.most) << item.texts.join(u' ').toStdString();
}

TEST(BrandTextFunctionsTest, ColoursAreOrderedByNearnessAndWrittenAsLines)
{
    struct Closer {
        QString a;
        QString b;
        QString target;
        bool closer;
    };
    // The comparison is strict: the third row sets one colour against itself, and the tie gives
    // false. A readable colour beats an unreadable one as long as the target can be read.
    const QList<Closer> closer{
        {u"#FF0000"_s, u"#00FF00"_s, u"#EE1111"_s, true},
        {u"#00FF00"_s, u"#FF0000"_s, u"#EE1111"_s, false},
        {u"#FF0000"_s, u"#FF0000"_s, u"#EE1111"_s, false},
        // Unreadable colours are 99 apart from everything: neither is nearer.
        {u"red"_s, u"blue"_s, u"#000000"_s, false},
        {u"#FFFFFF"_s, u"nope"_s, u"#000000"_s, false},
        {u"#101010"_s, u"nope"_s, u"#000000"_s, true},
        {u"#101010"_s, u"#202020"_s, u"not a colour"_s, false},
    };
    for (const Closer& item : closer) {
        EXPECT_EQ(isCloser(item.a, item.b, item.target), item.closer)
            << item.a.toStdString() << " " << item.b.toStdString() << " " << item.target.toStdString();
    }

    EXPECT_EQ(colorNames({colour(u"Ink"_s, u"#1A1A1A"_s), colour(u"Sky"_s, u"#0055A4"_s)}),
              (QList<QString>{u"Ink #1A1A1A"_s, u"Sky #0055A4"_s}));
    EXPECT_TRUE(colorNames({}).isEmpty());

    struct Line {
        BrandGuide::Color color;
        QString line;
    };
    // Shares are cut to whole percents, not rounded: 0.255 gives 25 and 0.999 gives 99, so a line
    // never claims a full 100 for less.
    const QList<Line> lines{
        {colour(u"Sky"_s, u"#0055A4"_s), u"Sky #0055A4"_s},
        {colour(u"Sky"_s, u"#0055A4"_s, u"primary"_s, 0.255), u"Sky #0055A4 (min 25% of the layout)"_s},
        {colour(u"Sky"_s, u"#0055A4"_s, u"primary"_s, {}, 0.4), u"Sky #0055A4 (max 40% of the layout)"_s},
        {colour(u"Sky"_s, u"#0055A4"_s, u"primary"_s, 0.1, 0.999), u"Sky #0055A4 (min 10%, max 99% of the layout)"_s},
        // 0.29 × 100 is a hair under 29 in binary; it is still 29 percent.
        {colour(u"Sky"_s, u"#0055A4"_s, u"primary"_s, 0.29, 0.57), u"Sky #0055A4 (min 29%, max 57% of the layout)"_s},
    };
    for (const Line& item : lines)
        EXPECT_EQ(colorLine(item.color), item.line);
}

TEST(BrandTextFunctionsTest, ColourLinesOfARoleListTheFirstFourteen)
{
    BrandGuide guide(u"ID"_s, u"Acme"_s);
    for (int index = 1; index <= 20; ++index)
        guide.colors.append(colour(u"Tone %1"_s.arg(index), u"#0000"_s + QString::number(index).rightJustified(2, u'0'), u"secondary"_s));
    // Sky lands between Tone 3 and Tone 4, so the start of the secondary list, which runs from
    // Tone 1 to Tone 4, also shows that a colour of another role is skipped without a gap.
    guide.colors.insert(3, colour(u"Sky"_s, u"#0055A4"_s, u"primary"_s, {}, 0.5));
    guide.colors.append(colour(u"Ink"_s, u"#111111"_s, u"Primary"_s));

    const QString secondary = colorLines(u"secondary"_s, guide);
    // Fourteen entries have thirteen separators between them. The count holds because no tone has
    // both a minimum and a maximum share, whose wording contains a comma as well.
    EXPECT_EQ(secondary.count(u", "_s), 13);
    EXPECT_TRUE(secondary.startsWith(u"Tone 1 #000001, Tone 2 #000002, Tone 3 #000003, Tone 4 #000004"_s));
    EXPECT_TRUE(secondary.endsWith(u"Tone 14 #000014"_s));
    // The role is compared exactly.
    EXPECT_EQ(colorLines(u"primary"_s, guide), u"Sky #0055A4 (max 50% of the layout)"_s);
    EXPECT_EQ(colorLines(u"text"_s, guide), u""_s);
}

TEST(BrandTextFunctionsTest, CountsSizesAndRulesAreSortedStably)
{
    // Counts fall, and equal counts keep their input order: 1 stays before 3 at 99, and 0 before 2
    // at 5.
    QList<std::pair<qsizetype, qsizetype>> pairs{{0, 5}, {1, 99}, {2, 5}, {3, 99}, {4, 0}};
    sortPairsByCount(pairs);
    EXPECT_EQ(pairs, (QList<std::pair<qsizetype, qsizetype>>{{1, 99}, {3, 99}, {0, 5}, {2, 5}, {4, 0}}));

    // Beside a largest count of 200, an entry of 40 stays and one of 39 goes, so the lower bound
    // includes 40.
    const QMap<double, qsizetype> sizes{{9.5, 39}, {10, 40}, {12, 200}, {36, 0}};
    EXPECT_EQ(frequentEntries(sizes), (QMap<double, qsizetype>{{10, 40}, {12, 200}}));
    EXPECT_TRUE(frequentEntries({}).isEmpty());

    // The kind is compared exactly: \"Dont\" with a capital is not moved forward and keeps its
    // place after \"Use blue\". Both halves of the result keep their input order.
    QList<BrandGuide::Rule> rules{
        {u"colour"_s, u"do"_s, u"Use blue"_s},
        {u"type"_s, u"Dont"_s, u"Stretch type"_s},
        {u"logo"_s, u"dont"_s, u"Rotate the logo"_s},
        {u"layout"_s, u"do"_s, u"Leave room"_s},
        {u"colour"_s, u"dont"_s, u"Use neon"_s},
    };
    sortRulesDontFirst(rules);
    QList<QString> order;
    for (const BrandGuide::Rule& rule : rules)
        order.append(rule.text);
    EXPECT_EQ(order, (QList<QString>{u"Rotate the logo"_s, u"Use neon"_s, u"Use blue"_s, u"Stretch type"_s,
                                     u"Leave room"_s}));
}

} // namespace
} // namespace tarnwick::BrandCheck
