/*
 * Checks which folder a tab offers for drops and which it reports as a server folder, over a table
 * of places and with or without a virtual listing on top. Each case opens its own tab, compares
 * both answers and then lets the tab's listing finish.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Where a tab takes dropped and pasted items, for tabs on real places.
class TabDropFolderTest : public TempFolderTest {
protected:
    // Runs before the base class is destroyed, so listings still under way end while the temporary
    // folder exists.
    ~TabDropFolderTest() override { deliverListings(); }
    void SetUp() override
    {
        temp.folder("Work/Sub");
        temp.file("Box.zip", "the listing is not read");
        temp.file("Servers/Office.vlserver", "{}");
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

TEST_F(TabDropFolderTest, APlainServerOrArchiveFolderTakesDropsAndAVirtualListingNone)
{
    struct Case {
        const char* what;
        QString folder;
        bool virtualListing;
        std::optional<QString> drop;
        std::optional<QString> server;
    };
    const std::vector<Case> cases{
        {"a plain folder", "Work/Sub", false, "Work/Sub", std::nullopt},
        {"search results in a plain folder", "Work", true, std::nullopt, std::nullopt},
        {"a folder inside a ZIP archive", "Box.zip/docs", false, "Box.zip/docs", std::nullopt},
        {"the archive's root", "Box.zip", false, "Box.zip", std::nullopt},
        {"search results inside an archive", "Box.zip/docs", true, std::nullopt, std::nullopt},
        {"a folder behind a saved server", "Servers/Office.vlserver/projects", false,
         "Servers/Office.vlserver/projects", "Servers/Office.vlserver/projects"},
        {"a server's root", "Servers/Office.vlserver", false, "Servers/Office.vlserver",
         "Servers/Office.vlserver"},
        {"search results behind a server", "Servers/Office.vlserver", true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        TabModel tab(url(c.folder));
        if (c.virtualListing)
            tab.showList("Found", {url("Work/Sub")});
        // Makes a table path absolute, as the tab reports it; an empty optional stays empty and
        // means the tab must offer no folder.
        const auto expected = [&](const std::optional<QString>& relative) {
            return relative ? std::optional<QUrl>(url(*relative)) : std::nullopt;
        };
        // Both answers are read without waiting for the listing, so they must follow from the URL
        // and the virtual state alone.
        EXPECT_EQ(tab.dropFolderURL(), expected(c.drop)) << c.what;
        EXPECT_EQ(tab.serverFolderURL(), expected(c.server)) << c.what;
        deliverListings();
    }
}

} // namespace
} // namespace tarnwick::test
