/*
 * Checks how a finished copy is compared with its source, from a single entry up to a whole tree
 * and the copy operation that relies on it. Real files, folders, links and a pipe provide the
 * entries, and scripted faults make a destination report a false size for some or all looks. A
 * mismatch is a value when comparing and an exception when copying, and both carry the same
 * fields.
 */
#include "core/fileops/FileCopierFixture.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using FileCopier::SizeMismatch;

class FileCopierVerifyTest : public FileCopierTest {};

TEST_F(FileCopierVerifyTest, CompareEntryLooksAtKindAndSizeOnly)
{
    temp.file("src/file5", "12345");
    temp.folder("src/folder");
    ASSERT_EQ(::symlink("x", native("src/link").constData()), 0);
    // A pipe has no size to compare and is passed over, so even a missing counterpart counts as no
    // mismatch.
    ASSERT_EQ(::mkfifo(native("src/pipe").constData(), 0600), 0);
    // Same length as file5 but other bytes, which shows that contents are not compared.
    temp.file("d/same5", "abcde");
    temp.file("d/three", "abc");
    temp.folder("d/folder");
    // The target differs from the source link's on purpose: two links match by kind alone.
    ASSERT_EQ(::symlink("somewhere else", native("d/link").constData()), 0);
    // The link's own size is the length of its target, one byte here, so the expected 1 in the
    // table shows that the link is not followed.
    ASSERT_EQ(::symlink("y", native("d/shortlink").constData()), 0);

    const QString folder = QStringLiteral("folder");
    const QString link = QStringLiteral("link");
    const struct {
        const char* source;
        const char* destination;
        // The fields are the entry name, the source size, the destination size and the kind.
        // Folders and links report a source size of 0 and name their kind, while a file leaves the
        // kind empty. A missing destination has no size, but one of the wrong kind still reports
        // its own, such as 3 for "three".
        std::optional<SizeMismatch> expected;
    } cases[] = {
        {"file5", "same5", std::nullopt},
        {"file5", "three", SizeMismatch("file5", 5, 3, std::nullopt)},
        {"file5", "missing", SizeMismatch("file5", 5, std::nullopt, std::nullopt)},
        {"file5", "shortlink", SizeMismatch("file5", 5, 1, std::nullopt)},
        {"folder", "folder", std::nullopt},
        {"folder", "missing", SizeMismatch("folder", 0, std::nullopt, folder)},
        {"folder", "three", SizeMismatch("folder", 0, 3, folder)},
        {"link", "link", std::nullopt},
        {"link", "missing", SizeMismatch("link", 0, std::nullopt, link)},
        {"link", "three", SizeMismatch("link", 0, 3, link)},
        {"missing", "three", std::nullopt},
        {"pipe", "missing", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.source) + " against " + test.destination);
        EXPECT_EQ(FileCopier::compareEntry(native(QString("src/") + test.source),
                                           native(QString("d/") + test.destination)),
                  test.expected);
    }
}

TEST_F(FileCopierVerifyTest, VerifyWalksTheSourceSideOnly)
{
    temp.file("src/Site/index.html", "<html>");
    temp.file("src/Site/assets/css/site.css", "body{}");
    temp.file("src/Site/assets/.cache", "c");
    temp.folder("dst");
    copy("src/Site", "dst/Site");
    EXPECT_EQ(FileCopier::verify(native("src/Site"), native("dst/Site")), std::nullopt);

    // The walk starts from the source, so an entry found only at the destination is never a
    // mismatch.
    temp.file("dst/Site/extra.txt", "not in the source");
    EXPECT_EQ(FileCopier::verify(native("src/Site"), native("dst/Site")), std::nullopt);

    // This takes site.css away along with its folder. The error is expected to name the folder, so
    // the walk has to report css before it looks inside.
    ASSERT_TRUE(QDir(temp / "dst/Site/assets/css").removeRecursively());
    const auto mismatch = FileCopier::verify(native("src/Site"), native("dst/Site"));
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->message(),
              "The copy is incomplete: the folder “css” is missing at the destination. The original "
              "is kept. Check the destination and copy it again.");

    // A link to a folder is compared as a link; what it points to is not walked.
    ASSERT_EQ(::symlink("Site", native("src/Site link").constData()), 0);
    // The target does not exist, so following this link instead of comparing it as a link would
    // report a mismatch.
    ASSERT_EQ(::symlink("/nowhere", native("dst/Site link").constData()), 0);
    EXPECT_EQ(FileCopier::verify(native("src/Site link"), native("dst/Site link")), std::nullopt);
}

// A volume that keeps claiming the wrong size is given nine looks, one
// second apart; then the copy is cleared away and the entry named.
TEST_F(FileCopierVerifyTest, SizeThatNeverSettlesEndsInTheMismatchError)
{
    temp.file("src/Film/Clip.mov", QByteArray(1500, 'v'));
    temp.file("src/Film/poster.jpg", "p");
    temp.folder("dst");
    ScriptedFaults faults;
    const QString copied = temp / "dst/Film/Clip.mov";
    // Without a count the false size holds for every look, so waiting cannot resolve it; the file
    // on disk really has 1500 bytes.
    faults.claimSize(copied, 400);
    try {
        copy("src/Film", "dst/Film");
        ADD_FAILURE() << "the short copy passed";
    } catch (const SizeMismatch& error) {
        // The error carries the bare entry name, not its path inside the tree.
        EXPECT_EQ(error, SizeMismatch("Clip.mov", 1500, 400, std::nullopt));
        EXPECT_EQ(error.message(),
                  "The copy of “Clip.mov” doesn't match: 1.5 KB here, 400 B at the destination. The "
                  "original is kept. Check the destination and copy it again.");
    }
    EXPECT_EQ(faults.looksAt(copied), 9);
    // The whole copied folder goes, including poster.jpg, which matched.
    EXPECT_FALSE(exists("dst/Film"));
    EXPECT_EQ(contents("src/Film/Clip.mov").size(), 1500);
}

TEST_F(FileCopierVerifyTest, SizeThatSettlesWithinTheLooksPasses)
{
    temp.file("src/Slow.iso", QByteArray(2000, 'i'));
    ScriptedFaults faults;
    // The count limits the false size to the first two looks. The third sees the real 2000 bytes,
    // so the copy passes after three looks and is kept.
    faults.claimSize(temp / "Slow copy.iso", 1000, 2);
    copy("src/Slow.iso", "Slow copy.iso");
    EXPECT_EQ(faults.looksAt(temp / "Slow copy.iso"), 3);
    EXPECT_EQ(contents("Slow copy.iso"), QByteArray(2000, 'i'));
}

TEST_F(FileCopierVerifyTest, MismatchTextsNameTheEntry)
{
    EXPECT_EQ(SizeMismatch("a.txt", 2'000'000, std::nullopt, std::nullopt).message(),
              "The copy of “a.txt” doesn't match: 2 MB here, missing at the destination. The "
              "original is kept. Check the destination and copy it again.");
    // With a kind given, the text calls the entry missing even though something of 12 bytes is
    // there, because no link stands in its place.
    EXPECT_EQ(SizeMismatch("to docs", 0, 12, QStringLiteral("link")).message(),
              "The copy is incomplete: the link “to docs” is missing at the destination. The "
              "original is kept. Check the destination and copy it again.");
    // A missing destination is distinct from one with a size, so the optional takes part in the
    // comparison.
    EXPECT_NE(SizeMismatch("a", 1, 1, std::nullopt), SizeMismatch("a", 1, std::nullopt, std::nullopt));
}

} // namespace
