/*
 * Looks folders up by name with linkedFolder() and checks which of three results comes back:
 * found, ambiguous or missing. Candidates come from the simulation's open folder, the context's
 * places and the home folders, while the simulation also knows what earlier steps create or
 * remove. Each test sets up those two objects, makes the folders on disk where they should exist,
 * then compares the whole result, order of candidates included.
 */
#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/services/LinkedFolder.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class LinkedFolderTest : public test::TempHomeTest {
protected:
    LinkedFolderTest() : context(fileURL(home.path())) {}

    // Creates the folder on disk and flags its URL as a directory. Planned folders are built with
    // withDirectoryFlag() directly, so nothing is created for them.
    QUrl folder(const QString& relative) const { return withDirectoryFlag(fileURL(temp.folder(relative)), true); }
    static QUrl userFolder(QStandardPaths::StandardLocation location)
    {
        return fileURL(QStandardPaths::writableLocation(location));
    }

    Context context;
    Simulation simulation;
};

TEST_F(LinkedFolderTest, AFileNamedLikeTheRequestStopsTheScanOfTheOpenFolder)
{
    // A file whose name equals the request but for case; renders2 is a folder but only starts with
    // it.
    temp.file(u"Work/Renders"_s);
    temp.folder(u"Work/renders2"_s);
    const QUrl elsewhere = folder(u"Archive/Renders"_s);
    simulation.here = folder(u"Work"_s);
    context.places = {elsewhere};
    EXPECT_EQ(linkedFolder(u"renders"_s, context, simulation), LinkedFolder(LinkedFolderFound{elsewhere}));

    // Without the place, nothing: the file is no folder.
    context.places.clear();
    EXPECT_EQ(linkedFolder(u"Renders"_s, context, simulation), LinkedFolder(LinkedFolderMissing{}));
}

TEST_F(LinkedFolderTest, TheOpenFolderItsChildrenAndFoldersAnEarlierStepCreatesAreFound)
{
    const QUrl work = folder(u"Work"_s);
    const QUrl renders = folder(u"Work/Rènders"_s);
    simulation.here = work;
    // Case and the accent are both ignored: “RENDERS” finds “Rènders”.
    EXPECT_EQ(linkedFolder(u"RENDERS"_s, context, simulation), LinkedFolder(LinkedFolderFound{renders}));
    EXPECT_EQ(linkedFolder(u"work"_s, context, simulation), LinkedFolder(LinkedFolderFound{work}));

    const QUrl planned = withDirectoryFlag(fileURL(temp / u"Work/Selects"_s), true);
    // Selects is not on disk; noting it as created is enough to make it a candidate.
    simulation.noteCreated(planned);
    EXPECT_EQ(linkedFolder(u"selects"_s, context, simulation), LinkedFolder(LinkedFolderFound{planned}));
}

TEST_F(LinkedFolderTest, TheHomeFoldersAreCandidatesAfterThePlacesEachPlaceOnce)
{
    const QUrl downloads = userFolder(QStandardPaths::DownloadLocation);
    const QUrl desktop = userFolder(QStandardPaths::DesktopLocation);
    const QUrl documents = userFolder(QStandardPaths::DocumentsLocation);
    // Guards the mkpath calls below: the Downloads path must lie in the temporary home before
    // anything is created.
    ASSERT_TRUE(localPath(downloads).startsWith(home.path()));
    for (const QUrl& url : {downloads, desktop, documents})
        ASSERT_TRUE(QDir().mkpath(localPath(url)));
    simulation.here = folder(u"Work"_s);

    EXPECT_EQ(linkedFolder(u"downloads"_s, context, simulation), LinkedFolder(LinkedFolderFound{downloads}));

    // A favourite that is the Desktop itself is the same place.
    context.places = {withDirectoryFlag(desktop, true)};
    EXPECT_EQ(linkedFolder(u"Desktop"_s, context, simulation),
              LinkedFolder(LinkedFolderFound{withDirectoryFlag(desktop, true)}));

    const QUrl first = folder(u"One/Documents"_s);
    const QUrl second = folder(u"Two/Documents"_s);
    // The repeated place counts once, and the home Documents folder comes last: three candidates
    // for the same name.
    context.places = {first, second, first};
    EXPECT_EQ(linkedFolder(u"documents"_s, context, simulation),
              LinkedFolder(LinkedFolderAmbiguous{{first, second, documents}}));
}

TEST_F(LinkedFolderTest, APlaceAnEarlierStepRemovesOrThatIsNoFolderDoesNotQualify)
{
    const QUrl removed = folder(u"One/Edits"_s);
    const QUrl kept = folder(u"Two/Edits"_s);
    const QUrl file = fileURL(temp.file(u"Three/Edits"_s));
    const QUrl plannedFolder = withDirectoryFlag(fileURL(temp / u"Four/Edits"_s), true);
    const QUrl plannedFile = fileURL(temp / u"Five/Edits"_s);
    // Five places carry the name and two qualify: removed is gone, file is a plain file on disk,
    // and plannedFile is created without the directory flag.
    context.places = {removed, kept, file, plannedFolder, plannedFile};
    simulation.noteGone(removed);
    simulation.addCreated({plannedFolder, plannedFile});
    EXPECT_EQ(linkedFolder(u"edits"_s, context, simulation),
              LinkedFolder(LinkedFolderAmbiguous{{kept, plannedFolder}}));

    // Removing a folder that was only planned takes it out again, and the one candidate left turns
    // the ambiguity into a plain find.
    simulation.noteGone(plannedFolder);
    EXPECT_EQ(linkedFolder(u"edits"_s, context, simulation), LinkedFolder(LinkedFolderFound{kept}));
}

} // namespace
} // namespace tarnwick::Agent
