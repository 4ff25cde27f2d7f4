/*
 * Checks the hand-written markup scanner against a slower reference built from regular
 * expressions. Both turn the same text into a list of spans, and the lists must agree in content
 * and in order. A second test pins down how the spans are shifted when the scanned text is a
 * stretch of a longer one.
 */
#include "files/text/MarkupSpans.h"
#include "files/text/SyntaxHighlighter.h"

#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarnwick {

// Defined in SyntaxHighlighterTest.cpp, so both must be linked into one program. GoogleTest finds
// it through the namespace of SyntaxSpan.
void PrintTo(const SyntaxSpan& span, std::ostream* out);

} // namespace tarnwick

using namespace tarnwick;

namespace {

using T = SyntaxToken;
using Spans = QList<SyntaxSpan>;
using Range = IcuRegex::Range;

// The markup's spans as its expressions find them: comments, sections and
// tags by one combined expression, then each tag's name and attributes by
// two more. The scanner must find exactly these.
Spans byExpressions(const QString& text)
{
    // The order of the alternatives matters: a tag inside a closed comment or CDATA section is
    // swallowed with it. Quoted values are taken whole, so a > inside them does not end the tag.
    static const IcuRegex skeleton(
        QString::fromUtf16(uR"re((<!--[\s\S]*?-->)|(<!\[CDATA\[[\s\S]*?\]\]>)|(<[/!?]?[A-Za-z_](?:"[^"]*"|'[^']*'|[^>"'])*>))re"),
        IcuRegex::Options{.multiline = true});
    static const IcuRegex tagStart(QString::fromUtf16(uR"re(^<[/!?]?[\w:.\-]*)re"));
    // A name counts as an attribute only with an equals sign after it. In alt=poster/> the name
    // alt is found, poster gets no span, and the second alternative takes the closing />.
    static const IcuRegex attribute(QString::fromUtf16(uR"re(([\w:.\-]+)(\s*=\s*)("[^"]*"|'[^']*')?|/?\?*>$)re"));
    Spans spans;
    skeleton.visitMatches(text, [&](const QList<Range>& match) {
        // A group that took no part in the match has a negative start.
        if (match[1].start >= 0)
            spans.append({match[1].start, match[1].length, T::comment});
        else if (match[2].start >= 0)
            spans.append({match[2].start, match[2].length, T::string});
        if (match[3].start < 0)
            return;
        const QStringView tag = QStringView(text).sliced(match[3].start, match[3].length);
        qsizetype nameEnd = 0;
        tagStart.visitMatches(tag, [&](const QList<Range>& name) {
            spans.append({match[3].start, name[0].length, T::tag});
            nameEnd = name[0].length;
        });
        // Matches in the remainder count from the end of the tag's name, so this start has to be
        // added to each.
        const qsizetype from = match[3].start + nameEnd;
        attribute.visitMatches(tag.sliced(nameEnd), [&](const QList<Range>& found) {
            if (found[1].start < 0) {
                spans.append({from + found[0].start, found[0].length, T::tag});
                return;
            }
            spans.append({from + found[1].start, found[1].length, T::attribute});
            if (found[3].start >= 0)
                spans.append({from + found[3].start, found[3].length, T::string});
        });
    });
    return spans;
}

TEST(MarkupSpansTest, TheScanFindsWhatTheExpressionsFind)
{
    const QString texts[] = {
        QStringLiteral(R"(<a href="x">Take <b>2</b></a><img src='p.jpg' alt=poster/>)"),
        QStringLiteral("<!-- one --><!-- <b>x</b> -->\n<!-- never closed <p>after</p>"),
        QStringLiteral("<![CDATA[ <x> ]]><![CDATA[ open <y z=\"1\">"),
        QStringLiteral(R"(<?xml version="1.0"?><!DOCTYPE html><br/><x ?>< a><1><_u:v.w-x y:z = "q" k= 'v' flag>)"),
        QStringLiteral(R"(<a title="one > two" data-x='it"s'>text</a><a b="unclosed>rest<c d="e">)"),
        QStringLiteral("<a\n  href\t=\n\"multi\nline\"\n>x</a><b title='open>"),
        QStringLiteral("<p x=\u00A0\"nbsp\" y\u2003=\"em\" z\u000B=\"vt\" w\u0085=\"nel\">"),
        QStringLiteral("<é x=1><aé données=\"v\" 名前='値' 𝐀𝐁=\"wide\" a\u0301b=\"mark\">"),
        QStringLiteral("<a b c=\"d\"e=\"f\"g/><a //><a ?\?>x<a /?>y<a /x>"),
        QStringLiteral("plain < text > with <3 and <<a>> and <"),
    };
    for (const QString& text : texts) {
        Spans scanned;
        MarkupSpans::append(text, 0, scanned);
        EXPECT_EQ(scanned, byExpressions(text)) << text.toStdString();
    }
}

TEST(MarkupSpansTest, SpansLieAtTheOffsetOfTheirStretch)
{
    Spans spans;
    MarkupSpans::append(u"<b>", 10, spans);
    // The name expression takes "<b", two units at 10, and the closing ">" follows at 10 + 2 = 12.
    EXPECT_EQ(spans, (Spans{{10, 2, T::tag}, {12, 1, T::tag}}));
    EXPECT_EQ(SyntaxHighlighter::highlightLines(QStringLiteral("x\n<b>\ny"), SyntaxLanguage::html, 2, 3),
              (Spans{{2, 2, T::tag}, {4, 1, T::tag}}));
}

} // namespace
