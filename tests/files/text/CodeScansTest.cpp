/*
 * Holds the hand-written scans in CodeScans to the regular expressions they stand for. Each text
 * goes through a scan and through its expression in IcuRegex, both results are listed in the same
 * "start+length:part" form, and the lists must be equal. The texts come first from a fixed table,
 * then from random pieces.
 */
#include "files/text/CodeScans.h"

#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <vector>

using namespace tarnwick;

namespace {

using Scan = void (*)(QStringView, std::vector<CodeScans::Match>&);

// What the scan finds, as "start+length:part" for readable failures.
QStringList scanned(Scan scan, const QString& text)
{
    std::vector<CodeScans::Match> found;
    scan(text, found);
    QStringList listed;
    for (const CodeScans::Match& match : found)
        listed.append(QStringLiteral("%1+%2:%3").arg(match.start).arg(match.length).arg(match.part));
    return listed;
}

// What the expression finds, its part the first group that took part (0
// for an expression without groups).
QStringList expressed(const IcuRegex& expression, const QString& text)
{
    QStringList listed;
    expression.visitMatches(text, [&](const QList<IcuRegex::Range>& match) {
        int part = 0;
        // Group 0 is the whole match, and a negative start marks a group that took no part. Parts
        // count from 0, so a match of group 2 is part 1.
        for (int group = 1; group < int(match.size()); ++group) {
            if (match[group].start >= 0) {
                part = group - 1;
                break;
            }
        }
        listed.append(QStringLiteral("%1+%2:%3").arg(match[0].start).arg(match[0].length).arg(part));
    });
    return listed;
}

struct Scanner {
    const char* name;
    Scan scan;
    const char16_t* pattern;
};

// The order of the alternatives matters: the triple quote must be tried before the single one, or
// """ would begin with an empty string. Swift's four groups give the parts 0 to 3, while the other
// two have no capturing groups and give 0.
const Scanner kScanners[] = {
    {"numbers", &CodeScans::numbers,
     uR"re(\b(?:0[xX][0-9a-fA-F_]+|0[bB][01_]+|\d[\d_]*(?:\.\d+)?(?:[eE][+-]?\d+)?)\b)re"},
    {"attributes", &CodeScans::attributes, uR"re([@#][A-Za-z_]\w*)re"},
    {"swift", &CodeScans::swiftStringsAndComments,
     uR"re(("""[\s\S]*?""")|(//[^\n]*)|(/\*[\s\S]*?\*/)|("(?:[^"\\\n]|\\.)*"))re"},
};

void expectSame(const Scanner& scanner, const QString& text)
{
    const IcuRegex expression(QString::fromUtf16(scanner.pattern), IcuRegex::Options{.multiline = true});
    // A failed assertion leaves only this function; the caller goes on with its next scanner.
    ASSERT_TRUE(expression.isValid()) << scanner.name;
    EXPECT_EQ(scanned(scanner.scan, text).join(u' ').toStdString(), expressed(expression, text).join(u' ').toStdString())
        << scanner.name << " in " << text.toStdString();
}

TEST(CodeScansTest, EachScanFindsWhatItsExpressionFinds)
{
    // A number may give up its tail to end at a word boundary: "1.5x" matches only "1", since no
    // boundary lies between 5 and x. "0xZZ" matches nothing, as the 0 alone is followed by a
    // letter.
    const QString texts[] = {
        // Numbers: each form, each part given up, digits of other scripts.
        QStringLiteral("0x1F 0X_a 0xZZ 0x1G 0x 0b101 0B1_0 0b102 0b 12 1_000 3.25 7.e5 1.5x 1.5_ 2e10 2E+3 2e-"),
        QStringLiteral("4e+x 1.25e 9.9e9 x12 12x _1 1_ a.5 .5 5. 0.5.5 1..2 \u0663\u0664 x\u0663 1\u0663.\u0664e\u0665"),
        QStringLiteral("\U0001D7CE\U0001D7CF 1\u0301 \u03011 1\u200D 1\u00AD2 é1 1é 😀1 1😀 \u066B 1e\U0001D7CE"),
        // Attributes: "@" and "#" before letters, words of any script.
        QStringLiteral("@objc #if @1 @_x @@a @a@b #é @aé\u0301b @a\u200Dz a#b @\U0001D400 @a\U0001D400b @"),
        // Strings and comments, closed, unclosed, escaped, in each other.
        QStringLiteral(R"(x = "a // b" // "c" /* d */ "e\"f" "g\\" """h"i""" "" """)"),
        QStringLiteral("\"\"\"\"\" \"\"\"\"\"\" /*/ */ /* a /* b */ */ // x\n\"y\n\"z\\\n\" \"\\\r\" \"\\\u2028\""),
        QStringLiteral("\"a\\\"b\\\"c\n\"\\\"\\\"\" \"open /* never closed \"\"\" never either"),
        QStringLiteral("\"😀\\😀\" \"\\\" \"\r\" //\r\n/**/ /***/ \"\\"),
    };
    for (const QString& text : texts)
        for (const Scanner& scanner : kScanners)
            expectSame(scanner, text);
}

// Texts of random pieces, each one that matters to some scan: what none of
// a table's texts showed, these may.
TEST(CodeScansTest, EachScanFindsWhatItsExpressionFindsInRandomTexts)
{
    // Pieces join into longer forms, such as 0, x and F into a hex number. The triple quote is a
    // piece of its own, so that it turns up often.
    const QStringList pieces = {
        u"\""_qs, u"\"\"\""_qs, u"/"_qs, u"*"_qs, u"\\"_qs, u"\n"_qs, u"\r"_qs, u"\u2028"_qs, u"\u0085"_qs,
        u"\v"_qs, u"0"_qs, u"1"_qs, u"x"_qs, u"B"_qs, u"F"_qs, u"g"_qs, u"_"_qs, u"."_qs, u"e"_qs,
        u"+"_qs, u"-"_qs, u"@"_qs, u"#"_qs, u" "_qs, u"é"_qs, u"\u0301"_qs, u"\u0663"_qs,
        QString::fromUcs4(U"\U0001D7CE"), u"😀"_qs, u"\u200D"_qs,
    };
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(217);
    // Both ends of the range are included, hence the - 1.
    std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(1, 30);
    // Stops after the first round with a failure, so the output shows one text instead of
    // thousands.
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        QString text;
        for (int n = count(random); n > 0; --n)
            text += pieces[piece(random)];
        for (const Scanner& scanner : kScanners)
            expectSame(scanner, text);
    }
}

} // namespace
