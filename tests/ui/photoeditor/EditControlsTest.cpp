/*
 * Drives the slider row and the section frame through their child widgets and checks what each
 * writes back through its callbacks. Neither keeps the tested state: the slider reads and writes a
 * value held by the test through a getter and a setter, and the section does the same with its
 * switch. A value changed directly by the test therefore needs refresh() before the labels are
 * read, while a click updates value and look by itself.
 */
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// An exposure slider over −3…3 whose neutral lies outside its range, as a
// caller may define it.
struct Slid {
    // Members are initialised in the order they are declared, so this holds 0 before the slider is
    // built with a getter that reads it.
    double value = 0;
    EditSlider slider{u"Exposure"_s,
                      {[this] { return value; }, [this](double now) { value = now; }},
                      -3,
                      3,
                      u"%+.2f EV"_s,
                      5};

    Slid() { slider.show(); }
};

TEST(EditSliderTest, TheTitleIsDimOnlyAtExactlyNeutral)
{
    Slid s;
    s.value = 5;
    s.slider.refresh();
    EXPECT_TRUE(s.slider.atNeutral());
    EXPECT_EQ(s.slider.titleLabel()->ink().rgb(), Theme::textDim().resolve().rgb());
    // The next double above 5 would pass a comparison with a tolerance, NaN equals nothing, and 0
    // is neutral only for sliders that say so; here neutral is 5.
    for (const double value : {std::nextafter(5.0, 6.0), std::numeric_limits<double>::quiet_NaN(), 0.0}) {
        s.value = value;
        s.slider.refresh();
        EXPECT_FALSE(s.slider.atNeutral()) << value;
        EXPECT_EQ(s.slider.titleLabel()->ink().rgb(), Theme::text().resolve().rgb()) << value;
    }
    s.value = -0.5;
    s.slider.refresh();
    EXPECT_EQ(s.slider.valueLabel()->text(), u"-0.50 EV"_s);
}

TEST(EditSliderTest, ADoubleClickOnTheTitleAloneRestoresNeutralOutsideTheRange)
{
    Slid s;
    s.value = 1.25;
    s.slider.refresh();
    QTest::mouseDClick(s.slider.valueLabel(), Qt::LeftButton);
    // Double-clicks on the number and on the track must not reset. Whatever the track's click
    // writes, it may not be 5.
    QTest::mouseDClick(s.slider.slider(), Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_NE(s.value, 5);
    QTest::mouseDClick(s.slider.titleLabel(), Qt::LeftButton);
    // 5 lies above the upper bound of 3, so the reset has to write neutral as it is; clamped to
    // the range it would arrive as 3.
    EXPECT_EQ(s.value, 5);
    EXPECT_EQ(s.slider.valueLabel()->text(), u"+5.00 EV"_s);
    EXPECT_EQ(s.slider.titleLabel()->toolTip(), u"Double-click to reset"_s);
}

TEST(EditSectionTest, WithoutASwitchThereIsNoEyeAndTheContentIsNeverDimmed)
{
    int resets = 0;
    EditSection section(u"Detail"_s, std::nullopt, [&] { ++resets; }, new QLabel(u"content"_s));
    EXPECT_EQ(section.eyeButton(), nullptr);
    EXPECT_EQ(section.contentOpacity(), 1.0);
    EXPECT_EQ(section.titleLabel()->text(), u"DETAIL"_s);
    section.resetButton()->click();
    EXPECT_EQ(resets, 1);
}

TEST(EditSectionTest, TheEyeSwitchesTheGroupAndItsLookWhileResetWorksEitherWay)
{
    // Both locals are captured by reference and are declared before the section, so they outlive
    // it.
    bool on = true;
    int resets = 0;
    EditSection section(u"Light"_s, EditSection::Binding{[&] { return on; }, [&](bool now) { on = now; }},
                        [&] { ++resets; }, new QLabel(u"content"_s));
    SymbolButton* eye = section.eyeButton();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(section.resetButton()->toolTip(), u"Reset light"_s);

    struct Look {
        const char* symbol;
        QRgb ink;
        const char* tip;
        double opacity;
    };
    const Look shown{"eye", Theme::text().resolve().rgb(), "Hide this group's changes", 1.0};
    const Look hidden{"eye.slash", Theme::textDim().resolve().rgb(), "Show this group's changes", 0.45};
    const auto expectLook = [&](const Look& look) {
        EXPECT_EQ(eye->symbol(), QString::fromUtf8(look.symbol));
        EXPECT_EQ(eye->ink().rgb(), look.ink);
        EXPECT_EQ(eye->toolTip(), QString::fromUtf8(look.tip));
        EXPECT_DOUBLE_EQ(section.contentOpacity(), look.opacity);
    };
    expectLook(shown);
    eye->click();
    EXPECT_FALSE(on);
    expectLook(hidden);
    // Reset is pressed while the group is off: the count must rise, and the eye's next click must
    // still find the group off and turn it on.
    section.resetButton()->click();
    EXPECT_EQ(resets, 1);
    eye->click();
    EXPECT_TRUE(on);
    expectLook(shown);
}

} // namespace
} // namespace tarnwick
