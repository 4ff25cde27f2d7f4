/*
 * Shows a ToolEmptyState in the column of a small window and measures where its labels land. Both
 * tests follow one order: build the window, resize and show it, run the event loop, then read
 * geometry, because sizes read before the layout has run mean nothing. The text has to wrap, be as
 * tall as heightForWidth asks at its final width, and stay centred.
 */
#include "ui/kit/ToolEmptyState.h"

#include "ui/kit/ThemeText.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(ToolEmptyState, AWrappedDescriptionGetsTheHeightOfAllItsLines)
{
    for (const int width : {320, 700}) {
        SCOPED_TRACE(width);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* state = new ToolEmptyState(u"checkmark.circle"_s, u"No duplicates"_s,
                                         u"No identical files in Photos, Work, Archive 2019, Archive 2020, the "
                                         "shared drive and the old laptop's backup."_s);
        column->addWidget(state);
        window.resize(width, 500);
        window.show();
        QCoreApplication::processEvents();
        const ThemeText& description = state->description();
        EXPECT_LE(description.width(), ToolEmptyState::kDescriptionWidth);
        const int lines = QFontMetrics(description.font()).lineSpacing();
        EXPECT_GE(description.height(), description.heightForWidth(description.width()));
        // Without this floor of two line spacings, a text that never wrapped would satisfy the
        // height check above.
        EXPECT_GE(description.height(), 2 * lines) << "the text does not fit one line";
        // Centred in the room.
        const QRect placed = description.geometry();
        // QRect::center() rounds to whole pixels, so odd and even widths can differ by one.
        EXPECT_LE(std::abs(placed.center().x() - state->rect().center().x()), 1);
    }
}

TEST(ToolEmptyState, ATitleLongerThanANarrowColumnWrapsWholeAndStaysCentred)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* state = new ToolEmptyState(u"star.fill"_s, u"Star two or more fonts to compare them"_s, u"Click a star."_s);
    column->addWidget(state);
    window.resize(300, 500);
    window.show();
    QCoreApplication::processEvents();
    const ThemeText& title = state->title();
    EXPECT_LE(title.width(), state->width());
    EXPECT_GE(title.height(), title.heightForWidth(title.width()));
    EXPECT_GE(title.height(), 2 * QFontMetrics(title.font()).lineSpacing()) << "wrapped, not cut";
    EXPECT_LE(std::abs(title.geometry().center().x() - state->rect().center().x()), 1);
    // bottom() is the last row inside the rectangle, so strictly less means the labels share no
    // row.
    EXPECT_LT(title.geometry().bottom(), state->description().geometry().top());
}

} // namespace
} // namespace tarnwick
