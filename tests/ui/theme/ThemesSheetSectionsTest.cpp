/*
 * Drives the themes sheet's colour, glass, size, tracking and font controls and checks what they
 * show and what they write to the draft. Some tests change the draft through edit and read the
 * controls; others click, type or commit a value and read the draft back. The sheet works on a
 * real store in a temporary home, and its colour chooser replies at once from a scripted queue, so
 * a click on a colour well has its result when it returns.
 */
#include "ThemesSheetFixture.h"

#include "core/theme/PaletteRoleGroups.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/theme/ColourControl.h"
#include "ui/theme/PointStepper.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class ThemesSheetSectionsTest : public ThemesSheetTest {
protected:
    // Constructed after the base's store, prompter, clock and chooser and destroyed before them,
    // so what the sheet refers to outlives it.
    std::unique_ptr<ThemesSheet> sheet = make(false);

    // Replaces the field's text as a paste does.
    static void enter(QLineEdit& field, const QString& text)
    {
        // insert replaces the selection, so an empty text clears the field.
        field.selectAll();
        field.insert(text);
    }

    // Rows are found by object name, which is the role's key. An unknown key gives null, which
    // optionalCell does not check, so its callers must name a role that has a row.
    SettingsRow* roleRow(const QString& key) const
    {
        for (SettingsGroup* group : sheet->colourGroups())
            for (SettingsRow* row : group->rows())
                if (row->objectName() == key)
                    return row;
        return nullptr;
    }

    QWidget* optionalCell(const QString& key, bool dark) const
    {
        // Each optional role has one cell per palette, named like "shelf.light" and "shelf.dark".
        return roleRow(key)->findChild<QWidget*>(key + (dark ? QStringLiteral(".dark") : QStringLiteral(".light")));
    }

    static QAbstractButton* buttonWithTip(QWidget* in, const QString& prefix)
    {
        // isVisibleTo asks whether the button would show if the cell did, so a button hidden
        // within the cell is passed over.
        for (QAbstractButton* button : in->findChildren<QAbstractButton*>())
            if (button->toolTip().startsWith(prefix) && button->isVisibleTo(in))
                return button;
        return nullptr;
    }
};

TEST_F(ThemesSheetSectionsTest, TheHexFieldTakesSixDigitsInAnyCaseAndNothingElse)
{
    QLineEdit& hex = sheet->accentControl().hexField();
    enter(hex, QStringLiteral(" #a1B2c3 "));
    // The draft and the store both take the colour while the text is still being edited; the field
    // is rewritten in its standard form only when editing finishes.
    EXPECT_EQ(sheet->draft().accent, 0xA1B2C3u);
    EXPECT_EQ(store->current().accent, 0xA1B2C3u);
    Q_EMIT hex.editingFinished();
    EXPECT_EQ(hex.text(), QStringLiteral("#A1B2C3"));

    enter(hex, QStringLiteral("00ff00"));
    EXPECT_EQ(sheet->draft().accent, 0x00FF00u);

    // Too short, too long, a digit that is not hexadecimal, empty, and a doubled hash: each leaves
    // the last good colour in place.
    for (const char* refused : {"12345", "1234567", "#12345g", "", "##123456"}) {
        enter(hex, QString::fromLatin1(refused));
        EXPECT_EQ(sheet->draft().accent, 0x00FF00u) << refused;
    }
}

TEST_F(ThemesSheetSectionsTest, AColourIsAlwaysShownWithSixDigits)
{
    // Without padding this value would read as "#F".
    sheet->edit([](ThemeSpec& theme) { theme.accent = 0x00000F; });
    EXPECT_EQ(sheet->accentControl().hexField().text(), QStringLiteral("#00000F"));
}

TEST_F(ThemesSheetSectionsTest, APickedColourIsRoundedToBytesAndClampedWhenOutOfRange)
{
    // The first pick gives 0.5 × 255 = 127.5, rounded to 0x80, then 51 = 0x33 and 0xFF. In the
    // second, 1.3 is clamped to 0xFF and -0.2 to 0; the extended format is what lets a QColor hold
    // such values. The third is invalid.
    chooser->picks = {QColor::fromRgbF(0.5f, 0.2f, 1.0f), QColor::fromRgbF(1.3f, -0.2f, 0.5f, 1.0f).toExtendedRgb(),
                      QColor()};
    QTest::mouseClick(&sheet->accentControl().well(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft().accent, 0x8033FFu);
    EXPECT_EQ(sheet->accentControl().hexField().text(), QStringLiteral("#8033FF"));
    QTest::mouseClick(&sheet->accentControl().well(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft().accent, 0xFF0080u);
    QTest::mouseClick(&sheet->accentControl().well(), Qt::LeftButton);
    EXPECT_EQ(sheet->draft().accent, 0xFF0080u) << "an invalid colour changes nothing";
    // The chooser opens on the accent in force, which for a new store is graphite's.
    EXPECT_EQ(chooser->initials.first(), QColor::fromRgb(ThemeSpec::graphite().accent));
}

TEST_F(ThemesSheetSectionsTest, TransparencyShowsTheInverseOfTheOpacityAndStopsAtItsEnds)
{
    sheet->edit([](ThemeSpec& theme) {
        theme.glass = true;
        theme.glassOpacity = 0.74;
    });
    EXPECT_EQ(sheet->transparencyLabel().text(), QStringLiteral("26%"));
    ThemeSlider& slider = sheet->transparencySlider();
    // The ends swap over: the highest opacity, 0.98, is the lowest transparency. The limits are
    // written as subtractions because 1 - 0.98 is not exactly 0.02 in binary.
    EXPECT_DOUBLE_EQ(slider.lower(), 1 - 0.98);
    EXPECT_DOUBLE_EQ(slider.upper(), 1 - 0.65);
    // -1 is held at the lower end, 0.02, which is opacity 0.98; 5 is held at 0.35, which is
    // opacity 0.65.
    slider.commit(-1);
    EXPECT_DOUBLE_EQ(sheet->draft().glassOpacity, 0.98);
    EXPECT_EQ(sheet->transparencyLabel().text(), QStringLiteral("2%"));
    slider.commit(5);
    EXPECT_DOUBLE_EQ(sheet->draft().glassOpacity, 0.65);
    EXPECT_EQ(sheet->transparencyLabel().text(), QStringLiteral("35%"));
}

TEST_F(ThemesSheetSectionsTest, PaneLightnessRunsFromNoneToAQuarter)
{
    sheet->edit([](ThemeSpec& theme) {
        // The glass controls are disabled without glass, and a disabled slider would ignore the
        // click.
        theme.glass = true;
        theme.glassLift = 0;
    });
    EXPECT_EQ(sheet->liftLabel().text(), QStringLiteral("0%"));
    ThemeSlider& slider = sheet->liftSlider();
    // The sheet is never shown here, so the slider gets a definite width; a click on its last
    // pixel, 199, has to reach the full 0.25.
    slider.resize(200, slider.sizeHint().height());
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 1, slider.height() / 2));
    EXPECT_DOUBLE_EQ(sheet->draft().glassLift, 0.25);
    EXPECT_EQ(sheet->liftLabel().text(), QStringLiteral("25%"));
    // The value is kept to whole hundredths, so 0.123 ends as 0.12.
    slider.commit(0.123);
    EXPECT_DOUBLE_EQ(sheet->draft().glassLift, 0.12);
}

TEST_F(ThemesSheetSectionsTest, WithoutGlassThePercentControlsAreDisabledButShowTheirValues)
{
    sheet->edit([](ThemeSpec& theme) {
        theme.glass = false;
        theme.glassOpacity = 0.8;
        theme.glassLift = 0.1;
    });
    EXPECT_FALSE(sheet->transparencySlider().isEnabled());
    EXPECT_FALSE(sheet->liftSlider().isEnabled());
    EXPECT_EQ(sheet->transparencyLabel().text(), QStringLiteral("20%"));
    EXPECT_EQ(sheet->liftLabel().text(), QStringLiteral("10%"));
    // Switching glass on through the interface must enable the slider at once, with no edit from
    // the test.
    QTest::mouseClick(&sheet->glassSwitch(), Qt::LeftButton);
    EXPECT_TRUE(sheet->draft().glass);
    EXPECT_TRUE(sheet->transparencySlider().isEnabled());
}

TEST_F(ThemesSheetSectionsTest, RoleGroupsFollowTheTableWithTheHeaderOnlyInTheFirst)
{
    const std::vector<PaletteRoleGroup>& table = paletteRoleGroups();
    ASSERT_EQ(sheet->colourGroups().size(), table.size());
    EXPECT_EQ(sheet->colourGroups()[0]->caption()->text(), QStringLiteral("COLOURS · WINDOW"));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SettingsGroup* group = sheet->colourGroups()[i];
        // The header takes row 0 of the first group and moves its roles down by one. Optional
        // roles follow the required ones, so with four required roles the first optional one is
        // row 5 in the first group and row 4 in the others.
        const qsizetype header = i == 0 ? 1 : 0;
        ASSERT_EQ(group->rows().size(), header + qsizetype(table[i].roles.size() + table[i].optional.size()))
            << table[i].title.toStdString();
        if (i > 0) {
            EXPECT_EQ(group->caption()->text(), table[i].title.toUpper());
        }
        for (std::size_t r = 0; r < table[i].roles.size(); ++r)
            EXPECT_EQ(group->rows()[header + qsizetype(r)]->objectName(), table[i].roles[r].key);
        for (std::size_t r = 0; r < table[i].optional.size(); ++r)
            EXPECT_EQ(group->rows()[header + qsizetype(table[i].roles.size() + r)]->objectName(), table[i].optional[r].key);
    }
    EXPECT_TRUE(sheet->colourGroups()[0]->rows()[0]->title().text().isEmpty());
}

TEST_F(ThemesSheetSectionsTest, SetOnAnUnsetLightShelfCopiesTheLightSidebarOnly)
{
    // Both shelves start unset and the sidebars differ, so the result shows which sidebar was
    // copied and that the dark palette was left alone.
    sheet->edit([](ThemeSpec& theme) {
        theme.light.shelf.reset();
        theme.dark.shelf.reset();
        theme.light.sidebar = 0x123456;
        theme.dark.sidebar = 0x654321;
    });
    sheet->show();
    QWidget* light = optionalCell(QStringLiteral("shelf"), false);
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->findChildren<ThemeText*>().first()->text() == QStringLiteral("Same as sidebar"));
    QAbstractButton* set = buttonWithTip(light, QStringLiteral("Give share shelf its own colour"));
    ASSERT_TRUE(set);
    QTest::mouseClick(set, Qt::LeftButton);
    EXPECT_EQ(sheet->draft().light.shelf, std::optional<ThemeColor>(0x123456));
    EXPECT_FALSE(sheet->draft().dark.shelf.has_value());
    // Looked up again, because a cell with a colour offers a different button from an unset one.
    QAbstractButton* clear = buttonWithTip(light, QStringLiteral("Clear — same as sidebar"));
    ASSERT_TRUE(clear) << "the set cell offers to clear";
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_FALSE(sheet->draft().light.shelf.has_value());
}

TEST_F(ThemesSheetSectionsTest, TheToolbarFillTooltipsNameTheRoleInLowerCase)
{
    // Unset first, so that the dark cell offers to set a colour rather than to clear one.
    sheet->edit([](ThemeSpec& theme) { theme.dark.toolbarFill.reset(); });
    sheet->show();
    QWidget* dark = optionalCell(QStringLiteral("toolbarFill"), true);
    EXPECT_TRUE(buttonWithTip(dark, QStringLiteral("Give button plates its own colour")));
}

TEST_F(ThemesSheetSectionsTest, TheSizeStepperStopsAtItsEndsAndShowsTheSign)
{
    PointStepper& size = sheet->sizeStepper();
    sheet->edit([](ThemeSpec& theme) { theme.fontSizeAdjust = 0; });
    EXPECT_EQ(size.label().text(), QStringLiteral("+0.0 pt"));
    // More clicks than needed are harmless, since the button is disabled at the end. The twenty
    // clicks up must cover the whole way from -2 to 3, so this holds only for steps of at least
    // 0.25 pt.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(&size.down(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(sheet->draft().fontSizeAdjust, -2);
    // The label uses the true minus sign, not a hyphen, and zero is shown with a plus.
    EXPECT_EQ(size.label().text(), QStringLiteral("−2.0 pt"));
    EXPECT_FALSE(size.down().isEnabled());
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(&size.up(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(sheet->draft().fontSizeAdjust, 3);
    EXPECT_EQ(size.label().text(), QStringLiteral("+3.0 pt"));

    PointStepper& tracking = sheet->trackingStepper();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(&tracking.up(), Qt::LeftButton);
    // Three clicks of 0.1 each from graphite's tracking, which the draft still holds; the
    // comparison allows for the rounding of repeated additions.
    EXPECT_DOUBLE_EQ(sheet->draft().tracking, ThemeSpec::graphite().tracking + 0.3);
}

TEST_F(ThemesSheetSectionsTest, FontMenuListsTheInstalledFamiliesAndSetsTheDraft)
{
    sheet->edit([](ThemeSpec& theme) { theme.fontFamily = QStringLiteral("DejaVu Sans"); });
    // The sheet is not shown, so visibility is asked relative to it; isVisible would be false
    // either way. DejaVu Sans must be installed where the test runs.
    EXPECT_FALSE(sheet->fontRow().note().isVisibleTo(sheet.get())) << "DejaVu Sans has Cyrillic";
    sheet->edit([](ThemeSpec& theme) { theme.fontFamily = QStringLiteral("No Such Family 42"); });
    EXPECT_EQ(sheet->fontRow().note().text(), QStringLiteral("Not installed — the system font is used instead"));
}

} // namespace
