/*
 * Checks how preflight and brand-check steps are previewed: which targets stay, which profile or
 * brand guide the typed name resolves to, and what summary, problem and handed-on state come out.
 * A preflight name that fits no profile but exactly one brand guide turns the step into a brand
 * check, so the two tools meet in one table. The tests set up the shared `context` and `run`, call
 * the preview, then read both the preview and what it hands to the next step. An earlier output is
 * seeded in `run`, which lets an emptied result list be told from one passed through.
 */
#include "agent/preview/CheckPreviews.h"
#include "support/MediaFixtures.h"
#include "support/PresentChecker.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A second preview into the names the first one's were bound to.
template <typename Previewed>
std::tuple<Preview, HandedOn> tupled(Previewed previewed)
{
    // Names from a structured binding can't be bound again, but `std::tie` can assign to them; it
    // needs a tuple on the right, hence this repacking.
    return {std::move(previewed.preview), std::move(previewed.handed)};
}

// Expected when `checker` is null and the step has no other problem.
const QString kUnavailable = u"Checks aren't available here."_s;

// Starts with a check service present and one earlier output, so a test has to take the service
// away itself to see the refusal.
class CheckPreviewsTest : public test::ToolStageTest {
protected:
    CheckPreviewsTest()
    {
        // Without a checker, steps that are otherwise fine would end in `kUnavailable` and hide
        // the result under test.
        context.tools.checker = test::presentChecker();
        run.previousOutputs = {earlier};
    }

    // Makes a real one-second MPEG transport stream of five 64x48 frames. The `.ts` ending is
    // shared with TypeScript source, so the bytes have to be genuine for the video to be
    // recognised.
    QUrl stream(const QString& relative) const
    {
        const QString path = temp / relative;
        EXPECT_TRUE(test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x48:rate=5:duration=1"_s,
                                                u"-c:v"_s, u"mpeg2video"_s, u"-f"_s, u"mpegts"_s}));
        return fileURL(path);
    }

    // An empty `against` means that no profile or guide was named.
    static Step checkStep(Tool tool, const QString& against = {}, Source source = Source::selection)
    {
        Step step = test::stepOf(tool, source);
        step.against = against;
        return step;
    }

    const QUrl earlier = QUrl::fromLocalFile(u"/Work/earlier.mov"_s);
};

TEST_F(CheckPreviewsTest, APreflightKeepsPicturesVideosAndSoundsAndGoesByFileTypeWithoutAName)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl brief = file(u"home/Job/brief.pdf"_s, "%PDF-1.4");
    const QUrl a = file(u"home/Job/a.mov"_s, "a");
    const QUrl b = stream(u"home/Job/b.ts"_s);
    const QUrl code = file(u"home/Job/code.ts"_s, "export {};\n");
    const QUrl still = file(u"home/Job/still.png"_s, "p");
    const QUrl sound = file(u"home/Job/take.wav"_s, "w");
    // `b.ts` and `code.ts` share an ending, yet the stream is kept and the source text is skipped,
    // so the extension alone doesn't decide.
    const auto [preview, handed] = previewed(previewPreflight, checkStep(Tool::preflight),
                                             {shots, brief, a, b, code, still, sound});
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, b, still, sound}));
    EXPECT_EQ(preview.skipped, (QStringList{u"Shots"_s, u"brief.pdf"_s, u"code.ts"_s}));
    EXPECT_EQ(preview.summary, u"Check 4 items (selected) (profile by file type)"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_EQ(preview.step, checkStep(Tool::preflight));
    // `earlier` was in `previousOutputs`, so an empty list shows that a check passes no files on;
    // `afterCheck` tells the next step why.
    EXPECT_TRUE(handed.outputs.isEmpty());
    EXPECT_TRUE(handed.afterCheck);
    EXPECT_TRUE(run.checkFailures);
}

TEST_F(CheckPreviewsTest, APreflightNameIsAProfileByItsWordsOrPlatformElseOneBrandGuideOfEveryFile)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl brief = file(u"home/Job/brief.pdf"_s, "%PDF-1.4");
    const QUrl clip = file(u"home/Job/clip.mp4"_s, "c");
    // "tv" is a word of the first profile. "instagram" occurs in none of the names and reaches
    // Meta Reels through its platform, and the second 9:16 profile must not be taken for it.
    context.tools.profiles = {u"TV Broadcast"_s, u"Meta Reels 9:16"_s, u"TikTok 9:16"_s};
    context.tools.brands = {u"Acme Corporate"_s, u"Northwind"_s};
    // The last row changes tool: "northwind" fits no profile but one guide. The folder and the
    // PDF, which a preflight skips, then return behind `clip`, giving clip, shots, brief instead
    // of the order received.
    const struct {
        QString against;
        Tool tool;
        QString resolved;
        QList<QUrl> targets;
        QStringList skipped;
    } cases[] = {
        {u"tv"_s, Tool::preflight, u"TV Broadcast"_s, {clip}, {u"earlier.jpg"_s, u"Shots"_s, u"brief.pdf"_s}},
        {u"instagram"_s, Tool::preflight, u"Meta Reels 9:16"_s, {clip}, {u"earlier.jpg"_s, u"Shots"_s, u"brief.pdf"_s}},
        {u"northwind"_s, Tool::brandCheck, u"Northwind"_s, {clip, shots, brief}, {u"earlier.jpg"_s}},
    };
    for (const auto& c : cases) {
        Step step = checkStep(Tool::preflight, c.against);
        // The tree is compared before and after, since a preview must leave the disk untouched.
        const QStringList before = test::tree(temp.path());
        Preview preview(step);
        preview.targets = {shots, brief, clip};
        // Stands for a file skipped before this stage. It has to stay first in the list, and it
        // must not come back as a target when the step becomes a brand check.
        preview.skipped = {u"earlier.jpg"_s};
        const PictureMatcher matcher;
        const ProgressReporter progress;
        // The stage is built by hand because the preview must start with something already
        // skipped.
        ToolStage stage{step, preview, run, context, matcher, progress};
        test::runTask(previewPreflight(stage));
        EXPECT_EQ(test::tree(temp.path()), before);
        EXPECT_EQ(preview.step.tool, c.tool) << c.against.toStdString();
        EXPECT_EQ(preview.step.against, c.resolved) << c.against.toStdString();
        EXPECT_EQ(preview.targets, c.targets) << c.against.toStdString();
        EXPECT_EQ(preview.skipped, c.skipped) << c.against.toStdString();
        EXPECT_EQ(preview.summary, u"Check %1 (selected) against “%2”"_s
                                       .arg(c.targets.size() == 1 ? u"1 item"_s : u"3 items"_s, c.resolved));
        EXPECT_FALSE(preview.problem) << c.against.toStdString();
    }
}

TEST_F(CheckPreviewsTest, AnUnknownPreflightNameListsEightProfilesAndHandsOnWhatItReceived)
{
    const QUrl clip = file(u"home/Job/clip.mp4"_s, "c");
    // "acme" fits both guides, so neither is taken and the message speaks of profiles, not of
    // guides.
    context.tools.brands = {u"Acme Print"_s, u"Acme Web"_s};
    // Ten profiles against a list that stops at eight: Profile 9 and Profile 10 must be missing
    // from the message.
    for (int i = 1; i <= 10; ++i)
        context.tools.profiles.append(u"Profile %1"_s.arg(i));
    // Both flags start out false, so a refused step that set them as a working preflight does
    // would be caught below.
    run.afterCheck = false;
    run.checkFailures = false;
    const auto [preview, handed] = previewed(previewPreflight, checkStep(Tool::preflight, u"acme"_s), {clip});
    EXPECT_EQ(preview.problem, u"There's no check profile “acme”. Profiles: Profile 1, Profile 2, Profile 3, "
                               "Profile 4, Profile 5, Profile 6, Profile 7, Profile 8."_s);
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_EQ(preview.step.tool, Tool::preflight);
    // A refused preflight passes the earlier output through, where a successful one hands on
    // nothing.
    EXPECT_EQ(handed.outputs, QList<QUrl>{earlier});
    EXPECT_FALSE(handed.afterCheck);
    EXPECT_FALSE(run.checkFailures);
}

TEST_F(CheckPreviewsTest, ABrandCheckTakesTheGuideNamedOrTheOnlyOneElseAsks)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    const QUrl brief = file(u"home/Job/brief.pdf"_s, "%PDF-1.4");
    const QStringList three = {u"Acme Print"_s, u"Acme Web"_s, u"Northwind"_s};
    // `resolved` is the guide's full name when exactly one fits ("north" gives "Northwind");
    // otherwise the typed text stays and still shows in the summary. With no guides at all, the
    // message asks for one to be added, whatever name was typed.
    const struct {
        const char* what;
        QStringList brands;
        QString against;
        QString resolved;
        std::optional<QString> problem;
        QString suffix;
    } cases[] = {
        {"the only guide", {u"Northwind"_s}, {}, u"Northwind"_s, std::nullopt, u" against “Northwind”"_s},
        {"the one named", three, u"north"_s, u"Northwind"_s, std::nullopt, u" against “Northwind”"_s},
        {"three, none named", three, {}, {}, u"Which brand guide? You have: Acme Print, Acme Web, Northwind."_s, {}},
        {"two match", three, u"acme"_s, u"acme"_s, u"Which brand guide? You have: Acme Print, Acme Web."_s,
         u" against “acme”"_s},
        {"none match", three, u"contoso"_s, u"contoso"_s,
         u"There's no brand guide “contoso”. You have: Acme Print, Acme Web, Northwind."_s, u" against “contoso”"_s},
        {"no guide yet", {}, u"acme"_s, u"acme"_s,
         u"There's no brand guide yet — add one in Brand Guardian (Tools menu)."_s, u" against “acme”"_s},
    };
    for (const auto& c : cases) {
        context.tools.brands = c.brands;
        const auto [preview, handed] = previewed(previewBrandCheck, checkStep(Tool::brandCheck, c.against), {shots, brief});
        EXPECT_EQ(preview.step.against, c.resolved) << c.what;
        EXPECT_EQ(preview.problem, c.problem) << c.what;
        // A brand check keeps the folder and the PDF, both of which a preflight would skip.
        EXPECT_EQ(preview.targets, (QList<QUrl>{shots, brief})) << c.what;
        EXPECT_TRUE(preview.skipped.isEmpty()) << c.what;
        EXPECT_EQ(preview.summary, u"Check 2 items (selected)"_s + c.suffix) << c.what;
        // Holds for the rows with a problem too, unlike the unknown preflight name, which passes
        // `earlier` on.
        EXPECT_TRUE(handed.outputs.isEmpty()) << c.what;
        EXPECT_TRUE(handed.afterCheck) << c.what;
    }
}

TEST_F(CheckPreviewsTest, WithoutTheCheckServiceOnlyAStepWithoutOtherProblemsIsRefused)
{
    context.tools.checker = nullptr;
    context.tools.brands = {u"Acme Print"_s, u"Acme Web"_s};
    const QUrl clip = file(u"home/Job/clip.mp4"_s, "c");
    // Not const, because the later `std::tie` calls assign to these two names.
    auto [preview, handed] = previewed(previewPreflight, checkStep(Tool::preflight), {clip});
    EXPECT_EQ(preview.problem, kUnavailable);
    std::tie(preview, handed) = tupled(previewed(previewBrandCheck, checkStep(Tool::brandCheck, u"acme web"_s), {clip}));
    EXPECT_EQ(preview.problem, kUnavailable);
    // Two guides and no name: the question about the guide takes precedence over the missing
    // service.
    std::tie(preview, handed) = tupled(previewed(previewBrandCheck, checkStep(Tool::brandCheck), {clip}));
    EXPECT_EQ(preview.problem, u"Which brand guide? You have: Acme Print, Acme Web."_s);
}

TEST_F(CheckPreviewsTest, TheCountIsSingularForOneItemAndPluralForNone)
{
    const QUrl clip = file(u"home/Job/clip.mp4"_s, "c");
    // `Source::previous` leaves "(selected)" out of the summary.
    auto [preview, handed] = previewed(previewPreflight, checkStep(Tool::preflight, {}, Source::previous), {clip});
    EXPECT_EQ(preview.summary, u"Check 1 item (profile by file type)"_s);
    std::tie(preview, handed) = tupled(previewed(previewPreflight, checkStep(Tool::preflight, {}, Source::previous), {}));
    EXPECT_EQ(preview.summary, u"Check 0 items (profile by file type)"_s);
}

} // namespace
} // namespace tarnwick::Agent
