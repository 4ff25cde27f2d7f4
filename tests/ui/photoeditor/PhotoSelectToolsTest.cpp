/*
 * Drives the selection tools and layers of the photo editor with synthetic mouse and drop events,
 * then checks the editor's state and, for the overlay, the painted pixels. A test opens a picture
 * first, because the accessors for the canvas, panel and section all go through the view that this
 * creates. Events then go to the layer canvas or to a button, settle() lets the interface catch
 * up, and the result is read back through editor(). Subject search and dropped files finish later,
 * so those tests spin on a condition before they look.
 */
#include "ui/photoeditor/SelectSection.h"

#include "media/photo/PhotoLayerActions.h"
#include "media/photo/PhotoSelectionActions.h"
#include "ui/kit/SheetButton.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/LayerList.h"
#include "ui/photoeditor/LayerArrangement.h"
#include "ui/photoeditor/LayerOverlay.h"
#include "ui/photoeditor/PanelColumn.h"
#include "ui/photoeditor/PhotoCanvas.h"
#include "ui/photoeditor/PhotoEditorFixture.h"
#include "ui/photoeditor/PhotoTopBar.h"
#include "ui/photoeditor/SheetSymbolButton.h"
#include "ui/kit/ThemeText.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QThreadPool>

#include "platform/threads/WorkPool.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Weight = SheetButtonStyle::Weight;

// The dark pixels of what it is shown: the fixture picture's disc.
class DarkMasker : public SubjectMasker {
public:
    // Returns a mask for any picture, even one without a dark pixel, so a search with this masker
    // does not end as "no subject".
    std::optional<QImage> mask(const QImage& bitmap) const override
    {
        QImage found(bitmap.size(), QImage::Format_Grayscale8);
        // Each pixel must be written, since a new QImage holds uninitialised memory. setPixel
        // takes a colour for this format: a grey of 59 gives 255 in the mask, a grey of 60 gives
        // 0.
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                found.setPixel(x, y, qGray(bitmap.pixel(x, y)) < 60 ? 0xFFFFFFFF : 0xFF000000);
        return found;
    }
};

// The real editor as the window's sheet over a picture of the fixture, on
// its Layers panel, driven by the pointer in view points.
class PhotoSelectToolsTest : public test::PhotoEditorTest {
protected:
    void openPicture(int width, int height)
    {
        open(picture(u"sea.png"_s, width, height), nullptr, 1200, 800);
        // The panel has to be switched before panel() or section() is used, because both cast the
        // column's current panel to LayersPanel and dereference the result.
        editor().setPanel(PhotoPanel::layers);
        settle();
    }
    void TearDown() override
    {
        // Background jobs end first, then settle() handles what they left for the interface, and
        // only then does the base class take the editor down. In another order a late result could
        // meet a destroyed view.
        workPool().waitForDone();
        settle();
        PhotoEditorTest::TearDown();
    }
    LayerCanvas& host() const { return view->canvas().layers(); }
    LayersPanel& panel() const { return *qobject_cast<LayersPanel*>(view->column().panel()); }
    SelectSection& section() const { return *qobject_cast<SelectSection*>(panel().selectSection().content()); }
    // Rounds to whole view points, as mouse events need. A test that compares exactly must
    // therefore convert the rounded point back with toCanvas() instead of using the canvas point
    // it began with.
    QPoint viewPoint(PhotoPoint canvas) const { return host().toView(canvas).toPoint(); }
    // A press, moves through the points and a release, in view points.
    void drag(QPoint from, const std::vector<QPoint>& through)
    {
        // With no points in `through` this is a plain click: press and release at `from`, with no
        // move between. Otherwise the release happens at the last point.
        QTest::mousePress(&host(), Qt::LeftButton, {}, from);
        for (const QPoint& point : through)
            QTest::mouseMove(&host(), point);
        QTest::mouseRelease(&host(), Qt::LeftButton, {}, through.empty() ? from : through.back());
        settle();
    }
    const std::vector<PhotoLayer>& layers() const { return editor().edit().layers; }
    // The canvas as the user sees it: the picture with the overlay on it.
    QImage shown() const { return view->canvas().grab().toImage(); }
    static bool inked(const QColor& colour)
    {
        // The outline is black or white, so greys from 60 to 190 count as picture. A grey of 120
        // is not inked, 30 and 220 are.
        return qGray(colour.rgb()) < 60 || qGray(colour.rgb()) > 190;
    }
};

TEST_F(PhotoSelectToolsTest, ARectangleDragInViewPointsSelectsCanvasPixelsAtEveryScale)
{
    // The two sizes give different canvas scales in the same window, so mixing up view points and
    // picture pixels would show in at least one of them.
    for (const QSize size : {QSize(400, 300), QSize(2400, 1800)}) {
        SCOPED_TRACE(size.width());
        openPicture(size.width(), size.height());
        ASSERT_TRUE(host().isVisible());
        const double scale = host().scale();
        EXPECT_NEAR(scale, host().imageRect().width() / size.width(), 1e-9);
        editor().setLayerTool(PhotoLayerTool::rect);
        // The drag runs from bottom right to top left, so the rectangle must be normalised. For
        // 400 × 300 it goes from about (240, 150) to (80, 30), which gives x 80, y 30, width 160
        // and height 120.
        const QPoint from = viewPoint({size.width() * 0.6, size.height() * 0.5});
        const QPoint to = viewPoint({size.width() * 0.2, size.height() * 0.1});
        // The first move goes down and right, the second back past the start. Only the press and
        // the last point may shape the rectangle.
        drag(from, {from + QPoint(5, 5), to});
        ASSERT_TRUE(editor().selection().has_value());
        const auto* box = std::get_if<PhotoSelection::Rect>(&editor().selection()->area);
        ASSERT_NE(box, nullptr);
        // The expected corners come from the rounded mouse points, which is why a tolerance of
        // 1e-9 is enough at both scales.
        const PhotoPoint start = host().toCanvas(from);
        const PhotoPoint end = host().toCanvas(to);
        EXPECT_NEAR(box->rect.x, end.x, 1e-9);
        EXPECT_NEAR(box->rect.y, end.y, 1e-9);
        EXPECT_NEAR(box->rect.width, start.x - end.x, 1e-9);
        EXPECT_NEAR(box->rect.height, start.y - end.y, 1e-9);

        drag(from, {});
        EXPECT_FALSE(editor().selection().has_value()) << "a click clears";
        // Each size gets an editor of its own. The pointer is cleared so that it does not refer to
        // the deleted view when the next round opens its picture.
        delete view;
        view = nullptr;
    }
}

TEST_F(PhotoSelectToolsTest, TheMoveToolDragsALayerByTheCanvasWayAndItsCornerResizesIt)
{
    openPicture(1600, 1200);
    const double scale = host().scale();
    PhotoLayerActions::addShapeLayer(editor(), false);
    settle();
    // A copy, since the layer in the edit changes with the drag. A new layer stands at the front
    // of the list.
    const PhotoLayer added = layers().front();
    const QPoint centre = viewPoint(added.center);
    // The offset counts from the press, not from move to move: the steps end at (30, 20), so the
    // layer shifts by 30 / scale and 20 / scale, which is 60 and 40 canvas pixels at a scale of
    // 0.5.
    drag(centre, {centre + QPoint(10, 0), centre + QPoint(30, 20)});
    EXPECT_NEAR(layers().front().center.x, added.center.x + 30 / scale, 1e-6);
    EXPECT_NEAR(layers().front().center.y, added.center.y + 20 / scale, 1e-6);
    EXPECT_EQ(layers().front().size, added.size);

    // 12 view points off the bottom-right corner, outwards: a resize.
    const PhotoLayer moved = layers().front();
    const QPoint corner = viewPoint(moved.corners()[2]) + QPoint(8, 9);
    const QPoint centreNow = viewPoint(moved.center);
    // Twice the distance from the centre along the same line, so the size must double while the
    // centre stays. The tolerance of 0.02 absorbs the rounding of the centre to whole view points.
    const QPoint away = centreNow + 2 * (corner - centreNow);
    drag(corner, {away});
    EXPECT_NEAR(layers().front().size.width / moved.size.width, 2, 0.02);
    EXPECT_EQ(layers().front().center, moved.center);

    // Outside every layer: nothing selected, nothing moved.
    const PhotoEdit before = editor().edit();
    drag(viewPoint({20, 20}), {viewPoint({200, 200})});
    EXPECT_FALSE(editor().selectedLayer().has_value());
    EXPECT_EQ(editor().edit(), before);
}

TEST_F(PhotoSelectToolsTest, TheOverlayDrawsTheBoxHandlesAndDashedOutlineAndTheSubjectBadge)
{
    openPicture(800, 600);
    PhotoLayerActions::addShapeLayer(editor(), true);
    editor().setSelection(PhotoSelection{PhotoSelection::Rect{{40, 40, 200, 100}}});
    settle();
    // View points are used below as pixel positions in this image. That needs a device pixel ratio
    // of 1 and a layer canvas whose origin is that of the whole canvas.
    const QImage drawn = shown();
    const auto pixel = [&](QPointF at) { return drawn.pixelColor(at.toPoint()); };
    const PhotoLayer& layer = layers().front();
    // A handle's middle is white; the outline's pixels are black or white.
    EXPECT_EQ(pixel(host().toView(layer.corners()[0])), QColor(Qt::white));
    int black = 0;
    int white = 0;
    const double y = host().toView({0, 40}).y();
    // The selection's top edge runs from x 40 to 240 at y 40. The scan covers 60 to 220, which
    // keeps it 20 canvas pixels away from both corners. It counts colours and does not fix the
    // dash pattern.
    for (double x = host().toView({60, 0}).x(); x < host().toView({220, 0}).x(); x += 1) {
        const QColor ink = drawn.pixelColor(int(x), int(std::floor(y)));
        black += qGray(ink.rgb()) < 60;
        white += qGray(ink.rgb()) > 190;
    }
    EXPECT_GT(black, 10) << "the black line between the dashes";
    EXPECT_GT(white, 10) << "the white dashes";
    ASSERT_NE(view->layerOverlay().badge(), nullptr);
    // The badge exists from the start but stays hidden for a rectangle; a mask selection brings it
    // up.
    EXPECT_FALSE(view->layerOverlay().badge()->isVisible());

    editor().setSubjectMasker(std::make_shared<DarkMasker>());
    SheetButton& subject = section().subjectButton();
    // What shows while the search runs, however soon it ends.
    QStringList badges;
    bool enabledWhileBusy = false;
    // Connected before the click, because a quick search could be over before a polling test saw
    // it. The end of the search also raises this signal, with an empty text, and is skipped.
    QObject::connect(&editor(), &PhotoEditorController::thinkingChanged, &subject, [&] {
        if (editor().thinking().isEmpty())
            return;
        badges.append(view->canvas().busyBadge().text());
        // Once true it stays true, so a single moment with the button enabled during the search
        // fails the test.
        enabledWhileBusy = enabledWhileBusy || subject.isEnabled();
    });
    QTest::mouseClick(&subject, Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] {
        return editor().selection() && std::holds_alternative<PhotoSelection::Mask>(editor().selection()->area);
    }));
    // Exactly one text may appear in the whole run; a repeated or changed one would lengthen the
    // list.
    EXPECT_EQ(badges, QStringList{u"Finding the subject…"_s});
    EXPECT_FALSE(enabledWhileBusy);
    // Read before settle(), so the busy state must be over by the time the wait for the mask ends.
    EXPECT_TRUE(editor().thinking().isEmpty());
    EXPECT_TRUE(subject.isEnabled());
    settle();
    ASSERT_TRUE(editor().selection().has_value());
    EXPECT_TRUE(std::holds_alternative<PhotoSelection::Mask>(editor().selection()->area));
    CanvasCapsule& badge = *view->layerOverlay().badge();
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(badge.text(), u"Subject selected"_s);
    const QRectF frame = host().imageRect();
    EXPECT_NEAR(QRectF(badge.geometry()).center().x(), frame.center().x(), 1);
    // The badge is centred 16 points below the picture's top edge. Widget geometry is in whole
    // points, hence the tolerance of 1.
    EXPECT_NEAR(QRectF(badge.geometry()).center().y(), frame.top() + 16, 1);
    // The outline runs round the whole picture, not the subject.
    const QImage subjectShown = shown();
    int rows = 0;
    int outlined = 0;
    // Leaves out 40 points at the top and bottom, which keeps the badge and the corners out of the
    // count. Of 300 rows more than 200 must be inked on the left edge, and fewer than 100 in the
    // column 6 points further in.
    for (int y = int(frame.top()) + 40; y < int(frame.bottom()) - 40; ++y, ++rows)
        outlined += inked(subjectShown.pixelColor(int(std::floor(frame.left())), y));
    EXPECT_GT(outlined, rows * 2 / 3);
    int inside = 0;
    for (int y = int(frame.top()) + 40; y < int(frame.bottom()) - 40; ++y)
        inside += inked(subjectShown.pixelColor(int(frame.left()) + 6, y));
    EXPECT_LT(inside, rows / 3) << "the picture itself is no outline";

    PhotoSelectionActions::deselect(editor());
    settle();
    EXPECT_FALSE(badge.isVisible());
}

TEST_F(PhotoSelectToolsTest, WithoutASelectionOnlyTheToolsSubjectAndRemoveBackgroundWork)
{
    openPicture(400, 300);
    QStringList tips;
    // Tooltip and symbol are joined so that one comparison checks both along with the order of the
    // buttons.
    for (const SheetSymbolButton* tool : section().toolButtons()) {
        EXPECT_TRUE(tool->isEnabled());
        tips.append(tool->toolTip() + u' ' + tool->symbol());
    }
    EXPECT_EQ(tips, (QStringList{u"Move arrow.up.and.down.and.arrow.left.and.right"_s, u"Rectangle rectangle.dashed"_s,
                                 u"Ellipse circle.dashed"_s, u"Lasso lasso"_s}));
    EXPECT_TRUE(section().subjectButton().isEnabled());
    EXPECT_EQ(section().subjectButton().toolTip(), u"Find people and objects on the picture"_s);
    QStringList titles;
    QStringList enabled;
    for (const SheetButton* command : section().commandButtons()) {
        titles.append(command->text());
        if (command->isEnabled())
            enabled.append(command->text());
    }
    // The order matters beyond the look: other tests take Mask from index 1 and Deselect from
    // index 4.
    EXPECT_EQ(titles, (QStringList{u"Remove Background"_s, u"Mask Background"_s, u"Delete Selected"_s,
                                   u"Layer via Copy"_s, u"Deselect"_s}));
    EXPECT_EQ(enabled, QStringList{u"Remove Background"_s});

    editor().setSelection(PhotoSelection{PhotoSelection::Rect{{10, 10, 50, 50}}});
    settle();
    for (const SheetButton* command : section().commandButtons())
        EXPECT_TRUE(command->isEnabled()) << command->text().toStdString();
}

TEST_F(PhotoSelectToolsTest, TheMaskButtonNamesWhatTheListSelectsAndLeavesTheSelection)
{
    openPicture(400, 300);
    PhotoLayerActions::addTextLayer(editor());
    editor().setSelection(PhotoSelection{PhotoSelection::Rect{{10, 10, 50, 50}}});
    settle();
    const SheetButton& mask = *section().commandButtons()[1];
    // No row has been clicked yet, so adding the text layer has already selected it.
    EXPECT_EQ(mask.text(), u"Mask Layer"_s);
    auto& list = qobject_cast<LayerArrangement*>(panel().layersSection().content())->list();
    // The list has two rows: the text layer is row 0 and the background row 1. Clicks go to the
    // viewport, where an item view receives its mouse events. Choosing the background leaves no
    // layer selected.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(1).center());
    settle();
    EXPECT_EQ(editor().selectedLayer(), std::nullopt);
    EXPECT_EQ(mask.text(), u"Mask Background"_s);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(0).center());
    settle();
    EXPECT_EQ(mask.text(), u"Mask Layer"_s);
    EXPECT_EQ(editor().selection(), (PhotoSelection{PhotoSelection::Rect{{10, 10, 50, 50}}}));
}

TEST_F(PhotoSelectToolsTest, TheCurrentToolAloneIsPrimaryAndChoosingOneKeepsTheSelection)
{
    openPicture(400, 300);
    const PhotoSelection chosen{PhotoSelection::Ellipse{{30, 30, 100, 60}}};
    editor().setSelection(chosen);
    settle();
    const QList<SheetSymbolButton*>& tools = section().toolButtons();
    for (qsizetype index = 0; index < tools.size(); ++index) {
        // The second click lands on the tool that is already current, which must stay chosen and
        // not toggle off.
        for (int twice = 0; twice < 2; ++twice)
            QTest::mouseClick(tools[index], Qt::LeftButton);
        settle();
        // Ties the button order to kPhotoLayerTools; reordering one without the other fails here.
        EXPECT_EQ(editor().layerTool(), kPhotoLayerTools[std::size_t(index)]);
        for (qsizetype other = 0; other < tools.size(); ++other)
            EXPECT_EQ(tools[other]->weight(), other == index ? Weight::primary : Weight::normal) << index << other;
        EXPECT_EQ(editor().selection(), chosen);
    }
}

TEST_F(PhotoSelectToolsTest, TheSectionsResetAndDeselectBothDropTheSelectionAlone)
{
    openPicture(400, 300);
    PhotoLayerActions::addTextLayer(editor());
    const PhotoSelection chosen{PhotoSelection::Rect{{10, 10, 50, 50}}};
    for (QAbstractButton* dropping :
         {static_cast<QAbstractButton*>(panel().selectSection().resetButton()),
          static_cast<QAbstractButton*>(section().commandButtons()[4])}) {
        // Set anew in each round, since the button before has dropped it. The edit and the layer
        // are noted afterwards, so the comparison covers the click alone.
        editor().setSelection(chosen);
        settle();
        const PhotoEdit before = editor().edit();
        const std::optional<QUuid> layer = editor().selectedLayer();
        QTest::mouseClick(dropping, Qt::LeftButton);
        settle();
        EXPECT_FALSE(editor().selection().has_value());
        EXPECT_EQ(editor().edit(), before);
        EXPECT_EQ(editor().selectedLayer(), layer);
    }
}

TEST_F(PhotoSelectToolsTest, SubjectWithoutOneSaysSoInTheTopBar)
{
    openPicture(400, 300);
    // No masker is set in this test, so the search ends without a subject.
    QTest::mouseClick(&section().subjectButton(), Qt::LeftButton);
    // An empty text also means "not started", so this wait relies on the click having set the busy
    // text before it returns.
    ASSERT_TRUE(test::spinUntil([&] { return editor().thinking().isEmpty(); }));
    settle();
    EXPECT_EQ(view->topBar().status().text(), u"No subject found"_s);
    EXPECT_FALSE(editor().selection().has_value());
}

TEST_F(PhotoSelectToolsTest, DroppedPictureFilesBecomeLayersWhereTheyAreDropped)
{
    openPicture(1600, 1200);
    const QUrl dropped = picture(u"boat.png"_s, 120, 80);
    auto* data = new QMimeData;
    // One local file and one web address, of which only the first may become a layer.
    data->setUrls({dropped, QUrl(u"https://example.invalid/far.png"_s)});
    // Well away from the picture's centre at (800, 600), so a layer placed there by default would
    // not pass.
    const QPoint at = viewPoint({400, 300});
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    // Ignored beforehand, so that isAccepted() can be true only if the canvas accepted the event
    // itself. Qt gives a drop only to a widget that accepted the drag's enter, so the enter comes
    // first.
    enter.ignore();
    QApplication::sendEvent(&host(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {});
    drop.ignore();
    QApplication::sendEvent(&host(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(test::spinUntil([&] { return !layers().empty(); }));
    // Gives a second layer the chance to turn up before the count is checked.
    settle();
    ASSERT_EQ(layers().size(), 1u) << "the web address is not fetched";
    const PhotoPoint expected = host().toCanvas(at);
    EXPECT_EQ(layers().front().center, expected);
    EXPECT_EQ(layers().front().name, u"boat"_s);
    EXPECT_EQ(editor().selectedLayer(), layers().front().id);
    // The events only borrow the mime data, so the test frees it once both have been handled.
    delete data;
}

} // namespace
} // namespace tarnwick
