#include "files/text/SyntaxHighlighter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarnwick {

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
    const Case cases[] = {
        {"/p/Makefile", L::shell}, {"/p/README", L::plain},     {"/p/makefile", L::plain},
        {"/p/readme", L::plain},   {"/p/Main.SWIFT", L::swift}, {"/p/.zshrc", L::shell},
        {"/p/.env", L::ini},       {"/p/a.tar.gz", L::plain},   {"/p/view.TSX", L::javascript},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyntaxLanguages::languageFor(QUrl::fromLocalFile(QString::fromLatin1(c.path))), c.language)
            << c.path;
    EXPECT_EQ(SyntaxLanguages::fileNameTable().size(), 19);
    EXPECT_EQ(SyntaxLanguages::fromRaw(QStringLiteral("cFamily")), L::cFamily);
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
        std::stable_sort(expected.begin(), expected.end(),
                         [](const SyntaxSpan& a, const SyntaxSpan& b) { return a.location < b.location; });
        EXPECT_EQ(SyntaxHighlighter::highlight(c.text, c.language), expected) << c.what;
    }
}

TEST(SyntaxHighlighterTest, TextsOverOneMebibyteOfUtf8AreNotColoured)
{
    // "é" is two bytes of UTF-8 but one UTF-16 unit: the limit counts bytes.
    QString text = QStringLiteral("let é");
    text += QString(SyntaxHighlighter::kLimit - 6 - 1, u'x') + u'\n';
    ASSERT_EQ(text.toUtf8().size(), SyntaxHighlighter::kLimit);
    EXPECT_EQ(SyntaxHighlighter::highlight(text, L::swift).value(0), (SyntaxSpan{0, 3, T::keyword}));
    EXPECT_TRUE(SyntaxHighlighter::highlight(text + u'x', L::swift).isEmpty());
}

TEST(SyntaxHighlighterTest, LocationsCountUtf16UnitsPastCharactersOutsideTheBasicPlane)
{
    const QString text = QStringLiteral("x = \"😀😀\"\nreturn");
    EXPECT_EQ(SyntaxHighlighter::highlight(text, L::swift), (Spans{{4, 6, T::string}, {11, 6, T::keyword}}));
}

} // namespace
