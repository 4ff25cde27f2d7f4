/*
 * Checks the panes page in both directions: controls are clicked or dragged and the state and
 * stored defaults read back, or the state is changed and the labels and notes must follow.
 * Controls are found by the title of their row, so a changed title breaks the lookup. The sliders
 * differ in when they save, text size at the end of a drag and shading strength during it, so
 * those tests press and release the mouse as separate steps.
 */
#include "ui/settings/SettingsFixture.h"

#include "core/columns/ColumnWidths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/settings/PanesPage.h"
#include "ui/settings/ValueSlider.h"

#include <QSignalSpy>

namespace tarnwick::test {
namespace {

class PanesPageTest : public SettingsWindowTest {
protected:
    PanesPage& page() { return pageOf<PanesPage>(QStringLiteral("panes")); }

    // The helpers from here on look the control up again at each call, by the exact row title.
    // That suits a page whose "Default look" row comes and goes.
    QString label(const char* title) { return control<ValueSlider>(page(), QString::fromUtf8(title))->label().text(); }
    ThemeSlider& slider(const char* title) { return control<ValueSlider>(page(), QString::fromUtf8(title))->slider(); }
    SegmentedChoice& picker(const char* title) { return *control<SegmentedChoice>(page(), QString::fromUtf8(title)); }
    SmallSwitch& toggle(const char* title) { return *control<SmallSwitch>(page(), QString::fromUtf8(title)); }
    SheetButton& button(const char* title) { return *control<SheetButton>(page(), QString::fromUtf8(title)); }
    static int chosen(const SegmentedChoice& picker) { return picker.chosen(); }

    // An empty result means that nothing is stored, which the tests must tell apart from a stored
    // value that equals the default.
    std::optional<double> storedNumber(const char* key) const { return defaults.storedNumber(QString::fromLatin1(key)); }
};

TEST_F(PanesPageTest, WithNothingStoredThePageShowsTheDefaults)
{
    EXPECT_TRUE(toggle("Multiple panes").isOn());
    // Segments count from 0 and the choice starts at two panes, so index 0 is 2 panes and index 2
    // is 4.
    EXPECT_EQ(chosen(picker("Number of panes")), 0) << "2 panes";
    EXPECT_TRUE(picker("Number of panes").isEnabled());
    EXPECT_EQ(label("Icon size"), QStringLiteral("16 pt"));
    EXPECT_EQ(label("Text size"), QStringLiteral("12 pt"));
    EXPECT_EQ(label("Row spacing"), QStringLiteral("28 pt"));
    // The row is missing while text size and row spacing are at their defaults, since there is
    // nothing to reset.
    EXPECT_EQ(row(page(), QStringLiteral("Default look")), nullptr);
    EXPECT_EQ(chosen(picker("Mode")), 3) << "By Size";
    EXPECT_EQ(label("Strength"), QStringLiteral("50%"));
    EXPECT_EQ(label("Preview size"), QStringLiteral("80 pt"));
    const struct {
        const char* title;
        bool on;
    } switches[] = {{"Filter field in the path bar", true}, {"Show hidden files", false},
                    {"Show package contents", false},      {"Show frame sequences as one row", false},
                    {"Folders first", true},               {"Browse archives as folders", true}};
    for (const auto& each : switches)
        EXPECT_EQ(toggle(each.title).isOn(), each.on) << each.title;
    EXPECT_EQ(chosen(picker("Typing in a list")), 0) << "Jumps";
    EXPECT_EQ(chosen(picker("If the name is taken")), 0) << "Keep both";
}

TEST_F(PanesPageTest, TextSizeSnapsToHalfPointsAndSavesWhenTheDragEnds)
{
    ThemeSlider& text = slider("Text size");
    // The slider runs from 10 to 18 pt, so 11.3 lies at 1.3 / 8 = 0.1625 of the way. The nearest
    // half point is 11.5. The 8 added below is the inset in pixels before the usable width begins.
    const double fraction = (11.3 - 10) / 8;
    const QPoint at(int(std::lround(8 + fraction * text.usableWidth())), 10);
    QTest::mousePress(&text, Qt::LeftButton, {}, at);
    EXPECT_EQ(state().listFontSize(), 11.5);
    EXPECT_EQ(label("Text size"), QStringLiteral("11.5 pt")) << "the label follows during the drag";
    EXPECT_FALSE(storedNumber("listFontSize")) << "nothing saved before the drag ends";
    ASSERT_NE(row(page(), QStringLiteral("Default look")), nullptr) << "shown during the drag";
    // Releases at the same point, so the value does not change again and the save is due to the
    // end of the drag alone. The slider must still be the same widget, although a row has appeared
    // meanwhile.
    QTest::mouseRelease(&text, Qt::LeftButton, {}, at);
    EXPECT_EQ(storedNumber("listFontSize"), 11.5);
}

TEST_F(PanesPageTest, TheRowSpacingSliderShowsAndSetsTheRowPitch)
{
    // The slider shows the row pitch, but the state stores the spacing. With small text the pitch
    // is icon + 8 + spacing: 16 + 8 + 4 = 28 and 48 + 8 + 4 = 60. At 18 pt the text needs more
    // room than the 16 pt icon, which gives 35. Spacing stays within -8 and 16: a drag to 13 would
    // need -11 and stops at -8, pitch 16; a drag to 72 would need 48 and stops at 16, pitch 40.
    const struct {
        double text, icon, spacing;
        std::optional<double> dragTo;
        double storedSpacing;
        const char* pitch;
    } cases[] = {
        {12, 16, 4, std::nullopt, 4, "28 pt"},
        {12, 16, 4, 13, -8, "16 pt"},
        {12, 16, 4, 72, 16, "40 pt"},
        {18, 16, 4, std::nullopt, 4, "35 pt"},
        {13, 48, 4, std::nullopt, 4, "60 pt"},
    };
    for (const auto& each : cases) {
        state().setListFontSize(each.text);
        state().setListRowSpacing(each.spacing);
        // The page shows the icon size of the active pane; setting every side makes the case
        // independent of which one that is.
        for (const PaneSide side : PaneSide::allCases)
            state().pane(side).setRowIconSize(each.icon);
        // Each case gets a page of its own, built after the state is set, so the first label is
        // checked as well as the one after a drag.
        PanesPage built(state());
        built.show();
        auto* pitch = control<ValueSlider>(built, QStringLiteral("Row spacing"));
        if (each.dragTo)
            slide(pitch->slider(), *each.dragTo);
        EXPECT_EQ(state().listRowSpacing(), each.storedSpacing) << each.text << " " << each.icon;
        EXPECT_EQ(pitch->label().text(), QString::fromLatin1(each.pitch)) << each.text << " " << each.icon;
    }
}

TEST_F(PanesPageTest, TheDefaultLookRowNamesTheDefaultPitchAndResetsTextAndSpacingOnly)
{
    // Text at 13 pt brings the row up. The pitch in its note uses the current icon size: 48 + 8 +
    // 4 = 60, not the 28 of a 16 pt icon.
    state().setListFontSize(13);
    for (const PaneSide side : PaneSide::allCases)
        state().pane(side).setRowIconSize(48);
    SettingsRow* look = row(page(), QStringLiteral("Default look"));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->note().text(), QStringLiteral("12 pt text, rows every 60 pt."));
    EXPECT_EQ(label("Row spacing"), QStringLiteral("60 pt"));
    // Moves the spacing off its default too, so the click has two values to bring back.
    state().setListRowSpacing(-2);
    click(*look->control());
    EXPECT_EQ(state().listFontSize(), 12);
    EXPECT_EQ(state().listRowSpacing(), 4);
    EXPECT_EQ(state().pane(state().activeSide()).rowIconSize(), 48) << "the icon size is not reset";
    EXPECT_EQ(storedNumber("listFontSize"), 12);
    // The row is gone although the icons are still 48 pt, so the icon size does not count as a
    // departure from the default look.
    EXPECT_EQ(row(page(), QStringLiteral("Default look")), nullptr);
}

TEST_F(PanesPageTest, IconSizeWritesEveryPaneAndShowsTheActivePane)
{
    // Two inactive panes get sizes of their own. The label must ignore them, and the drag must
    // overwrite them.
    state().right().setRowIconSize(30);
    state().fourth().setRowIconSize(12);
    EXPECT_EQ(label("Icon size"), QStringLiteral("16 pt")) << "the left pane is active";
    slide(slider("Icon size"), 20);
    for (const PaneSide side : PaneSide::allCases)
        EXPECT_EQ(state().pane(side).rowIconSize(), 20) << qPrintable(side.rawValue());
    EXPECT_EQ(label("Icon size"), QStringLiteral("20 pt"));
    // Changed while the left pane is still active, so the label has to pick up 33 from the switch
    // of the active side.
    state().right().setRowIconSize(33);
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(label("Icon size"), QStringLiteral("33 pt"));

    slide(slider("Preview size"), 120);
    for (const PaneSide side : PaneSide::allCases)
        EXPECT_EQ(state().pane(side).gridIconSize(), 120) << qPrintable(side.rawValue());
}

TEST_F(PanesPageTest, ShadingNoneDisablesTheStrengthWhichSavesEveryChange)
{
    ValueSlider& strength = *control<ValueSlider>(page(), QStringLiteral("Strength"));
    // Segment 0 is no shading, which leaves the strength nothing to act on; segment 1 makes it
    // usable again.
    click(picker("Mode"), 0);
    EXPECT_EQ(state().rowShading(), RowShading::none);
    EXPECT_EQ(defaults.text(QStringLiteral("rowShading")), QStringLiteral("none"));
    EXPECT_FALSE(strength.isEnabled());
    click(picker("Mode"), 1);
    EXPECT_TRUE(strength.isEnabled());
    // Strength runs from 0.1 to 1.0, a range of 0.9, so 0.8 lies at 0.7 / 0.9, about 0.78 of the
    // way.
    const double fraction = (0.8 - 0.1) / 0.9;
    const QPoint at(int(std::lround(8 + fraction * strength.slider().usableWidth())), 10);
    QTest::mousePress(&strength.slider(), Qt::LeftButton, {}, at);
    // The position is rounded to a whole pixel, hence the tolerance. If nothing were stored, the
    // fallback of 0 would fail the check.
    EXPECT_NEAR(storedNumber("rowShadingStrength").value_or(0), 0.8, 0.01) << "saved during the drag";
    EXPECT_EQ(strength.label().text(), QStringLiteral("80%"));
    QTest::mouseRelease(&strength.slider(), Qt::LeftButton, {}, at);
}

TEST_F(PanesPageTest, TheNumberOfPanesFollowsMultiplePanesAndMovesTheActivePaneLeft)
{
    // Starts with four panes and the third one active, a side that two panes no longer have.
    state().setPaneCount(4);
    state().setActiveSide(PaneSide::third);
    SmallSwitch& multiple = toggle("Multiple panes");
    // Turning multiple panes off must leave the count of 4 alone, so that turning them on again
    // brings the same panes back.
    click(multiple);
    EXPECT_FALSE(state().dualPane());
    EXPECT_FALSE(picker("Number of panes").isEnabled());
    EXPECT_EQ(chosen(picker("Number of panes")), 2) << "keeps showing the stored count";
    EXPECT_EQ(defaults.boolean(QStringLiteral("dualPane")), false) << "saved at once";
    click(multiple);
    EXPECT_TRUE(picker("Number of panes").isEnabled());
    EXPECT_EQ(state().paneCount(), 4) << "no other change";

    // Segment 0 is two panes. The third pane is not among them, so the left one has to be active
    // in the end.
    click(picker("Number of panes"), 0);
    EXPECT_EQ(state().paneCount(), 2);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(defaults.storedInteger(QStringLiteral("paneCount")), 2);
}

TEST_F(PanesPageTest, ColumnWidthsResetForgetsTheFourFileListKindsOnly)
{
    const QString key = QString::fromLatin1(kColumnWidthsKey);
    // The reset drops list, images, video and slides and keeps compare, which is not a file list.
    // A stored value that is no map at all must also end up as an empty one, not stop the reset.
    const struct {
        const char* what;
        std::optional<QVariant> stored;
        QVariantMap left;
    } cases[] = {
        {"nothing stored", std::nullopt, {}},
        {"other kinds kept",
         QVariantMap{{QStringLiteral("list"), QVariantMap{{QStringLiteral("name"), 200.0}}},
                     {QStringLiteral("images"), QVariantMap{{QStringLiteral("name"), 120.0}}},
                     {QStringLiteral("video"), QVariantMap{}},
                     {QStringLiteral("slides"), QVariantMap{{QStringLiteral("size"), 80.0}}},
                     {QStringLiteral("compare"), QVariantMap{{QStringLiteral("name"), 90.0}}}},
         {{QStringLiteral("compare"), QVariantMap{{QStringLiteral("name"), 90.0}}}}},
        {"another shape", QVariant(QStringLiteral("wide")), {}},
    };
    for (const auto& each : cases) {
        // The widths go straight into the store just before the click, so the reset has to work on
        // what is stored at that moment.
        if (each.stored)
            defaults.set(key, *each.stored);
        else
            defaults.remove(key);
        click(button("Column widths"));
        EXPECT_EQ(defaults.dictionary(key), each.left) << each.what;
    }
}

TEST_F(PanesPageTest, PreviewPaneWidthResetSavesEvenWhenTheWidthIsAlready420)
{
    // The test proves something just under these two conditions: the width already equals the
    // reset value and nothing is stored. A reset that saved on a change alone would leave the
    // store empty here.
    ASSERT_EQ(state().previewPaneWidth(), 420);
    ASSERT_FALSE(defaults.contains(QStringLiteral("previewPaneWidth")));
    click(button("Preview pane width"));
    EXPECT_EQ(storedNumber("previewPaneWidth"), 420) << "saved";

    // The second round starts from another width, so the reset has to change the state as well as
    // the store.
    state().setPreviewPaneWidth(300);
    click(button("Preview pane width"));
    EXPECT_EQ(state().previewPaneWidth(), 420);
    EXPECT_EQ(storedNumber("previewPaneWidth"), 420);
}

TEST_F(PanesPageTest, BrowsingSwitchesReachEveryTabAndSave)
{
    // Taken before the clicks, so this is a tab that already exists and must be told of the new
    // settings, not one that reads them on opening.
    TabModel& tab = *state().left().activeTab();
    click(toggle("Show hidden files"));
    EXPECT_TRUE(state().showHidden());
    EXPECT_TRUE(tab.showHidden()) << "the tabs take it at once";
    EXPECT_EQ(defaults.boolean(QStringLiteral("showHidden")), true);
    click(toggle("Folders first"));
    EXPECT_FALSE(tab.foldersFirst());
    EXPECT_EQ(defaults.boolean(QStringLiteral("foldersFirst")), false);
    click(toggle("Browse archives as folders"));
    EXPECT_EQ(defaults.boolean(QStringLiteral("browseArchives")), false);
}

TEST_F(PanesPageTest, TheTypingAndConflictNotesFollowTheirValues)
{
    // The row is held by reference across the clicks, so its note has to change in place.
    SettingsRow& typing = *row(page(), QStringLiteral("Typing in a list"));
    EXPECT_TRUE(typing.note().text().startsWith(QStringLiteral("Letters you type jump")));
    click(picker("Typing in a list"), 1);
    EXPECT_TRUE(state().typingFilters());
    EXPECT_EQ(typing.note().text(), QStringLiteral("Letters you type narrow the list to matching names; Escape clears."));
    SettingsRow& conflicts = *row(page(), QStringLiteral("If the name is taken"));
    click(picker("If the name is taken"), 1);
    EXPECT_EQ(defaults.text(QStringLiteral("nameConflicts")), QStringLiteral("ask"));
    EXPECT_TRUE(conflicts.note().text().startsWith(QStringLiteral("A dialog asks each time")));
    // Set on the state and not through the picker: the note must follow changes that come from
    // elsewhere too.
    state().setNameConflicts(NameConflicts::keepBoth);
    EXPECT_TRUE(conflicts.note().text().startsWith(QStringLiteral("Copied or moved files never replace")));
}

} // namespace
} // namespace tarnwick::test
