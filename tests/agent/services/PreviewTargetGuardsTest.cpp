/*
 * Checks the decisions taken about a step's targets: which links and locked files are set apart,
 * when a linked folder is refused, whether a match narrows anything, and which video or fonts are
 * meant. The tests that need files lay them out in a temporary folder, with links and modification
 * times where these matter, and compare the answer with values written out by hand. The video
 * search also depends on a Context and a Simulation, which its test changes between calls.
 */
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "support/LockingFaults.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::LockingFaults;

class PreviewTargetGuardsTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // The target is stored as given and need not exist, which is how a dangling link is made.
    void link(const QString& target, const QString& relative) const
    {
        ASSERT_EQ(::symlink(nativePath(target).constData(), nativePath(temp / relative).constData()), 0);
    }

    void setModified(const QString& relative, const QDateTime& date) const
    {
        const timespec times[2] = {{date.toSecsSinceEpoch(), 0}, {date.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(temp / relative).constData(), times, 0), 0);
    }
};

TEST_F(PreviewTargetGuardsTest, OnlyMetadataToolsDropSymbolicLinks)
{
    temp.file(u"a.txt"_s);
    temp.file(u"b.txt"_s);
    link(temp / u"a.txt"_s, u"link.txt"_s);
    link(temp / u"missing"_s, u"dangling"_s);
    // The last URL names nothing on disk, neither a file nor a link.
    const QList<QUrl> targets{url(u"a.txt"_s), url(u"link.txt"_s), url(u"b.txt"_s), url(u"dangling"_s),
                              url(u"gone"_s)};

    for (const Tool tool : {Tool::tag, Tool::untag, Tool::comment, Tool::setField, Tool::autoTag}) {
        const KeptTargets kept = droppingSymlinks(targets, tool);
        // The dangling link is dropped too, so the link itself counts and not what it leads to.
        // The missing path is no link and stays.
        EXPECT_EQ(kept.kept, (QList<QUrl>{url(u"a.txt"_s), url(u"b.txt"_s), url(u"gone"_s)}));
        EXPECT_EQ(kept.dropped, 2);
    }
    // A copy keeps the links, in their places.
    const KeptTargets copied = droppingSymlinks(targets, Tool::copy);
    EXPECT_EQ(copied.kept, targets);
    EXPECT_EQ(copied.dropped, 0);
}

TEST_F(PreviewTargetGuardsTest, LockedFilesAreSplitOffAndMissingOnesAreNotLocked)
{
    temp.file(u"free.txt"_s);
    temp.file(u"locked.txt"_s);
    // A named object lives until the end of the test. An unnamed temporary would be destroyed
    // before the split below is made.
    const LockingFaults faults(temp / u"locked.txt"_s);
    const LockedSplit split = partitionLocked({url(u"free.txt"_s), url(u"locked.txt"_s), url(u"gone.txt"_s)});
    // A file that does not exist goes with the unlocked ones, and the order of the input is kept.
    EXPECT_EQ(split.unlocked, (QList<QUrl>{url(u"free.txt"_s), url(u"gone.txt"_s)}));
    EXPECT_EQ(split.locked, (QList<QUrl>{url(u"locked.txt"_s)}));
}

TEST_F(PreviewTargetGuardsTest, AStepNamingALinkedFolderIsRefusedExceptForOpen)
{
    temp.folder(u"Home/Projects/Real"_s);
    // The real folder lies inside Home, so the refusal can shorten its path to start with "~".
    link(temp / u"Home/Projects/Real"_s, u"Home/Work"_s);
    temp.folder(u"Home/Plain"_s);
    const QUrl home = url(u"Home"_s);
    Step step(Tool::copy);
    step.inside = u"Work"_s;

    EXPECT_EQ(folderLinkRefusal(step, url(u"Home/Work"_s), home),
              u"“Work” is a link to a folder elsewhere (~/Projects/Real). Open that folder in a pane "
              "and ask again — I don't act through links."_s);
    EXPECT_EQ(folderLinkRefusal(step, url(u"Home/Plain"_s), home), std::nullopt);
    // With no folder resolved there is nothing to refuse.
    EXPECT_EQ(folderLinkRefusal(step, std::nullopt, home), std::nullopt);
    Step opening(Tool::open);
    opening.inside = u"Work"_s;
    EXPECT_EQ(folderLinkRefusal(opening, url(u"Home/Work"_s), home), std::nullopt);
    // The refusal needs a folder named in the step: the same linked URL passes once inside is
    // empty.
    step.inside.clear();
    EXPECT_EQ(folderLinkRefusal(step, url(u"Home/Work"_s), home), std::nullopt);
}

TEST_F(PreviewTargetGuardsTest, ALinkToAFolderOnAnotherVolumeNamesItsWholePath)
{
    // Null when the machine offers no second volume; the test is then skipped rather than failed.
    const std::unique_ptr<QTemporaryDir> elsewhere = test::folderOnAnotherVolume(temp.path());
    if (!elsewhere)
        GTEST_SKIP() << "No second volume to link to.";
    link(elsewhere->path(), u"Work"_s);
    Step step(Tool::move);
    step.inside = u"Work"_s;
    const std::optional<QString> refusal = folderLinkRefusal(step, url(u"Work"_s), url(u"Home"_s));
    ASSERT_TRUE(refusal);
    // The expected path is made canonical first, because the temporary directory may itself be
    // reached through a link. It lies outside Home, so it appears in full.
    EXPECT_TRUE(refusal->contains(u'(' + pathText(canonicalPath(nativePath(elsewhere->path()))) + u')'))
        << refusal->toStdString();
}

TEST_F(PreviewTargetGuardsTest, ABroadMatchNarrowsNothing)
{
    struct Case {
        const char* what;
        Match match;
        bool broad;
    };
    // A kind of file, a deeper search and an exclusion all leave a match broad, alone or added to
    // one another as here. A picture kind, a name, an age, a size or a colour narrows it.
    Match files;
    files.kinds = {Kind::file};
    Match deep = files;
    deep.subfolders = true;
    Match excluding = files;
    excluding.excludeNames = {u"a.txt"_s};
    Match images;
    images.kinds = {Kind::image};
    Match named;
    named.names = {u"*.png"_s};
    Match older;
    older.olderThanDays = 3;
    Match small;
    small.sizeMax = 10;
    Match coloured;
    coloured.colors = {u"red"_s};
    const Case cases[] = {
        {"nothing", Match{}, true}, {"kinds file", files, true}, {"subfolders", deep, true},
        {"an exclusion", excluding, true}, {"kinds image", images, false}, {"names", named, false},
        {"older than", older, false}, {"size", small, false}, {"colours", coloured, false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(isBroad(item.match), item.broad) << item.what;
}

TEST_F(PreviewTargetGuardsTest, TheVideoIsTheNewestRecentOneHereOrTheOnlyRecentOneInDownloads)
{
    const QDateTime now = QDateTime::currentDateTime();
    Context context(url(u"Home"_s));
    // The context gets the same moment the file times are counted from.
    context.now = now;
    Simulation simulation;
    temp.file(u"Here/older.mov"_s);
    temp.file(u"Here/fresh.mov"_s);
    setModified(u"Here/older.mov"_s, now.addSecs(-3'600));
    setModified(u"Here/fresh.mov"_s, now.addSecs(-600));
    simulation.here = url(u"Here"_s);
    // Both videos are recent, one hour and ten minutes old, so the newer one is chosen.
    EXPECT_EQ(recentVideo(context, simulation),
              (RecentVideo{url(u"Here/fresh.mov"_s), u"the newest video in “Here”"_s}));

    // Only old videos here: Downloads decides, and only with exactly one.
    setModified(u"Here/older.mov"_s, now.addDays(-3));
    // Two days is already too old to count as recent.
    setModified(u"Here/fresh.mov"_s, now.addDays(-2));
    temp.file(u"Home/Downloads/one.mp4"_s);
    temp.file(u"Home/Downloads/two.mp4"_s);
    temp.file(u"Home/Downloads/old.mp4"_s);
    setModified(u"Home/Downloads/old.mp4"_s, now.addDays(-5));
    // one.mp4 and two.mp4 were just created, so two recent videos compete and neither is picked.
    // The five-day-old one does not count.
    EXPECT_EQ(recentVideo(context, simulation), std::nullopt);
    // Marking one as gone in the simulation is enough to leave a single candidate.
    simulation.noteGone(url(u"Home/Downloads/two.mp4"_s));
    EXPECT_EQ(recentVideo(context, simulation),
              (RecentVideo{url(u"Home/Downloads/one.mp4"_s), u"the only recent video in Downloads"_s}));
    // Without a current folder, Downloads still decides.
    simulation.here.reset();
    EXPECT_EQ(recentVideo(context, simulation)->url, url(u"Home/Downloads/one.mp4"_s));
}

TEST_F(PreviewTargetGuardsTest, FontFilesAreTheReadableAndTheCloudOnlyFontsBelowTheFolder)
{
    // Gives an empty array when the font cannot be opened, which skips the test below.
    const QByteArray font = [] {
        QFile file(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (font.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    // The same real font data is stored under three names, so only the name can tell them apart:
    // the hidden file and the .txt are left out. Broken.otf has a font's extension but no font
    // data.
    temp.file(u"Fonts/A.TTF"_s, font);
    temp.file(u"Fonts/.hidden.otf"_s, font);
    temp.file(u"Fonts/notes.txt"_s, font);
    temp.file(u"Fonts/Broken.otf"_s, "not a font");
    temp.file(u"Fonts/Cloud/Remote.woff2"_s);
    const QUrl cloud = url(u"Fonts/Cloud/Remote.woff2"_s);

    // Remote.woff2 is empty and cannot be read as a font; it is found only because this callback
    // reports it as cloud-only.
    QList<QUrl> found = fontFiles(url(u"Fonts"_s), [&](const QUrl& item) { return item == cloud; });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (QList<QUrl>{url(u"Fonts/A.TTF"_s), cloud}));
    // With an empty callback, no file is excused from being readable, so Remote.woff2 drops out.
    EXPECT_EQ(fontFiles(url(u"Fonts"_s), {}), (QList<QUrl>{url(u"Fonts/A.TTF"_s)}));
}

} // namespace
} // namespace tarnwick::Agent
