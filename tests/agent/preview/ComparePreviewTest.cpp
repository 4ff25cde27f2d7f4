/*
 * Checks the comparison of the current folder with the one in the other pane. Files are written on
 * both sides with controlled sizes and times, then one compare step is previewed and its counts,
 * targets and warning are read. Items found only here or differing become targets, while items
 * found only on the other side are just counted. Other tests cover case folding, an earlier open
 * step, a second volume and a missing folder.
 */
#include "agent/preview/ComparePreview.h"

#include "PreviewFixture.h"
#include "support/RealRefusals.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;

// A fixed whole second, so that the gap between two files is exactly the one a test asks for.
constexpr qint64 kBase = 1'700'000'000;

// The open folder "Job" and the other pane's "There", side by side.
class ComparePreviewTest : public test::PreviewFixture {
protected:
    ComparePreviewTest() { context.other = folder(u"home/There"_s); }

    // A file changed at kBase plus `seconds`.
    QUrl dated(const QString& path, const QByteArray& content, qint64 seconds = 0) const
    {
        // The content is written and the file closed before the times are set, because a later
        // write would move the modification time again. `mkpath` lets a name carry a subfolder, as
        // in "Sub/b.jpg".
        QFile file(path);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const timespec times[2] = {{kBase + seconds, 0}, {kBase + seconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, 0), 0);
        return fileURL(path);
    }
    // Writes below "home/Job" whatever `context.current` holds at the time.
    QUrl here(const QString& name, const QByteArray& content, qint64 seconds = 0) const
    {
        return dated(temp / u"home/Job/"_s + name, content, seconds);
    }
    // Follows `context.other`, so a test that changes the other folder must do so before it calls
    // this.
    QUrl there(const QString& name, const QByteArray& content, qint64 seconds = 0) const
    {
        return dated(localPath(*context.other) + u'/' + name, content, seconds);
    }
    Preview compared() { return previewedOne(stepOf(Tool::compare, Source::none)); }
};

TEST_F(ComparePreviewTest, TheSameFolderOnBothSidesDiffersInNothing)
{
    here(u"a.jpg"_s, "abc");
    here(u"Sub/b.jpg"_s, "b");
    // Both panes show one folder: each item meets itself, and the warning takes the place of
    // targets.
    context.other = context.current;
    const Preview preview = compared();
    EXPECT_EQ(preview.summary, u"Compare with “Job”: 0 only here, 0 only there, 0 differ"_s);
    EXPECT_EQ(preview.warning, u"Nothing on this side differs from “Job”."_s);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.destination, context.current);
}

TEST_F(ComparePreviewTest, OnlyHereAndDifferingItemsAreTheTargetsAndOnlyThereIsCounted)
{
    // One second apart with equal size counts as the same; two seconds apart, as with "apart.jpg",
    // counts as different.
    here(u"close.jpg"_s, "abc", 0);
    there(u"close.jpg"_s, "abc", 1);
    const QUrl apart = here(u"apart.jpg"_s, "abc", 0);
    there(u"apart.jpg"_s, "abc", 2);
    const QUrl sized = here(u"sized.jpg"_s, "abc");
    there(u"sized.jpg"_s, "abcd");
    const QUrl mine = here(u"mine.jpg"_s, "1");
    // Hidden items are left out, so "only here" stays at 1.
    here(u".hidden here.jpg"_s, "1");
    there(u"theirs.jpg"_s, "1");
    there(u"Theirs/deep.jpg"_s, "1");
    // A file here and a folder there under one name count as differing, and the folder's content
    // still counts as only there.
    const QUrl swapped = here(u"Cut"_s, "a file here");
    there(u"Cut/inside.mov"_s, "a folder there");
    const Preview preview = compared();
    // The four only there are "theirs.jpg", the folder "Theirs", "Theirs/deep.jpg" and
    // "Cut/inside.mov". The three that differ are "apart.jpg", "Cut" and "sized.jpg".
    EXPECT_EQ(preview.summary, u"Compare with “There”: 1 only here, 4 only there, 3 differ"_s);
    // Items found only here come first, then the differing ones by name without regard to case.
    EXPECT_EQ(preview.targets, (QList<QUrl>{mine, apart, swapped, sized}));
    EXPECT_FALSE(preview.warning);
    EXPECT_FALSE(preview.problem);
}

TEST_F(ComparePreviewTest, NamesMatchInAnyCaseWhenEitherVolumeFoldsCase)
{
    here(u"Photo.JPG"_s, "pic");
    there(u"photo.jpg"_s, "pic");
    Preview preview = compared();
    EXPECT_EQ(preview.summary, u"Compare with “There”: 1 only here, 1 only there, 0 differ"_s);
    EXPECT_EQ(preview.targets, QList<QUrl>{url(u"home/Job/Photo.JPG"_s)});

    // One side is marked as folding case per pass, since either one alone must be enough to match
    // the two names.
    for (const QString& folding : {temp / u"home/Job"_s, localPath(*context.other)}) {
        test::VolumeFaults volumes;
        volumes.folding = folding;
        preview = compared();
        EXPECT_EQ(preview.summary, u"Compare with “There”: 0 only here, 0 only there, 0 differ"_s)
            << folding.toStdString();
        EXPECT_TRUE(preview.targets.isEmpty());
    }
}

TEST_F(ComparePreviewTest, AnEarlierOpenStepChoosesTheFolderCompared)
{
    here(u"a.jpg"_s, "1");
    const QUrl inner = here(u"Sub/b.jpg"_s, "2");
    // The open step moves the plan into "Sub", so "a.jpg" above it is no longer counted and
    // "b.jpg" is matched by its name within "Sub".
    Step open = stepOf(Tool::open, Source::none);
    open.inside = u"Sub"_s;
    const QList<Preview> previews = previewed({open, stepOf(Tool::compare, Source::none)});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[1].targets, QList<QUrl>{inner});
    EXPECT_EQ(previews[1].summary, u"Compare with “There”: 1 only here, 0 only there, 0 differ"_s);
}

TEST_F(ComparePreviewTest, TheOtherFolderMayLieOnAnotherVolume)
{
    // The pointer must live to the end of the test, since `QTemporaryDir` removes its folder when
    // destroyed. It's null where no second volume can be written, and the test is then skipped.
    const std::unique_ptr<QTemporaryDir> away = test::folderOnAnotherVolume(temp.path());
    if (!away)
        GTEST_SKIP() << "no second volume to write to";
    context.other = fileURL(away->path());
    here(u"a.jpg"_s, "same");
    there(u"a.jpg"_s, "same");
    // Same content and size; the 60 seconds between them are what makes the pair differ.
    const QUrl changed = here(u"b.jpg"_s, "here", 0);
    there(u"b.jpg"_s, "here", 60);
    const QStringList before = test::tree(away->path());
    const Preview preview = compared();
    EXPECT_EQ(test::tree(away->path()), before);
    EXPECT_EQ(preview.targets, QList<QUrl>{changed});
    EXPECT_EQ(preview.summary, u"Compare with “"_s + QFileInfo(away->path()).fileName()
                                   + u"”: 0 only here, 0 only there, 1 differ"_s);
}

TEST_F(ComparePreviewTest, WithoutTwoFoldersTheStepSaysWhichIsMissing)
{
    here(u"a.jpg"_s, "1");
    context.other.reset();
    EXPECT_EQ(compared().problem, u"Open a folder in the other pane to compare with."_s);
    // With both folders missing, the message about the current one comes first.
    context.current.reset();
    Preview preview = compared();
    EXPECT_EQ(preview.problem, u"Open a folder first."_s);
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_FALSE(preview.destination);
}

} // namespace
} // namespace tarnwick::Agent
