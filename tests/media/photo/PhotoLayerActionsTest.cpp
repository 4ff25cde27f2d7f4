/*
 * Checks the actions that build, add, copy, reorder, restyle and remove photo layers, by running
 * them on a real editor and reading its edit back. Tests that need a canvas use loaded(), which
 * opens a solid picture; tests about the layer list alone use over(), which sets the layers
 * without loading anything. Both replace the fixture's one editor, and layers() reads from
 * whichever is current. Pictures are read on the worker pool, so those tests let the pool and the
 * event loop run before they look.
 */
#include "media/photo/PhotoLayerActions.h"

#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayers.h"
#include "media/photo/PhotoText.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/PipeRead.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

namespace Actions = PhotoLayerActions;
using test::spinUntil;

// Each call makes a new id, so two layers alike in all else still differ. The 40 by 30 size is
// fixed and not measured, so a text layer built here has its true size only after a style change
// has gone through applyTextStyle.
PhotoLayer named(const QString& name, PhotoLayer::Kind kind, PhotoPoint center = {100, 80})
{
    PhotoLayer layer;
    layer.id = QUuid::createUuid();
    layer.name = name;
    layer.kind = std::move(kind);
    layer.center = center;
    layer.size = {40, 30};
    return layer;
}

PhotoLayer::TextStyle words(const QString& text)
{
    PhotoLayer::TextStyle style;
    style.text = text;
    style.font = u"DejaVu Sans"_s;
    style.size = 40;
    return style;
}

// Only the fill is set, so a test can clear it and add a stroke and see both changes.
PhotoLayer::ShapeStyle box(bool ellipse = false)
{
    PhotoLayer::ShapeStyle style;
    style.ellipse = ellipse;
    style.fillHex = 0x101014;
    return style;
}

class PhotoLayerActionsTest : public test::TempFolderTest {
protected:
    void TearDown() override
    {
        // Reads still on the pool finish first, then their queued results are delivered while the
        // fixture's editor, if it has not been reset, still exists.
        workPool().waitForDone();
        QCoreApplication::processEvents();
    }

    // An editor over a loaded picture of the size (its canvas), with a
    // renderer that only answers, so loading is all that takes time.
    PhotoEditorController& loaded(int width, int height)
    {
        const QUrl file = fileURL(temp.file(u"base.png"_s, test::solidPicture(width, height, Qt::darkCyan, "png")));
        // Assigning destroys the previous editor, so a reference returned by an earlier call ends
        // here.
        editor = std::make_unique<PhotoEditorController>(
            file, PhotoEditorController::Host{},
            [](const PhotoEdit&, const QImage&, const PhotoAssets&, double) -> std::optional<QImage> {
                return QImage(4, 4, QImage::Format_RGBA8888);
            });
        editor->load();
        // Waits for the source rather than the preview, since the source's size is the canvas the
        // layer sizes are worked out from.
        EXPECT_TRUE(spinUntil([&] { return !editor->source().isNull(); }));
        return *editor;
    }
    // An editor without a picture, over layers given by the test.
    PhotoEditorController& over(std::vector<PhotoLayer> layers)
    {
        editor = std::make_unique<PhotoEditorController>(QUrl());
        PhotoEdit edit;
        edit.layers = std::move(layers);
        editor->setEdit(edit);
        return *editor;
    }
    // The list belongs to the editor's edit, so a reference into it is to be used before the next
    // action changes that edit.
    const std::vector<PhotoLayer>& layers() const { return editor->edit().layers; }
    QUrl file(const QString& name, const QByteArray& bytes) { return fileURL(temp.file(name, bytes)); }

    std::unique_ptr<PhotoEditorController> editor;
};

TEST_F(PhotoLayerActionsTest, NewTextAndShapesTakeTheirSizesFromTheCanvas)
{
    // Both sizes follow the canvas's shorter side: text takes 8 % of it, rounded, and at least 24;
    // shapes take 35 %. For 4000 by 3000 that is 240 and 1050. For 200 by 150 the text would be 12
    // and is raised to 24, while the shape stays at 52.5, with no least size.
    const struct {
        QSize canvas;
        double textSize;
        double side;
    } cases[] = {
        {{4000, 3000}, 240, 1050},
        {{200, 150}, 24, 52.5},
        {{1000, 313}, 25, 109.55}, // 25.04 rounds down, above the least 24
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.canvas.width());
        // Halved as doubles, so an odd side keeps its half: 313 gives 156.5, and the layers must
        // not round it.
        const PhotoPoint middle{each.canvas.width() / 2.0, each.canvas.height() / 2.0};
        const PhotoLayer text = Actions::textLayer(each.canvas);
        const auto* style = std::get_if<PhotoLayer::TextStyle>(&text.kind);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->size, each.textSize);
        EXPECT_EQ(style->text, u"Text"_s);
        EXPECT_EQ(style->font, u"Helvetica Neue"_s) << "kept by name, drawn through the fallback";
        EXPECT_TRUE(style->bold);
        EXPECT_EQ(style->colorHex, 0xFFFFFFu);
        EXPECT_EQ(text.name, u"Text"_s);
        EXPECT_EQ(text.center, middle);
        // The text's extent depends on the fonts installed, so the expected size comes from the
        // renderer and not from a fixed number.
        const QSizeF measured = PhotoRenderer::textSize(*style);
        EXPECT_EQ(text.size, (PhotoSize{measured.width(), measured.height()}));
        EXPECT_GT(text.size.width, each.textSize) << "four letters are wider than one em";

        for (const bool ellipse : {false, true}) {
            const PhotoLayer shape = Actions::shapeLayer(each.canvas, ellipse);
            const auto* look = std::get_if<PhotoLayer::ShapeStyle>(&shape.kind);
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->ellipse, ellipse);
            EXPECT_EQ(shape.name, ellipse ? u"Ellipse"_s : u"Rectangle"_s);
            // Compared with a tolerance, since 35 % of 313 has no exact binary value.
            EXPECT_DOUBLE_EQ(shape.size.width, each.side);
            EXPECT_DOUBLE_EQ(shape.size.height, each.side);
            EXPECT_EQ(shape.center, middle);
            EXPECT_EQ(look->fillHex, std::optional<std::uint32_t>(0xF0912C));
            EXPECT_EQ(look->strokeHex, std::nullopt);
            EXPECT_EQ(look->strokeWidth, 8);
            EXPECT_EQ(look->corner, 0);
            EXPECT_EQ(shape.opacity, 1);
            EXPECT_EQ(shape.blend, PhotoLayer::Blend::normal);
            EXPECT_TRUE(shape.visible);
        }
    }
    EXPECT_NE(Actions::textLayer({10, 10}).id, Actions::textLayer({10, 10}).id) << "every layer its own id";
}

TEST_F(PhotoLayerActionsTest, APictureFitsInSixtyPercentOfTheCanvasAndIsNeverEnlarged)
{
    // On this canvas the 60 % box is 2400 by 1800, and the tighter side sets the scale. 2000 by
    // 2000 shrinks by 0.9 to 1800 by 1800, and 8000 by 1000 by 0.3 to 2400 by 300. 500 by 400
    // could grow 4.5 times but is held at its own size.
    const struct {
        QSize bitmap;
        PhotoSize size;
    } cases[] = {
        {{2000, 2000}, {1800, 1800}},
        {{500, 400}, {500, 400}},
        {{8000, 1000}, {2400, 300}},
    };
    const QUuid asset = QUuid::createUuid();
    for (const auto& each : cases) {
        const PhotoLayer layer = Actions::imageLayer(u"Logo"_s, asset, each.bitmap, {4000, 3000}, {10, 20});
        EXPECT_EQ(layer.size, each.size) << each.bitmap.width();
        EXPECT_EQ(layer.center, (PhotoPoint{10, 20}));
        EXPECT_EQ(std::get<PhotoLayer::Image>(layer.kind).asset, asset);
    }
}

TEST_F(PhotoLayerActionsTest, DroppedPicturesLieTwentyFourApartSkippingTheUnreadableAndTheLastIsSelected)
{
    PhotoEditorController& photo = loaded(400, 300);
    // A tool other than move, so that the switch made by adding layers can be seen.
    photo.setLayerTool(PhotoLayerTool::lasso);
    const QString pipe = temp / u"stream.png"_s;
    // Opening a pipe for reading blocks until somebody opens it for writing. Its .png name means
    // the extension cannot give it away.
    ASSERT_TRUE(test::makePipe(pipe));
    const QList<QUrl> dropped{
        file(u"first shot.final.png"_s, test::solidPicture(100, 80, Qt::red, "png")),
        file(u"broken.jpg"_s, "no picture at all"),
        file(u"third.jpg"_s, test::solidPicture(50, 40, Qt::blue, "jpeg")),
        fileURL(pipe),
    };
    QCoro::Task<> adding = Actions::addImageLayers(&photo, dropped, {100, 100});
    // The pool has to drain with the pipe among the files; a reader stuck on it would keep
    // waitForDone() from returning.
    ASSERT_TRUE(test::answeredWithoutWaiting(pipe, [&] {
        workPool().waitForDone();
        return true;
    }));
    ASSERT_TRUE(spinUntil([&] { return layers().size() == 2; }));
    // Another turn of the event loop gives a layer too many the chance to turn up before the count
    // is checked again.
    QCoreApplication::processEvents();
    ASSERT_EQ(layers().size(), 2u) << "a pipe is skipped, never read";
    // Only the last extension is dropped; the dot inside the name stays.
    EXPECT_EQ(layers()[0].name, u"first shot.final"_s);
    EXPECT_EQ(layers()[0].center, (PhotoPoint{100, 100}));
    EXPECT_EQ(layers()[0].size, (PhotoSize{100, 80}));
    EXPECT_EQ(layers()[1].name, u"third"_s);
    // The offset follows the position in the dropped list, not the number of layers made: the
    // third file has index 2, so 100 + 2 × 24 = 148.
    EXPECT_EQ(layers()[1].center, (PhotoPoint{148, 148})) << "the unreadable second still takes its place";
    EXPECT_EQ(photo.selectedLayer(), layers()[1].id);
    EXPECT_EQ(photo.layerTool(), PhotoLayerTool::move);
    // The layer holds just the asset's id and the pixels lie in the editor's assets, so the stored
    // bitmap is looked up through that id.
    const std::optional<QImage> stored = photo.assets().image(std::get<PhotoLayer::Image>(layers()[1].kind).asset);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), QSize(50, 40));

    photo.undo();
    EXPECT_TRUE(layers().empty()) << "the drop is one undo step";
}

TEST_F(PhotoLayerActionsTest, AHugePictureIsStoredAtSixThousandPixelsOnItsLongSide)
{
    PhotoEditorController& photo = loaded(400, 300);
    const QUrl huge = file(u"huge.jpg"_s, test::solidPicture(9000, 6000, Qt::darkGreen, "jpeg"));
    QCoro::Task<> adding = Actions::addImageLayers(&photo, {huge}, {200, 150});
    ASSERT_TRUE(spinUntil([&] { return layers().size() == 1; }));
    const std::optional<QImage> stored = photo.assets().image(std::get<PhotoLayer::Image>(layers()[0].kind).asset);
    ASSERT_TRUE(stored);
    // The long side goes from 9000 to 6000, a factor of two thirds, which takes 6000 to 4000.
    EXPECT_EQ(stored->size(), QSize(6000, 4000));
    // The size on the canvas is worked out apart from the stored pixels: the box is 240 by 180,
    // the width is the tighter side, and 4000 × 240 / 6000 = 160.
    EXPECT_EQ(layers()[0].size, (PhotoSize{240, 160})) << "60 % of the 400-pixel canvas";
}

TEST_F(PhotoLayerActionsTest, AnEditorGoneBeforeThePicturesAreReadAddsNothing)
{
    PhotoEditorController& photo = loaded(40, 30);
    const QUrl small = file(u"a.png"_s, test::solidPicture(10, 10, Qt::red, "png"));
    QCoro::Task<> adding = Actions::addImageLayers(&photo, {small}, {0, 0});
    // The event loop has not run since the task was started, so the read's result can only reach
    // it after the editor is gone. The reference above dangles from here on and must not be used.
    editor.reset();
    workPool().waitForDone();
    QCoreApplication::processEvents();
    // The task has to run to its end without the editor, not stay suspended waiting for it.
    EXPECT_TRUE(adding.isReady());
}

TEST_F(PhotoLayerActionsTest, ACopyLiesAboveItsLayerMovedByTwentyFourAndIsSelectedWithTheToolKept)
{
    const QUuid mask = QUuid::createUuid();
    PhotoLayer logo = named(u"Logo"_s, PhotoLayer::Image{QUuid::createUuid()});
    logo.maskID = mask;
    const PhotoLayer other = named(u"Caption"_s, words(u"Hello"_s));
    PhotoEditorController& photo = over({logo, other});
    // Set beforehand so that keeping the tool differs visibly from the switch to move that adding
    // makes further down.
    photo.setLayerTool(PhotoLayerTool::rect);
    Actions::duplicateLayer(photo, 0);
    ASSERT_EQ(layers().size(), 3u);
    // Index 1 is right above the original at 0, which pushes the caption to 2. The centre moves
    // from (100, 80) to (124, 104).
    const PhotoLayer& copy = layers()[1];
    EXPECT_EQ(copy.name, u"Logo copy"_s);
    EXPECT_NE(copy.id, logo.id);
    EXPECT_EQ(copy.center, (PhotoPoint{124, 104}));
    EXPECT_EQ(copy.kind, logo.kind) << "the same bitmap";
    // Layer and copy point to one mask id as well as one asset id; neither is duplicated.
    EXPECT_EQ(copy.maskID, mask);
    EXPECT_EQ(layers()[2].id, other.id);
    EXPECT_EQ(photo.selectedLayer(), copy.id);
    EXPECT_EQ(photo.layerTool(), PhotoLayerTool::rect);

    // There is no picture and so no canvas here, yet the text layer must still get a width. It
    // goes on top, at the end of the list.
    Actions::addTextLayer(photo);
    EXPECT_EQ(photo.layerTool(), PhotoLayerTool::move) << "adding takes the move tool";
    EXPECT_EQ(photo.selectedLayer(), layers().back().id);
    EXPECT_GT(layers().back().size.width, 0);
}

TEST_F(PhotoLayerActionsTest, ReorderingSwapsWithANeighbourAndStopsAtBothEnds)
{
    const PhotoLayer a = named(u"a"_s, box()), b = named(u"b"_s, box()), c = named(u"c"_s, box());
    PhotoEditorController& photo = over({a, b, c});
    photo.setSelectedLayer(b.id);
    auto order = [&] {
        QString names;
        for (const PhotoLayer& layer : layers())
            names += layer.name;
        return names;
    };
    // The steps build on each other, each starting from the order the one before left. The end of
    // the list is the top. The first three must change nothing; then abc becomes acb, goes back to
    // abc and ends as bac.
    const struct {
        std::size_t index;
        int by;
        const char* after;
    } steps[] = {
        {2, +1, "abc"}, // forward on the top
        {0, -1, "abc"}, // backward on the bottom
        {7, -1, "abc"}, // an index gone
        {1, +1, "acb"},
        {2, -1, "abc"},
        {0, +1, "bac"},
    };
    for (const auto& step : steps) {
        Actions::moveLayer(photo, step.index, step.by);
        EXPECT_EQ(order(), QString::fromLatin1(step.after)) << step.index << " by " << step.by;
    }
    // The selection is an id and not an index, so it still names b after b has moved from position
    // 1 to 0.
    EXPECT_EQ(photo.selectedLayer(), b.id) << "the selection stays";
}

TEST_F(PhotoLayerActionsTest, DeletingClearingAndTheLookResetTouchOnlyWhatTheySay)
{
    // Fields the reset must leave alone are given unusual values too, so that a reset reaching too
    // far shows in the comparison.
    PhotoLayer turned = named(u"Turned"_s, box());
    turned.opacity = 0.3;
    turned.blend = PhotoLayer::Blend::softLight;
    turned.rotation = 33;
    turned.center = {310, 90};
    turned.size = {77, 55};
    turned.visible = false;
    turned.maskID = QUuid::createUuid();
    const PhotoLayer plain = named(u"Plain"_s, box());
    PhotoEditorController& photo = over({plain, turned});

    Actions::resetLayerLook(photo, 1);
    PhotoLayer expected = turned;
    expected.opacity = 1;
    expected.blend = PhotoLayer::Blend::normal;
    expected.rotation = 0;
    EXPECT_EQ(layers()[1], expected) << "place, size, visibility and mask stay";
    EXPECT_EQ(layers()[0], plain);

    photo.setSelectedLayer(plain.id);
    Actions::deleteLayer(photo, 0);
    ASSERT_EQ(layers().size(), 1u);
    EXPECT_EQ(layers()[0].id, turned.id);
    // Deleting the selected layer has to clear the selection, or it would name an id no longer in
    // the list.
    EXPECT_EQ(photo.selectedLayer(), std::nullopt);
    // An index past the end is ignored.
    Actions::deleteLayer(photo, 4);
    EXPECT_EQ(layers().size(), 1u);

    PhotoEdit cut = photo.edit();
    // With the background hidden or masked and no layers left, the canvas could end up empty, so
    // clearing must bring the background back whole.
    cut.backgroundVisible = false;
    cut.backgroundMaskID = QUuid::createUuid();
    photo.setEdit(cut);
    photo.setSelectedLayer(turned.id);
    Actions::clearLayers(photo);
    EXPECT_TRUE(layers().empty());
    EXPECT_TRUE(photo.edit().backgroundVisible);
    EXPECT_EQ(photo.edit().backgroundMaskID, std::nullopt);
    EXPECT_EQ(photo.selectedLayer(), std::nullopt);
}

TEST_F(PhotoLayerActionsTest, ATextChangeRenamesToTwentyFourCharactersAndMeasuresAboutTheCentre)
{
    const PhotoLayer caption = named(u"Caption"_s, words(u"Hi"_s), {500, 300});
    const PhotoLayer shape = named(u"Shape"_s, box());
    PhotoEditorController& photo = over({caption, shape});
    // Both lambdas read the layer afresh at each call, so they follow the changes made between the
    // checks.
    auto text = [&] { return std::get<PhotoLayer::TextStyle>(layers()[0].kind); };
    auto measured = [&] {
        const QSizeF size = PhotoRenderer::textSize(text());
        return PhotoSize{size.width(), size.height()};
    };

    // Thirty characters, the first an "e" with a combining accent: two code
    // points, one character.
    const QString thirty = u"e\u0301"_s + u"abcdefghijklmnopqrstuvwxyz123"_s;
    ASSERT_EQ(PhotoText::characterCount(thirty), 30);
    Actions::applyTextStyle(photo, 0, [&](PhotoLayer::TextStyle& style) { style.text = thirty; });
    EXPECT_EQ(layers()[0].name, u"e\u0301"_s + u"abcdefghijklmnopqrstuvw"_s);
    EXPECT_EQ(PhotoText::characterCount(layers()[0].name), 24);
    EXPECT_EQ(layers()[0].size, measured());
    EXPECT_EQ(layers()[0].center, (PhotoPoint{500, 300}));
    const double wide = layers()[0].size.width;

    // The changes add up, since each runs on the style the one before left, so the order of the
    // rows matters: the font change is measured at size 80 and in bold.
    const struct {
        const char* what;
        std::function<void(PhotoLayer::TextStyle&)> change;
        bool resizes;
    } changes[] = {
        {"size", [](PhotoLayer::TextStyle& style) { style.size = 80; }, true},
        {"bold", [](PhotoLayer::TextStyle& style) { style.bold = true; }, true},
        {"font", [](PhotoLayer::TextStyle& style) { style.font = u"DejaVu Sans Mono"_s; }, true},
        {"colour", [](PhotoLayer::TextStyle& style) { style.colorHex = 0x3A698A; }, false},
    };
    double before = wide;
    for (const auto& each : changes) {
        SCOPED_TRACE(each.what);
        // Puts a name of its own on the layer first; otherwise a style change that left the name
        // alone would look the same as one that renamed it.
        photo.setEdit([&] {
            PhotoEdit renamed = photo.edit();
            renamed.layers[0].name = u"Renamed"_s;
            return renamed;
        }());
        Actions::applyTextStyle(photo, 0, each.change);
        EXPECT_EQ(layers()[0].size, measured());
        EXPECT_EQ(layers()[0].name, u"e\u0301"_s + u"abcdefghijklmnopqrstuvw"_s) << "named from the text again";
        if (each.resizes) {
            EXPECT_NE(layers()[0].size.width, before);
        } else {
            // A colour has no part in the measuring, so the width must be exactly the last one.
            EXPECT_EQ(layers()[0].size.width, before);
        }
        before = layers()[0].size.width;
        EXPECT_EQ(layers()[0].center, (PhotoPoint{500, 300}));
    }
    EXPECT_EQ(text().colorHex, 0x3A698Au);
    EXPECT_EQ(text().font, u"DejaVu Sans Mono"_s);

    Actions::applyTextStyle(photo, 0, [](PhotoLayer::TextStyle& style) { style.text.clear(); });
    EXPECT_EQ(layers()[0].name, u"e\u0301"_s + u"abcdefghijklmnopqrstuvw"_s) << "an empty text keeps the name";
    EXPECT_EQ(layers()[0].size, measured()) << "measured as one space";
    // Even at the doubled size, one space is narrower than the thirty characters were at 40.
    EXPECT_LT(layers()[0].size.width, wide);

    // The wrong kind or an index gone: nothing.
    const PhotoEdit now = photo.edit();
    Actions::applyTextStyle(photo, 1, [](PhotoLayer::TextStyle& style) { style.text = u"x"_s; });
    Actions::applyTextStyle(photo, 2, [](PhotoLayer::TextStyle& style) { style.text = u"x"_s; });
    Actions::applyShapeStyle(photo, 0, [](PhotoLayer::ShapeStyle& style) { style.corner = 9; });
    Actions::removeMask(photo, 9);
    EXPECT_EQ(photo.edit(), now);
}

TEST_F(PhotoLayerActionsTest, AShapeChangeKeepsSizeAndNameAndRemovingAMaskClearsOnlyTheMask)
{
    PhotoLayer shape = named(u"Badge"_s, box());
    shape.maskID = QUuid::createUuid();
    PhotoEditorController& photo = over({shape});
    Actions::applyShapeStyle(photo, 0, [](PhotoLayer::ShapeStyle& style) {
        style.strokeHex = 0xFFFFFF;
        style.fillHex.reset();
    });
    // Refers into the editor's edit, so it is read before the mask is removed.
    const auto& look = std::get<PhotoLayer::ShapeStyle>(layers()[0].kind);
    EXPECT_EQ(look.strokeHex, std::optional<std::uint32_t>(0xFFFFFF));
    EXPECT_EQ(look.fillHex, std::nullopt);
    // A shape is not measured from its style as a text is, so a new stroke leaves the 40 by 30 as
    // it was.
    EXPECT_EQ(layers()[0].size, shape.size);
    EXPECT_EQ(layers()[0].name, u"Badge"_s);

    Actions::removeMask(photo, 0);
    PhotoLayer expected = layers()[0];
    EXPECT_EQ(expected.maskID, std::nullopt);
    // With the mask and the style put back by hand, the layer must equal the original, which
    // proves the remaining fields untouched without listing them.
    expected.maskID = shape.maskID;
    expected.kind = shape.kind;
    EXPECT_EQ(expected, shape);
}

} // namespace
} // namespace tarnwick
