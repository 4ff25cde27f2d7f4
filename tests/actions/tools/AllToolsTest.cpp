/*
 * Pins the tool catalogue: its groups and their order, the uniqueness of keys and titles, and the
 * details of chosen entries. The first test walks groups(), the others go through item(), which
 * gives a null pointer for a key it does not know. Adding, moving or removing an entry changes the
 * figures here, so catalogue and test have to change together.
 */
#include "actions/tools/AllTools.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::AllTools {
namespace {

TEST(AllToolsTest, ThirtyThreeEntriesInEightGroupsWithUniqueKeysAndTitles)
{
    QStringList groupTitles;
    QList<int> sizes;
    QSet<QString> keys;
    QSet<QString> titles;
    for (const Group& group : groups()) {
        groupTitles.append(group.id);
        sizes.append(int(group.items.size()));
        for (const Item& entry : group.items) {
            // Looked up before the insert, so the failure names the second entry that uses a key
            // or title.
            EXPECT_FALSE(keys.contains(entry.key)) << entry.key.toStdString();
            EXPECT_FALSE(titles.contains(entry.id)) << entry.id.toStdString();
            keys.insert(entry.key);
            titles.insert(entry.id);
            // A sheet entry names its sheet, a command entry none.
            EXPECT_EQ(entry.run == Action::sheet, entry.sheet.has_value()) << entry.key.toStdString();
        }
    }
    EXPECT_EQ(groupTitles, (QStringList{u"Find"_s, u"Compare"_s, u"Check"_s, u"Make"_s, u"Video and Sound"_s,
                                        u"Archive"_s, u"Send"_s, u"Capture"_s}));
    // In the order of the titles above; 5+4+4+6+6+3+1+4 gives the 33 that count() must report on
    // its own.
    EXPECT_EQ(sizes, (QList<int>{5, 4, 4, 6, 6, 3, 1, 4}));
    EXPECT_EQ(count(), 33);
    EXPECT_EQ(keys.size(), 33);
}

TEST(AllToolsTest, EntriesAreFoundByTheirKey)
{
    // The key is the short "zip"; the id is the title on show and is not what the lookup takes.
    const Item* zip = item(u"zip"_s);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->id, u"Compress to ZIP"_s);
    EXPECT_EQ(zip->ready, Readiness::anyFile);
    EXPECT_EQ(item(u"compressToZip"_s), nullptr);
    EXPECT_EQ(item(u"allTools"_s), nullptr) << "the quick buttons' own entries are not the catalogue's";
}

TEST(AllToolsTest, HintsAndKeysFollowTheEntriesTests)
{
    // An empty test means that the entry names no readiness condition, and empty keys mean no
    // shortcut. Both rows without a test still carry the hint "Select files first". For
    // recordRegion the hint speaks of the recorder's state and not of the selection.
    const struct {
        const char* key;
        std::optional<Readiness> test;
        const char* hint;
        std::optional<Shortcut> keys;
    } cases[] = {
        {"findFiles", std::nullopt, "Select files first", Shortcut::findFiles},
        {"compareFiles", Readiness::comparePair, "Select two files", Shortcut::compareByContent},
        {"preflight", Readiness::preflightSource, "Select a video, picture, PDF or a delivery folder", Shortcut::preflight},
        {"brandGuardian", Readiness::anyFile, "Select layouts to check", Shortcut::brandGuardian},
        {"hexViewer", Readiness::anyFile, "Select a file", std::nullopt},
        {"editImage", Readiness::picture, "Select a picture", Shortcut::editImage},
        {"playSequence", Readiness::frameFile, "Select a sequence", Shortcut::playSequence},
        {"extractHere", Readiness::archive, "Select an archive", std::nullopt},
        {"recordRegion", Readiness::recorderIdle, "Already recording", Shortcut::recordRegion},
        {"captureRegion", std::nullopt, "Select files first", std::nullopt},
    };
    for (const auto& row : cases) {
        const Item* entry = item(QString::fromLatin1(row.key));
        // Stops the test before a null entry is read in the lines below.
        ASSERT_TRUE(entry) << row.key;
        EXPECT_EQ(entry->ready, row.test) << row.key;
        EXPECT_EQ(entry->hint, QString::fromUtf8(row.hint)) << row.key;
        EXPECT_EQ(entry->keys, row.keys) << row.key;
    }
    EXPECT_EQ(item(u"connectServer"_s), nullptr);
    EXPECT_EQ(item(u"findFiles"_s)->keysText(), keyHint(Shortcut::findFiles));
    // An entry without a shortcut gives an empty text.
    EXPECT_TRUE(item(u"syncFolder"_s)->keysText().isEmpty());
    EXPECT_EQ(item(u"directTransfer"_s)->note, u"Computer to computer, no cloud."_s);
}

} // namespace
} // namespace tarnwick::AllTools
