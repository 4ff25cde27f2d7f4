/*
 * Checks a choice that changes its form with the width it is offered: all options at once as
 * segments or radio buttons, then a picker at its natural width, then a picker stretched to fit.
 * The forms share one value through a getter and a setter, so what is picked in one must show in
 * the others. Each test builds the choice with make, gives it a width with offer, and then reads
 * the form and the visible controls.
 */
#include "ui/menus/MenuFixture.h"

#include "platform/text/PseudoBundle.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/menus/ThemedPicker.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class AdaptiveChoiceTest : public test::MenuTest {
protected:
    // The binding reads and writes the fixture's value, so a test can see a pick without asking
    // the widget. The reference returned is good until make is called again, which replaces the
    // choice.
    AdaptiveChoice& make(AdaptiveChoice::Wide wide)
    {
        choice = std::make_unique<AdaptiveChoice>(
            AdaptiveChoice::Binding{[this] { return value; }, [this](const QVariant& now) { value = now; }},
            QList<AdaptiveChoice::Option>{{128, "Low"}, {192, "Medium"}, {256, "High"}, {320, "Highest"}}, wide,
            menu, &window);
        choice->move(10, 10);
        choice->show();
        return *choice;
    }

    // Lays the choice out at `width`, as a form row would offer it.
    void offer(int width)
    {
        // The height is taken from the hint before the new width applies; settling then lets the
        // choice change its form.
        choice->resize(width, choice->sizeHint().height());
        settle();
    }

    QStringList titles() const
    {
        QStringList made;
        for (const QAbstractButton* button : choice->buttons())
            made.append(button->text());
        return made;
    }

    // Gives an empty string when no button is checked, so a lost selection fails the comparison
    // with a title.
    QString checkedTitle() const
    {
        for (const QAbstractButton* button : choice->buttons())
            if (button->isChecked())
                return button->text();
        return {};
    }

    // The start value belongs to the option "Medium".
    QVariant value = 192;
    std::unique_ptr<AdaptiveChoice> choice;
};

TEST_F(AdaptiveChoiceTest, WithRoomTheSegmentsStandInOrderWithTheValueSelected)
{
    AdaptiveChoice& shown = make(AdaptiveChoice::Wide::segmented);
    offer(shown.sizeHint().width() + 40);
    ASSERT_EQ(shown.form(), AdaptiveChoice::Form::allOptions);
    EXPECT_TRUE(shown.allOptions().isVisible());
    EXPECT_FALSE(shown.picker().isVisible());
    EXPECT_FALSE(shown.stretchedPicker().isVisible());
    EXPECT_EQ(titles(), (QStringList{"Low", "Medium", "High", "Highest"}));
    EXPECT_EQ(checkedTitle(), "Medium");
    const QList<QAbstractButton*> buttons = shown.buttons();
    // Starts at 1 because each button is compared with the one before it.
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        EXPECT_NE(qobject_cast<QPushButton*>(buttons[i]), nullptr);
        EXPECT_GT(buttons[i]->x(), buttons[i - 1]->x()) << "side by side";
        EXPECT_EQ(buttons[i]->y(), buttons[0]->y());
    }
}

TEST_F(AdaptiveChoiceTest, TheRadioFormPutsOneButtonUnderAnother)
{
    AdaptiveChoice& shown = make(AdaptiveChoice::Wide::radio);
    // No spare width is given, so this tests the boundary: an exact fit still counts as room.
    offer(shown.sizeHint().width());
    ASSERT_EQ(shown.form(), AdaptiveChoice::Form::allOptions) << "its ideal width fits exactly";
    const QList<QAbstractButton*> buttons = shown.buttons();
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        EXPECT_NE(qobject_cast<QRadioButton*>(buttons[i]), nullptr);
        EXPECT_GT(buttons[i]->y(), buttons[i - 1]->y());
    }
    EXPECT_EQ(checkedTitle(), "Medium");
    EXPECT_EQ(shown.height(), shown.allOptions().sizeHint().height());
}

TEST_F(AdaptiveChoiceTest, NarrowerComesThePickerAtItsWidthThenStretchedToExactlyTheWidthOffered)
{
    AdaptiveChoice& shown = make(AdaptiveChoice::Wide::segmented);
    const int segments = shown.allOptions().sizeHint().width();
    const int picker = shown.picker().sizeHint().width();
    ASSERT_LT(picker, segments);

    // One pixel too few for the segments is enough to change to the picker.
    offer(segments - 1);
    ASSERT_EQ(shown.form(), AdaptiveChoice::Form::picker);
    EXPECT_TRUE(shown.picker().isVisible());
    EXPECT_FALSE(shown.allOptions().isVisible());
    EXPECT_EQ(shown.picker().width(), picker) << "at its natural width";
    EXPECT_EQ(shown.picker().shownTitle(), "Medium");

    // The picker's own width still fits; one pixel less, below, brings the stretched form.
    offer(picker);
    EXPECT_EQ(shown.form(), AdaptiveChoice::Form::picker);

    offer(picker - 1);
    ASSERT_EQ(shown.form(), AdaptiveChoice::Form::stretchedPicker);
    EXPECT_TRUE(shown.stretchedPicker().isVisible());
    EXPECT_FALSE(shown.picker().isVisible());
    EXPECT_EQ(shown.stretchedPicker().width(), picker - 1);
    // Below its natural width the picker follows the offer exactly, even down to 40.
    offer(40);
    EXPECT_EQ(shown.stretchedPicker().width(), 40);
    EXPECT_EQ(shown.height(), shown.stretchedPicker().sizeHint().height());
}

TEST_F(AdaptiveChoiceTest, AValuePickedInThePickerStaysSelectedWhenWidenedAgain)
{
    AdaptiveChoice& shown = make(AdaptiveChoice::Wide::segmented);
    const int segments = shown.allOptions().sizeHint().width();
    offer(segments - 1);
    ASSERT_EQ(shown.form(), AdaptiveChoice::Form::picker);
    QTest::mouseClick(&shown.picker(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(menu.isOpen());
    // Picking in the menu writes 320 through the binding, and the segments must show it once there
    // is room again.
    click(0, "Highest");
    EXPECT_EQ(value, 320);

    offer(segments + 20);
    ASSERT_EQ(shown.form(), AdaptiveChoice::Form::allOptions);
    EXPECT_EQ(checkedTitle(), "Highest");

    QTest::mouseClick(shown.buttons().at(0), Qt::LeftButton);
    EXPECT_EQ(value, 128);
    // Now the other way round: 128, set by a segment, has to appear in a picker that was not
    // visible at the time of the click.
    offer(40);
    EXPECT_EQ(shown.stretchedPicker().shownTitle(), "Low");
}

TEST_F(AdaptiveChoiceTest, TheTitlesAreLookedUpAgainEachTimeTheChoiceIsShown)
{
    AdaptiveChoice& shown = make(AdaptiveChoice::Wide::radio);
    offer(400);
    EXPECT_EQ(titles().front(), "Low") << "a title without a translation shows unchanged";
    PseudoBundle pseudo;
    pseudo.install();
    // Installing the translator is not what this test relies on; hiding and showing makes the
    // choice look its titles up again.
    shown.hide();
    shown.show();
    settle();
    const QStringList marked = titles();
    // The titles are copied first, then the translator is taken off the application, so it cannot
    // reach into later tests.
    QCoreApplication::removeTranslator(&pseudo);
    // The pseudo translation encloses a title in the brackets U+27E6 and U+27E7, which proves that
    // "Low" went through the lookup.
    EXPECT_EQ(marked.front(), QString(QChar(0x27E6)) + "Low" + QChar(0x27E7));
}

} // namespace
} // namespace tarnwick
