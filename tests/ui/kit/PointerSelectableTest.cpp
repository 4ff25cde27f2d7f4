/*
 * Checks that a label can be selected with the mouse only while the pointer is over it, or for as
 * long as it holds a selection. The same steps run over several kinds of label, plain and themed,
 * wrapping and not. Each label is prepared once with selectableUnderPointer(), and enter and leave
 * events then switch it back and forth. A last test compares pixels to see that a selection is
 * really painted.
 */
#include "ui/kit/PointerSelectable.h"

#include "ui/kit/ThemeText.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

const QString kPath = u"/home/someone/Projects/Autumn campaign/Boards/Final selection/Board 000017 final.psd"_s;

// Sent through the application so that event filters on the label see it too; calling the label's
// own handler would bypass them.
void enter(QLabel& label)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&label, &event);
}

void leave(QLabel& label)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&label, &event);
}

bool selectable(const QLabel& label) { return label.textInteractionFlags() & Qt::TextSelectableByMouse; }

struct Kind {
    const char* name;
    // Makes a new label at each call, so no selection or flag carries over from an earlier use.
    std::function<std::unique_ptr<QLabel>()> make;
};

const Kind kKinds[] = {
    {"a wrapping path label",
     [] {
         auto label = std::make_unique<QLabel>(kPath);
         QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
         font.setPointSizeF(9);
         label->setFont(font);
         label->setWordWrap(true);
         return label;
     }},
    {"a one-line theme text", [] { return std::make_unique<ThemeText>(ThemeText::Style{.size = 10}, u"JPEG image"_s); }},
    {"a wrapping theme text",
     [] { return std::make_unique<ThemeText>(ThemeText::Style{.size = 10, .wraps = true}, kPath); }},
};

TEST(PointerSelectableTest, ALabelIsSelectableUnderThePointerAndKeepsItsSizeAndASelectionMade)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QLabel> label = kind.make();
        label->resize(200, 80);
        selectableUnderPointer(*label);
        // Measured before the pointer enters, as the size to hold on to. QLabel lays out
        // selectable text by another route than plain text, so its size could change with the flag
        // alone.
        const QSize hint = label->sizeHint();
        const int height = label->heightForWidth(180);
        EXPECT_FALSE(selectable(*label)) << "plain while the pointer is elsewhere";

        enter(*label);
        ASSERT_TRUE(selectable(*label));
        // Turning selectable must not make the panel jump under the pointer.
        EXPECT_EQ(label->sizeHint(), hint);
        EXPECT_EQ(label->heightForWidth(180), height);
        leave(*label);
        EXPECT_FALSE(selectable(*label)) << "nothing selected: plain again";

        enter(*label);
        // Start and length, so the first five characters are selected: "/home" for the path. The
        // selection has to be made while the label is selectable.
        label->setSelection(0, 5);
        ASSERT_TRUE(label->hasSelectedText());
        leave(*label);
        EXPECT_TRUE(selectable(*label)) << "the selection made stays to be copied";
        EXPECT_EQ(label->selectedText(), label->text().left(5));
    }
}

TEST(PointerSelectableTest, ASelectedOneLineThemeTextShowsItsSelection)
{
    ThemeText text(ThemeText::Style{.size = 12}, u"Selected words"_s);
    text.resize(text.sizeHint());
    selectableUnderPointer(text);
    enter(text);
    // Taken after the pointer has entered, so both pictures show the label in its selectable state
    // and differ only by the selection.
    const QImage plain = text.grab().toImage();
    text.setSelection(0, 8);
    const QImage selected = text.grab().toImage();
    ASSERT_EQ(plain.size(), selected.size());
    const QColor highlight = text.palette().color(QPalette::Highlight);
    // Counts exact matches only, so blended pixels at the edges of letters are left out and the
    // count is on the low side.
    const auto highlighted = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == highlight ? 1 : 0;
        return count;
    };
    // Shows that the highlight colour does not occur in the unselected picture, without which the
    // count below would prove nothing.
    EXPECT_EQ(highlighted(plain), 0);
    // Asks for more than four full columns of highlight: over 80 pixels in a picture 20 high, more
    // than a stray line or cursor would give.
    EXPECT_GT(highlighted(selected), selected.height() * 4) << "the selected words stand on the highlight";
}

} // namespace
} // namespace tarnwick
