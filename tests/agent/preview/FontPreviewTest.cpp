/*
 * Checks how previewFonts turns the items given to an activate or deactivate step into a sorted
 * list of font files without duplicates. Items given directly are judged by their extension,
 * whereas files found inside a given folder must also be visible and readable as fonts. Folders
 * are walked on the real disk, but the simulated state in run decides whether a given item is
 * still a folder. Real font bytes come from the installed DejaVu pair, loaded before each test.
 */
#include "agent/preview/FontPreview.h"
#include "fonts/library/FontLibrary.h"
#include "support/FontFixtures.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::collection;
using test::dejavu;

class FontPreviewTest : public test::ToolStageTest {
protected:
    // A skip raised here keeps the test body from running, so without the font package the whole
    // suite is skipped, including tests that never use the bytes.
    void SetUp() override
    {
        if (!test::dejavuPair(sans, serif))
            GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    }

    // The source matters for the wording: a selection adds "(selected)" to the summary, and items
    // from a previous step do not.
    Previewed fonts(const QList<QUrl>& targets, Source source = Source::selection, Tool tool = Tool::activateFont)
    {
        return previewed(previewFonts, test::stepOf(tool, source), targets);
    }

    QByteArray sans;
    QByteArray serif;
};

TEST_F(FontPreviewTest, FontsAreTakenByTheirNamesAndTheRestSkipped)
{
    // The contents are no fonts, yet both files are taken, because directly given files are not
    // opened. They come back sorted by path, A before B, although B was given first.
    const QUrl b = file(u"home/Job/B.OTF"_s, "not read");
    const QUrl notes = file(u"home/Job/notes.txt"_s, "text");
    const QUrl a = file(u"home/Job/A.ttf"_s, "not read");
    const auto [preview, handed] = fonts({b, notes, a});
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(preview.skipped, QStringList{u"notes.txt"_s});
    EXPECT_EQ(preview.summary, u"Activate 2 font files (selected) — they stay on after a restart"_s);
    EXPECT_EQ(handed.outputs, preview.targets);
    EXPECT_FALSE(handed.afterCheck);
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.warning);
}

TEST_F(FontPreviewTest, AFolderGivesItsReadableVisibleFontsAtAnyDepthAndInPackages)
{
    const QUrl fontsFolder = folder(u"home/Job/Fonts"_s);
    const QUrl sansFile = file(u"home/Job/Fonts/Sans.otf"_s, sans);
    // A collection with two faces in one file. The assertion below makes sure the fixture really
    // holds both; the preview still lists the file once.
    const QUrl serifFile = file(u"home/Job/Fonts/Serif.ttc"_s, collection(sans, serif));
    ASSERT_EQ(FontLibrary::faces(serifFile).size(), 2);
    file(u"home/Job/Fonts/Specimen.pdf"_s, "%PDF");
    file(u"home/Job/Fonts/.Hidden.ttf"_s, sans);
    // This file lists names to be hidden in its folder. It hides Listed.ttf, which is otherwise a
    // readable font with an ordinary name.
    file(u"home/Job/Fonts/.hidden"_s, "Listed.ttf\n");
    file(u"home/Job/Fonts/Listed.ttf"_s, sans);
    const QUrl deep = file(u"home/Job/Fonts/a/b/c/Deep.woff2"_s, serif);
    const QUrl packaged = file(u"home/Job/Fonts/Family.bundle/Contents/Resources/Packaged.ttf"_s, sans);
    file(u"home/Job/Fonts/.cache/Cached.ttf"_s, sans);
    // Cut to its first 200 bytes, the font keeps its extension but can no longer be read, so the
    // folder walk leaves it out.
    file(u"home/Job/Fonts/Broken.ttf"_s, sans.left(200));
    const auto [preview, handed] = fonts({fontsFolder});
    // Sorted by full path with capitals before small letters: "Family.bundle", "Sans", "Serif",
    // then "a/b/c". The package is entered like an ordinary folder.
    EXPECT_EQ(preview.targets, (QList<QUrl>{packaged, sansFile, serifFile, deep}));
    // What the walk passes over inside a folder is not reported; only items given directly can be
    // listed as skipped.
    EXPECT_TRUE(preview.skipped.isEmpty());
}

TEST_F(FontPreviewTest, AnUnreadableFontCountsOnlyWhenGivenDirectly)
{
    const QUrl fontsFolder = folder(u"home/Job/Fonts"_s);
    const QUrl broken = file(u"home/Job/Fonts/Broken.ttf"_s, sans.left(200));
    // The same damaged file is asked about twice: inside a folder it must be readable, while given
    // by itself its extension is enough.
    EXPECT_TRUE(fonts({fontsFolder}).preview.targets.isEmpty());
    EXPECT_EQ(fonts({broken}).preview.targets, QList<QUrl>{broken});
}

TEST_F(FontPreviewTest, ACloudOnlyFontInAFolderIsTakenUnread)
{
    const QUrl fontsFolder = folder(u"home/Job/Fonts"_s);
    const QUrl cloud = file(u"home/Job/Fonts/Remote.woff2"_s);
    EXPECT_TRUE(fonts({fontsFolder}).preview.targets.isEmpty());
    // The file is empty, so it is first left out as unreadable. Once the context reports its
    // content as not on this machine, the walk accepts it by name instead of trying to read it.
    context.dataless = [cloud](const QUrl& item) { return item == cloud; };
    EXPECT_EQ(fonts({fontsFolder}).preview.targets, QList<QUrl>{cloud});
}

TEST_F(FontPreviewTest, AFontGivenAndFoundInItsFolderIsListedOnce)
{
    const QUrl fontsFolder = folder(u"home/Job/Fonts"_s);
    const QUrl sansFile = file(u"home/Job/Fonts/Sans.ttf"_s, sans);
    // The font arrives three times, twice directly and once through its folder. Duplicates are
    // dropped before counting, so the summary says 1.
    const auto [preview, handed] = fonts({sansFile, fontsFolder, sansFile});
    EXPECT_EQ(preview.targets, QList<QUrl>{sansFile});
    EXPECT_EQ(preview.summary, u"Activate 1 font file (selected) — they stay on after a restart"_s);
}

TEST_F(FontPreviewTest, PlannedAndRemovedItemsAreJudgedAsThePlanLeavesThem)
{
    // Planned items exist only in the simulation and removed ones still lie on the disk. The
    // planned font is taken by its name. The planned folder has nothing to walk, so it adds no
    // fonts and is not reported as skipped.
    const QUrl plannedFont = url(u"home/Job/Out/New.otf"_s);
    run.simulation.noteCreated(plannedFont);
    const QUrl plannedFolder = folderURL(u"home/Job/Made"_s);
    run.simulation.noteCreated(plannedFolder);
    const QUrl removedFolder = folder(u"home/Job/Old"_s);
    file(u"home/Job/Old/Inside.ttf"_s, sans);
    const QUrl removedFont = file(u"home/Job/Gone.ttf"_s, sans);
    // Once noted as gone, "Old" no longer counts as a folder: it is not walked, so Inside.ttf
    // stays out, and without a font extension it lands among the skipped. The removed font is
    // still taken by its name.
    run.simulation.noteGone(removedFolder);
    run.simulation.noteGone(removedFont);
    const auto [preview, handed] = fonts({plannedFont, plannedFolder, removedFolder, removedFont}, Source::previous);
    EXPECT_EQ(preview.targets, (QList<QUrl>{removedFont, plannedFont}));
    EXPECT_EQ(preview.skipped, QStringList{u"Old"_s});
    EXPECT_EQ(preview.summary, u"Activate 2 font files — they stay on after a restart"_s);
}

TEST_F(FontPreviewTest, AGivenPathIsKeptAsItIs)
{
    // Lies outside the temporary folder and need not exist. The path must come back exactly as
    // given, without being resolved or rewritten.
    const QUrl given = QUrl::fromLocalFile(u"/private/var/Fonts/Sans.ttf"_s);
    EXPECT_EQ(fonts({given}).preview.targets, QList<QUrl>{given});
}

TEST_F(FontPreviewTest, NoFontsGiveACountOfZeroAndNoProblem)
{
    // An empty input and one with nothing but a text file must both end in a count of zero, with
    // nothing handed on.
    for (const QList<QUrl>& targets : {QList<QUrl>{}, QList<QUrl>{file(u"home/Job/a.txt"_s)}}) {
        const auto [preview, handed] = fonts(targets, Source::previous, Tool::deactivateFont);
        EXPECT_TRUE(preview.targets.isEmpty());
        EXPECT_EQ(preview.summary, u"Deactivate 0 font files — the files stay where they are"_s);
        EXPECT_FALSE(preview.problem);
        EXPECT_TRUE(handed.outputs.isEmpty());
    }
}

TEST_F(FontPreviewTest, AfterACheckTheFontsAreHandedOnAsKnown)
{
    // Both flags start as set so that their fates can be told apart: the step hands on a known
    // list and clears afterCheck, but leaves checkFailures alone.
    run.afterCheck = true;
    run.checkFailures = true;
    const QUrl a = url(u"home/Job/A.ttf"_s);
    const auto [preview, handed] = fonts({a}, Source::previous);
    EXPECT_EQ(handed.outputs, QList<QUrl>{a});
    EXPECT_FALSE(handed.afterCheck);
    EXPECT_TRUE(run.checkFailures);
    EXPECT_EQ(preview.summary, u"Activate 1 font file — they stay on after a restart"_s);
}

TEST_F(FontPreviewTest, PathsComeInPlainCharacterOrder)
{
    // Character codes decide: "B" is 0x42 and "a" is 0x61, so B.ttf comes first, where an order
    // ignoring case would put it second.
    const QUrl lower = url(u"home/Job/a.ttf"_s);
    const QUrl upper = url(u"home/Job/B.ttf"_s);
    EXPECT_EQ(fonts({lower, upper}).preview.targets, (QList<QUrl>{upper, lower}));
}

TEST_F(FontPreviewTest, OnlyTheLastExtensionNamesAFontInAnyCase)
{
    const QUrl zip = url(u"home/Job/font.ttf.zip"_s);
    const QUrl upper = url(u"home/Job/Font.TTF"_s);
    const QUrl web = url(u"home/Job/Font.Woff2"_s);
    const auto [preview, handed] = fonts({zip, upper, web});
    EXPECT_EQ(preview.targets, (QList<QUrl>{upper, web}));
    EXPECT_EQ(preview.skipped, QStringList{u"font.ttf.zip"_s});
}

TEST_F(FontPreviewTest, DeactivatingDiffersOnlyInWords)
{
    const QUrl fontsFolder = folder(u"home/Job/Fonts"_s);
    file(u"home/Job/Fonts/Sans.ttf"_s, sans);
    // The two given files exist nowhere and are judged by name alone. Sans.ttf from the folder and
    // x.otf make the count of 2; y.doc is skipped.
    const QList<QUrl> targets{fontsFolder, url(u"home/Job/x.otf"_s), url(u"home/Job/y.doc"_s)};
    const auto on = fonts(targets, Source::selection, Tool::activateFont);
    const auto off = fonts(targets, Source::selection, Tool::deactivateFont);
    EXPECT_EQ(off.preview.targets, on.preview.targets);
    EXPECT_EQ(off.preview.skipped, on.preview.skipped);
    EXPECT_EQ(off.handed.outputs, on.handed.outputs);
    EXPECT_EQ(on.preview.summary, u"Activate 2 font files (selected) — they stay on after a restart"_s);
    EXPECT_EQ(off.preview.summary, u"Deactivate 2 font files (selected) — the files stay where they are"_s);
    // Both previews used the same run, and neither may have planned a new or a removed item in it:
    // the font files themselves stay untouched.
    EXPECT_TRUE(run.simulation.created.isEmpty());
    EXPECT_TRUE(run.simulation.gone.isEmpty());
}

TEST_F(FontPreviewTest, ALinkToAFolderOfFontsIsNotFollowed)
{
    const QUrl fontsFolder = folder(u"home/Job/Fonts"_s);
    file(u"home/Elsewhere/Sans.ttf"_s, sans);
    // The linked folder holds a readable font, so an empty result can only mean that the walk did
    // not enter the link. The assertion rules out that the link was never made.
    ASSERT_EQ(::symlink(qPrintable(temp / u"home/Elsewhere"_s), qPrintable(temp / u"home/Job/Fonts/Linked"_s)), 0);
    EXPECT_TRUE(fonts({fontsFolder}).preview.targets.isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
