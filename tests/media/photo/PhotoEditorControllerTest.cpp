/*
 * Drives the photo editor's controller through loading, rendering, undo and the busy state, with a
 * renderer and a clock the tests control. A change of the edit is recorded at once, while its
 * preview is rendered on a worker thread and shown when it comes back to the event loop. The tests
 * count the renders and read from the colour of a picture which edit it came from. Bursts of
 * changes become undo steps by pauses on the manual clock. Held renders must be let go before a
 * test ends.
 */
#include "media/photo/PhotoEditorController.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using test::spinUntil;

// A renderer that records each edit it is given and, while held, blocks
// each render until the test lets one go. Its picture tells the exposure
// rendered in its red (exposure × 10) and the crop's width in its green
// (width × 100; 100 without a crop).
class RecordingRenderer {
public:
    // Lets every render go and waits until none is inside.
    ~RecordingRenderer()
    {
        // The controller's tasks call back into this object, so it must not go while a render is
        // inside. A render keeps the lock until it returns, so this wait cannot end before the
        // last one is on its way out.
        std::unique_lock hold(lock_);
        held_ = false;
        changed_.notify_all();
        changed_.wait(hold, [&] { return inside_ == 0; });
    }

    PhotoEditorController::Renderer renderer()
    {
        // Runs on worker threads, so the lock guards what it shares with the test. The edit is
        // recorded before the wait, which lets a test see that a render has started while it is
        // still blocked.
        return [this](const PhotoEdit& edit, const QImage&, const PhotoAssets&, double) -> std::optional<QImage> {
            std::unique_lock hold(lock_);
            edits_.push_back(edit);
            // Renders are numbered from 1 in the order they start; the number is compared with
            // released_ to decide who may go on.
            const std::size_t number = edits_.size();
            ++inside_;
            changed_.notify_all();
            // The wait gives up the lock, so other renders can enter and the test can read the
            // edits meanwhile. A render goes on if nothing is held, its number has been released,
            // or the filter does not pick it.
            changed_.wait(hold, [&] { return !held_ || released_ >= number || (only_ && !only_(edit)); });
            --inside_;
            changed_.notify_all();
            QImage picture(8, 4, QImage::Format_RGBA8888);
            picture.fill(QColor(int(edit.exposure * 10), edit.crop ? int(edit.crop->width * 100) : 100, 100));
            return picture;
        };
    }

    // From now on each render (or only those `only` picks) waits to be let go.
    void hold(std::function<bool(const PhotoEdit&)> only = {})
    {
        const std::lock_guard hold(lock_);
        held_ = true;
        // Renders that have already started count as released, so holding affects later ones
        // alone.
        released_ = edits_.size();
        only_ = std::move(only);
    }
    // Lets the oldest blocked render finish.
    void letOneGo()
    {
        // Raises the highest number let through by one. A release given before its render starts
        // is not lost: that render then passes without blocking.
        const std::lock_guard hold(lock_);
        ++released_;
        changed_.notify_all();
    }
    void letAllGo()
    {
        const std::lock_guard hold(lock_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits until `count` renders started.
    bool started(std::size_t count)
    {
        // Waits through spinUntil and returns its result, so callers can assert that the renders
        // really started.
        return spinUntil([&] { return edits().size() >= count; });
    }
    std::vector<PhotoEdit> edits() const
    {
        // Returns a copy made under the lock, as a worker may be adding to the list at the same
        // moment.
        const std::lock_guard hold(lock_);
        return edits_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<PhotoEdit> edits_;
    bool held_ = false;
    // The highest render number that may finish while renders are held.
    std::size_t released_ = 0;
    // How many renders are between entry and exit; the destructor waits for it to reach zero.
    int inside_ = 0;
    // When set, holding applies just to the edits it accepts; when empty, to all of them.
    std::function<bool(const PhotoEdit&)> only_;
};

// Reads the exposure back out of the red channel, so 20 means exposure 2. Without a picture it is
// −1, a value no colour has, so a wait for an exposure cannot end too early.
int shownExposureTenths(const QImage& preview)
{
    return preview.isNull() ? -1 : preview.pixelColor(0, 0).red();
}

int shownCropHundredths(const QImage& picture)
{
    return picture.isNull() ? -1 : picture.pixelColor(0, 0).green();
}

class PhotoEditorControllerTest : public test::TempFolderTest {
protected:
    QUrl picture(const QString& name, int width, int height, const char* format = nullptr)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        const QString path = temp / name;
        // Without a format, the writer goes by the suffix of the file name.
        QImageWriter writer(path, format);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return fileURL(path);
    }

    std::unique_ptr<PhotoEditorController> editorOf(const QUrl& url, PhotoEditorController::Renderer render)
    {
        PhotoEditorController::Host host;
        // Records the busy calls in order, so a test can also see calls that should not have been
        // made.
        host.setBusy = [this](bool busy) { busyCalls.push_back(busy); };
        auto editor = std::make_unique<PhotoEditorController>(url, host, std::move(render), clock);
        // Loading goes on in the background: on return there is no picture yet, and a test must
        // wait for a preview or a failure.
        editor->load();
        return editor;
    }

    // A loaded editor over a small picture with the recording renderer, its
    // first preview shown.
    std::unique_ptr<PhotoEditorController> recordedEditor()
    {
        // When this returns, one render has run and the render generation is 1. The counts in the
        // tests start from there. It must not be used while renders are held, because the first
        // preview would never arrive.
        auto editor = editorOf(picture(u"small.png"_s, 40, 30), recorder.renderer());
        EXPECT_TRUE(spinUntil([&] { return !editor->preview().isNull(); }));
        return editor;
    }

    // The settle timers still asleep end and the renders still running
    // finish, with nobody to tell, before what they use goes.
    void TearDown() override
    {
        // One second is longer than the half second after which a burst settles, so no timer is
        // left asleep.
        clock->advance(std::chrono::seconds(1));
        // The pool is waited for without a time limit, so a render still held here would block the
        // end of the test.
        workPool().waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The clock moves on and the sleepers due wake.
    void pass(std::chrono::milliseconds time)
    {
        clock->advance(time);
        // Two rounds of events, so that work queued by the first one is delivered as well before
        // the test looks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static PhotoEdit exposed(double exposure)
    {
        PhotoEdit edit;
        edit.exposure = exposure;
        return edit;
    }

    // Shared with the editor, whose timers follow this clock and not real time, so pauses of half
    // a second cost the test nothing.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    RecordingRenderer recorder;
    std::vector<bool> busyCalls;
};

TEST_F(PhotoEditorControllerTest, APictureOpensUprightWithAPreviewSourceOfAtMost2000Pixels)
{
    struct Case {
        QString name;
        QByteArray bytes;
        QSize source;
        QSize preview;
        double scale;
    };
    const std::vector<Case> cases{
        {u"wide.jpg"_s, test::solidPicture(2000, 1000, Qt::darkCyan, "jpeg"), {2000, 1000}, {2000, 1000}, 1},
        {u"large.jpg"_s, test::solidPicture(4000, 3000, Qt::darkCyan, "jpeg"), {4000, 3000}, {2000, 1500}, 0.5},
        // EXIF orientation 6: stored lying, shown turned a quarter clockwise.
        {u"turned.jpg"_s, test::jpegWithExif(300, 200, Qt::darkRed, 6, std::nullopt), {200, 300}, {200, 300}, 1},
        {u"clear.png"_s, test::solidPicture(60, 40, QColor(10, 20, 30, 100), "png"), {60, 40}, {60, 40}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto editor = editorOf(fileURL(temp.file(c.name, c.bytes)), PhotoEditorController::standardRenderer());
        ASSERT_TRUE(spinUntil([&] { return !editor->preview().isNull(); }));
        EXPECT_FALSE(editor->failed());
        EXPECT_EQ(editor->source().size(), c.source);
        EXPECT_EQ(editor->previewSource().size(), c.preview);
        EXPECT_DOUBLE_EQ(editor->previewScale(), c.scale);
        EXPECT_EQ(editor->preview().size(), c.preview);
        EXPECT_EQ(editor->histogram().size(), 256u);
        // The output keeps the size of the full source; the smaller copy serves the preview alone.
        EXPECT_EQ(editor->outputSize(), c.source);
    }
}

TEST_F(PhotoEditorControllerTest, ARenderThatFailsShowsNoPictureAndTheNextChangeRendersAgain)
{
    // A render running out of memory throws; the one after it must still run.
    auto renderer = [](const PhotoEdit& edit, const QImage&, const PhotoAssets&, double) -> std::optional<QImage> {
        // Stands in for a render that fails halfway: the exception must be caught on the worker
        // and end as an empty preview and an empty histogram.
        if (edit.exposure == 1)
            throw std::bad_alloc();
        QImage picture(8, 4, QImage::Format_RGBA8888);
        picture.fill(QColor(int(edit.exposure * 10), 100, 100));
        return picture;
    };
    auto editor = editorOf(picture(u"small.png"_s, 40, 30), renderer);
    ASSERT_TRUE(spinUntil([&] { return !editor->preview().isNull(); }));
    editor->setEdit(exposed(1));
    ASSERT_TRUE(spinUntil([&] { return editor->preview().isNull(); }, 10s));
    EXPECT_TRUE(editor->histogram().empty());
    editor->setEdit(exposed(2));
    ASSERT_TRUE(spinUntil([&] { return !editor->preview().isNull(); }, 10s)) << "the lane is open again";
    // Exposure 2 gives red 20, which proves that this is the new picture and not the one shown
    // before the failure.
    EXPECT_EQ(shownExposureTenths(editor->preview()), 20);
    EXPECT_EQ(editor->histogram().size(), 256u);
}

TEST_F(PhotoEditorControllerTest, AFileThatIsNoPictureFailsWithItsName)
{
    const QUrl text = fileURL(temp.file(u"notes.jpg"_s, "just some words, no picture"));
    const QUrl missing = fileURL(temp / u"gone.png"_s);
    // One file exists but does not decode and the other is not there; both must end in the same
    // failed state.
    for (const QUrl& url : {text, missing}) {
        auto editor = editorOf(url, recorder.renderer());
        ASSERT_TRUE(spinUntil([&] { return editor->failed(); }));
        EXPECT_EQ(PhotoEditorController::failureTitle(), u"Cannot open the image"_s);
        EXPECT_EQ(editor->fileName(), lastPathComponent(url));
        EXPECT_TRUE(editor->source().isNull());
        EXPECT_EQ(editor->outputSize(), QSize(0, 0));
        // Nothing renders, saves or undoes without a picture.
        editor->setEdit(exposed(1));
        editor->setBefore(true);
        editor->save(false);
        EXPECT_FALSE(editor->saving());
        EXPECT_TRUE(editor->status().isEmpty());
        // Generation 0 means that no render was even asked for, so setting the edit and the before
        // view stopped ahead of the renderer.
        EXPECT_EQ(editor->renderGen(), 0u);
    }
    EXPECT_TRUE(recorder.edits().empty());
}

TEST_F(PhotoEditorControllerTest, WritingTheEditReturnsWhileARenderIsBlockedAndOnlyTheNewestWaits)
{
    recorder.hold();
    // Built without recordedEditor, which waits for a first preview that cannot come while the
    // renderer holds.
    auto editor = editorOf(picture(u"small.png"_s, 40, 30), recorder.renderer());
    ASSERT_TRUE(recorder.started(1));
    // The first render holds; a drag of three steps meanwhile.
    for (const double exposure : {1.0, 2.0, 3.0})
        editor->setEdit(exposed(exposure));
    EXPECT_EQ(editor->edit().exposure, 3.0);
    // The generation counts requests, not renders: one from loading and three from the drag. Just
    // the first has started so far.
    EXPECT_EQ(editor->renderGen(), 4u);
    EXPECT_EQ(recorder.edits().size(), 1u);

    // The first render's picture is out of date: it is dropped, and the
    // one waiting is the newest edit alone.
    recorder.letOneGo();
    ASSERT_TRUE(recorder.started(2));
    // Gives the result of the first render a chance to arrive. It belongs to generation 1 while 4
    // is current, so the preview must stay empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->preview().isNull());
    recorder.letOneGo();
    ASSERT_TRUE(spinUntil([&] { return !editor->preview().isNull(); }));
    EXPECT_EQ(shownExposureTenths(editor->preview()), 30);
    const std::vector<PhotoEdit> rendered = recorder.edits();
    // Four requests led to two renders: exposures 1 and 2 were replaced while waiting and never
    // drawn.
    ASSERT_EQ(rendered.size(), 2u);
    EXPECT_EQ(rendered[0].exposure, 0);
    EXPECT_EQ(rendered[1].exposure, 3);
}

TEST_F(PhotoEditorControllerTest, TheCropPanelShowsTheWholePictureWithoutLayersAndLeavingItRendersOnce)
{
    auto editor = recordedEditor();
    PhotoEdit edit;
    edit.crop = PhotoRect{0.1, 0.1, 0.5, 0.5};
    edit.backgroundVisible = false;
    PhotoLayer layer;
    layer.id = QUuid::createUuid();
    edit.layers = {layer};
    editor->setEdit(edit);
    editor->setPanel(PhotoPanel::crop);
    // The first preview, the edit and the switch of panel make three renders. Even a hidden
    // background is shown on the crop panel, since the crop frame needs the picture beneath it.
    ASSERT_TRUE(spinUntil([&] { return recorder.edits().size() == 3; }));
    const PhotoEdit bare = recorder.edits().back();
    EXPECT_FALSE(bare.crop);
    EXPECT_TRUE(bare.layers.empty());
    EXPECT_TRUE(bare.backgroundVisible);

    // The aspect is the frame's business: no render.
    editor->setAspect(PhotoAspect::square);
    editor->setPanel(PhotoPanel::adjust);
    ASSERT_TRUE(spinUntil([&] { return editor->renderGen() == 4 && recorder.edits().size() == 4; }));
    // Waits a little longer on the real event loop, because a surplus render would start after the
    // count has already been reached.
    test::runEventLoop(50ms);
    ASSERT_EQ(recorder.edits().size(), 4u);
    // Leaving the panel brings the full edit back, with crop, layer and hidden background as they
    // were set.
    EXPECT_EQ(recorder.edits().back(), edit);
}

TEST_F(PhotoEditorControllerTest, AMarkIsRecordedWithoutARenderAndNeverReachesThePreview)
{
    auto editor = recordedEditor();
    PhotoEdit marked;
    Annotation arrow;
    arrow.id = QUuid::createUuid();
    arrow.tool = DrawTool::arrow;
    arrow.points = {{1, 1}, {20, 20}};
    marked.annotations = {arrow};
    editor->setEdit(marked);
    EXPECT_EQ(editor->history().steps().size(), 1u);
    // The undo history has grown but no render was asked for: the generation is still that of the
    // first preview.
    EXPECT_EQ(editor->renderGen(), 1u);

    // Longer than half a second, so that the exposure becomes an undo step of its own and does not
    // join the mark's burst.
    pass(600ms);
    marked.exposure = 0.5;
    editor->setEdit(marked);
    EXPECT_EQ(editor->history().steps().size(), 2u);
    ASSERT_TRUE(spinUntil([&] { return shownExposureTenths(editor->preview()) == 5; }));
    for (const PhotoEdit& rendered : recorder.edits())
        EXPECT_TRUE(rendered.annotations.empty());
}

TEST_F(PhotoEditorControllerTest, ABeforePictureFollowsEveryAcceptedPreviewWithTheFrameAlone)
{
    auto editor = recordedEditor();
    PhotoEdit edit;
    edit.quarterTurns = 1;
    edit.flipH = true;
    edit.crop = PhotoRect{0, 0, 0.5, 1};
    edit.exposure = 2;
    edit.saturation = 0.4;
    editor->setEdit(edit);
    ASSERT_TRUE(spinUntil([&] { return shownExposureTenths(editor->preview()) == 20; }));
    // No before picture is made until it is asked for, even though a preview has been accepted.
    EXPECT_TRUE(editor->beforeImage().isNull());

    editor->setBefore(true);
    ASSERT_TRUE(spinUntil([&] { return !editor->beforeImage().isNull(); }));
    // The frame is what decides which part of the photo is seen and how it lies: turns, flips,
    // straightening and crop. Exposure and saturation are left out, so the before picture lines up
    // with the preview but shows the original colours.
    PhotoEdit frame;
    frame.quarterTurns = 1;
    frame.flipH = true;
    frame.crop = edit.crop;
    EXPECT_EQ(recorder.edits().back(), frame);

    // Each accepted preview brings a new before picture.
    const std::size_t before = recorder.edits().size();
    // The cache key tells a new image from the old one even where their pixels are equal, as they
    // are here: straightening does not change the test renderer's colours.
    const qint64 first = editor->beforeImage().cacheKey();
    edit.straighten = 3;
    editor->setEdit(edit);
    ASSERT_TRUE(spinUntil([&] { return editor->beforeImage().cacheKey() != first; }));
    // One render for the preview and one for the before picture that follows it.
    ASSERT_EQ(recorder.edits().size(), before + 2);
    frame.straighten = 3;
    EXPECT_EQ(recorder.edits().back(), frame);

    // Off, the before picture stays as it was.
    editor->setBefore(false);
    const qint64 kept = editor->beforeImage().cacheKey();
    edit.exposure = 1;
    editor->setEdit(edit);
    ASSERT_TRUE(spinUntil([&] { return shownExposureTenths(editor->preview()) == 10; }));
    test::runEventLoop(50ms);
    EXPECT_EQ(editor->beforeImage().cacheKey(), kept);
    // One more render than before, the preview's own, so no before picture was drawn behind the
    // scenes.
    EXPECT_EQ(recorder.edits().size(), before + 3);
}

TEST_F(PhotoEditorControllerTest, AnOutdatedBeforePictureIsNeverShown)
{
    auto editor = recordedEditor();
    // The first before picture (the frame of the unedited photo) is slow.
    recorder.hold([](const PhotoEdit& edit) { return edit == PhotoEdit(); });
    const std::size_t start = recorder.edits().size();
    editor->setBefore(true);
    ASSERT_TRUE(recorder.started(start + 1));
    // Meanwhile two previews are accepted, each asking for a before picture.
    PhotoEdit edit = exposed(2);
    edit.crop = PhotoRect{0, 0, 0.5, 0.5};
    editor->setEdit(edit);
    ASSERT_TRUE(spinUntil([&] { return shownCropHundredths(editor->preview()) == 50; }));
    edit.crop = PhotoRect{0, 0, 0.25, 0.25};
    editor->setEdit(edit);
    ASSERT_TRUE(spinUntil([&] { return shownCropHundredths(editor->preview()) == 25; }));
    EXPECT_TRUE(editor->beforeImage().isNull());

    // The slow one is dropped, the one for the first crop never drawn, and
    // the newest shown.
    recorder.letAllGo();
    ASSERT_TRUE(spinUntil([&] { return !editor->beforeImage().isNull(); }));
    EXPECT_EQ(shownCropHundredths(editor->beforeImage()), 25);
    EXPECT_EQ(shownExposureTenths(editor->beforeImage()), 0);
    test::runEventLoop(50ms);
    const std::vector<PhotoEdit> rendered = recorder.edits();
    // The four are the slow before picture, the two previews and the before picture for the newest
    // crop. A fifth would mean that the one for the crop of 0.5 was drawn as well.
    ASSERT_EQ(rendered.size(), start + 4);
    PhotoEdit frame;
    frame.crop = edit.crop;
    EXPECT_EQ(rendered.back(), frame);
}

TEST_F(PhotoEditorControllerTest, ALongDragIsOneUndoStepAndAPauseOfMoreThanHalfASecondStartsAnother)
{
    auto editor = recordedEditor();
    // The drag lasts two seconds in all, but its pauses of 50 ms never reach half a second, so the
    // burst stays open throughout.
    for (int step = 1; step <= 40; ++step) {
        editor->setEdit(exposed(step * 0.05));
        pass(50ms);
    }
    ASSERT_EQ(editor->history().steps().size(), 1u);
    // A step holds the edit as it was before the burst, here the untouched one. The same rule
    // makes the next step hold exposure 40 × 0.05 = 2, not the new value 3.
    EXPECT_EQ(editor->history().steps().front(), PhotoEdit());
    pass(600ms);
    EXPECT_FALSE(editor->history().settling());
    editor->setEdit(exposed(3));
    ASSERT_EQ(editor->history().steps().size(), 2u);
    EXPECT_EQ(editor->history().steps().back(), exposed(2));
}

TEST_F(PhotoEditorControllerTest, TwoChangesLessThanHalfASecondApartUndoTogether)
{
    auto editor = recordedEditor();
    editor->setEdit(exposed(1));
    pass(400ms);
    editor->setEdit(exposed(2));
    // 800 ms have now passed since the first change but only 400 since the second. Each change
    // restarts the half second, so both still belong to one burst.
    pass(400ms);
    editor->undo();
    EXPECT_EQ(editor->edit(), PhotoEdit());
    EXPECT_TRUE(editor->history().steps().empty());
    editor->redo();
    EXPECT_EQ(editor->edit(), exposed(2));
}

TEST_F(PhotoEditorControllerTest, ABurstEndingWhereItBeganUndoesWithoutAChange)
{
    auto editor = recordedEditor();
    editor->setEdit(exposed(1));
    pass(100ms);
    editor->setEdit(PhotoEdit());
    pass(600ms);
    // The step is recorded when the burst begins, before it is known that the burst will lead back
    // to the same edit.
    ASSERT_EQ(editor->history().steps().size(), 1u);
    EXPECT_EQ(editor->history().steps().front(), editor->edit());
    const quint64 renders = editor->renderGen();
    editor->undo();
    EXPECT_EQ(editor->edit(), PhotoEdit());
    // Undoing to an equal edit moves the step to the redo side but asks for no render.
    EXPECT_EQ(editor->renderGen(), renders);
    EXPECT_TRUE(editor->history().steps().empty());
    EXPECT_EQ(editor->history().undone().size(), 1u);
    // The mark that says a restore is under way must be gone even though the edit did not change.
    // Otherwise the next real change could be taken for part of the undo and not be recorded.
    EXPECT_FALSE(editor->history().restoring());
    // The next real change is a step of its own.
    editor->setEdit(exposed(0.5));
    EXPECT_EQ(editor->history().steps().size(), 1u);
    EXPECT_TRUE(editor->history().undone().empty());
}

TEST_F(PhotoEditorControllerTest, AHundredAndOneBurstsKeepTheNewestHundred)
{
    auto editor = recordedEditor();
    for (int burst = 1; burst <= 101; ++burst) {
        editor->setEdit(exposed(burst));
        pass(600ms);
    }
    // Burst n records exposure n − 1. The 101st would make 101 steps, so the oldest, with exposure
    // 0, is dropped and the list runs from 1 to 100.
    ASSERT_EQ(editor->history().steps().size(), 100u);
    EXPECT_EQ(editor->history().steps().front(), exposed(1));
    EXPECT_EQ(editor->history().steps().back(), exposed(100));
}

TEST_F(PhotoEditorControllerTest, AChangeAfterAnUndoEmptiesRedoEvenWithinHalfASecond)
{
    auto editor = recordedEditor();
    editor->setEdit(exposed(1));
    pass(600ms);
    editor->setEdit(exposed(2));
    // The undo comes while the burst of exposure 2 is still open and must close it.
    editor->undo();
    EXPECT_EQ(editor->edit(), exposed(1));
    ASSERT_EQ(editor->history().undone().size(), 1u);
    pass(300ms);
    editor->setEdit(exposed(5));
    EXPECT_TRUE(editor->history().undone().empty());
    // Had the burst stayed open, this change, 300 ms later, would have joined it without a step
    // and left a redo that no longer fits the edit.
    EXPECT_EQ(editor->history().steps().back(), exposed(1));
    editor->redo();
    // With nothing left to redo, the call leaves the edit alone.
    EXPECT_EQ(editor->edit(), exposed(5));
}

TEST_F(PhotoEditorControllerTest, AResetIsAnOrdinaryStepAndEmptyStacksDoNothing)
{
    auto editor = recordedEditor();
    editor->undo();
    editor->redo();
    EXPECT_EQ(editor->edit(), PhotoEdit());
    // Still the generation of the first preview, so undo and redo on empty stacks did not even ask
    // for a render.
    EXPECT_EQ(editor->renderGen(), 1u);

    PhotoEdit edited = exposed(1.5);
    edited.monochrome = true;
    editor->setEdit(edited);
    pass(600ms);
    editor->setEdit(PhotoEdit());
    editor->undo();
    EXPECT_EQ(editor->edit(), edited);
}

TEST_F(PhotoEditorControllerTest, TheToolTabIsBusyWhileTheEditDiffersFromTheSavedOne)
{
    auto editor = recordedEditor();
    editor->setEdit(exposed(1));
    editor->setEdit(exposed(2));
    EXPECT_TRUE(editor->dirty());
    // The host hears about changes of the state, not about each edit: the second change leaves the
    // editor dirty and brings no further call.
    EXPECT_EQ(busyCalls, std::vector<bool>({true}));
    pass(600ms);
    // Both exposures fell into one burst, so a single undo leads back to the saved edit and clears
    // the busy state.
    editor->undo();
    EXPECT_FALSE(editor->dirty());
    EXPECT_EQ(busyCalls, std::vector<bool>({true, false}));
    editor->redo();
    EXPECT_EQ(busyCalls, std::vector<bool>({true, false, true}));
}

} // namespace
} // namespace tarnwick
