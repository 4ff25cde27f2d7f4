/*
 * Checks how a file search query is validated and how its fields become the tests a file has to
 * pass: a name matcher, a content expression, and bounds on size and age. Two helpers build a
 * query with one field filled; the tests then set the other fields directly and ask again, so a
 * query must read its current fields on each call rather than remember an earlier answer. Where a
 * call returns an optional, no value means "nothing wrong" from validate() but "no such number" or
 * "no bound" elsewhere. The larger tests run tables of cases and print the input of a failing one.
 */
#include "search/files/SearchQuery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

// The remaining fields keep their defaults, so a problem reported later comes from this pattern or
// from what the test sets afterwards.
SearchQuery named(const QString& pattern)
{
    SearchQuery query;
    query.namePattern = pattern;
    return query;
}

SearchQuery containing(const QString& text)
{
    SearchQuery query;
    query.contentText = text;
    return query;
}

// Compared whole with what validate() returns, so the wording has to change in both places at
// once. The three differ, which lets a test tell which number field was refused.
const QString kMinMessage = QStringLiteral("Min KB must be a number, like 500 or 1.5.");
const QString kMaxMessage = QStringLiteral("Max KB must be a number, like 500 or 1.5.");
const QString kDaysMessage = QStringLiteral("Newer than, days must be a number, like 7.");

// validate() reports one problem at a time, so the query below starts with several and loses the
// foremost at each step.
TEST(SearchQueryTest, ValidationGivesTheFirstProblemInOrder)
{
    EXPECT_EQ(SearchQuery().validate(), QStringLiteral("Enter a name pattern or some text to look for."));
    // Blanks count as input here: a query is refused as empty when both fields are empty, not when
    // one holds spaces.
    EXPECT_EQ(named(QStringLiteral("   ")).validate(), std::nullopt);
    EXPECT_EQ(containing(QStringLiteral(" ")).validate(), std::nullopt);

    // Three problems at once: an unclosed group in the name, an unclosed bracket in the content,
    // and a minimum that is no number. The name has to be reported first.
    SearchQuery badName = named(QStringLiteral("(unclosed"));
    badName.nameIsRegex = true;
    badName.contentText = QStringLiteral("[");
    badName.contentIsRegex = true;
    badName.minSizeKB = QStringLiteral("abc");
    EXPECT_EQ(badName.validate(), QStringLiteral("The name pattern is not a valid regular expression."));
    // Without the switch "(unclosed" is read as a mask, which needs no closing bracket, so the
    // content problem comes to the front.
    badName.nameIsRegex = false;
    EXPECT_EQ(badName.validate(), QStringLiteral("The content pattern is not a valid regular expression."));
    badName.contentIsRegex = false; // the same text is fine as plain text
    EXPECT_EQ(badName.validate(), kMinMessage);

    // The content expression is judged as it runs, whole-word wrapping
    // included: "a)(b" only compiles inside the wrapping's group.
    SearchQuery wrapped = containing(QStringLiteral("a)(b"));
    wrapped.contentIsRegex = true;
    EXPECT_EQ(wrapped.validate(), QStringLiteral("The content pattern is not a valid regular expression."));
    // Inside a group such as (?:...) the text reads (?:a)(b), whose brackets balance. Judging the
    // bare text would refuse a query that runs.
    wrapped.wholeWords = true;
    EXPECT_EQ(wrapped.validate(), std::nullopt);
    // An accepted query must also give an expression, because contentRegex() returns null when the
    // pattern does not compile.
    EXPECT_TRUE(wrapped.contentRegex());
}

// number() trims spaces and tabs, takes a comma as the decimal point, and allows one sign and an
// exponent. Anything left over makes the whole text no number, so "12 KB" does not become 12.
TEST(SearchQueryTest, NumberFieldsAreReadByOneRuleAndRefusedWithTheirOwnSentence)
{
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // The expected values, such as 1.5 and 2.5, are exact in binary, so comparing doubles for
    // equality is sound. A line break is not trimmed, which is why "\n5" is refused while a tab is
    // accepted.
    const Case cases[] = {
        {"1,5", 1.5}, {" \t2.5\t ", 2.5}, {"-3", -3.0}, {"+4", 4.0}, {"1e3", 1000.0}, {"", std::nullopt},
        {"   ", std::nullopt}, {"abc", std::nullopt}, {"12 KB", std::nullopt}, {"1,5,0", std::nullopt},
        {"++4", std::nullopt}, {"+-4", std::nullopt}, {"0x10", std::nullopt}, {"٣", std::nullopt},
        {"\n5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchQuery::number(QString::fromUtf8(c.text)), c.number) << c.text;

    // The pattern keeps the "enter something" message from coming before the number messages.
    SearchQuery query = named(QStringLiteral("*"));
    // Not all of these are plain rubbish: "inf" and "nan" are spellings that number parsers often
    // accept, 1e400 overflows a double, and 1e30 fits a double but, as KB, is far beyond a 64-bit
    // byte count.
    for (const char* refused : {"abc", "inf", "-inf", "nan", "1e30", "1e400", "x7"}) {
        query.minSizeKB = QString::fromUtf8(refused);
        EXPECT_EQ(query.validate(), kMinMessage) << refused;
        EXPECT_TRUE(query.sizeMatches(5, false)) << refused; // never a bound, never a crash
        // Cleared before the next field is filled, since validate() stops at the first problem and
        // a bad minimum would hide the bad maximum.
        query.minSizeKB.clear();
        query.maxSizeKB = QString::fromUtf8(refused);
        EXPECT_EQ(query.validate(), kMaxMessage) << refused;
        EXPECT_TRUE(query.sizeMatches(5, false)) << refused;
        query.maxSizeKB.clear();
        query.notOlderThanDays = QString::fromUtf8(refused);
        EXPECT_EQ(query.validate(), kDaysMessage) << refused;
        EXPECT_EQ(query.maxAgeMilliseconds(), std::nullopt) << refused;
        query.notOlderThanDays.clear();
    }
    // Blank fields are no bound at all, neither an error nor a zero.
    query.minSizeKB = QStringLiteral("  ");
    query.maxSizeKB = QStringLiteral("\t");
    query.notOlderThanDays = QStringLiteral(" ");
    EXPECT_EQ(query.validate(), std::nullopt);
    EXPECT_TRUE(query.sizeMatches(0, false));
}

// The second argument of sizeMatches() says whether the entry is a folder.
TEST(SearchQueryTest, SizeBoundsAreWholeBytesAndInclusiveAndFoldersPass)
{
    SearchQuery query = named(QStringLiteral("*"));
    // 1.5 × 1024 is 1536 bytes, so 1535 is the last size refused and 1536 the first taken.
    query.minSizeKB = QStringLiteral("1,5");
    EXPECT_FALSE(query.sizeMatches(1535, false));
    EXPECT_TRUE(query.sizeMatches(1536, false));
    // 2 × 1024 is 2048. Both bounds now apply, and sizes from 1536 to 2048 pass, ends included.
    query.maxSizeKB = QStringLiteral("2");
    EXPECT_TRUE(query.sizeMatches(2048, false));
    EXPECT_FALSE(query.sizeMatches(2049, false));
    // As files, 0 would fall below the minimum and 1 << 30 above the maximum; as folders both
    // pass.
    EXPECT_TRUE(query.sizeMatches(0, true));
    EXPECT_TRUE(query.sizeMatches(1 << 30, true));
    // 0.0009 × 1024 is 0.9216. Rounding that up to 1 would shut out empty files.
    query.minSizeKB = QStringLiteral("0.0009"); // 0.92 bytes, truncated to 0
    query.maxSizeKB.clear();
    EXPECT_TRUE(query.sizeMatches(0, false));
}

// Zero and negative days give no bound, instead of one that hardly any file could meet.
TEST(SearchQueryTest, TheAgeBoundCountsFractionalDaysAndZeroDoesNotRestrict)
{
    SearchQuery query = named(QStringLiteral("*"));
    query.notOlderThanDays = QStringLiteral("0");
    EXPECT_EQ(query.maxAgeMilliseconds(), std::nullopt);
    query.notOlderThanDays = QStringLiteral("-2");
    EXPECT_EQ(query.maxAgeMilliseconds(), std::nullopt);
    query.notOlderThanDays = QStringLiteral("1,5");
    // 1.5 days × 86,400,000 milliseconds a day.
    EXPECT_EQ(query.maxAgeMilliseconds(), 129'600'000);
    query.notOlderThanDays = QStringLiteral("x7");
    EXPECT_EQ(query.validate(), kDaysMessage);
}

// parseMasks() returns the terms to include and the terms to exclude. A term without a wildcard
// gets a star on both sides; one with * or ? is kept as typed.
TEST(SearchQueryTest, MaskListsSplitAtTheFirstBarAndMakePlainWordsContainments)
{
    using Terms = std::pair<QStringList, QStringList>;
    EXPECT_EQ(SearchQuery::parseMasks(QStringLiteral("*.txt;*.md|*~.tmp")),
              Terms({QStringLiteral("*.txt"), QStringLiteral("*.md")}, {QStringLiteral("*~.tmp")}));
    EXPECT_EQ(SearchQuery::parseMasks(QStringLiteral("psd ai")),
              Terms({QStringLiteral("*psd*"), QStringLiteral("*ai*")}, {}));
    // Later bars are ordinary characters, so the exclude side is the single word "b|c" and not two
    // terms.
    EXPECT_EQ(SearchQuery::parseMasks(QStringLiteral("a|b|c")), Terms({QStringLiteral("*a*")}, {QStringLiteral("*b|c*")}));
    // Nothing before the bar leaves the include list empty; no "*" is put in its place.
    EXPECT_EQ(SearchQuery::parseMasks(QStringLiteral("|*.tmp")), Terms({}, {QStringLiteral("*.tmp")}));
    EXPECT_EQ(SearchQuery::parseMasks(QStringLiteral(" \n ")), Terms());
    // Spaces, commas and semicolons all separate, and a run of them gives no empty term, which
    // would otherwise become "**" and match any name.
    EXPECT_EQ(SearchQuery::maskTerms(QStringLiteral(" a,,b ; c?")),
              QStringList({QStringLiteral("*a*"), QStringLiteral("*b*"), QStringLiteral("c?")}));
}

// Runs the whole path from the typed pattern and its three switches to the answer for one name.
TEST(SearchQueryTest, TheNameMatcherReadsMasksWordsAndExpressions)
{
    struct Case {
        const char* pattern;
        bool allWords;
        bool regex;
        bool caseSensitive;
        const char* name;
        bool matches;
    };
    // "report 2024" gives two terms, and one is enough: "report-2023.pdf" passes by the first.
    // With all words on, both must occur, in any order. A mask still has to reach the end of the
    // name, so "*.svg" refuses "final-logo.svg.bak". An expression that does not compile matches
    // nothing, not even its own text.
    const Case cases[] = {
        {"*.PSD", false, false, false, "Cover.psd", true},
        {"*.PSD", false, false, true, "Cover.psd", false},
        {"   ", false, false, false, "anything", true},
        {"", false, false, true, "anything", true},
        {"a|b|c", false, false, false, "cab", true},      // the exclude is the text "b|c"
        {"a|b|c", false, false, false, "ab|c", false},
        {"report 2024", false, false, false, "report-2023.pdf", true},
        {"report 2024", false, false, false, "budget 2024.xls", true},
        {"report 2024", true, false, false, "budget 2024.xls", false},
        {"report 2024", true, false, false, "2024 Report.pdf", true},
        {"logo *.svg", true, false, false, "final-logo.svg", true},
        {"logo *.svg", true, false, false, "final-logo.svg.bak", false},
        {"logo *.svg", true, false, false, "final.svg", false},
        {"a+b (1)", true, false, false, "x (1) a+b", true}, // plain words are escaped
        {"c:\\temp", true, false, false, "c:\\temp", true},  // one word: a backslash is itself
        {"^IMG_\\d{4}\\.jpg$", false, true, false, "img_0042.JPG", true},
        {"^IMG_\\d{4}\\.jpg$", false, true, true, "img_0042.JPG", false},
        {"\\d+", false, true, false, "take 12 final", true}, // found anywhere, not anchored
        // With both switches the pattern is an expression; all words does nothing.
        {"a b", true, true, false, "a b", true},
        {"a b", true, true, false, "b a", false},
        {"(broken", false, true, false, "(broken", false},
    };
    for (const Case& c : cases) {
        SearchQuery query = named(QString::fromUtf8(c.pattern));
        query.nameAllWords = c.allWords;
        query.nameIsRegex = c.regex;
        query.nameCaseSensitive = c.caseSensitive;
        EXPECT_EQ(query.nameMatcher()(QString::fromUtf8(c.name)), c.matches) << c.pattern << " / " << c.name;
    }
}

// é can be one character, U+00E9, or an e followed by U+0301. Composing only the pattern or only
// the name would fail one of these two checks.
TEST(SearchQueryTest, NameExpressionsAreComposedOnBothSides)
{
    SearchQuery query = named(QStringLiteral("^caf\u00e9"));
    query.nameIsRegex = true;
    EXPECT_TRUE(query.nameMatcher()(QStringLiteral("cafe\u0301 menu.pdf")));
    query.namePattern = QStringLiteral("^cafe\u0301");
    EXPECT_TRUE(query.nameMatcher()(QStringLiteral("caf\u00e9 menu.pdf")));
}

// The flag in the result is true when the pattern is built from lookaheads, and false for a single
// word or none.
TEST(SearchQueryTest, AllWordsGivesOneLookaheadPerWordInTheOrderTyped)
{
    using Pattern = std::pair<QString, bool>;
    // Each lookahead starts at the beginning of the name and consumes nothing, so "final-logo.svg"
    // meets both although its words stand in the other order.
    EXPECT_EQ(SearchQuery::allWordsPattern(QStringLiteral("logo final")),
              Pattern(QStringLiteral("^(?=.*logo)(?=.*final)"), true));
    // A line break separates words too. In the mask, ? becomes a dot, the literal dot is escaped,
    // and $ ties the term to the end of the name.
    EXPECT_EQ(SearchQuery::allWordsPattern(QStringLiteral("v1.2\n*.p?d")),
              Pattern(QStringLiteral("^(?=.*v1\\.2)(?=.*\\.p.d$)"), true));
    // Before an ordinary letter a backslash is itself and gets escaped.
    EXPECT_EQ(SearchQuery::allWordsPattern(QStringLiteral("  a\\b  ")), Pattern(QStringLiteral("a\\\\b"), false));
    // Before a wildcard the backslash takes away its special meaning, so this looks for a real
    // star.
    EXPECT_EQ(SearchQuery::allWordsPattern(QStringLiteral("a\\*")), Pattern(QStringLiteral("a\\*"), false));
    EXPECT_EQ(SearchQuery::allWordsPattern(QStringLiteral(" \t")), Pattern(QString(), false));
}

// A whole word may not touch a letter, accented and Cyrillic ones included, nor an underscore; a
// hyphen or full stop may stand beside it.
TEST(SearchQueryTest, TheContentExpressionKeepsWholeWordsApartFromLettersOfEveryScript)
{
    struct Case {
        const char* text;
        bool regex;
        bool wholeWords;
        bool caseSensitive;
        const char* content;
        bool found;
    };
    // If the word bounds were put around "cat|dog" without a group, the left one would guard only
    // "cat" and the right one only "dog", and "hotdog" would be found.
    const Case cases[] = {
        {"café", false, true, false, "cafés", false},
        {"café", false, true, false, "un café noir", true},
        {"café", false, true, false, "un cafe\u0301 noir", false}, // the file's text is not composed
        {"x", false, true, false, "a_x", false},
        {"x", false, true, false, "a-x", true},
        {"дом", false, true, false, "домик", false},
        {"дом", false, true, false, "мой дом.", true},
        {"a.b", false, false, false, "axb", false},              // plain text is escaped
        {"a.b", true, false, false, "axb", true},
        {"Total", false, false, false, "TOTAL: 5", true},
        {"Total", false, false, true, "TOTAL: 5", false},
        {"^end$", true, false, false, "first\nend\nlast", true},  // anchors at every line
        {"cat|dog", true, true, false, "hotdog", false},          // the alternation sits inside the wrapping
        {"cat|dog", true, true, false, "a dog.", true},
    };
    for (const Case& c : cases) {
        SearchQuery query = containing(QString::fromUtf8(c.text));
        query.contentIsRegex = c.regex;
        query.wholeWords = c.wholeWords;
        query.contentCaseSensitive = c.caseSensitive;
        const std::shared_ptr<const IcuRegex> regex = query.contentRegex();
        // Stops the test here, because the pointer is dereferenced below.
        ASSERT_TRUE(regex) << c.text;
        const QString content = QString::fromUtf8(c.content);
        EXPECT_EQ(SearchQuery::contentMatches(content, *regex, false), c.found) << c.text << " in " << c.content;
        // The last argument asks for files that do not contain the text, so the answer must be the
        // exact opposite.
        EXPECT_EQ(SearchQuery::contentMatches(content, *regex, true), !c.found) << c.text << " in " << c.content;
    }
    // No content text and a pattern that does not compile both give null, so the pointer alone
    // does not tell them apart.
    EXPECT_FALSE(SearchQuery().contentRegex());
    SearchQuery broken = containing(QStringLiteral("(x"));
    broken.contentIsRegex = true;
    EXPECT_FALSE(broken.contentRegex());
}

// Two spellings of the same accented text are one query, while letter case still makes a
// difference.
TEST(SearchQueryTest, QueriesAreEqualByCanonicalEquivalence)
{
    const SearchQuery composed = named(QStringLiteral("caf\u00e9"));
    SearchQuery decomposed = named(QStringLiteral("cafe\u0301"));
    EXPECT_EQ(composed, decomposed);
    // The queries differ after this only because foldersToo starts out true and takes part in the
    // comparison.
    decomposed.foldersToo = false;
    EXPECT_NE(composed, decomposed);
    EXPECT_NE(named(QStringLiteral("a")), named(QStringLiteral("A")));
}

} // namespace
} // namespace tarnwick
