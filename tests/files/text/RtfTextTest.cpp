/*
 * Feeds short RTF documents to rtfText and compares the plain text that comes out. The cases cover
 * control words, escapes, skipped groups, code pages and damaged input.
 */
#include "files/text/RtfText.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(RtfTextTest, KeepsWhatTheDocumentShowsAndLeavesItsTablesAndDestinationsOut)
{
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {R"({\rtf1 plain {\b bold} text})", QStringLiteral("plain bold text")},
        {R"({\rtf1 one\par two\line three\tab four})", QStringLiteral("one\ntwo\nthree\tfour")},
        {R"({\rtf1 \{braces\} and \\backslash})", QStringLiteral("{braces} and \\backslash")},
        {R"({\rtf1{\fonttbl{\f0\fswiss Helvetica;}{\f1 Times;}}{\stylesheet{\s1 Heading;}}{\info{\title Secret}}body})",
         QStringLiteral("body")},
        {R"({\rtf1{\*\unknowndestination hidden}{\header running head}{\footer page}shown})", QStringLiteral("shown")},
        {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link text}}})", QStringLiteral("link text")},
        // One stand-in follows each \u unless \uc says otherwise; \'hh counts as
        // one, and the blank after a control word only ends it.
        {R"({\rtf1 \u8364?5 \uc2\u8364\'80\'80 6 \uc0\u8212 end})", QStringLiteral("€5 € 6 —end")},
        {R"({\rtf1 \u-10179?\u-8704?})", QStringLiteral("\U0001F600")},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", QStringLiteral("Привет")},
        {R"({\rtf1\ansi caf\'e9 \'93quoted\'94})", QStringLiteral("café “quoted”")},
        {"{\\rtf1 a\\bin3 \x01}\x02 b}", QStringLiteral("a b")},
        {R"({\rtf1 \ldblquote x\rdblquote\~y\_z\emdash})", QStringLiteral("“x”\u00A0y\u2011z—")},
        {"{\\rtf1 wrapped\r\nline}", QStringLiteral("wrappedline")},
        {"no rtf at all", QStringLiteral("no rtf at all")},
        {R"({\rtf1 unbalanced}}} tail)", QStringLiteral("unbalanced tail")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtfText(c.rtf), c.text) << c.rtf.toStdString();
}

} // namespace
} // namespace tarnwick
