#include "ui/findfiles/FindFilesForm.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A form whose criteria all differ from the defaults, as after a while of use.
FindFilesForm used(bool subfolders, bool hidden)
{
    FindFilesForm form;
    form.query.namePattern = u"*.psd"_s;
    form.query.nameIsRegex = true;
    form.query.nameCaseSensitive = true;
    form.query.contentText = u"needle"_s;
    form.query.contentIsRegex = true;
    form.query.contentCaseSensitive = true;
    form.query.wholeWords = true;
    form.query.invertContent = true;
    form.query.includeSubfolders = subfolders;
    form.query.includeHidden = hidden;
    form.query.searchInsidePackages = true;
    form.query.foldersToo = false;
    form.query.minSizeKB = u"1"_s;
    form.query.maxSizeKB = u"2"_s;
    form.query.notOlderThanDays = u"3"_s;
    form.query.maxContentScanBytes = 10;
    return form;
}

TEST(FindFilesFormTest, ASeedBecomesTheTrimmedNameReadAsWordsAndResetsAllButTheFolderSwitches)
{
    struct Case {
        const char* seed;
        const char* pattern;
        bool note;
    } cases[] = {
        {"  red  car\t", "red  car", true},
        {"invoice", "invoice", false},
        // Blanks only are not empty: the name ends up empty and the start is refused.
        {" \t ", "", false},
        // A line break is not a blank here.
        {"a\n", "a\n", false},
    };
    for (const Case& step : cases) {
        for (const auto& [subfolders, hidden] : {std::pair{false, true}, std::pair{true, false}}) {
            FindFilesForm form = used(subfolders, hidden);
            ASSERT_TRUE(form.applySeed(QString::fromUtf8(step.seed))) << step.seed;
            SearchQuery expected;
            expected.namePattern = QString::fromUtf8(step.pattern);
            expected.nameAllWords = true;
            expected.includeSubfolders = subfolders;
            expected.includeHidden = hidden;
            EXPECT_EQ(form.query, expected) << step.seed;
            EXPECT_EQ(form.query.maxContentScanBytes, SearchQuery().maxContentScanBytes);
            EXPECT_EQ(form.headerSeed, (FindFilesForm::Seed{QString::fromUtf8(step.seed), expected.namePattern}));
            EXPECT_EQ(form.showsAllWordsNote(), step.note) << step.seed;
        }
    }
}

TEST(FindFilesFormTest, AnEmptySeedChangesNothing)
{
    FindFilesForm form = used(false, true);
    form.applySeed(u"before"_s);
    const FindFilesForm before = form;
    EXPECT_FALSE(form.applySeed(QString()));
    EXPECT_EQ(form.query, before.query);
    EXPECT_EQ(form.headerSeed, before.headerSeed);
}

TEST(FindFilesFormTest, EditingTheNameEndsTheWordsReadingForGoodUntilTheNextSeed)
{
    FindFilesForm form;
    form.applySeed(u"  red car "_s);
    // The seeded pattern itself keeps the reading (the seed's own change).
    form.setNamePattern(u"red car"_s);
    EXPECT_TRUE(form.query.nameAllWords);
    form.setNamePattern(u"red ca"_s);
    EXPECT_FALSE(form.query.nameAllWords);
    EXPECT_FALSE(form.showsAllWordsNote());
    form.setNamePattern(u"red car"_s);
    EXPECT_FALSE(form.query.nameAllWords);
    EXPECT_EQ(form.query.namePattern, u"red car"_s);

    // One word: no note, yet read as words until one more letter.
    form.applySeed(u"car"_s);
    EXPECT_TRUE(form.query.nameAllWords);
    EXPECT_FALSE(form.showsAllWordsNote());
    form.setNamePattern(u"cars"_s);
    EXPECT_FALSE(form.query.nameAllWords);

    // Without a seed nothing turns the reading on.
    FindFilesForm plain;
    plain.setNamePattern(u"a b"_s);
    EXPECT_FALSE(plain.query.nameAllWords);
}

TEST(FindFilesFormTest, TheFeedTitleKeepsTheSeedsBlanksWhileTheNameIsTheSeededOne)
{
    FindFilesForm form;
    form.query.contentText = u"needle"_s;
    EXPECT_EQ(form.feedTitle(), u"Search: needle"_s);
    form.query.namePattern = u"*.txt"_s;
    EXPECT_EQ(form.feedTitle(), u"Search: *.txt"_s);

    form.applySeed(u"  red car "_s);
    EXPECT_EQ(form.feedTitle(), u"Search:   red car "_s);
    form.setNamePattern(u"red carx"_s);
    EXPECT_EQ(form.feedTitle(), u"Search: red carx"_s);
    // Typed back exactly, the name is the seeded one again.
    form.setNamePattern(u"red car"_s);
    EXPECT_EQ(form.feedTitle(), u"Search:   red car "_s);
    form.setNamePattern(QString());
    EXPECT_EQ(form.feedTitle(), u"Search: "_s);
}

} // namespace
} // namespace tarnwick
