/*
 * Checks how a file's path picks a language and which spans that language's rules give for a text.
 * Expected spans are written by hand, except for keywords, where a regular expression serves as
 * the reference. Locations and lengths count UTF-16 units, while the size limit counts UTF-8
 * bytes, and several tests exist to keep the two apart. Highlighting a stretch is compared with
 * highlighting the whole text.
 */
#include "files/text/SyntaxHighlighter.h"

#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarnwick {

// GoogleTest calls this when a comparison fails; it lives in the namespace of SyntaxSpan so that
// it is found by argument-dependent lookup. MarkupSpansTest.cpp relies on this definition too.
void PrintTo(const SyntaxSpan& span, std::ostream* out)
{
    *out << "(" << span.location << ", " << span.length << ", " << int(span.token) << ")";
}

} // namespace tarnwick

using namespace tarnwick;

namespace {

using T = SyntaxToken;
using L = SyntaxLanguage;
using Spans = QList<SyntaxSpan>;

TEST(SyntaxLanguageTest, ALanguageComesFromTheExactNameThenTheLowerCasedExtension)
{
    struct Case {
        const char* path;
        L language;
    };
    // Exact names keep their case, so Makefile is shell but makefile is plain, while extensions
    // are lower-cased first, so Main.SWIFT is swift. Only the last extension counts: a.tar.gz is
    // looked up as gz.
    const Case cases[] = {
        {"/p/Makefile", L::shell}, {"/p/README", L::plain},     {"/p/makefile", L::plain},
        {"/p/readme", L::plain},   {"/p/Main.SWIFT", L::swift}, {"/p/.zshrc", L::shell},
        {"/p/.env", L::ini},       {"/p/a.tar.gz", L::plain},   {"/p/view.TSX", L::javascript},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyntaxLanguages::languageFor(QUrl::fromLocalFile(QString::fromLatin1(c.path))), c.language)
            << c.path;
    // Adding or removing a known file name means changing this number as well.
    EXPECT_EQ(SyntaxLanguages::fileNameTable().size(), 19);
    EXPECT_EQ(SyntaxLanguages::fromRaw(QStringLiteral("cFamily")), L::cFamily);
    // Raw names are matched with their case, and an unknown one gives no value instead of falling
    // back to plain.
    EXPECT_EQ(SyntaxLanguages::fromRaw(QStringLiteral("cfamily")), std::nullopt);
    EXPECT_EQ(SyntaxLanguages::displayName(L::javascript), QStringLiteral("JavaScript / TypeScript"));
}

TEST(SyntaxHighlighterTest, SpansOfEachLanguageCase)
{
    struct Case {
        const char* what;
        L language;
        QString text;
        Spans spans;
    };
    // Each span is location, length and token. The unclosed fence, for example, starts at 5 and
    // runs to the end of the 24 units, hence a length of 19, and the bold text within it gets no
    // span of its own.
    const Case cases[] = {
        // A comment marker inside a string is part of the string.
        {"swift string masks //", L::swift, QStringLiteral(R"(x = "a // b")"), {{4, 8, T::string}}},
        // A quote inside a comment starts nothing; return after it is a keyword.
        {"swift comment masks quote", L::swift, QStringLiteral("// say \"hi\nreturn"),
         {{0, 10, T::comment}, {11, 6, T::keyword}}},
        {"swift keyword in comment", L::swift, QStringLiteral("// return 1"), {{0, 11, T::comment}}},
        {"swift attribute and number", L::swift, QStringLiteral("@objc let n = 0x1F"),
         {{0, 5, T::attribute}, {6, 3, T::keyword}, {14, 4, T::number}}},
        {"sql either case", L::sql, QStringLiteral("SELECT a from b"), {{0, 6, T::keyword}, {9, 4, T::keyword}}},
        {"python True", L::python, QStringLiteral("x = True"), {{4, 4, T::keyword}}},
        {"ruby True is no keyword", L::ruby, QStringLiteral("x = True"), {}},
        {"css property and colour", L::css, QStringLiteral("a { color: #fff; }"),
         {{4, 5, T::key}, {11, 4, T::number}}},
        {"yaml list key", L::yaml, QStringLiteral("- name: x"), {{2, 4, T::key}}},
        {"html four spans", L::html, QStringLiteral(R"(<a href="x">)"),
         {{0, 2, T::tag}, {3, 4, T::attribute}, {8, 3, T::string}, {11, 1, T::tag}}},
        {"html comment is one span", L::html, QStringLiteral("<!-- <b>x</b> -->"), {{0, 17, T::comment}}},
        {"markdown unclosed fence", L::markdown, QStringLiteral("text\n```\ncode **x**\nmore"),
         {{5, 19, T::string}}},
        {"markdown heading and list", L::markdown, QStringLiteral("# Title\n- item"),
         {{0, 7, T::heading}, {8, 1, T::keyword}}},
        // Two rules starting together keep rule order: the key rule first.
        {"span order", L::yaml, QStringLiteral("true: 1"), {{0, 4, T::key}, {0, 4, T::keyword}, {6, 1, T::number}}},
        {"ini section and key", L::ini, QStringLiteral("[core]\nname = on"),
         {{0, 6, T::tag}, {7, 4, T::key}, {14, 2, T::keyword}}},
        {"shell comment only after a break", L::shell, QStringLiteral("echo a#b # c"),
         {{9, 3, T::comment}, {0, 4, T::keyword}}},
        {"plain gives nothing", L::plain, QStringLiteral("return 1"), {}},
    };
    for (const Case& c : cases) {
        Spans expected = c.spans;
        // The highlighter gives its spans by location, while a case may list them by rule, as the
        // shell case does with its comment first. The sort has to be stable: in the "span order"
        // case the key and the keyword both start at 0, and their order is part of what is
        // checked.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const SyntaxSpan& a, const SyntaxSpan& b) { return a.location < b.location; });
        EXPECT_EQ(SyntaxHighlighter::highlight(c.text, c.language), expected) << c.what;
    }
}

TEST(SyntaxHighlighterTest, TextsOverOneMebibyteOfUtf8AreNotColoured)
{
    // "é" is two bytes of UTF-8 but one UTF-16 unit: the limit counts bytes.
    QString text = QStringLiteral("let é");
    // "let é" takes 4 + 2 = 6 bytes and the final break one more, so the filling brings the text
    // to exactly the limit, which is still coloured.
    text += QString(SyntaxHighlighter::kLimit - 6 - 1, u'x') + u'\n';
    ASSERT_EQ(text.toUtf8().size(), SyntaxHighlighter::kLimit);
    // value(0) gives a default span when the list is empty, so a text refused by mistake fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(SyntaxHighlighter::highlight(text, L::swift).value(0), (SyntaxSpan{0, 3, T::keyword}));
    EXPECT_TRUE(SyntaxHighlighter::highlight(text + u'x', L::swift).isEmpty());
}

// One, two, three and four bytes a character, between runs of ASCII.
TEST(SyntaxHighlighterTest, TheLimitCountsTheUtf8BytesOfEveryCharacter)
{
    const QString piece = QStringLiteral("ab\u00E9cd\u20ACe\U0001F600fgh");
    const qsizetype pieceBytes = piece.toUtf8().size();
    const QString start = QStringLiteral("let ");
    // A piece is 17 bytes long. Whole pieces go in as often as they fit after "let ", and
    // single-byte letters fill the remainder, so the text ends exactly on the limit.
    const qsizetype pieces = (SyntaxHighlighter::kLimit - start.size()) / pieceBytes;
    QString text = start + piece.repeated(pieces);
    text += QString(SyntaxHighlighter::kLimit - start.size() - pieces * pieceBytes, u'x');
    ASSERT_EQ(text.toUtf8().size(), SyntaxHighlighter::kLimit);
    EXPECT_EQ(SyntaxHighlighter::highlight(text, L::swift).value(0), (SyntaxSpan{0, 3, T::keyword}));
    EXPECT_TRUE(SyntaxHighlighter::highlight(text + u'x', L::swift).isEmpty());
    // Swapping the last one-byte letter for é keeps the number of UTF-16 units but adds a byte,
    // which is enough to go over the limit.
    EXPECT_TRUE(SyntaxHighlighter::highlight(text.chopped(1) + u'\u00E9', L::swift).isEmpty());
}

TEST(SyntaxHighlighterTest, LocationsCountUtf16UnitsPastCharactersOutsideTheBasicPlane)
{
    const QString text = QStringLiteral("x = \"😀😀\"\nreturn");
    // Each emoji is a surrogate pair of two units, so the string measures 1 + 2 + 2 + 1 = 6 and
    // return starts at 11, after the break at 10.
    EXPECT_EQ(SyntaxHighlighter::highlight(text, L::swift), (Spans{{4, 6, T::string}, {11, 6, T::keyword}}));
}

// Keywords are looked up word by word; they must be found exactly where
// the expression "\b(?:…)\b" finds them, also beside letters of other
// scripts, digits, combining marks, joiners and surrogate pairs.
TEST(SyntaxHighlighterTest, KeywordsStandWhereWordBoundariesOfTheExpressionAre)
{
    // The expression knows just these seven words. A text added below must not use another Swift
    // keyword, or the highlighter would find more than the reference does.
    const IcuRegex expression(QStringLiteral("\\b(?:if|in|inout|let|return|self|Self)\\b"));
    const QString texts[] = {
        QStringLiteral("if in inout let return self Self"),
        QStringLiteral("ifx xif _if if_ 2if if2 a.if(in)"),
        QStringLiteral("éif ifé ñlet let\u00F1 let\u0301 \u0301let x \u0301let"),
        QStringLiteral("let\u200Dx let\u00ADx \u00ADlet \u200Blet\u200B"),
        QStringLiteral("😀if if😀 𝐀let let𝐀 \U0001D7CElet"),
        QStringLiteral("return\u0663 \u0663return ‿in in‿ self\u20DD"),
    };
    for (const QString& text : texts) {
        Spans expected;
        expression.visitMatches(text, [&](const QList<IcuRegex::Range>& match) {
            expected.append({match[0].start, match[0].length, T::keyword});
        });
        Spans keywords = SyntaxHighlighter::highlight(text, L::swift);
        // The highlighter reports other tokens as well, and the reference holds keywords only, so
        // the rest has to go before the lists are compared.
        keywords.removeIf([](const SyntaxSpan& span) { return span.token != T::keyword; });
        EXPECT_EQ(keywords, expected) << text.toStdString();
    }
}

TEST(SyntaxHighlighterTest, TheLinesOfAStretchAreColouredAsIfTheyWereTheWholeText)
{
    // The stretches below are given as a start and an end. The first begins inside "return" and
    // ends before the last letter of the fourth line, yet both lines are coloured in full, with
    // locations counted from the start of the whole text.
    const QString text = QStringLiteral("let a = 1\n/* open\nreturn 2\n*/ let b\nvar c = \"x\"\n");
    const qsizetype third = text.indexOf(u"return");
    const qsizetype fifth = text.indexOf(u"var");
    // The third and fourth lines: the comment that opens above is not seen.
    EXPECT_EQ(SyntaxHighlighter::highlightLines(text, L::swift, third + 2, fifth - 2),
              (Spans{{third, 6, T::keyword}, {third + 7, 1, T::number}, {fifth - 6, 3, T::keyword}}));
    // The whole text's spans, whatever stretch of it is asked for.
    EXPECT_EQ(SyntaxHighlighter::highlightLines(text, L::swift, 0, text.size()), SyntaxHighlighter::highlight(text, L::swift));
    // Bounds outside the text are accepted and act like its two ends.
    EXPECT_EQ(SyntaxHighlighter::highlightLines(text, L::swift, -5, 3 * text.size()),
              SyntaxHighlighter::highlight(text, L::swift));
    // The last line, and an empty stretch on it.
    EXPECT_EQ(SyntaxHighlighter::highlightLines(text, L::swift, fifth, fifth),
              (Spans{{fifth, 3, T::keyword}, {fifth + 8, 3, T::string}}));
    EXPECT_TRUE(SyntaxHighlighter::highlightLines(text, L::plain, 0, text.size()).isEmpty());
}

} // namespace
