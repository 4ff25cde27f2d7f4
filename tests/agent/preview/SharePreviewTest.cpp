/*
 * Checks how a share step settles on a storage, words its summary and asks when something is
 * missing. The destination comes from the step's options or from the shelf setting in the context,
 * and the stage writes its choice back into the step inside the preview. The fixture installs a
 * sharing function that fails the test when called, so a preview can never really share unnoticed.
 * Separate cases take that function away or leave out the files to see which message wins.
 */
#include "agent/preview/SharePreview.h"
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
    // Structured bindings can't be assigned to as a group, but std::tie can refer to them and take
    // a tuple. The parameter is a copy of its own, so its parts can be moved out.
    return {std::move(previewed.preview), std::move(previewed.handed)};
}

using D = ShareDestination;

// Stands in the summary where no storage could be settled on, whether or not there is also a
// question.
const QString kShelf = u"the storage chosen on the share shelf"_s;
const QString kReady = u" — the link is copied when it's ready"_s;

class SharePreviewTest : public test::ToolStageTest {
protected:
    SharePreviewTest()
    {
        // Has to be set, because an empty sharer counts as sharing not being available. The
        // coroutine still returns a result after recording the failure, so a caller waiting on it
        // can finish.
        context.tools.sharer = [](QList<QUrl>, std::optional<ShareDestination>) -> QCoro::Task<StepResult<QString>> {
            ADD_FAILURE() << "the preview shared";
            co_return StepResult<QString>::failed(QString());
        };
    }

    // What a command says about storage: the one it names, those it leaves open and those it rules
    // out. All three empty means it said nothing, which leaves the decision to the shelf.
    struct Storage {
        std::optional<ShareDestination> named;
        QList<ShareDestination> choices;
        QList<ShareDestination> rejected;
    };

    static Step shareStep(Source source, const Storage& storage)
    {
        Step step = test::stepOf(Tool::share, source);
        step.options.share = storage.named;
        step.options.shareChoices = storage.choices;
        step.options.shareRejected = storage.rejected;
        return step;
    }
};

TEST_F(SharePreviewTest, TheStorageIsTheOneNamedElseTheShelfsUnlessRejectedOrSeveralAreOffered)
{
    const QList<QUrl> two = {file(u"home/Job/a.mov"_s, "a"), file(u"home/Job/b.pdf"_s, "b")};
    // A named storage wins even if it is also among the rejected ones. Two or more offered ones
    // raise a question although a shelf is set, and the shelf is then not used. A single offered
    // one neither asks nor is taken: without a shelf the storage stays open, and with one the
    // shelf's is used. Summaries and questions may label a storage differently, as the last row's
    // longer label shows.
    const struct {
        const char* what;
        std::optional<ShareDestination> shelf;
        Storage storage;
        std::optional<ShareDestination> used;
        QString via;
        std::optional<QString> problem;
    } cases[] = {
        {"named over a rejected shelf", D::googleDrive, {D::dropbox, {}, {D::googleDrive, D::dropbox}}, D::dropbox,
         u"Dropbox"_s, std::nullopt},
        {"the shelf's", D::mega, {std::nullopt, {}, {D::googleDrive}}, D::mega, u"MEGA"_s, std::nullopt},
        {"the shelf's, rejected", D::googleDrive, {std::nullopt, {}, {D::googleDrive}}, std::nullopt, kShelf,
         u"Which storage? The shelf is set to Drive, and you said not to use it — name another one."_s},
        {"three offered", D::googleDrive, {std::nullopt, {D::googleDrive, D::dropbox, D::mega}, {}}, std::nullopt,
         kShelf, u"Which storage — Drive, Dropbox or MEGA?"_s},
        {"two offered", std::nullopt, {std::nullopt, {D::googleDrive, D::dropbox}, {}}, std::nullopt, kShelf,
         u"Which storage — Drive or Dropbox?"_s},
        {"one offered, no shelf", std::nullopt, {std::nullopt, {D::box}, {}}, std::nullopt, kShelf, std::nullopt},
        {"one offered and a shelf", D::reduvada, {std::nullopt, {D::box}, {}}, D::reduvada,
         u"Úschovna (uschovna.cz)"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        // The context outlives the row, so this is set each time, also to nothing.
        context.shelfDestination = c.shelf;
        const auto [preview, handed] = previewed(previewShare, shareStep(Source::selection, c.storage), two);
        // The decision is read from the preview's own step; the step passed in keeps what the
        // command said.
        EXPECT_EQ(preview.step.options.share, c.used) << c.what;
        EXPECT_EQ(preview.summary, u"Share 2 items (selected) via "_s + c.via + kReady) << c.what;
        EXPECT_EQ(preview.problem, c.problem) << c.what;
        // A question about storage takes no files away, so targets and outputs stay complete in
        // each case.
        EXPECT_EQ(preview.targets, two) << c.what;
        EXPECT_EQ(handed.outputs, two) << c.what;
        EXPECT_FALSE(handed.afterCheck) << c.what;
    }
}

TEST_F(SharePreviewTest, WithoutTheSharingServiceOnlyTheQuestionWhichStorageOutranksTheRefusal)
{
    const QList<QUrl> one = {file(u"home/Job/a.mov"_s, "a")};
    context.tools.sharer = nullptr;
    context.shelfDestination = D::googleDrive;

    // The rejected shelf would otherwise lead to its own question, but the missing service is
    // reported in its place.
    auto [preview, handed] = previewed(previewShare, shareStep(Source::selection, {std::nullopt, {}, {D::googleDrive}}), one);
    EXPECT_EQ(preview.problem, u"Sharing isn't available here."_s);
    EXPECT_EQ(preview.summary, u"Share 1 item (selected) via "_s + kShelf + kReady);

    // With several storages offered the question comes first, even though sharing would be refused
    // afterwards.
    std::tie(preview, handed) = tupled(previewed(previewShare, shareStep(Source::selection, {std::nullopt, {D::googleDrive, D::dropbox, D::mega}, {}}), one));
    EXPECT_EQ(preview.problem, u"Which storage — Drive, Dropbox or MEGA?"_s);
}

TEST_F(SharePreviewTest, WithoutFilesTheObjectSaysWhatIsMeantAndOnlyAFreshSourceAsksWhichFile)
{
    context.shelfDestination = D::dropbox;
    const Storage shelf;

    // After a check the files are known only once it has run.
    auto [preview, handed] = previewed(previewShare, shareStep(Source::previous, shelf), {});
    // No targets is no problem for this source, so the summary speaks of the previous step's files
    // instead of asking for one.
    EXPECT_EQ(preview.summary, u"Share the files of the previous step via Dropbox"_s + kReady);
    EXPECT_FALSE(preview.problem);
    EXPECT_TRUE(handed.outputs.isEmpty());

    // The frame's own problem stays.
    Step selected = shareStep(Source::selection, shelf);
    const QStringList before = test::tree(temp.path());
    // The stage is put together by hand, since the problem must be there before previewShare runs.
    // The stage works on `nothing` itself, so the result is read from it afterwards.
    Preview nothing(selected);
    nothing.problem = u"Nothing is selected."_s;
    const PictureMatcher matcher;
    const ProgressReporter progress;
    ToolStage stage{selected, nothing, run, context, matcher, progress};
    test::runTask(previewShare(stage));
    EXPECT_EQ(nothing.problem, u"Nothing is selected."_s);
    EXPECT_EQ(nothing.summary, u"Share the file you mean (selected) via Dropbox"_s + kReady);
    EXPECT_EQ(test::tree(temp.path()), before);

    // The same step without an earlier problem does get the question, so the case above kept its
    // message only because one was already set.
    std::tie(preview, handed) = tupled(previewed(previewShare, shareStep(Source::selection, shelf), {}));
    EXPECT_EQ(preview.problem, u"Which file? Nothing here matches — select what to send, or say its name."_s);
}

TEST(ShareDestinationNamesTest, NamesEachDestinationShortlyInOrder)
{
    EXPECT_EQ(shareDestinationNames({D::googleDrive, D::mega}), (QStringList{u"Drive"_s, u"MEGA"_s}));
    // The short label is used here, unlike in the summary, which shows the longer one.
    EXPECT_EQ(shareDestinationNames({D::reduvada}), QStringList{u"Úschovna"_s});
    EXPECT_TRUE(shareDestinationNames({}).isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
