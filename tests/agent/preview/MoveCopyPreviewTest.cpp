/*
 * Previews move and copy steps and checks which targets go, which stay as skipped or locked, what
 * names they get in the destination, and what summary, warning and problem come out. A typical
 * case fills the fixture's context (selection, other pane) and then previews a plan of one or two
 * steps, so the context has to be set before the call. Where the simulation, the origin map or the
 * hand-over matter, the previewMoveOrCopy branch is called directly with a PreviewRun the test
 * holds, because the finished previews don't show them. Folding of letter case and locks are put
 * on through test::VolumeFaults.
 */
#include "agent/preview/MoveCopyPreview.h"

#include "PreviewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;

class MoveCopyPreviewTest : public test::PreviewFixture {
protected:
    // A step of `tool` on the selection into the other pane's folder.
    static Step toOtherPane(Tool tool, Source source = Source::selection)
    {
        // The step carries no folder of its own. It goes wherever context.other points when the
        // plan is previewed, so a test can change the destination between two calls.
        Step step = stepOf(tool, source);
        step.place = VoiceCommand::Place::otherPane;
        return step;
    }
};

TEST_F(MoveCopyPreviewTest, ATargetStaysWhenTheDestinationIsInsideItIsItOrHoldsIt)
{
    folder(u"home/Job/Photos/2024"_s);
    const QUrl photos = url(u"home/Job/Photos"_s);
    const QUrl inside = file(u"home/Job/Photos/2024/a.jpg"_s);
    const QUrl other = file(u"home/Job/b.jpg"_s);
    // A link that leads into the target by a path of its own.
    link(temp / u"home/Job/Photos"_s, u"home/Job/Alias"_s);
    const QUrl alias = url(u"home/Job/Alias"_s);
    // A folder can't go into itself or below itself, and a file already in the destination would
    // only land on its own path; both stay. The rows through Alias name the same places by another
    // path, so comparing spelled paths is not enough to catch them. The last row is the opposite
    // case: the target is the link entry, not the folder it leads to, so it can go into that
    // folder.
    const struct {
        const char* what;
        QString destination;
        QList<QUrl> selection;
        QStringList skipped;
        QList<QUrl> going;
    } cases[] = {
        {"inside the target", u"home/Job/Photos/2024"_s, {photos, other}, {u"Photos"_s}, {other}},
        {"the target itself", u"home/Job/Photos"_s, {photos}, {u"Photos"_s}, {}},
        {"already there", u"home/Job/Photos/2024"_s, {inside, other}, {u"a.jpg"_s}, {other}},
        {"inside the target through a link", u"home/Job/Alias/2024"_s, {photos, other}, {u"Photos"_s}, {other}},
        {"the target itself through a link", u"home/Job/Alias"_s, {photos}, {u"Photos"_s}, {}},
        {"already there through a link", u"home/Job/Alias/2024"_s, {inside, other}, {u"a.jpg"_s}, {other}},
        {"a link target goes as a link", u"home/Job/Photos/2024"_s, {alias, other}, {}, {alias, other}},
    };
    // A copy keeps the same targets back as a move does. Staying is no problem of the step: it is
    // told through `skipped`, the rest still goes, and there is one output for each target left.
    for (const auto& c : cases) {
        context.other = url(c.destination);
        context.selection = c.selection;
        for (const Tool tool : {Tool::move, Tool::copy}) {
            const Preview preview = previewedOne(toOtherPane(tool));
            EXPECT_EQ(preview.skipped, c.skipped) << c.what;
            EXPECT_EQ(preview.targets, c.going) << c.what;
            EXPECT_EQ(preview.outputs.size(), c.going.size()) << c.what;
            EXPECT_FALSE(preview.problem) << c.what;
        }
    }
    // With every target staying, the step does nothing.
    context.other = url(u"home/Job/Photos/2024"_s);
    // The count in the summary is of targets that go, not of those selected: Photos is skipped,
    // which leaves 0. The step still has a summary.
    context.selection = {photos};
    const Preview preview = previewedOne(toOtherPane(Tool::move));
    EXPECT_EQ(preview.summary, u"Move 0 items (selected) to “2024”"_s);
    EXPECT_TRUE(preview.doesNothing());
}

TEST_F(MoveCopyPreviewTest, OnAVolumeThatFoldsCaseAnotherLetterCaseIsTheSamePlace)
{
    // ext4 tells Work from work; a FAT or SMB volume (here a folder the
    // volume seam folds) does not.
    test::VolumeFaults volumes;
    // Only the folder “fat” folds. “ext” in the same tree keeps letter case apart, so the loop
    // runs the same steps under both rules and differs in nothing but the volume.
    volumes.folding = temp / u"fat"_s;
    for (const QString& volume : {u"fat"_s, u"ext"_s}) {
        const QUrl a = file(volume + u"/Work/a.txt"_s);
        const QUrl photos = folder(volume + u"/Photos"_s);
        context.selection = {a};
        // No folder is made under the name “work”. Where case folds it is Work, where a.txt
        // already lies, so the file is skipped; on “ext” it is another folder and a.txt goes
        // there.
        context.other = url(volume + u"/work"_s);
        const bool folds = volume == u"fat";
        Preview copy = previewedOne(toOtherPane(Tool::copy));
        EXPECT_EQ(copy.skipped, folds ? QStringList{u"a.txt"_s} : QStringList{}) << volume.toStdString();
        EXPECT_EQ(copy.targets.size(), folds ? 0 : 1) << volume.toStdString();

        // A folder into a subfolder of itself spelled in another case.
        context.selection = {photos};
        // Neither spelling of the 2024 subfolder is on the disk, so whether it lies inside Photos
        // has to be told from its path, with “photos” folded to “Photos”.
        context.other = url(volume + u"/photos/2024"_s);
        const Preview move = previewedOne(toOtherPane(Tool::move));
        EXPECT_EQ(move.skipped, folds ? QStringList{u"Photos"_s} : QStringList{}) << volume.toStdString();
        EXPECT_EQ(move.targets.size(), folds ? 0 : 1) << volume.toStdString();
    }
}

TEST_F(MoveCopyPreviewTest, ATakenNameIsNumberedNeverReplaced)
{
    const QUrl first = file(u"home/Job/A/x.jpg"_s, "a");
    const QUrl second = file(u"home/Job/B/x.jpg"_s, "b");
    const QUrl out = folder(u"home/Out"_s);
    context.other = out;
    context.selection = {first, second};
    // Out is empty, so the clash is between the two targets: the first takes x.jpg and the second,
    // finding that name planned, becomes “x 2.jpg”. Only the second counts as numbered. Outputs
    // keep the order of the targets, as later code pairs them by index.
    Preview move = previewedOne(toOtherPane(Tool::move));
    EXPECT_EQ(move.targets, (QList<QUrl>{first, second}));
    EXPECT_EQ(move.outputs, (QList<QUrl>{url(u"home/Out/x.jpg"_s), url(u"home/Out/x 2.jpg"_s)}));
    EXPECT_EQ(move.numbered, 1);
    EXPECT_EQ(move.warning, u"1 name already taken there — the moved copies get a number; nothing is replaced."_s);
    EXPECT_EQ(move.summary, u"Move 2 items (selected) to “Out”"_s);
    EXPECT_FALSE(move.createsDestination);

    const QUrl report = file(u"home/Job/Report.pdf"_s);
    // With Report.pdf and “Report 2.pdf” both taken, the number goes on to 3. `numbered` counts
    // items that got a number and not the names tried, so it is 1.
    file(u"home/Out/Report.pdf"_s);
    file(u"home/Out/Report 2.pdf"_s);
    context.selection = {report};
    const Preview copy = previewedOne(toOtherPane(Tool::copy));
    EXPECT_EQ(copy.outputs, QList<QUrl>{url(u"home/Out/Report 3.pdf"_s)});
    EXPECT_EQ(copy.numbered, 1);
    EXPECT_EQ(copy.warning, u"1 name already taken there — the new copies get a number; nothing is replaced."_s);
}

TEST_F(MoveCopyPreviewTest, LinksGoUnderTheirOwnNamesAndALinkToAFolderAsAFolder)
{
    const QUrl photo = file(u"home/Job/a.jpg"_s);
    folder(u"Elsewhere/Shots.old"_s);
    // The first link leads to a.jpg, which is selected too. If links went under the names of what
    // they lead to, both would want a.jpg; under its own name the link clashes only with the “a
    // link.jpg” that is already in Out.
    link(temp / u"home/Job/a.jpg"_s, u"home/Job/a link.jpg"_s);
    link(temp / u"Elsewhere/Shots.old"_s, u"home/Job/Shots.old"_s);
    folder(u"home/Out/Shots.old"_s);
    file(u"home/Out/a link.jpg"_s);
    context.other = url(u"home/Out"_s);
    context.selection = {url(u"home/Job/a link.jpg"_s), url(u"home/Job/Shots.old"_s), photo};
    const Preview move = previewedOne(toOtherPane(Tool::move));
    EXPECT_EQ(move.targets, context.selection);
    // A file gets its number before the extension, but a folder's name has no extension to keep:
    // “Shots.old” becomes “Shots.old 2” and not “Shots 2.old”. The link to a folder is treated as
    // a folder in this, and its output is a directory URL.
    EXPECT_EQ(move.outputs,
              (QList<QUrl>{url(u"home/Out/a link 2.jpg"_s), dir(u"home/Out/Shots.old 2"_s), url(u"home/Out/a.jpg"_s)}));
    EXPECT_EQ(move.numbered, 2);
}

TEST_F(MoveCopyPreviewTest, ADestinationThePlanMakesOrThatIsMissing)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    context.selection = {a};
    // Renders is never made on the disk. The move finds it because the step before put it into the
    // simulation, and for that reason it doesn't claim to create it.
    Step make = stepOf(Tool::createFolders, Source::none);
    make.folders = {u"Renders"_s};
    Step into = stepOf(Tool::move, Source::selection);
    into.inside = u"Renders"_s;
    QList<Preview> previews = previewed({make, into});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[1].destination, dir(u"home/Job/Renders"_s));
    EXPECT_FALSE(previews[1].createsDestination);
    EXPECT_EQ(previews[1].outputs, QList<QUrl>{url(u"home/Job/Renders/a.jpg"_s)});

    // A folder no step makes is made by this one, and is there for the next.
    Step open = stepOf(Tool::open, Source::none);
    // Here no step makes Renders before the move. The move takes that on itself, and the open step
    // that follows must find the folder in the simulation or it would report a problem.
    open.inside = u"Renders"_s;
    previews = previewed({into, open});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(previews[0].createsDestination);
    EXPECT_EQ(previews[0].summary, u"Move 1 item (selected) to “Renders”"_s);
    EXPECT_FALSE(previews[1].problem);
    EXPECT_EQ(previews[1].destination, dir(u"home/Job/Renders"_s));
}

TEST_F(MoveCopyPreviewTest, AMoveLeavesLockedItemsWhereACopyTakesThem)
{
    const QUrl locked = file(u"home/Job/locked.jpg"_s);
    const QUrl free = file(u"home/Job/free.jpg"_s);
    context.other = folder(u"home/Out"_s);
    test::VolumeFaults volumes;
    // The lock is laid over a plain file by its local path. The file on the disk is not changed.
    volumes.locked = {localPath(locked)};

    context.selection = {locked};
    // A locked item can't leave its folder, so the move drops it from the targets and lists it
    // under `locked`. With nothing left to go, the summary says so instead of counting 0 items. A
    // copy only reads the original, so the same lock doesn't hold it back.
    Preview move = previewedOne(toOtherPane(Tool::move));
    EXPECT_TRUE(move.targets.isEmpty());
    EXPECT_EQ(move.locked, QList<QUrl>{locked});
    EXPECT_EQ(move.summary, u"Nothing is moved — the locked items stay in place"_s);
    const Preview copy = previewedOne(toOtherPane(Tool::copy));
    EXPECT_EQ(copy.targets, QList<QUrl>{locked});
    EXPECT_TRUE(copy.locked.isEmpty());
    EXPECT_EQ(copy.summary, u"Copy 1 item (selected) to “Out”"_s);

    // With one free item the usual summary is back and counts that item alone. The locked one is
    // told only through `locked`.
    context.selection = {free, locked};
    move = previewedOne(toOtherPane(Tool::move));
    EXPECT_EQ(move.targets, QList<QUrl>{free});
    EXPECT_EQ(move.locked, QList<QUrl>{locked});
    EXPECT_EQ(move.summary, u"Move 1 item (selected) to “Out”"_s);
}

TEST_F(MoveCopyPreviewTest, FilesKnownOnlyAfterACheckAreNamedByTheCheck)
{
    const QUrl failing = file(u"home/Job/failing.mov"_s);
    context.other = folder(u"home/Out"_s);
    test::VolumeFaults volumes;
    volumes.locked = {localPath(failing)};
    // The step takes the files of the step before, whose result is marked below as known only
    // after a check. The one target stands in for files that may turn out different, so the
    // summary names them by their source and gives no count.
    const Step move = toOtherPane(Tool::move, Source::previous);
    for (const bool failures : {true, false}) {
        PreviewRun run;
        // checkFailures picks the wording: true speaks of the files that fail, false of the files
        // of the previous step.
        run.simulation.here = context.current;
        run.checkFailures = failures;
        Preview preview(move);
        preview.targets = {failing};
        preview.afterCheck = true;
        const HandedOn handed = branch(previewMoveOrCopy, move, preview, run);
        EXPECT_EQ(preview.summary, failures ? u"Move the files that fail (known after the check) to “Out”"_s
                                            : u"Move the files of the previous step (known once it has run) to “Out”"_s);
        // No lock test: what fails is known only then.
        EXPECT_TRUE(preview.locked.isEmpty());
        // The incoming preview was marked as waiting for the check, but the mark isn't passed on
        // to the step after this one.
        EXPECT_FALSE(handed.afterCheck);
    }
}

TEST_F(MoveCopyPreviewTest, AMovedItemIsFoundAtItsNewPlaceAndTheOriginMapLeadsBack)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    file(u"home/Job/b.jpg"_s);
    context.selection = {a};
    Step move = stepOf(Tool::move, Source::selection);
    move.inside = u"Out"_s;
    // The pattern fits both pictures on the disk. Only b.jpg is found, because the match reads the
    // simulated folder, where a.jpg has already left for Out.
    Step select = stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.jpg"_s}; });
    const QList<Preview> previews = previewed({move, select});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[1].targets, QList<QUrl>{url(u"home/Job/b.jpg"_s)});

    // Two moves in one plan: the second still leads back to the disk.
    PreviewRun run;
    // Both moves share this run, so the second starts from what the first planned. Called without
    // the loop, the run has to be given its open folder by hand.
    run.simulation.here = context.current;
    Preview first(move);
    first.targets = {a};
    const HandedOn handed = branch(previewMoveOrCopy, move, first, run);
    Step onward = stepOf(Tool::move, Source::previous);
    onward.inside = u"Final"_s;
    Preview second(onward);
    // Chains the two steps by hand: what the first hands on becomes the targets of the second, so
    // a.jpg goes from Job to Out and then to Final.
    second.targets = handed.outputs;
    branch(previewMoveOrCopy, onward, second, run);
    const QUrl final = url(u"home/Job/Final/a.jpg"_s);
    EXPECT_EQ(second.outputs.size(), 0); // the loop writes outputs, not the branch
    // The origin of the final place is the file on the disk and not its stop in Out, where nothing
    // really lies while previewing. Anything that must read the file can get there in one lookup,
    // however long the chain. The entry for the stop in Out remains as well.
    EXPECT_EQ(run.origins.value(Simulation::key(final)), a);
    EXPECT_EQ(run.origins.value(Simulation::key(url(u"home/Job/Out/a.jpg"_s))), a);
    EXPECT_FALSE(run.simulation.exists(a));
    EXPECT_FALSE(run.simulation.exists(url(u"home/Job/Out/a.jpg"_s)));
    EXPECT_TRUE(run.simulation.exists(final));

    // A copy leaves the original and records no origin.
    PreviewRun copies;
    // A fresh run, since the origins left by the two moves would hide whether the copy adds one.
    copies.simulation.here = context.current;
    const Step copy = stepOf(Tool::copy, Source::selection, [](Step& s) { s.inside = u"Out"_s; });
    Preview copied(copy);
    copied.targets = {a};
    branch(previewMoveOrCopy, copy, copied, copies);
    EXPECT_TRUE(copies.origins.isEmpty());
    EXPECT_TRUE(copies.simulation.exists(a));
    EXPECT_TRUE(copies.simulation.exists(url(u"home/Job/Out/a.jpg"_s)));
}

TEST_F(MoveCopyPreviewTest, WithoutAFolderToGoToTheStepSaysWhyAndHandsOnWhatCameIn)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl notes = file(u"home/Out/notes.txt"_s);
    // The result of an earlier plan. It is what the first step has coming in, and so what it hands
    // on when it stops.
    context.lastResult = {a};
    // The two kinds of trouble rank differently. With no other pane, a problem from the source is
    // kept and the missing pane isn't mentioned; with a file where the folder is expected, that
    // problem replaces the one from the source.
    const struct {
        const char* what;
        std::optional<QUrl> other;
        QList<QUrl> selection;
        std::optional<QString> problem;
    } cases[] = {
        {"no other pane", std::nullopt, {a}, u"The other pane has no folder to put files in."_s},
        {"a source problem stays", std::nullopt, {}, u"Nothing is selected."_s},
        {"a file there", notes, {a}, u"“notes.txt” is a file, not a folder."_s},
        {"a file there replaces a source problem", notes, {}, u"“notes.txt” is a file, not a folder."_s},
    };
    for (const auto& c : cases) {
        context.other = c.other;
        context.selection = c.selection;
        // The second step shows what was handed on. In the rows with an empty selection, a.jpg can
        // come only from lastResult, so a stopped step passes on what came in and not its own
        // targets.
        const QList<Preview> previews =
            previewed({toOtherPane(Tool::move), stepOf(Tool::select, Source::previous)});
        ASSERT_EQ(previews.size(), 2) << c.what;
        EXPECT_EQ(previews[0].problem, c.problem) << c.what;
        EXPECT_TRUE(previews[0].summary.isEmpty()) << c.what;
        EXPECT_FALSE(previews[0].createsDestination) << c.what;
        EXPECT_EQ(previews[1].targets, QList<QUrl>{a}) << c.what;
    }
}

} // namespace
} // namespace tarnwick::Agent
