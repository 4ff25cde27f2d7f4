/*
 * Feeds a tab a made-up listing and checks the rows it shows as the media filter and sequence
 * collapsing change. The gate holds the listing until the helper supplies its items, after which
 * each test flips the settings and reads the derived rows at once.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "support/ItemNames.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Tabs whose listings are made up by the test: three frames and a clip.
class TabDisplayTest : public GatedListingTest {
protected:
    std::unique_ptr<TabModel> tabListing(const QString& folder)
    {
        auto tab = std::make_unique<TabModel>(QUrl::fromLocalFile(folder));
        QList<FileItem> items;
        for (const char* name : {"s_0001.exr", "s_0002.exr", "s_0003.exr", "clip.mov"})
            items.append(namedItem(folder, name));
        items.last().isVideo = true;
        gate->finish(0, items);
        EXPECT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
        return tab;
    }
};

} // namespace

TEST_F(TabDisplayTest, TheVideoViewCollapsesFramesEvenWithCollapsingOff)
{
    auto tab = tabListing(temp.path());
    // The parent row, three frames and the clip make 5 rows, as nothing is collapsed yet.
    EXPECT_EQ(tab->displayItems().size(), 5);
    tab->setMediaFilter(MediaFilter::video);
    EXPECT_EQ(names(tab->displayItems()), (QStringList{"..", "clip.mov", "s_[0001-0003].exr"}));
    EXPECT_EQ(tab->frameOwner().size(), 3);

    tab->setMediaFilter(MediaFilter::none);
    // The video filter alone caused the collapse, so its maps must go with it.
    EXPECT_TRUE(tab->frameOwner().isEmpty());
    EXPECT_TRUE(tab->sequenceFrames().isEmpty());
    tab->setCollapseSequences(true);
    EXPECT_EQ(names(tab->fileItems()), (QStringList{"clip.mov", "s_[0001-0003].exr"}));
}

TEST_F(TabDisplayTest, FramesInsideAnArchiveAreNeverCollapsed)
{
    temp.file("renders.zip", "PK");
    auto tab = tabListing(temp / "renders.zip/shots");
    tab->setCollapseSequences(true);
    tab->setMediaFilter(MediaFilter::video);
    // Uncollapsed frames are no videos, so the filter drops them.
    EXPECT_EQ(names(tab->displayItems()), (QStringList{"..", "clip.mov"}));
    EXPECT_TRUE(tab->frameOwner().isEmpty());
}
