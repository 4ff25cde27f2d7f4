/*
 * Checks the cutting of text to a number of lines or to one line's width, first as plain functions
 * and then through a text widget that uses a line limit. Expected widths are measured with the
 * font in use, so the cases hold for whatever font the machine has. The limited text comes back as
 * one string with a newline between lines, which the tests split to look at each line.
 */
#include "ui/kit/LineLimit.h"

#include "ui/kit/ThemeText.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Holds no newline of its own, so each one found in a limited result was put in by the limiter.
const QString kLong = u"Semantic search is off — install the SigLIP 2 model in Settings ▸ Tools to search by "
                      u"meaning and to find similar pictures"_s;

TEST(LineLimitTest, ATextThatFitsIsUnchangedAndALongerOneEndsItsLastLineCut)
{
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    EXPECT_EQ(limitedToLines(u"Two words"_s, font, 400, 2), u"Two words"_s);
    EXPECT_EQ(limitedToLines(kLong, font, 200, 0), kLong) << "no limit";

    for (const int lines : {1, 2, 3}) {
        const QString shown = limitedToLines(kLong, font, 160, lines);
        const QStringList parts = shown.split(u'\n');
        ASSERT_EQ(parts.size(), lines) << qPrintable(shown);
        EXPECT_TRUE(parts.last().endsWith(u"…"_s)) << qPrintable(shown);
        for (const QString& part : parts)
            EXPECT_LE(metrics.horizontalAdvance(part), 160.5) << qPrintable(part);
        // What is shown is the text's beginning, word for word.
        const QString joined = QStringList(parts.mid(0, lines - 1)).join(u' ');
        EXPECT_TRUE(kLong.startsWith(joined)) << qPrintable(joined);
    }
}

TEST(LineLimitTest, TheTextsOwnLineBreaksEndLines)
{
    const QFont font = QApplication::font();
    const QString tenLines = u"one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten"_s;
    const QString shown = limitedToLines(tenLines, font, 400, 4);
    // "four" has plenty of room at 400; it gets the mark because more text follows it, not because
    // it is too wide.
    EXPECT_EQ(shown.split(u'\n'), (QStringList{u"one"_s, u"two"_s, u"three"_s, u"four…"_s})) << qPrintable(shown);
    EXPECT_EQ(limitedToLines(u"one\ntwo"_s, font, 400, 2), u"one\ntwo"_s) << "two lines fit two";
    // A wrapped line and a break count alike.
    const QStringList parts = limitedToLines(kLong + u"\nsecond paragraph"_s, font, 160, 3).split(u'\n');
    // The long text alone overfills three lines at this width, so the limit is reached before the
    // second paragraph.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(kLong.startsWith(parts.front()));
}

// Cut at a word's end: the words that fit and "…", never part of a word nor
// the separator before the cut; a single word wider than the room is cut
// after its last letter that fits.
TEST(LineLimitTest, ACutAtAWordEndKeepsOnlyWholeWords)
{
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const QString caption = u"tetra.obj  ·  12 vertices  ·  4 triangles  ·  drag to orbit"_s;
    EXPECT_EQ(elidedAtWordEnd(caption, font, 2000), caption);
    // Rounded up because the width is passed as a whole number; rounding down could leave the
    // measured text a fraction too wide for its own room.
    const auto room = [&](const QString& shown) { return int(std::ceil(metrics.horizontalAdvance(shown))); };
    struct Case {
        QString kept;
        int width;
    };
    // The first width fits its result exactly. The others end inside a word or number: room for "4
    // triang" keeps "4…", and room for "tetra.obj  ·  1" falls back to "tetra.obj…", dropping the
    // dot and its spaces as well.
    for (const Case& c : {Case{u"tetra.obj  ·  12 vertices…"_s, room(u"tetra.obj  ·  12 vertices…"_s)},
                          Case{u"tetra.obj  ·  12 vertices  ·  4…"_s, room(u"tetra.obj  ·  12 vertices  ·  4 triang"_s)},
                          Case{u"tetra.obj  ·  12…"_s, room(u"tetra.obj  ·  12 vert"_s)},
                          Case{u"tetra.obj…"_s, room(u"tetra.obj  ·  1"_s)}})
        EXPECT_EQ(elidedAtWordEnd(caption, font, c.width), c.kept) << c.width;
    const QString word = elidedAtWordEnd(u"supercalifragilistic"_s, font, room(u"supercali…"_s));
    // Asks for one letter less than was measured, so a small difference in how the font sets the
    // cut word does not fail the test.
    EXPECT_TRUE(word.startsWith(u"supercal"_s) && word.endsWith(u"…"_s)) << qPrintable(word);

    const QString twoLines = limitedToLines(kLong, font, 160, 2, TextCut::atWordEnd);
    const QString last = twoLines.split(u'\n').last();
    ASSERT_TRUE(last.endsWith(u"…"_s)) << qPrintable(twoLines);
    // Without its mark the last line must occur in the text as it stands. The character after it
    // sits at the start plus the number of kept characters: "in Settings…" has size 12 and keeps
    // 11, so index at + 11 is the space that proves the cut fell at a word's end.
    const qsizetype at = kLong.indexOf(last.chopped(1));
    ASSERT_GE(at, 0) << qPrintable(last);
    EXPECT_TRUE(kLong.at(at + last.size() - 1).isSpace()) << qPrintable(last);
}

TEST(LineLimitTest, AWrappingThemeTextWithALimitAsksForNoMoreThanItsLines)
{
    ThemeText limited({.size = 12, .wraps = true, .lines = 2}, kLong);
    ThemeText free({.size = 12, .wraps = true}, kLong);
    const double line = QFontMetricsF(limited.font()).lineSpacing();
    EXPECT_GT(free.heightForWidth(160), 3 * line) << "the text needs more than two lines at this width";
    // Heights are whole numbers while line spacing may be fractional, so two lines are rounded up
    // before comparing.
    EXPECT_LE(limited.heightForWidth(160), std::ceil(2 * line));
    EXPECT_EQ(limited.heightForWidth(2000), free.heightForWidth(2000)) << "one line needs no limit";

    limited.resize(160, limited.heightForWidth(160));
    EXPECT_EQ(limited.shownText().count(u'\n'), 1);
    EXPECT_TRUE(limited.shownText().endsWith(u"…"_s));
    // Widening the same widget must bring the whole text back, which works only if the cut is made
    // anew from the full text and never from the text already cut.
    limited.resize(2000, 40);
    EXPECT_EQ(limited.shownText(), kLong);
}

} // namespace
} // namespace tarnwick
