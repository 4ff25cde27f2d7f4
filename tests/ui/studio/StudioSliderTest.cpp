/*
 * Tests the titled slider row over one plain double, with no model behind it. The fixture gives
 * each row a binding that reads that double and counts the writes to it, so clicks on the slider
 * show up in both. One test compares the mark labels; the other checks the title, the range, the
 * spacing and the values that presses write.
 */
#include "ui/studio/StudioSlider.h"

#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/studio/StudioRowLabel.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

// The titled slider row of the studio's cards.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class StudioSlider : public test::CurrentThemeTest {
protected:
    using Row = ::tarnwick::StudioSlider;

    // The functions capture the fixture, so a row built on them must not outlive the test.
    StudioStyleBinding<double> binding()
    {
        return {[this] { return value; }, [this](double chosen) {
                    value = chosen;
                    ++writes;
                }};
    }

    double value = 0.5;
    int writes = 0;
};

TEST_F(StudioSlider, PercentMarksDrawTheirLabelsAndNoneDrawsNone)
{
    Row percent(u"Microphone"_s, binding(), 0, 1, ThemeSlider::Marks::percent());
    Row none(u"Size"_s, binding(), 0.12, 0.45);
    EXPECT_GT(percent.slider().controlHeight(), none.slider().controlHeight()) << "the taller slider has labels";
    const QStringList labels{u"0%"_s, u"25%"_s, u"50%"_s, u"75%"_s, u"100%"_s};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(percent.slider().markLabel(index), labels[index]);
        EXPECT_TRUE(none.slider().markLabel(index).isEmpty());
    }
}

TEST_F(StudioSlider, TheTitleStandsOverAContinuousSliderOfTheRange)
{
    use(plainTheme());
    Row row(u"Size"_s, binding(), 0.12, 0.45);
    EXPECT_EQ(row.title().text(), u"Size"_s);
    EXPECT_EQ(row.title().style().size, 13);
    EXPECT_TRUE(row.title().style().tracking);
    EXPECT_EQ(row.title().ink(), Theme::text().resolve());
    EXPECT_EQ(row.slider().lower(), 0.12);
    EXPECT_EQ(row.slider().upper(), 0.45);
    EXPECT_EQ(row.slider().step(), std::nullopt);

    row.resize(300, row.sizeHint().height());
    row.show();
    row.layout()->activate();
    // QRect::bottom() is the last row inside the rectangle, so the extra 1 leaves just the free
    // points between title and slider.
    EXPECT_EQ(row.slider().geometry().top() - row.title().geometry().bottom() - 1, 6);

    // A press far right writes the top of the range; one inside writes a
    // value between the stops, not snapped to any step.
    ThemeSlider& slider = row.slider();
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 1, slider.height() / 2));
    EXPECT_DOUBLE_EQ(value, 0.45);
    const double x = 8 + slider.usableWidth() / 3;
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(int(x), slider.height() / 2));
    // The usable range starts 8 points in, and int() drops the fraction of x as the click did. A
    // third of the way gives about 0.12 + 0.33 / 3 = 0.23.
    EXPECT_NEAR(value, 0.12 + (int(x) - 8) / slider.usableWidth() * 0.33, 1e-9);
    EXPECT_EQ(writes, 2);
}

} // namespace
} // namespace tarnwick
