#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/preview/Destinations.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Place = VoiceCommand::Place;

class DestinationsTest : public test::TempFolderTest {
protected:
    DestinationsTest() : context(fileURL(temp.folder(u"home"_s))) {}

    QUrl folder(const QString& relative) const { return withDirectoryFlag(fileURL(temp.folder(relative)), true); }
    QUrl folderURL(const QString& relative) const { return withDirectoryFlag(fileURL(temp / relative), true); }
    std::optional<QUrl> destinationOf(Place place, const QString& inside = {}) const
    {
        Step step(Tool::copy);
        step.place = place;
        step.inside = inside;
        return destination(context, step, simulation);
    }

    Context context;
    Simulation simulation;
};

TEST_F(DestinationsTest, EachPlaceHasItsBaseAndAMissingBaseIsNoDestination)
{
    // Single pane, search results: neither the other pane nor an open folder.
    EXPECT_FALSE(destinationOf(Place::otherPane));
    EXPECT_FALSE(destinationOf(Place::current));
    EXPECT_FALSE(destinationOf(Place::lastDestination));
    EXPECT_FALSE(destinationOf(Place::current, u"Refs"_s));

    const QUrl other = folder(u"Other"_s);
    const QUrl here = folder(u"Here"_s);
    context.other = other;
    simulation.here = here;
    EXPECT_EQ(destinationOf(Place::otherPane), other);
    EXPECT_EQ(destinationOf(Place::current), here);
    // Before any command has run, the last destination is the other pane.
    EXPECT_EQ(destinationOf(Place::lastDestination), other);
    const QUrl last = folder(u"Last"_s);
    context.lastDestination = last;
    EXPECT_EQ(destinationOf(Place::lastDestination), last);
    EXPECT_EQ(destinationOf(Place::home), context.home);
    // The home folders need not exist.
    EXPECT_EQ(destinationOf(Place::downloads), folderURL(u"home/Downloads"_s));
    EXPECT_EQ(destinationOf(Place::desktop), folderURL(u"home/Desktop"_s));
    EXPECT_EQ(destinationOf(Place::documents), folderURL(u"home/Documents"_s));

    Step step(Tool::move);
    step.place = Place::otherPane;
    EXPECT_EQ(noDestinationMessage(step), u"The other pane has no folder to put files in."_s);
    step.place = Place::current;
    EXPECT_EQ(noDestinationMessage(step), u"Open a folder first — there's no place for this."_s);
}

TEST_F(DestinationsTest, TheNamedFolderIsFoundOnDiskAmongPlannedItemsOrTakenAsSaid)
{
    simulation.here = folder(u"Job"_s);
    // Case and accents are ignored, and the folder keeps its own spelling.
    const QUrl renders = folder(u"Job/Rèndérs"_s);
    EXPECT_EQ(destinationOf(Place::current, u"RENDERS"_s), renders);

    // A folder an earlier step plans in the base, not yet on disk.
    const QUrl selects = folderURL(u"Job/Selects"_s);
    simulation.noteCreated(selects);
    EXPECT_EQ(destinationOf(Place::current, u"selects"_s), selects);

    // The lexicon's loose match finds a misheard name.
    const QUrl houdini = folder(u"Job/Houdini"_s);
    EXPECT_EQ(destinationOf(Place::current, u"гудини"_s), houdini);

    // Nothing matches: the folder the step will have to create.
    EXPECT_EQ(destinationOf(Place::current, u"New Stuff"_s), folderURL(u"Job/New Stuff"_s));

    // Below a place other than the open folder.
    const QUrl docs = folder(u"home/Documents/Contracts"_s);
    EXPECT_EQ(destinationOf(Place::documents, u"contracts"_s), docs);
}

TEST_F(DestinationsTest, PlacesAreWordedByTheirHomeWordOrTheirName)
{
    EXPECT_EQ(placeName(context, context.home), u"your home folder"_s);
    EXPECT_EQ(placeName(context, folder(u"home/Downloads"_s)), u"Downloads"_s);
    EXPECT_EQ(placeName(context, folder(u"home/Desktop/Shots"_s)), u"“Shots”"_s);
    EXPECT_EQ(placeName(context, folder(u"home/downloads2"_s)), u"“downloads2”"_s);
    EXPECT_EQ(intoPhrase(context, folder(u"home/Documents"_s)), u" into Documents"_s);
    EXPECT_EQ(intoNewFoldersPhrase(context, folder(u"Work"_s)), u" into new folders in “Work”"_s);
}

} // namespace
} // namespace tarnwick::Agent
