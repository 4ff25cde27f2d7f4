#include "agent/planner/AgentAge.h"
#include "agent/planner/AgentGrouping.h"
#include "agent/planner/AgentKind.h"
#include "agent/planner/AgentPlan.h"
#include "agent/planner/AgentRelation.h"
#include "agent/planner/AgentScope.h"
#include "agent/planner/AgentSource.h"
#include "agent/planner/AgentTool.h"
#include "agent/services/VoiceCommandPlace.h"
#include "files/relations/AgentVersion.h"
#include "media/upscaler/UpscalerMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarnwick::Agent {
namespace {

// Every case reads back from its own JSON name, and no two cases share one.
template <typename Enum>
void expectRoundTrips(const QStringList& names)
{
    ASSERT_EQ(qsizetype(Enum::allCases.size()), names.size());
    for (std::size_t index = 0; index < Enum::allCases.size(); ++index) {
        const Enum value = Enum::allCases[index];
        EXPECT_EQ(value.rawValue(), names[qsizetype(index)]);
        const std::optional<Enum> read = Enum::fromRawValue(names[qsizetype(index)]);
        ASSERT_TRUE(read) << names[qsizetype(index)].toStdString();
        EXPECT_EQ(*read, value);
    }
}

TEST(PlanModelTest, EveryEnumerationRoundTripsItsJsonNamesInDeclarationOrder)
{
    expectRoundTrips<Tool>(QStringLiteral(
        "create_folders select show move copy rename tag untag trash open organize describe auto_tag "
        "preflight brand_check related extract upscale convert compress archive share copy_link checksum "
        "disk_image compare activate_font storyboard comment set_field download_video split_video "
        "best_parts resize deactivate_font open_tool ask").split(u' '));
    expectRoundTrips<Source>({"selection", "previous", "match", "none"});
    expectRoundTrips<Kind>(QStringLiteral(
        "file folder image video audio psd design pdf document table slides archive font model code").split(u' '));
    expectRoundTrips<Scope>({"folder", "index"});
    expectRoundTrips<Relation>({"all", "exports", "sources", "missing_exports", "missing_sources", "duplicates"});
    expectRoundTrips<Grouping>({"extension", "kind", "year", "month", "date", "resolution", "orientation",
                                "file_size", "document_type", "content"});
    expectRoundTrips<Version>({"any", "latest", "not_latest", "oldest"});
    expectRoundTrips<Age>({"any", "today", "week", "month", "year"});
    expectRoundTrips<VoiceCommand::Place>(
        {"current", "other_pane", "desktop", "downloads", "documents", "home", "last_destination"});
    expectRoundTrips<Upscaler::Mode>({"photo", "graphics", "fast", "accurate"});
}

TEST(PlanModelTest, OnlyTheExactJsonNameIsAName)
{
    for (const char* text : {"Select", " select", "select ", "SELECT", "createFolders", "copyLink",
                             "unsupported", ""})
        EXPECT_FALSE(Tool::fromRawValue(QString::fromUtf8(text))) << '"' << text << '"';
    EXPECT_FALSE(VoiceCommand::Place::fromRawValue(u"Other_Pane"));
    EXPECT_FALSE(VoiceCommand::Place::fromRawValue(u"otherPane"));
    EXPECT_FALSE(Grouping::fromRawValue(u"fileSize"));
    EXPECT_FALSE(Upscaler::Mode::fromRawValue(u"Photo"));
}

TEST(PlanModelTest, ToolPropertiesFollowTheirTable)
{
    const QList<Tool> withoutSource{Tool::createFolders, Tool::open, Tool::compare, Tool::downloadVideo, Tool::ask};
    const QList<Tool> changing{Tool::move, Tool::rename, Tool::trash, Tool::organize};
    const QList<Tool> reading{Tool::copy, Tool::preflight, Tool::brandCheck, Tool::extract, Tool::upscale,
                              Tool::convert, Tool::compress, Tool::archive, Tool::share, Tool::checksum,
                              Tool::diskImage, Tool::activateFont, Tool::storyboard, Tool::splitVideo,
                              Tool::bestParts, Tool::resize, Tool::deactivateFont, Tool::openTool};
    for (const Tool::Value value : Tool::allCases) {
        const Tool tool = value;
        const std::string name = tool.rawValue().toStdString();
        EXPECT_EQ(tool.needsSource(), !withoutSource.contains(tool)) << name;
        EXPECT_EQ(tool.changesOriginals(), changing.contains(tool)) << name;
        EXPECT_EQ(tool.readsContents(), reading.contains(tool)) << name;
        EXPECT_EQ(tool.isCheck(), value == Tool::preflight || value == Tool::brandCheck) << name;
    }
}

TEST(PlanModelTest, AStepWithoutSourceFiltersOnlyWhenItsToolNeedsFiles)
{
    EXPECT_EQ(Step(Tool::select).source, Source::match);
    EXPECT_EQ(Step(Tool::copyLink).source, Source::match);
    EXPECT_EQ(Step(Tool::open).source, Source::none);
    EXPECT_EQ(Step(Tool::createFolders).source, Source::none);
    const Step fresh(Tool::compress);
    EXPECT_EQ(fresh.place, VoiceCommand::Place::current);
    EXPECT_EQ(fresh.scope, Scope::folder);
    EXPECT_EQ(fresh.options.ratio, 0.5);
    EXPECT_TRUE(fresh.match.isEmpty());
}

TEST(PlanModelTest, KindsAcceptTheFileKindsOfTheirTable)
{
    const struct {
        Kind kind;
        QList<FileKind> accepted;
    } table[] = {
        {Kind::folder, {FileKind::folder}},
        {Kind::image, {FileKind::image, FileKind::exr}},
        {Kind::video, {FileKind::video}},
        {Kind::audio, {FileKind::audio}},
        {Kind::psd, {FileKind::psd}},
        {Kind::design, {FileKind::ai}},
        {Kind::pdf, {FileKind::pdf}},
        {Kind::document, {FileKind::pdf, FileKind::text}},
        {Kind::table, {FileKind::table}},
        {Kind::slides, {FileKind::slides}},
        {Kind::archive, {FileKind::archive}},
        {Kind::font, {FileKind::font}},
        {Kind::model, {FileKind::model}},
        {Kind::code, {FileKind::code}},
    };
    for (const auto& row : table) {
        for (const FileKind::Value fileKind : FileKind::allCases)
            EXPECT_EQ(row.kind.matches(fileKind), row.accepted.contains(fileKind))
                << row.kind.rawValue().toStdString() << " / " << FileKind(fileKind).rawValue().toStdString();
    }
    for (const FileKind::Value fileKind : FileKind::allCases)
        EXPECT_EQ(Kind(Kind::file).matches(fileKind), fileKind != FileKind::folder);
    EXPECT_TRUE(Kind(Kind::file).matches(FileKind::app));
    EXPECT_TRUE(Kind(Kind::file).matches(FileKind::disk));
}

TEST(PlanModelTest, OnlyFiltersThatNarrowMakeAMatchNonEmpty)
{
    const std::function<void(Match&)> narrowing[] = {
        [](Match& m) { m.names = {"*.psd"}; },
        [](Match& m) { m.kinds = {Kind::image}; },
        [](Match& m) { m.description = "a red car"; },
        [](Match& m) { m.modified = Age::week; },
        [](Match& m) { m.olderThanDays = 30; },
        [](Match& m) { m.emptyOnly = true; },
        [](Match& m) { m.text = "invoice"; },
        [](Match& m) { m.version = Version::latest; },
        [](Match& m) { m.sizeMin = 0; },
        [](Match& m) { m.sizeMax = 1024; },
        [](Match& m) { m.colors = {"red"}; },
    };
    for (const auto& narrow : narrowing) {
        Match match;
        narrow(match);
        EXPECT_FALSE(match.isEmpty());
        EXPECT_FALSE(match.hasExclusions());
    }
    const std::function<void(Match&)> excluding[] = {
        [](Match& m) { m.excludeKinds = {Kind::folder}; },
        [](Match& m) { m.excludeNames = {"*.tmp"}; },
        [](Match& m) { m.excludeSelection = true; },
    };
    for (const auto& exclude : excluding) {
        Match match;
        exclude(match);
        EXPECT_TRUE(match.isEmpty());
        EXPECT_TRUE(match.hasExclusions());
    }
    Match deep;
    deep.subfolders = true;
    EXPECT_TRUE(deep.isEmpty());
    EXPECT_FALSE(deep.hasExclusions());
}

// Each change touches one field, and the changed step must differ from the
// plain one: equality that skipped a field would call them equal.
TEST(PlanModelTest, StepEqualityCoversEveryField)
{
    const Step plain(Tool::compress);
    const std::function<void(Step&)> changes[] = {
        [](Step& s) { s.tool = Tool::archive; },
        [](Step& s) { s.source = Source::selection; },
        [](Step& s) { s.match.names = {"a"}; },
        [](Step& s) { s.match.kinds = {Kind::pdf}; },
        [](Step& s) { s.match.description = "d"; },
        [](Step& s) { s.match.modified = Age::today; },
        [](Step& s) { s.match.olderThanDays = 1; },
        [](Step& s) { s.match.subfolders = true; },
        [](Step& s) { s.match.emptyOnly = true; },
        [](Step& s) { s.match.text = "t"; },
        [](Step& s) { s.match.excludeNames = {"x"}; },
        [](Step& s) { s.match.excludeKinds = {Kind::folder}; },
        [](Step& s) { s.match.excludeSelection = true; },
        [](Step& s) { s.match.version = Version::oldest; },
        [](Step& s) { s.match.sizeMin = 1; },
        [](Step& s) { s.match.sizeMax = 1; },
        [](Step& s) { s.match.colors = {"blue"}; },
        [](Step& s) { s.place = VoiceCommand::Place::home; },
        [](Step& s) { s.inside = "In"; },
        [](Step& s) { s.folders = {"F"}; },
        [](Step& s) { s.newName = "{n}"; },
        [](Step& s) { s.tag = "Red"; },
        [](Step& s) { s.by = Grouping::year; },
        [](Step& s) { s.scope = Scope::index; },
        [](Step& s) { s.relation = Relation::all; },
        [](Step& s) { s.against = "Web"; },
        [](Step& s) { s.upscale = UpscaleSpec{4, Upscaler::Mode::fast}; },
        [](Step& s) { s.options.format = "zip"; },
        [](Step& s) { s.options.ratio = 0.3; },
        [](Step& s) { s.options.targetBytes = 1; },
        [](Step& s) { s.options.count = 3; },
        [](Step& s) { s.options.captions = true; },
        [](Step& s) { s.options.share = ShareDestination::dropbox; },
        [](Step& s) { s.options.shareChoices = {ShareDestination::mega}; },
        [](Step& s) { s.options.shareRejected = {ShareDestination::box}; },
        [](Step& s) { s.options.linkFolder = "L"; },
        [](Step& s) { s.options.linkFolderLoose = true; },
        [](Step& s) { s.options.downloadedVideo = true; },
        [](Step& s) { s.options.text = "c"; },
        [](Step& s) { s.options.mode = "set"; },
        [](Step& s) { s.options.field = "Client"; },
        [](Step& s) { s.options.buckets = {SizeBucket{"Small", std::nullopt, 1000}}; },
        [](Step& s) { s.options.link = "https://example.org/v"; },
        [](Step& s) { s.options.seconds = 15; },
        [](Step& s) { s.options.resize = ResizeSpec{100, 0, 0}; },
    };
    int index = 0;
    for (const auto& change : changes) {
        Step changed = plain;
        change(changed);
        EXPECT_NE(changed, plain) << "change " << index;
        ++index;
    }
    EXPECT_EQ(Step(Tool::compress), plain);

    Step halved = plain;
    Step third = plain;
    third.options.ratio = 0.3;
    EXPECT_NE(halved, third);
    halved.options.seconds = std::nan("");
    EXPECT_NE(halved, halved);
}

TEST(PlanModelTest, PartsOfAPlanCompareByEveryFieldAndParsedByCaseAndPayload)
{
    EXPECT_NE((SizeBucket{"S", std::nullopt, 10}), (SizeBucket{"S", 0, 10}));
    EXPECT_NE((SizeBucket{"S", 0, 10}), (SizeBucket{"M", 0, 10}));
    EXPECT_NE((ResizeSpec{0, 100, 0}), (ResizeSpec{0, 0, 100}));
    EXPECT_NE((UpscaleSpec{2, Upscaler::Mode::photo}), (UpscaleSpec{2, Upscaler::Mode::graphics}));
    EXPECT_NE((UpscaleSpec{2, Upscaler::Mode::photo}), (UpscaleSpec{4, Upscaler::Mode::photo}));

    const Plan plan{{Step(Tool::select)}, QString()};
    EXPECT_NE(plan, (Plan{{Step(Tool::select)}, QStringLiteral("Done.")}));
    EXPECT_NE(plan, (Plan{{Step(Tool::select), Step(Tool::open)}, QString()}));
    EXPECT_EQ(Parsed(plan), Parsed(Plan{{Step(Tool::select)}, QString()}));
    EXPECT_NE(Parsed(Unsupported{"No."}), Parsed(Question{"No."}));
    EXPECT_NE(Parsed(Question{"Which?"}), Parsed(Question{"Where?"}));
}

} // namespace
} // namespace tarnwick::Agent
