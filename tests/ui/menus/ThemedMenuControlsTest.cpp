/*
 * Checks the two controls that open a themed menu: a button whose menu a callback builds, and a
 * picker that lists options and keeps one selected value. Each test places a control in the
 * fixture's window, lets the events settle, clicks through the window and then inspects the open
 * menu's model and position. The drawing tests render a control into an image and look at its
 * alpha or at which columns hold ink. A menu must be open before its model is read, and tests that
 * loop over cases dismiss it before the next control is made.
 */
#include "MenuFixture.h"

#include "core/theme/ThemeRoles.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/menus/ThemedPicker.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ThemedMenuControlsTest : public test::MenuTest {
protected:
    // The click goes to the window at the control's centre, not to the control itself, so hidden
    // or disabled controls and child labels are hit as they would be by a real pointer.
    void clickOn(QWidget& control)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, control.mapTo(&window, control.rect().center()));
        settle();
    }

    // Needs an open menu, since front() of an empty list is undefined; callers assert isOpen()
    // first.
    const MenuModel& opened() const { return *menu.levels().front().model; }

    // The checked titles of the open menu.
    QStringList checked() const
    {
        QStringList titles;
        for (const auto& entry : opened().entries()) {
            if (entry->state == Qt::Checked)
                titles.append(entry->title);
        }
        return titles;
    }

    // Columns of `image` holding a pixel far from `fill`, within the
    // vertical paddings and away from the 1-point border.
    static QList<int> inkColumns(const QImage& image, const QColor& fill)
    {
        QList<int> columns;
        for (int x = 2; x < image.width() - 2; ++x) {
            for (int y = 4; y < image.height() - 4; ++y) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - fill.red()) + std::abs(pixel.green() - fill.green()) +
                        std::abs(pixel.blue() - fill.blue()) > 60) {
                    columns.append(x);
                    break;
                }
            }
        }
        return columns;
    }

    // The widest run of blank columns between two inked ones.
    static int widestGap(const QList<int>& columns)
    {
        int widest = 0;
        for (qsizetype i = 1; i < columns.size(); ++i)
            widest = std::max(widest, columns[i] - columns[i - 1] - 1);
        return widest;
    }

    static QImage rendered(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Without the window background flag, the transparent image keeps the alpha of what the
        // widget itself paints, which the opacity test relies on.
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

TEST_F(ThemedMenuControlsTest, AMenuButtonOpensBelowItselfAtLeastAsWideAsItself)
{
    const struct {
        int width;
        std::optional<double> built;
        double expected;
    } cases[] = {{80, std::nullopt, 120}, {300, std::nullopt, 300}, {300, 400, 300}, {150, 90, 150}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.width);
        ThemedMenuButton button(
            [&](MenuModel& model) {
                model.item(QStringLiteral("One"), true, [] {});
                if (each.built)
                    model.setMinWidth(*each.built);
            },
            menu, &window);
        button.setGeometry(40, 30, each.width, 24);
        button.show();
        settle();
        clickOn(button);
        ASSERT_TRUE(menu.isOpen());
        EXPECT_EQ(opened().minWidth(), each.expected);
        const QRect level = menu.levels().front().panel->geometry();
        // The level starts 4 points below the button's bottom edge, at y 30 + 24 + 4 = 58 in the
        // window, with the left edges aligned.
        EXPECT_EQ(level.topLeft(), window.mapToGlobal(QPoint(40, 30 + 24 + 4)));
        menu.dismiss();
        settle();
    }
}

TEST_F(ThemedMenuControlsTest, AMenuButtonOutsideAWindowOrWithAnEmptyMenuOpensNothing)
{
    // Shared by the first and last button: it must still be 0 after the first, whose builder may
    // not even run, and 1 after the last, whose builder runs but adds nothing.
    int built = 0;
    ThemedMenuButton loose([&](MenuModel& model) {
        ++built;
        model.item(QStringLiteral("One"), true, [] {});
    }, menu);
    loose.click();
    settle();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(built, 0);

    // Has a window and an item to offer, so not being shown is the only thing left to stop it.
    ThemedMenuButton unshown([&](MenuModel& model) { model.item(QStringLiteral("One"), true, [] {}); }, menu, &window);
    unshown.setGeometry(10, 10, 50, 20);
    unshown.click();
    settle();
    EXPECT_FALSE(menu.isOpen()) << "pressed before it is shown";

    ThemedMenuButton empty([&](MenuModel&) { ++built; }, menu, &window);
    empty.setGeometry(10, 10, 50, 20);
    empty.show();
    settle();
    clickOn(empty);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(menu.isOpen());
}

TEST_F(ThemedMenuControlsTest, AClickOnAMenuButtonsLabelOpensItsMenu)
{
    ThemedMenuButton button([](MenuModel& model) { model.item(QStringLiteral("One"), true, [] {}); }, menu, &window);
    button.setLabel(new QLabel(QStringLiteral("Sort by name")));
    button.move(40, 30);
    // The size hint is taken after the label is set, because the label determines it.
    button.resize(button.sizeHint());
    button.show();
    settle();
    EXPECT_GT(button.width(), 30) << "the label sizes the button";
    // The button's centre lies on the label, so the click must get through the label to the
    // button.
    clickOn(button);
    EXPECT_TRUE(menu.isOpen());
}

TEST_F(ThemedMenuControlsTest, APickerShowsAndChecksTheOptionsEqualToItsSelection)
{
    const struct {
        const char* name;
        QList<ThemedPicker::Option> options;
        QVariant selection;
        QString title;
        // With two equal values the title comes from the first match, while both entries are
        // checked. With no match the title is empty, yet the menu still opens with every option.
        QStringList checked;
    } cases[] = {
        {"one match", {{1, "Small"}, {2, "Large"}}, 2, "Large", {"Large"}},
        {"no match", {{1, "Small"}, {2, "Large"}}, 7, "", {}},
        {"two equal values", {{1, "Small"}, {1, "Tiny"}, {2, "Large"}}, 1, "Small", {"Small", "Tiny"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ThemedPicker picker(each.options, each.selection, menu, &window);
        picker.move(40, 30);
        picker.resize(picker.sizeHint());
        picker.show();
        settle();
        EXPECT_EQ(picker.shownTitle(), each.title);
        clickOn(picker);
        ASSERT_TRUE(menu.isOpen());
        EXPECT_EQ(opened().entries().size(), each.options.size()) << "the menu holds every option";
        EXPECT_EQ(checked(), each.checked);
        menu.dismiss();
        settle();
    }
}

TEST_F(ThemedMenuControlsTest, ChoosingAnOptionSetsAndAnnouncesTheSelection)
{
    ThemedPicker picker({{QStringLiteral("a"), "Alpha"}, {QStringLiteral("b"), "Beta"}}, QStringLiteral("a"), menu,
                        &window);
    picker.move(40, 30);
    picker.resize(picker.sizeHint());
    picker.show();
    settle();
    // Watches from before the menu opens, so an announcement made by opening it would also be
    // counted and break the check for exactly one.
    QSignalSpy chosen(&picker, &ThemedPicker::selectionChanged);
    clickOn(picker);
    ASSERT_TRUE(menu.isOpen());
    click(0, "Beta");
    settle();
    EXPECT_FALSE(menu.isOpen());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front(), QStringLiteral("b"));
    EXPECT_EQ(picker.selection(), QStringLiteral("b"));
    EXPECT_EQ(picker.shownTitle(), "Beta");
}

TEST_F(ThemedMenuControlsTest, ADisabledPickerIsDrawnAtHalfOpacityAndTakesNoClicks)
{
    ThemedPicker picker({{1, "Small"}}, 1, menu, &window);
    picker.move(40, 30);
    picker.resize(picker.sizeHint());
    picker.show();
    settle();
    const QImage enabled = rendered(picker);
    picker.setEnabled(false);
    const QImage disabled = rendered(picker);
    // Just inside the left edge, past the border, where only the fill is painted.
    const QPoint inFill(3, picker.height() / 2);
    // Half of whatever alpha the fill has when enabled, so the check does not require an opaque
    // fill.
    EXPECT_NEAR(disabled.pixelColor(inFill).alphaF(), enabled.pixelColor(inFill).alphaF() * 0.5, 0.02);
    clickOn(picker);
    EXPECT_FALSE(menu.isOpen());

    QWidget holder(&window);
    ThemedPicker inside({{1, "Small"}}, 1, menu, &holder);
    // Only the parent is disabled; the picker inherits the state from it.
    holder.setEnabled(false);
    EXPECT_FALSE(inside.isEnabled()) << "a disabled ancestor disables it too";
}

TEST_F(ThemedMenuControlsTest, AFillingPickerKeepsItsChevronsAtTheTrailingEdge)
{
    // The picker's own background colour, against which the title and chevrons count as ink.
    const QColor fill = Theme::elevated().resolve();
    ThemedPicker hugging({{1, "Small"}}, 1, menu, &window);
    hugging.resize(hugging.sizeHint());
    const QList<int> hugged = inkColumns(rendered(hugging), fill);
    ASSERT_FALSE(hugged.isEmpty());
    EXPECT_NEAR(hugged.front(), ThemedPicker::kHorizontalPadding, 2);
    // Column numbers start at 0, so the last column before the trailing padding is the width minus
    // the padding minus 1.
    EXPECT_NEAR(hugged.back(), hugging.width() - ThemedPicker::kHorizontalPadding - 1, 1.5);
    EXPECT_LE(widestGap(hugged), ThemedPicker::kSpacing + 2) << "no spacer: the chevrons follow the title";

    auto* row = new QWidget(&window);
    auto* line = new QHBoxLayout(row);
    // Without margins the picker gets the full 300 points of the row, which the checks below count
    // on.
    line->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; adding it to the layout hands it to `row`, which the window owns.
    auto* filling = new ThemedPicker({{1, "Small"}}, 1, menu);
    filling->setFill(true);
    line->addWidget(filling);
    row->resize(300, 40);
    row->show();
    settle();
    EXPECT_EQ(filling->width(), 300);
    const QList<int> filled = inkColumns(rendered(*filling), fill);
    ASSERT_FALSE(filled.isEmpty());
    EXPECT_NEAR(filled.front(), ThemedPicker::kHorizontalPadding, 2) << "the title stays leading";
    EXPECT_NEAR(filled.back(), 300 - ThemedPicker::kHorizontalPadding - 1, 1.5) << "the chevrons stay trailing";
    // The threshold is far wider than any gap between letters, so only the stretch between title
    // and chevrons can reach it.
    EXPECT_GT(widestGap(filled), 150) << "a spacer between title and chevrons";
}

} // namespace
} // namespace tarnwick
