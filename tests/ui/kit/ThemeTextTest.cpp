/*
 * Checks that a text widget never answers from measurements that a change has made stale. Each
 * case measures a widget first, so that it has something to keep, then changes it and compares it
 * with a fresh widget built from the resulting style and text. Comparing with a fresh widget
 * avoids fixed pixel numbers, which would depend on the installed fonts. Wrapping texts are
 * compared by height at several widths, one-line texts by size hint and by the string they show.
 */
#include "ui/kit/ThemeText.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

const QString kLong = u"/home/someone/Projects/Autumn campaign/Boards/Final selection/Board 000017 final.psd"_s;

ThemeText::Style wrapping(double size = 10)
{
    return {.size = size, .wraps = true};
}

// A wrapping text asked for its heights and then changed answers what a
// text made that way at once answers, at every width asked before.
TEST(ThemeTextTest, AChangedTextIsMeasuredAnewAtTheWidthsAskedBefore)
{
    struct Change {
        const char* name;
        std::function<void(ThemeText&)> apply;
    };
    const Change changes[] = {
        {"another text", [](ThemeText& text) { text.setText(u"Board.psd"_s); }},
        {"the same text again after another", [](ThemeText& text) {
             // The measurement in between is made for the short text, so going back to the long
             // one must not return the height kept for the short one at 120.
             text.setText(u"Board.psd"_s);
             text.heightForWidth(120);
             text.setText(kLong);
         }},
        {"a larger size", [](ThemeText& text) { text.setStyle(wrapping(16)); }},
        {"margins", [](ThemeText& text) { text.setContentsMargins(0, 9, 0, 9); }},
        {"a line limit", [](ThemeText& text) {
             ThemeText::Style style = wrapping();
             style.lines = 1;
             text.setStyle(style);
         }},
    };
    const int widths[] = {60, 120, 240, 600};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ThemeText changed(wrapping(), kLong);
        // The results are dropped on purpose; the calls only make the widget measure at each width
        // before the change.
        for (const int width : widths)
            changed.heightForWidth(width);
        change.apply(changed);

        ThemeText fresh(changed.style(), changed.text());
        // Margins are not part of the style, so they are copied separately; without this the
        // margins case would compare a taller text with a plain one.
        fresh.setContentsMargins(changed.contentsMargins());
        for (const int width : widths)
            EXPECT_EQ(changed.heightForWidth(width), fresh.heightForWidth(width)) << "at " << width;
    }
}

// A one-line text keeps its measured width between paints; changed, it
// answers its size and what it shows at a narrow width as a text made that
// way at once does.
TEST(ThemeTextTest, AChangedOneLineTextIsMeasuredAnew)
{
    // Wrapping is left at its default here, so the text stays on one line and is cut at the right
    // when it is too narrow.
    const ThemeText::Style cut{.size = 12, .elide = Qt::ElideRight};
    struct Change {
        const char* name;
        std::function<void(ThemeText&)> apply;
    };
    const Change changes[] = {
        {"a longer text", [](ThemeText& text) { text.setText(kLong); }},
        {"a text short enough to show whole", [](ThemeText& text) { text.setText(u"Board.psd"_s); }},
        {"a larger size", [cut](ThemeText& text) {
             ThemeText::Style style = cut;
             style.size = 18;
             text.setStyle(style);
         }},
        {"letter spacing", [cut](ThemeText& text) {
             ThemeText::Style style = cut;
             style.letterSpacing = 3;
             text.setStyle(style);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ThemeText changed(cut, u"Board 000017 final.psd"_s);
        changed.resize(120, changed.sizeHint().height());
        const QSize before = changed.sizeHint();
        const QString shownBefore = changed.shownText();
        change.apply(changed);

        ThemeText fresh(changed.style(), changed.text());
        // The shown string depends on the width, so the fresh text must get the same size before
        // the two are compared.
        fresh.resize(changed.size());
        EXPECT_EQ(changed.sizeHint(), fresh.sizeHint());
        EXPECT_EQ(changed.shownText(), fresh.shownText());
        // Guards the case itself: a change that altered neither size nor shown string would let a
        // stale answer pass unnoticed.
        EXPECT_TRUE(changed.sizeHint() != before || changed.shownText() != shownBefore) << "the change shows";
    }
}

} // namespace
} // namespace tarnwick
