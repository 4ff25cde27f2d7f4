/*
 * Builds real files, folders, links and tags in a temporary folder and checks which of them a
 * Match keeps. Most tests go through kept(), which runs matchingFilesIn over one folder and turns
 * the URLs it returns into relative names that can be compared with a list. The fixture's
 * simulation adds planned items and hides gone ones while the disk stays as it is, and its now is
 * the moment the date filters count from. Both are passed to every search together with warning,
 * so a change to one of them affects each later search in the same test.
 */
#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/MatchingFiles.h"
#include "core/files/FinderTags.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// GoogleTest builds a new fixture for each test, so planned items, a changed now or a leftover
// warning never carry over into the next one.
class MatchingFilesTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
    QUrl folderURL(const QString& relative) const { return withDirectoryFlag(url(relative), true); }

    // The names the match keeps of the folder's direct items.
    QStringList kept(const Match& match, const QString& folder = {})
    {
        QStringList result;
        // The cut removes the temporary folder's path and one slash, so names stay relative to
        // that folder even when a subfolder is searched: a search of Sub gives "Sub/small.bin".
        // The order of the results is left alone, so a test that does not sort them checks the
        // order too.
        for (const QUrl& item : matchingFilesIn(folderURL(folder), match, simulation, now, warning))
            result.append(itemPath(item).mid(temp.path().size() + 1));
        return result;
    }

    void setModified(const QString& relative, const QDateTime& date)
    {
        // Fractions of a second are dropped, so the stored time can lie up to a second before the
        // date given.
        const qint64 seconds = date.toSecsSinceEpoch();
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        // A failed ASSERT here leaves only this helper; the test is marked as failed but runs on.
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(temp / relative).constData(), times, 0), 0);
    }

    Simulation simulation;
    QDateTime now = QDateTime::currentDateTime();
    std::optional<QString> warning;
};

TEST_F(MatchingFilesTest, NamesFollowTheNameRule)
{
    struct Case {
        QString pattern;
        QString name;
        bool matches;
    };
    // Case is ignored, and a pattern without wildcards may leave out one extension: "a.tar" fits
    // "a.tar.gz", but "Report" does not fit "report.final.pdf", where "report.final" would remain.
    // A question mark stands for exactly one character, so "?.png" rejects "ab.png".
    const Case cases[] = {
        {u"Report"_s, u"report.pdf"_s, true},
        {u"Report"_s, u"REPORT"_s, true},
        {u"Report"_s, u"report.final.pdf"_s, false},
        {u"a.tar"_s, u"a.tar.gz"_s, true},
        {u"IMG_*"_s, u"img_0001.JPG"_s, true},
        {u"*.jpg"_s, u".hidden.jpg"_s, true},
        {u"*.tar.gz"_s, u"x.TAR.GZ"_s, true},
        {u"?.png"_s, u"ab.png"_s, false},
        {u"*."_s, u"trailing."_s, true},
        {u"*."_s, u"plain"_s, false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(nameMatches(item.pattern, item.name), item.matches)
            << item.pattern.toStdString() << " / " << item.name.toStdString();
}

TEST_F(MatchingFilesTest, ATagFilterKeepsOnlyFilesCarryingOneOfItsTags)
{
    temp.file("red.txt", "a");
    temp.file("red-and-blue.txt", "b");
    temp.file("green.txt", "c");
    temp.file("none.txt", "d");
    temp.folder("Red folder");
    ASSERT_TRUE(setFinderTags({u"Red"_s}, temp / "red.txt"));
    ASSERT_TRUE(setFinderTags({u"Blue"_s, u"Red"_s}, temp / "red-and-blue.txt"));
    ASSERT_TRUE(setFinderTags({u"Green"_s}, temp / "green.txt"));
    ASSERT_TRUE(setFinderTags({u"Red"_s}, temp / "Red folder"));

    // No kinds are set, so the tagged folder is kept beside the files.
    Match red;
    red.tags = {u"Red"_s};
    QStringList names = kept(red);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Red folder"_s, u"red-and-blue.txt"_s, u"red.txt"_s}));

    Match redFiles = red;
    redFiles.kinds = {Kind::file};
    // This replaces the copied tag list. One shared tag is enough, and "green" finds the tag
    // written as "Green".
    redFiles.tags = {u"green"_s, u"Red"_s};
    names = kept(redFiles);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"green.txt"_s, u"red-and-blue.txt"_s, u"red.txt"_s}));
}

TEST_F(MatchingFilesTest, ExtensionPatternsWithAndWithoutKinds)
{
    temp.file(u"a.jpg"_s);
    temp.folder(u"b.jpg"_s);
    temp.file(u"c.png"_s);
    temp.file(u"d.psd"_s);
    temp.file(u"e.txt"_s);
    temp.folder(u"Folder"_s);

    Match match;
    match.names = {u"*.jpg"_s};
    EXPECT_EQ(kept(match), (QStringList{u"a.jpg"_s, u"b.jpg"_s}));
    // The folder b.jpg fits the pattern but is no image, so adding the kind removes it.
    match.kinds = {Kind::image};
    EXPECT_EQ(kept(match), (QStringList{u"a.jpg"_s}));

    // An extension of another kind widens the kind instead of narrowing it.
    match.names = {u"*.psd"_s};
    // a.jpg and c.png come in through the image kind and d.psd through the pattern. The folder
    // b.jpg stays out.
    EXPECT_EQ(kept(match), (QStringList{u"a.jpg"_s, u"c.png"_s, u"d.psd"_s}));

    // "*." is an extension pattern too: without kinds it keeps only names
    // that end in a dot.
    temp.file(u"f."_s);
    // Clearing the whole match also drops the image kind, which would otherwise let the pictures
    // in again.
    match = {};
    match.names = {u"*."_s};
    EXPECT_EQ(kept(match), (QStringList{u"f."_s}));
}

TEST_F(MatchingFilesTest, NamesThatAreNotUtf8AreMatchedByTheirBytes)
{
    // The byte e9 followed by a dot is not valid UTF-8, so such a name cannot pass through a
    // QString unharmed. These checks therefore compare URLs instead of using kept().
    const test::ByteFiles bytes(temp.folder(u"Bytes"_s));
    bytes.write("caf\xe9.JPG", "x");
    bytes.write("caf\xe9.txt", {});
    bytes.write("other.txt", {});

    Match match;
    match.names = {u"*.jpg"_s};
    match.kinds = {Kind::image};
    EXPECT_EQ(matchingFilesIn(withDirectoryFlag(bytes.at({}), true), match, simulation, now, warning),
              QList<QUrl>{bytes.at("caf\xe9.JPG")});
    match = {};
    match.names = {u"caf*"_s};
    // Both conditions must hold: the JPG has one byte and is not empty, while other.txt is empty
    // but does not begin with "caf".
    match.emptyOnly = true;
    EXPECT_EQ(matchingFilesIn(withDirectoryFlag(bytes.at({}), true), match, simulation, now, warning),
              QList<QUrl>{bytes.at("caf\xe9.txt")});
}

TEST_F(MatchingFilesTest, SizeBoundsDropPlainFoldersButWeighAPackage)
{
    // Deck.key and Big are both folders with 40,000 bytes inside. Only the first is a package, so
    // only it has a size that can meet a bound.
    temp.file(u"Deck.key/Data/slide.bin"_s, QByteArray(40'000, 'x'));
    temp.file(u"Big/inside.bin"_s, QByteArray(40'000, 'x'));
    temp.file(u"large.bin"_s, QByteArray(20'000, 'x'));
    temp.file(u"small.bin"_s, QByteArray(10, 'x'));
    simulation.noteCreated(url(u"planned.bin"_s));

    Match match;
    match.sizeMin = 15'000;
    EXPECT_EQ(kept(match), (QStringList{u"Deck.key"_s, u"large.bin"_s}));
    // With the lower bound still at 15,000, nothing could also be at most 10 bytes.
    match.sizeMin.reset();
    match.sizeMax = 10;
    // The upper bound is inclusive, since small.bin has exactly 10 bytes. The planned file passes
    // as well, although it has no bytes on disk to measure, and it comes after the items found on
    // disk.
    EXPECT_EQ(kept(match), (QStringList{u"small.bin"_s, u"planned.bin"_s}));
    // The file is still on disk; the simulation alone takes it out of the result.
    simulation.noteGone(url(u"small.bin"_s));
    EXPECT_EQ(kept(match), (QStringList{u"planned.bin"_s}));
}

TEST_F(MatchingFilesTest, ADeepMatchWeighsWhatItListedAsTheCopyEngineCounts)
{
    // Links are weighed as links (their text), links to folders are folders;
    // a package in a subfolder is weighed whole, never entered.
    temp.file(u"Sub/small.bin"_s, QByteArray(10, 'x'));
    temp.file(u"Sub/large.bin"_s, QByteArray(20'000, 'x'));
    temp.file(u"Sub/Film.fcpbundle/Media/clip.bin"_s, QByteArray(40'000, 'x'));
    // Reached only through the link to-folder. It would pass the 15,000 bound if the search
    // followed that link.
    temp.file(u"Elsewhere/far.bin"_s, QByteArray(30'000, 'x'));
    const auto link = [&](const QString& target, const QString& name) {
        ASSERT_EQ(::symlink(nativePath(target).constData(), nativePath(temp / name).constData()), 0);
    };
    link(temp / u"Sub/large.bin"_s, u"Sub/to-large"_s);
    link(temp / u"Elsewhere"_s, u"Sub/to-folder"_s);
    link(temp / u"Sub/missing"_s, u"Sub/dangling"_s);
    // A link's size is the byte length of the path it stores. The path in to-large ends in
    // "Sub/large.bin" and the one in dangling in "Sub/missing", two bytes less, so an exact bound
    // on linkSize keeps to-large and an upper bound keeps both.
    const qint64 linkSize = (temp / u"Sub/large.bin"_s).toUtf8().size();

    struct Case {
        std::optional<qint64> sizeMin, sizeMax;
        QStringList kept;
    };
    const Case cases[] = {
        {15'000, std::nullopt, {u"Sub/Film.fcpbundle"_s, u"Sub/large.bin"_s}},
        {std::nullopt, 10, {u"Sub/small.bin"_s}},
        {linkSize, linkSize, {u"Sub/to-large"_s}},
        {std::nullopt, linkSize, {u"Sub/dangling"_s, u"Sub/small.bin"_s, u"Sub/to-large"_s}},
    };
    Match match;
    match.subfolders = true;
    for (const Case& item : cases) {
        // Both bounds are assigned in every round, so an unset one clears the value of the case
        // before.
        match.sizeMin = item.sizeMin;
        match.sizeMax = item.sizeMax;
        QStringList found = kept(match, u"Sub"_s);
        found.sort();
        EXPECT_EQ(found, item.kept) << item.sizeMin.value_or(-1) << " " << item.sizeMax.value_or(-1);
    }
}

TEST_F(MatchingFilesTest, EmptyOnlyKeepsZeroByteFilesAndFoldersOfHiddenItems)
{
    temp.file(u"zero"_s);
    temp.file(u"one"_s, "1");
    // A folder whose only content is a hidden item still counts as empty.
    temp.file(u"Quiet/.dot"_s, "x");
    // The item has no bytes, yet it makes its folder non-empty, and it is not listed itself
    // because subfolders are not searched.
    temp.file(u"Full/item"_s);
    simulation.noteCreated(folderURL(u"Planned"_s));

    Match match;
    match.emptyOnly = true;
    EXPECT_EQ(kept(match), (QStringList{u"Quiet"_s, u"zero"_s, u"Planned"_s}));
}

TEST_F(MatchingFilesTest, TodayStartsAtLocalMidnight)
{
    const QDateTime midnight = QDate(2026, 3, 10).startOfDay();
    // Nine in the morning of a fixed day, so the result does not depend on when the test runs.
    now = midnight.addSecs(3'600 * 9);
    temp.file(u"after"_s);
    temp.file(u"before"_s);
    temp.file(u"at"_s);
    // One second after midnight, one second before and midnight itself: today keeps the first and
    // the last, so its start is inclusive.
    setModified(u"after"_s, midnight.addSecs(1));
    setModified(u"before"_s, midnight.addSecs(-1));
    setModified(u"at"_s, midnight);

    Match match;
    match.modified = Age::today;
    EXPECT_EQ(kept(match), (QStringList{u"after"_s, u"at"_s}));
    match.modified = Age::week;
    EXPECT_EQ(kept(match), (QStringList{u"after"_s, u"at"_s, u"before"_s}));
}

TEST_F(MatchingFilesTest, OlderThanCountsWholeDaysBeforeNow)
{
    temp.file(u"past"_s);
    temp.file(u"week"_s);
    temp.file(u"future"_s);
    setModified(u"past"_s, now.addSecs(-1));
    setModified(u"week"_s, now.addDays(-8));
    setModified(u"future"_s, now.addSecs(60));
    simulation.noteCreated(url(u"planned"_s));

    Match match;
    match.olderThanDays = 0;
    // Zero days means any time before now, which leaves out the file dated a minute ahead. The
    // planned file is not counted as old either.
    EXPECT_EQ(kept(match), (QStringList{u"past"_s, u"week"_s}));
    match.olderThanDays = 7;
    // The cutoff is seven days before now: eight days old passes, one second old does not.
    EXPECT_EQ(kept(match), (QStringList{u"week"_s}));
}

TEST_F(MatchingFilesTest, PlannedItemsJoinOnlyAtTheDepthAsked)
{
    temp.file(u"Sub/deep.txt"_s);
    temp.file(u"top.txt"_s);
    simulation.noteCreated(url(u"Sub/made.txt"_s));
    simulation.noteCreated(url(u"made.txt"_s));
    simulation.noteGone(url(u"top.txt"_s));

    Match match;
    match.names = {u"*.txt"_s};
    // Sub/made.txt is planned one level too deep for this search, and top.txt counts as gone.
    EXPECT_EQ(kept(match), (QStringList{u"made.txt"_s}));
    match.subfolders = true;
    QStringList deep = kept(match);
    EXPECT_EQ(deep, (QStringList{u"Sub/deep.txt"_s, u"Sub/made.txt"_s, u"made.txt"_s}));
}

TEST_F(MatchingFilesTest, ContentQuestionsNeverReturnTheUnfilteredFiles)
{
    temp.file(u"a.jpg"_s);
    temp.file(u"b.pdf"_s);
    struct Case {
        Match match;
        std::optional<QString> warning;
    };
    Match text;
    text.text = u"invoice"_s;
    Match colors;
    colors.colors = {u"red"_s};
    Match description;
    description.description = u"a dog"_s;
    // None of these questions is answered by this search, so the result must be empty; returning
    // a.jpg and b.pdf would pass off unchecked files as matches. A colour question gives no
    // warning.
    const Case cases[] = {
        {text, u"Searching inside documents isn't available here."_s},
        {colors, std::nullopt},
        {description, u"Searching by what pictures show needs the SigLIP 2 model — "
                      "Settings ▸ Tools ▸ Semantic search."_s},
    };
    for (const Case& item : cases) {
        // Without the reset, the warning of the text case would still be there when the colour
        // case expects none.
        warning.reset();
        EXPECT_TRUE(kept(item.match).isEmpty());
        EXPECT_EQ(warning, item.warning);
    }
}

} // namespace
} // namespace tarnwick::Agent
