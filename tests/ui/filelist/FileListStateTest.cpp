/*
 * Checks the snapshot that FileListState::of takes of a tab and the program's settings, and the
 * two static functions that turn a raw setting into the list's font size and row spacing. The
 * fixture tests give a real tab fields, values and settings, then compare the snapshots of
 * different layouts.
 */
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListState.h"

namespace tarnwick {
namespace {

TEST(FileListScaleTest, TheListFontAndSpacingAreRoundedIntoTheirRanges)
{
    // The font size goes to the nearest half and stays within 10 and 18. Doubled, 13.2 is 26.4,
    // which rounds to 26 and gives 13, while 13.25 is 26.5, which rounds to 27 and gives 13.5.
    const struct {
        double setting;
        double font;
    } fonts[] = {{9, 10}, {10, 10}, {13.2, 13}, {13.25, 13.5}, {20, 18}};
    for (const auto& entry : fonts)
        EXPECT_EQ(FileListState::listFont(entry.setting), entry.font) << entry.setting;
    // Spacing goes to a whole number within -8 and 16, with halves rounded away from zero: 2.5
    // gives 3 and -2.5 gives -3.
    const struct {
        double setting;
        double spacing;
    } spacings[] = {{-10, -8}, {2.5, 3}, {-2.5, -3}, {20, 16}};
    for (const auto& entry : spacings)
        EXPECT_EQ(FileListState::listSpacing(entry.setting), entry.spacing) << entry.setting;
}

class FileListStateTest : public test::PaneWidgetTest {};

TEST_F(FileListStateTest, OnlyTheFilesLayoutCarriesFieldsAndOnlyWithFieldsTheirValues)
{
    temp.file("Work/a.txt", "x");
    TabModel& tab = list(PaneSide::left, "Work");
    FieldDefinition client;
    client.id = "client";
    client.name = "Client";
    tab.fields().setFieldSchema({{client}});
    tab.fields().setFieldValues({{url("Work/a.txt"), {{"client", "Acme"}}}});

    const FileListState files = FileListState::of(tab, state(), FileListLayout::files, 16, true, true);
    EXPECT_EQ(files.fields.size(), 1);
    EXPECT_EQ(files.fieldValues.value(url("Work/a.txt")).value("client"), "Acme");
    // The tab is unchanged and still has its field and value, so the layout alone makes both
    // empty.
    const FileListState images = FileListState::of(tab, state(), FileListLayout::images, 16, true, true);
    EXPECT_TRUE(images.fields.isEmpty());
    EXPECT_TRUE(images.fieldValues.isEmpty());

    state().setListFontSize(13.25);
    state().setListRowSpacing(-10);
    const FileListState scaled = FileListState::of(tab, state(), FileListLayout::files, 20, false, false);
    // The settings pass through the same rounding on their way in: 13.25 becomes 13.5 and -10
    // becomes -8. The icon size of 20 is taken as given.
    EXPECT_EQ(scaled.scale, (ListScale{20, 13.5, -8}));
    EXPECT_FALSE(scaled.focused);
    EXPECT_FALSE(scaled.visible);
    EXPECT_EQ(scaled.items, tab.displayItems());
    EXPECT_EQ(scaled.tabID, tab.id());
}

TEST_F(FileListStateTest, AFilesStateOfAFolderWithoutFieldsCarriesNoValues)
{
    temp.file("Plain/a.txt", "x");
    TabModel& tab = list(PaneSide::left, "Plain");
    // A value is set without a schema to name its field. With no field to show it under, the
    // snapshot leaves it out.
    tab.fields().setFieldValues({{url("Plain/a.txt"), {{"client", "Acme"}}}});
    const FileListState files = FileListState::of(tab, state(), FileListLayout::files, 16, true, true);
    EXPECT_TRUE(files.fields.isEmpty());
    EXPECT_TRUE(files.fieldValues.isEmpty());
}

} // namespace
} // namespace tarnwick
