/*
 * Drives the selection actions on a real editor and checks the edit, selection, status and assets
 * they leave behind. Actions that search or copy run as coroutines with work on the pool, so a
 * test starts one, spins the event loop until it is ready or the busy text is gone, and only then
 * looks at the editor; masking a selection is finished when the call returns. Masks and copies are
 * stored as assets, and the edit holds just their ids, which is what lets undo return to an
 * earlier bitmap.
 */
#include "media/photo/PhotoSelectionActions.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

namespace Actions = PhotoSelectionActions;
using test::spinUntil;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
// The ground has a grey value of 229 and the disc one of 26, so the masker's threshold of 100
// separates them clearly.
const QColor kGround(235, 230, 215);
const QColor kDisc(25, 25, 35);
// The disc's centre and radius on the picture.
constexpr QPointF kDiscCentre(60, 75);
constexpr double kDiscRadius = 30;

QImage discPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDisc);
    painter.drawEllipse(kDiscCentre, kDiscRadius, kDiscRadius);
    painter.end();
    return image;
}

// Finds the dark pixels of what it is shown: the disc of the picture, and
// says where it ran and what it was given.
class DiscMasker : public SubjectMasker {
public:
    std::optional<QImage> mask(const QImage& bitmap) const override
    {
        // The method is const and runs on a pool thread, so what it notes goes into mutable
        // members. The tests read them once the search has ended.
        offMainThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        given = bitmap.size();
        QImage found(bitmap.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                found.setPixel(x, y, qGray(bitmap.pixel(x, y)) < 100 ? 0xFFFFFFFF : 0xFF000000);
        return found;
    }
    mutable std::atomic<bool> offMainThread = false;
    mutable QSize given;
};

// For a grey pixel all three channels are equal and qGray() returns that very value, so mask
// levels can be compared exactly.
int grey(const QImage& mask, int x, int y)
{
    return qGray(mask.pixel(x, y));
}

PhotoLayer shape(PhotoPoint center, PhotoSize size, std::uint32_t fill)
{
    PhotoLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = u"Shape"_s;
    PhotoLayer::ShapeStyle style;
    style.fillHex = fill;
    layer.kind = style;
    layer.center = center;
    layer.size = size;
    return layer;
}

PhotoSelection rect(double x, double y, double w, double h)
{
    return {PhotoSelection::Rect{{x, y, w, h}}};
}

// The real editor over a light 200 × 150 picture with a dark disc, its
// undo bursts closed by a clock the test moves.
class PhotoSelectionActionsTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        const QString path = temp.file(u"disc.png"_s);
        ASSERT_TRUE(discPicture().save(path));
        const QUrl file = fileURL(path);
        // The preview renderer is replaced by one that returns a tiny blank picture, since these
        // tests look at edits and assets and not at previews. The source is loaded in the
        // background, and the actions need it, so set-up waits until it has arrived.
        editor = std::make_unique<PhotoEditorController>(
            file, PhotoEditorController::Host{},
            [](const PhotoEdit&, const QImage&, const PhotoAssets&, double) -> std::optional<QImage> {
                return QImage(4, 4, QImage::Format_RGBA8888);
            },
            clock);
        editor->load();
        ASSERT_TRUE(spinUntil([&] { return !editor->source().isNull(); }));
    }
    void TearDown() override
    {
        // Pool work is finished first, and the results it posted are then delivered while the
        // editor, a member of the fixture, still exists.
        workPool().waitForDone();
        QCoreApplication::processEvents();
    }

    void useDiscMasker() { editor->setSubjectMasker(masker); }
    // Ends the running burst of changes, so the next change is a step of
    // its own.
    void closeBurst()
    {
        // Twice the settling time puts the clock well past the end of the burst; the editor
        // notices this only through the event loop, hence the spin.
        clock->advance(PhotoEditorController::kSettle * 2);
        ASSERT_TRUE(spinUntil([&] { return !editor->history().settling(); }));
    }
    bool idle() const { return editor->thinking().isEmpty(); }
    // Every busy text the editor shows from now on; work may end before
    // the call that starts it returns.
    void recordThinking()
    {
        // The editor is also the context object, so the connection ends with it. A finished action
        // leaves two entries: its text, then an empty string.
        QObject::connect(editor.get(), &PhotoEditorController::thinkingChanged, editor.get(),
                         [this] { thoughts.append(editor->thinking()); });
    }
    QImage stored(const QUuid& id) const
    {
        const std::optional<QImage> image = editor->assets().image(id);
        EXPECT_TRUE(image.has_value());
        return image.value_or(QImage());
    }
    QImage backgroundMask() const
    {
        EXPECT_TRUE(editor->edit().backgroundMaskID.has_value());
        return stored(editor->edit().backgroundMaskID.value_or(QUuid()));
    }
    void addLayer(PhotoLayer layer)
    {
        // The edit is changed as a copy and set as a whole, so the editor sees the new layer as a
        // change like any other.
        PhotoEdit edit = editor->edit();
        edit.layers.push_back(std::move(layer));
        editor->setEdit(edit);
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::shared_ptr<DiscMasker> masker = std::make_shared<DiscMasker>();
    std::unique_ptr<PhotoEditorController> editor;
    QStringList thoughts;
};

TEST_F(PhotoSelectionActionsTest, WithoutASubjectTheStatusSaysSoAndTheSelectionStays)
{
    editor->setSelection(rect(5, 5, 40, 40));
    recordThinking();
    QCoro::Task<> finding = Actions::findSubject(editor.get());
    ASSERT_TRUE(spinUntil([&] { return finding.isReady(); }));
    EXPECT_EQ(thoughts, (QStringList{u"Finding the subject…"_s, QString()}));
    EXPECT_EQ(editor->status(), u"No subject found"_s);
    EXPECT_EQ(editor->selection(), rect(5, 5, 40, 40));
    EXPECT_EQ(editor->edit(), PhotoEdit());
}

TEST_F(PhotoSelectionActionsTest, AFoundSubjectIsSearchedOffTheMainThreadInTheFlattenedPicture)
{
    useDiscMasker();
    // A dark layer is not part of the picture searched; a flip is.
    addLayer(shape({170, 30}, {40, 40}, 0x000000));
    PhotoEdit flipped = editor->edit();
    flipped.flipH = true;
    editor->setEdit(flipped);

    QCoro::Task<> finding = Actions::findSubject(editor.get());
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    ASSERT_TRUE(editor->selection().has_value());
    const auto* subject = std::get_if<PhotoSelection::Mask>(&editor->selection()->area);
    ASSERT_NE(subject, nullptr);
    const QImage mask = stored(subject->asset);
    EXPECT_TRUE(masker->offMainThread);
    EXPECT_EQ(masker->given, QSize(kWidth, kHeight));
    EXPECT_EQ(mask.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(mask.format(), QImage::Format_Grayscale8);
    // The disc's centre moves from x = 60 to 200 − 60 = 140. The black layer covers 150 to 190 by
    // 10 to 50 and would pass the masker's threshold, so a 0 at (170, 30) proves that it was left
    // out.
    EXPECT_EQ(grey(mask, kWidth - 60, 75), 255) << "the disc, mirrored";
    EXPECT_EQ(grey(mask, 60, 75), 0);
    EXPECT_EQ(grey(mask, 170, 30), 0) << "layers are not searched";
    EXPECT_TRUE(editor->status().isEmpty());
}

TEST_F(PhotoSelectionActionsTest, RemovingTheBackground)
{
    struct Case {
        const char* name;
        bool subject;
        std::optional<PhotoSelection> before;
        bool cut;                 // whether the background ends masked
        bool searchedAnew;        // a new mask, not the selected one
        bool selectionDropped;
        QString status;
    };
    const QUuid preselected = QUuid::createUuid();
    const std::vector<Case> cases{
        {"no selection", true, std::nullopt, true, true, true, u"Background removed — saves as PNG"_s},
        {"a subject selected", true, PhotoSelection{PhotoSelection::Mask{preselected}}, true, false, false, u""_s},
        {"a rectangle selected", true, rect(0, 0, 50, 50), true, true, true, u"Background removed — saves as PNG"_s},
        {"no subject", false, rect(0, 0, 50, 50), false, false, false, u"No subject found"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new editor, with no edit, status or masker left from the one before.
        // The matching TearDown() at the end of the loop drains the old editor's work before it is
        // replaced.
        SetUp();
        if (c.subject)
            useDiscMasker();
        // Only the id of this bitmap matters. A subject that is already selected must be used
        // under the same id, while a rectangle is no subject and leads to a new search.
        editor->assets().insert(preselected, QImage(kWidth, kHeight, QImage::Format_Grayscale8));
        editor->setSelection(c.before);
        QCoro::Task<> removing = Actions::removeBackground(editor.get());
        ASSERT_TRUE(spinUntil([&] { return idle(); }));
        EXPECT_EQ(editor->edit().backgroundMaskID.has_value(), c.cut);
        if (c.cut && c.searchedAnew) {
            EXPECT_NE(editor->edit().backgroundMaskID, preselected);
            EXPECT_EQ(grey(backgroundMask(), 60, 75), 255) << "the subject is kept";
            EXPECT_EQ(grey(backgroundMask(), 150, 20), 0);
        } else if (c.cut) {
            EXPECT_EQ(editor->edit().backgroundMaskID, preselected);
        }
        EXPECT_EQ(editor->selection().has_value(), !c.selectionDropped);
        if (!c.selectionDropped) {
            EXPECT_EQ(editor->selection(), c.before);
        }
        EXPECT_EQ(editor->status(), c.status);
        TearDown();
    }
}

TEST_F(PhotoSelectionActionsTest, MasksMultiplySoARectangleDeletedInsideAnEllipseLeavesAHole)
{
    // The ellipse is centred on (100, 75) with half axes of 80 and 60. The rectangle spans 80 to
    // 120 by 55 to 95, so (100, 75) falls in the hole, while (50, 75) is in the ellipse but
    // outside the rectangle. No layer is selected, so both masks go to the background.
    editor->setSelection(PhotoSelection{PhotoSelection::Ellipse{{20, 15, 160, 120}}});
    Actions::maskSelection(*editor, false);
    EXPECT_FALSE(editor->selection().has_value());
    const QUuid ellipse = editor->edit().backgroundMaskID.value_or(QUuid());
    closeBurst();

    editor->setSelection(rect(80, 55, 40, 40));
    Actions::maskSelection(*editor, true);
    const QImage mask = backgroundMask();
    EXPECT_NE(editor->edit().backgroundMaskID, ellipse) << "a new mask, the old one kept";
    EXPECT_EQ(mask.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(grey(mask, 100, 75), 0) << "the hole";
    EXPECT_EQ(grey(mask, 50, 75), 255) << "inside the ellipse, beside the hole";
    EXPECT_EQ(grey(mask, 5, 5), 0) << "outside the ellipse";
    EXPECT_EQ(grey(stored(ellipse), 100, 75), 255) << "the older mask is untouched";
    EXPECT_EQ(editor->history().steps().size(), 2u) << "one step each";

    editor->undo();
    EXPECT_EQ(editor->edit().backgroundMaskID, ellipse);
    EXPECT_FALSE(stored(ellipse).isNull()) << "its bitmap is still there";
}

TEST_F(PhotoSelectionActionsTest, ALayerMaskLeavesTheBackgroundsMaskAlone)
{
    addLayer(shape({50, 50}, {60, 60}, 0xFF0000));
    addLayer(shape({150, 100}, {60, 60}, 0x00FF00));
    const QUuid background = QUuid::createUuid();
    editor->assets().insert(background, QImage(kWidth, kHeight, QImage::Format_Grayscale8));
    PhotoEdit edit = editor->edit();
    edit.backgroundMaskID = background;
    editor->setEdit(edit);
    editor->setSelectedLayer(editor->edit().layers[1].id);
    // Without this the layers, the background mask and the new layer mask could share one undo
    // step, and the undo below would take back too much.
    closeBurst();

    // The selection covers the upper left quarter of the second layer, which spans 120 to 180 by
    // 70 to 130. Both points read below lie within the layer, given in canvas coordinates.
    editor->setSelection(rect(120, 70, 30, 30));
    Actions::maskSelection(*editor, false);
    EXPECT_EQ(editor->edit().backgroundMaskID, background);
    EXPECT_FALSE(editor->edit().layers[0].maskID.has_value());
    ASSERT_TRUE(editor->edit().layers[1].maskID.has_value());
    const QImage mask = stored(*editor->edit().layers[1].maskID);
    EXPECT_EQ(grey(mask, 135, 85), 255);
    EXPECT_EQ(grey(mask, 170, 120), 0);

    editor->undo();
    EXPECT_FALSE(editor->edit().layers[1].maskID.has_value());
    EXPECT_EQ(editor->edit().backgroundMaskID, background);
}

TEST_F(PhotoSelectionActionsTest, AnUnusableSelectionMasksNothingAndStays)
{
    // Two lasso points enclose no area, and the mask's id has no bitmap in the assets. Inverting
    // is tried as well, because the inverse of an empty area would otherwise be the whole picture.
    const std::vector<PhotoSelection> unusable{
        PhotoSelection{PhotoSelection::Lasso{{{10, 10}, {50, 50}}}},
        PhotoSelection{PhotoSelection::Mask{QUuid::createUuid()}},
    };
    for (const PhotoSelection& selection : unusable) {
        editor->setSelection(selection);
        for (const bool invert : {false, true})
            Actions::maskSelection(*editor, invert);
        EXPECT_EQ(editor->edit(), PhotoEdit());
        EXPECT_EQ(editor->selection(), selection);
    }
}

TEST_F(PhotoSelectionActionsTest, ALayerViaCopyOfARectangleLiesWhereTheRectangleWas)
{
    // A red layer over part of the rectangle is copied with the picture.
    addLayer(shape({100, 40}, {20, 20}, 0xFF0000));
    editor->setLayerTool(PhotoLayerTool::rect);
    editor->setSelection(rect(10, 20, 100, 50));
    closeBurst();

    recordThinking();
    QCoro::Task<> copying = Actions::layerViaCopy(editor.get());
    ASSERT_TRUE(spinUntil([&] { return copying.isReady(); }));
    EXPECT_EQ(thoughts, (QStringList{u"Copying…"_s, QString()}));
    ASSERT_EQ(editor->edit().layers.size(), 2u);
    // This refers into the editor's current edit, so everything read through it comes before the
    // undo at the end. The copy is last in the list, above the red layer.
    const PhotoLayer& copy = editor->edit().layers[1];
    EXPECT_EQ(copy.name, u"Copy"_s);
    // The middle of the rectangle is 10 + 100 / 2 = 60 across and 20 + 50 / 2 = 45 down.
    EXPECT_EQ(copy.center, (PhotoPoint{60, 45}));
    EXPECT_EQ(copy.size, (PhotoSize{100, 50}));
    EXPECT_EQ(copy.rotation, 0);
    EXPECT_EQ(copy.opacity, 1);
    EXPECT_FALSE(copy.maskID.has_value());
    EXPECT_EQ(editor->selectedLayer(), copy.id);
    EXPECT_EQ(editor->layerTool(), PhotoLayerTool::move);
    EXPECT_FALSE(editor->selection().has_value());

    const QImage bitmap = stored(std::get<PhotoLayer::Image>(copy.kind).asset);
    ASSERT_EQ(bitmap.size(), QSize(100, 50));
    // Canvas (x, y) is the copy's (x − 10, y − 20).
    const QColor red = bitmap.pixelColor(100 - 10, 40 - 20);
    EXPECT_GT(red.red(), 240);
    EXPECT_LT(red.green(), 15);
    // Canvas (60, 60) is 15 pixels from the disc's centre, well inside its radius of 30. (105,
    // 65), read below, is clear of the disc and lies under the red layer's lower edge at 50, so it
    // shows the ground.
    const QColor disc = bitmap.pixelColor(60 - 10, 60 - 20);
    EXPECT_LT(qGray(disc.rgb()), 60);
    EXPECT_EQ(disc.alpha(), 255);
    EXPECT_NEAR(bitmap.pixelColor(105 - 10, 65 - 20).red(), kGround.red(), 2);

    editor->undo();
    EXPECT_EQ(editor->edit().layers.size(), 1u) << "the copy is one undo step";
}

TEST_F(PhotoSelectionActionsTest, ACopyOfTheSubjectCoversTheCanvasClearOutsideIt)
{
    useDiscMasker();
    QCoro::Task<> finding = Actions::findSubject(editor.get());
    ASSERT_TRUE(spinUntil([&] { return editor->selection().has_value(); }));
    QCoro::Task<> copying = Actions::layerViaCopy(editor.get());
    // The search and the copy each have a busy text, so the wait asks for the layer itself as well
    // as for quiet.
    ASSERT_TRUE(spinUntil([&] { return idle() && !editor->edit().layers.empty(); }));
    const PhotoLayer& copy = editor->edit().layers.front();
    EXPECT_EQ(copy.center, (PhotoPoint{kWidth / 2.0, kHeight / 2.0}));
    EXPECT_EQ(copy.size, (PhotoSize{kWidth, kHeight}));
    const QImage bitmap = stored(std::get<PhotoLayer::Image>(copy.kind).asset);
    EXPECT_EQ(bitmap.pixelColor(60, 75).alpha(), 255);
    EXPECT_EQ(bitmap.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(bitmap.pixelColor(150, 100).alpha(), 0);
}

TEST_F(PhotoSelectionActionsTest, ACopyOfOnePixelOrLessAddsNoLayerAndKeepsTheSelection)
{
    // The lasso is a flat line, the first rectangle is half a pixel high, and the second starts at
    // x = 199, so that only one column of its 50 lies on the canvas.
    const std::vector<PhotoSelection> thin{
        PhotoSelection{PhotoSelection::Lasso{{{10, 10.5}, {60, 10.5}, {120, 10.5}}}},
        rect(30, 30, 80, 0.5),
        rect(kWidth - 1, 10, 50, 50),
    };
    for (const PhotoSelection& selection : thin) {
        editor->setSelection(selection);
        QCoro::Task<> copying = Actions::layerViaCopy(editor.get());
        // No new layer will appear to wait for, so the pool is drained before the busy text is
        // checked.
        workPool().waitForDone();
        ASSERT_TRUE(spinUntil([&] { return idle(); }));
        EXPECT_TRUE(editor->edit().layers.empty());
        EXPECT_EQ(editor->selection(), selection);
    }
}

TEST_F(PhotoSelectionActionsTest, WorkWhoseEditorWentMeanwhileLeavesNothingBehind)
{
    useDiscMasker();
    editor->setSelection(rect(10, 20, 100, 50));
    QCoro::Task<> copying = Actions::layerViaCopy(editor.get());
    QCoro::Task<> finding = Actions::findSubject(editor.get());
    // A weak pointer watches the assets without keeping them alive. Once the editor is gone and
    // both tasks have ended, it can only still be valid if something in them held on to the
    // assets.
    const std::weak_ptr<const PhotoAssets> assets = editor->sharedAssets();
    editor.reset();
    ASSERT_TRUE(spinUntil([&] { return copying.isReady() && finding.isReady(); }));
    EXPECT_TRUE(assets.expired()) << "the work let go of the assets it read";
}

TEST_F(PhotoSelectionActionsTest, OverlappingWorkKeepsTheBadgeOfTheOneStillRunning)
{
    // Each start hands out a number, and ending work takes that number. Ending the older search
    // must therefore not clear the text of the copy that began after it.
    const quint64 search = editor->beginThinking(u"Finding the subject…"_s);
    const quint64 copy = editor->beginThinking(u"Copying…"_s);
    editor->endThinking(search);
    EXPECT_EQ(editor->thinking(), u"Copying…"_s);
    editor->endThinking(copy);
    EXPECT_TRUE(editor->thinking().isEmpty());
}

TEST(PhotoMaskCombination, EveryPixelIsOldTimesNewWithTheNewStretchedOverTheOld)
{
    QImage old(4, 2, QImage::Format_Grayscale8);
    old.fill(QColor(200, 200, 200));
    old.setPixel(3, 1, qRgb(255, 255, 255));
    // Stretched to 4 × 2, the new mask is white on the left and black on the right. The corners
    // give 200 × 255 / 255 = 200 and 255 × 0 / 255 = 0; the middle columns are not checked, as
    // they depend on how the stretching blends. A null mask on either side gives no result.
    QImage fresh(2, 1, QImage::Format_Grayscale8);
    fresh.setPixel(0, 0, qRgb(255, 255, 255));
    fresh.setPixel(1, 0, qRgb(0, 0, 0));
    const std::optional<QImage> product = Actions::combineMasks(old, fresh);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->size(), QSize(4, 2));
    EXPECT_EQ(grey(*product, 0, 0), 200);
    EXPECT_EQ(grey(*product, 3, 1), 0);
    EXPECT_FALSE(Actions::combineMasks(QImage(), fresh));
    EXPECT_FALSE(Actions::combineMasks(old, QImage()));
}

} // namespace
} // namespace tarnwick
