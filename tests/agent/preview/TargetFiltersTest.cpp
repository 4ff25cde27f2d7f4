/*
 * Checks how a list of targets is narrowed by what a match leaves out: the current selection,
 * names, kinds and superseded versions. The tests hand over real files, together with a
 * `Simulation` that knows of folders only planned so far, and compare the remaining URLs in their
 * original order. Most go through `kept`, which applies the exclusions alone; the last test calls
 * `filteredTargets`, where the choice of version follows them.
 */
#include "agent/preview/TargetFilters.h"

#include "PreviewFixture.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class TargetFiltersTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& name) const { return fileURL(temp.file(name)); }
    QUrl folder(const QString& name) const { return fileURL(temp.folder(name)); }

    // The selection is empty by default, so tests of names and kinds need not mention it.
    QList<QUrl> kept(const QList<QUrl>& targets, const Match& match, const QList<QUrl>& selection = {}) const
    {
        return applyingExclusions(targets, match, selection, simulation);
    }

    // Stays empty except where a test notes a planned folder in it.
    Simulation simulation;
};

TEST_F(TargetFiltersTest, TheSelectionIsLeftOutByTheFileItNames)
{
    const QUrl photo = file(u"Photo.jpg"_s);
    // Differs from the first file only in its first letter, so the two are separate files only
    // where the file system tells case apart.
    const QUrl lower = file(u"photo.jpg"_s);
    const QUrl other = file(u"other.jpg"_s);
    Match match;
    match.excludeSelection = true;
    EXPECT_EQ(kept({photo, lower, other}, match, {}), (QList<QUrl>{photo, lower, other}));
    // The same file however its path is written; a name differing only in
    // letter case is another file on a volume that tells case apart.
    const QUrl samePhoto = fileURL(temp / u"./sub/../Photo.jpg"_s);
    EXPECT_EQ(kept({photo, lower, other}, match, {samePhoto}), (QList<QUrl>{lower, other}));
    // The selection is passed unchanged; with the flag off it removes nothing.
    match.excludeSelection = false;
    EXPECT_EQ(kept({photo, lower, other}, match, {samePhoto}), (QList<QUrl>{photo, lower, other}));

    // On a volume that folds case the selection spelled in other letters
    // names the same file.
    const QUrl shot = file(u"fat/shot.jpg"_s);
    const QUrl frame = file(u"fat/frame.jpg"_s);
    // No file is created under this spelling, so it can match `shot.jpg` only if the volume is
    // taken to ignore case.
    const QUrl selected = fileURL(temp / u"fat/SHOT.JPG"_s);
    match.excludeSelection = true;
    EXPECT_EQ(kept({shot, frame}, match, {selected}), (QList<QUrl>{shot, frame}));
    // Set up only after the first expectation, so the same arguments are checked without and with
    // case folding in "fat".
    test::VolumeFaults volumes;
    volumes.folding = temp / u"fat"_s;
    EXPECT_EQ(kept({shot, frame}, match, {selected}), QList<QUrl>{frame});
}

TEST_F(TargetFiltersTest, NamesArePatternsOrNamesWithOrWithoutTheirExtension)
{
    // The cases below refer to these files by index, so their order must not change.
    const QList<QUrl> targets{file(u"a.TMP"_s), file(u"b.tmp.txt"_s), file(u"sketch.psd"_s), file(u"sketch"_s),
                              file(u"sketch2.psd"_s), file(u"[ab].txt"_s), file(u"[ab].txt.zip"_s), file(u"a.txt"_s)};
    // A pattern covers the whole name: "*.tmp" removes `a.TMP` but not `b.tmp.txt`. A plain name
    // also matches without the last extension, so "sketch" removes `sketch.psd` and `sketch` but
    // not `sketch2.psd`. Brackets are literal: "[ab].txt" removes indexes 5 and 6 and leaves
    // `a.txt`. "?" needs exactly one character, so "SKETCH?.psd" takes only `sketch2.psd`.
    const struct {
        QStringList excluded;
        QList<QUrl> kept;
    } cases[] = {
        {{u"*.tmp"_s}, targets.mid(1)},
        {{u"sketch"_s}, {targets[0], targets[1], targets[4], targets[5], targets[6], targets[7]}},
        {{u"[ab].txt"_s}, {targets[0], targets[1], targets[2], targets[3], targets[4], targets[7]}},
        {{u"SKETCH?.psd"_s, u"b.TMP"_s}, {targets[0], targets[2], targets[3], targets[5], targets[6], targets[7]}},
    };
    for (const auto& c : cases) {
        Match match;
        match.excludeNames = c.excluded;
        EXPECT_EQ(kept(targets, match), c.kept) << c.excluded.join(u' ').toStdString();
    }
}

TEST_F(TargetFiltersTest, KindsTellFoldersPackagesAndPlannedFolders)
{
    const QUrl exr = file(u"shot.exr"_s);
    const QUrl jpg = file(u"shot.jpg"_s);
    const QUrl app = folder(u"Tool.app"_s);
    // A folder on disk whose extension makes it a presentation, so excluding slides removes it and
    // excluding folders does not.
    const QUrl keynote = folder(u"Talk.key"_s);
    const QUrl raw = folder(u"Raw"_s);
    // Exists only in the simulation, so its kind has to come from there and not from the disk.
    const QUrl planned = withDirectoryFlag(fileURL(temp / u"Selects"_s), true);
    const QUrl gone = fileURL(temp / u"old.png"_s);
    simulation.noteCreated(planned);
    const QList<QUrl> targets{exr, jpg, app, keynote, raw, planned, gone};
    const struct {
        // Several kinds add up: an item goes if it fits one of them.
        QList<Kind> excluded;
        QList<QUrl> kept;
    } cases[] = {
        // Images take EXR files too, and an item no longer there by its extension.
        {{Kind::image}, {app, keynote, raw, planned}},
        // A package is a file.
        {{Kind::file}, {raw, planned}},
        {{Kind::folder}, {exr, jpg, app, keynote, gone}},
        {{Kind::slides, Kind::video}, {exr, jpg, app, raw, planned, gone}},
    };
    for (const auto& c : cases) {
        Match match;
        match.excludeKinds = c.excluded;
        EXPECT_EQ(kept(targets, match), c.kept);
    }
}

TEST_F(TargetFiltersTest, VersionsAreChosenAfterTheExclusions)
{
    const QUrl v1 = file(u"poster_v1.png"_s);
    const QUrl v2 = file(u"poster_v2.png"_s);
    // The only one of its name, so it counts as both latest and oldest, and "not latest" drops it.
    const QUrl notes = file(u"notes.txt"_s);
    const struct {
        Version version;
        QStringList excluded;
        QList<QUrl> kept;
    } cases[] = {
        {Version::latest, {}, {v2, notes}},
        {Version::notLatest, {}, {v1}},
        {Version::oldest, {}, {v1, notes}},
        {Version::any, {}, {v1, v2, notes}},
        // The excluded v2 does not decide which is the latest.
        {Version::latest, {u"poster_v2"_s}, {v1, notes}},
    };
    for (const auto& c : cases) {
        Match match;
        match.version = c.version;
        // Given without its extension, "poster_v2" still removes `poster_v2.png`.
        match.excludeNames = c.excluded;
        EXPECT_EQ(filteredTargets({v1, v2, notes}, match, {}, simulation), c.kept);
    }
}

} // namespace
} // namespace tarnwick::Agent
