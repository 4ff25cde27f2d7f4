/*
 * Drives the photo editor's view with real clicks, keys and window sizes, then reads geometry,
 * button states and the controller's edit back. A case calls `open` with a file, an optional tool
 * tab and a window size; with a null tab the editor stands as a sheet, otherwise as the body of
 * that tab. User actions go to the widgets and land in the controller behind `editor()`, whose
 * changes the canvas, top bar and overlays then show. Layout and repainting follow later, so
 * `settle` or `spinUntil` has to run between an action and the checks that depend on it.
 */
#include "ui/photoeditor/PhotoEditorView.h"

#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/ScriptedPrompter.h"
#include "ui/photoeditor/PhotoEditorFixture.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/CropOverlay.h"
#include "ui/photoeditor/MarkupCanvas.h"
#include "ui/photoeditor/PanelColumn.h"
#include "ui/photoeditor/PhotoCanvas.h"
#include "ui/photoeditor/PhotoTopBar.h"
#include "ui/photoeditor/SheetSymbolButton.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabView.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Arrangement = PhotoTopBar::Arrangement;

class PhotoEditorViewTest : public test::PhotoEditorTest {
protected:
    // A tool tab of the editor over the file, as the state opens it; the
    // view is put in the window by `open`.
    ToolTab* editorTab(const QUrl& file)
    {
        list(PaneSide::left, u"p"_s);
        // The tab opens in the left pane and has to become its active tab, since the next line
        // finds it that way.
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::editImage, QList<QUrl>{file}, PaneSide::left));
        // The pointer is borrowed: the pane's tab model keeps the tool tab, so it must not be used
        // once the tab is closed.
        return state().pane(PaneSide::left).activeTab()->toolTab().get();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Takes the focus away from any child that holds it, such as the text field of a mark, so
        // that the key counts as a shortcut and not as typing.
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
        settle();
    }
};

TEST_F(PhotoEditorViewTest, TheBodyStacksBelow640PointsAndStandsSideBySideFrom640)
{
    const QUrl file = picture(u"sea.png"_s, 400, 300);
    // 639 is the last width that stacks; the resize to 640 below is the first that does not, so
    // the pair pins the limit to one point.
    open(file, editorTab(file), 639, 700);
    EXPECT_TRUE(view->isNarrow());
    EXPECT_EQ(view->canvas().height(), PhotoEditorView::kNarrowCanvasHeight);
    EXPECT_TRUE(view->scroller().isAncestorOf(&view->canvas())) << "the canvas scrolls with the panel";
    // Stacked, the scroller spans nearly the whole 639 points instead of being held to the fixed
    // column width.
    EXPECT_GT(view->scroller().width(), 600);

    window.resize(640, 700);
    settle();
    EXPECT_FALSE(view->isNarrow());
    EXPECT_EQ(view->scroller().width(), PhotoEditorView::kColumnWidth);
    EXPECT_FALSE(view->scroller().isAncestorOf(&view->canvas()));
    EXPECT_TRUE(view->scroller().isAncestorOf(&view->column()));
    EXPECT_GT(view->canvas().height(), 500) << "beside the column the canvas takes the height";
    // Column and canvas share the 640 points but for one, which belongs to neither; a canvas that
    // also took that point would fail here.
    EXPECT_EQ(view->canvas().width(), 640 - PhotoEditorView::kColumnWidth - 1);
}

TEST_F(PhotoEditorViewTest, AsASheetItIs1120By760WithCloseAndInATabItFillsWithoutClose)
{
    const QUrl file = picture(u"sea.png"_s, 400, 300);
    // The window is larger than the sheet in both directions, so a view that merely filled it
    // would measure 1200 by 800.
    open(file, nullptr, 1200, 800);
    EXPECT_FALSE(view->inTab());
    EXPECT_EQ(view->size(), QSize(1120, 760));
    ASSERT_NE(view->topBar().closeButton(), nullptr);
    EXPECT_EQ(view->topBar().closeButton()->text(), u"Close"_s);
    QTest::mouseClick(view->topBar().closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    // The second `open` puts a new view into `view`, so the sheet has to go first, while the
    // pointer still leads to it.
    delete view;

    // Larger than the sheet's 1120 by 760 both ways, so a size limit left on the view in a tab
    // would show.
    open(file, editorTab(file), 1300, 900);
    EXPECT_TRUE(view->inTab());
    EXPECT_EQ(view->size(), QSize(1300, 900));
    EXPECT_EQ(view->topBar().closeButton(), nullptr);
}

TEST_F(PhotoEditorViewTest, NarrowingMovesTheTopBarToTwoRowsThenThreeWithWrappingButtons)
{
    const QUrl file = picture(u"sea.png"_s, 400, 300);
    open(file, editorTab(file), 1300, 700);
    PhotoTopBar& bar = view->topBar();
    EXPECT_EQ(bar.arrangement(), Arrangement::oneRow);
    const int oneRow = bar.height();
    // The two limits come from the bar itself, as they depend on the widths of its texts in the
    // current font; fixed numbers would tie the case to one machine.
    const double twoRows = bar.twoRowsWidth();
    ASSERT_LT(twoRows, bar.oneRowWidth());

    // Rounding up and taking one gives the largest whole width below the limit: 900.4 becomes 901,
    // then 900, and an even 900 becomes 899.
    window.resize(int(std::ceil(bar.oneRowWidth())) - 1, 700);
    settle();
    EXPECT_EQ(bar.arrangement(), Arrangement::twoRows);
    EXPECT_GT(bar.height(), oneRow);
    // The picker starts above the bottom edge of Save, so it has not been pushed to a row below
    // the buttons, although it lies under the name.
    EXPECT_LT(bar.picker().geometry().top(), bar.saveButton().geometry().bottom());
    EXPECT_GT(bar.picker().geometry().top(), bar.name().geometry().bottom()) << "the picker under the title";

    // Rounding down and taking one is below the limit whatever the fraction: 610.4 gives 609.
    window.resize(int(std::floor(twoRows)) - 1, 700);
    settle();
    EXPECT_EQ(bar.arrangement(), Arrangement::threeRows);
    // Undo starting below the picker is what makes the third row: title, picker, then the buttons.
    EXPECT_GT(bar.undoButton().geometry().top(), bar.picker().geometry().bottom());
    const int threeRows = bar.height();
    EXPECT_GT(threeRows, bar.picker().geometry().bottom());

    window.resize(330, 700);
    settle();
    EXPECT_EQ(view->width(), 330) << "the side by side body's minimum does not hold the window wide";
    EXPECT_TRUE(view->isNarrow());
    EXPECT_EQ(bar.arrangement(), Arrangement::threeRows);
    EXPECT_GT(bar.saveButton().geometry().top(), bar.beforeButton().geometry().top()) << "the buttons wrap at " << bar.width();
    EXPECT_GT(bar.height(), threeRows);
    // The buttons keep 12 points free at the right. In a bar 330 wide no right edge may pass 318,
    // which a row that did not wrap would overrun.
    for (QAbstractButton* button : bar.buttons())
        EXPECT_LE(button->geometry().right(), bar.width() - 12) << button->text().toStdString();
}

TEST_F(PhotoEditorViewTest, TheBitmapIsFittedWithinASixteenPointMargin)
{
    // Worked through for 2000 × 1500: a canvas of 832 × 632 less 16 on each side leaves 800 × 600,
    // a scale of 0.4. At 1032 wide the height still limits the scale, and the 200 points left over
    // are halved, so x is 16 + 100 = 116. At 1000 high the width limits it, and y is (1000 - 600)
    // / 2 = 200. A side of 32 is all margin, and an empty bitmap has no shape to fit, so both give
    // an empty rectangle.
    const struct {
        QSizeF canvas;
        QSize bitmap;
        QRectF fitted;
    } cases[] = {
        {{832, 632}, {2000, 1500}, {16, 16, 800, 600}},
        {{1032, 632}, {2000, 1500}, {116, 16, 800, 600}},
        {{832, 1000}, {2000, 1500}, {16, 200, 800, 600}},
        {{32, 500}, {2000, 1500}, {}},
        {{500, 32}, {2000, 1500}, {}},
        {{500, 500}, {0, 0}, {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(PhotoCanvas::fittedRect(each.canvas, each.bitmap), each.fitted) << each.canvas.width();

    // The real editor over a 2000 × 1500 JPEG: the preview keeps its size.
    open(picture(u"harbour.jpg"_s, 2000, 1500), nullptr, 1200, 800);
    EXPECT_EQ(editor().preview().size(), QSize(2000, 1500));
    // Forces the first size of the table on the live canvas, so the same 800 × 600 rectangle is
    // expected of it.
    view->canvas().setFixedSize(832, 632);
    settle();
    EXPECT_EQ(view->canvas().imageRect(), QRectF(16, 16, 800, 600));
    // The markup layer has to agree with the canvas on where the picture lies, or marks would be
    // placed beside the spot that was clicked.
    EXPECT_EQ(view->canvas().markup().imageRect(), QRectF(16, 16, 800, 600));
    EXPECT_EQ(view->topBar().sizeLabel().text(), u"2000 × 1500"_s);
}

TEST_F(PhotoEditorViewTest, RightAfterOpeningOnlySaveCopyOfTheEditingButtonsIsEnabled)
{
    open(picture(u"sea.png"_s, 400, 300), nullptr, 1200, 800);
    PhotoTopBar& bar = view->topBar();
    EXPECT_TRUE(bar.beforeButton().isEnabled());
    EXPECT_FALSE(bar.undoButton().isEnabled());
    EXPECT_FALSE(bar.redoButton().isEnabled());
    EXPECT_FALSE(bar.resetButton().isEnabled());
    EXPECT_FALSE(bar.saveButton().isEnabled());
    // A copy can be written of an unchanged picture, while Save waits for a change.
    EXPECT_TRUE(bar.saveCopyButton().isEnabled());
    EXPECT_EQ(bar.beforeButton().toolTip(), u"Before / after (B)"_s);

    // A change: Undo, Reset and Save; Ctrl+Z takes it back, Ctrl+Shift+Z again.
    PhotoEdit brighter = editor().edit();
    brighter.exposure = 1;
    editor().setEdit(brighter);
    settle();
    EXPECT_TRUE(bar.undoButton().isEnabled());
    EXPECT_TRUE(bar.resetButton().isEnabled());
    EXPECT_TRUE(bar.saveButton().isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().edit().exposure, 0);
    EXPECT_TRUE(bar.redoButton().isEnabled());
    // With exposure back at 0 the edit equals the one the file was opened with, so there is
    // nothing to save although a redo is waiting.
    EXPECT_FALSE(bar.saveButton().isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor().edit().exposure, 1);
    QTest::mouseClick(&bar.resetButton(), Qt::LeftButton);
    // Compared with a default edit as a whole, so a reset that cleared the exposure alone but left
    // another field changed would fail.
    EXPECT_EQ(editor().edit(), PhotoEdit());
}

TEST_F(PhotoEditorViewTest, BShowsBeforeRemovesTheOverlaysAndTheBeforePictureReplacesThePreview)
{
    open(picture(u"sea.png"_s, 400, 300), nullptr, 1200, 800);
    PhotoCanvas& canvas = view->canvas();
    EXPECT_TRUE(canvas.markup().isVisible());
    EXPECT_FALSE(canvas.beforeLabel().isVisible());

    // The spy has to listen before B is pressed: the before picture is made later, and its signal
    // could otherwise be missed.
    QSignalSpy before(&editor(), &PhotoEditorController::beforeImageChanged);
    press(Qt::Key_B);
    EXPECT_TRUE(editor().before());
    EXPECT_TRUE(canvas.beforeLabel().isVisible());
    EXPECT_EQ(canvas.beforeLabel().text(), u"Before"_s);
    // The label's centre lies at (44, 26) in the canvas, give or take less than 2 points, as its
    // size follows the font.
    EXPECT_LT(std::abs(canvas.beforeLabel().geometry().center().x() - 44), 2);
    EXPECT_LT(std::abs(canvas.beforeLabel().geometry().center().y() - 26), 2);
    EXPECT_FALSE(canvas.markup().isVisible());
    EXPECT_EQ(view->topBar().beforeButton().symbol(), u"eye.slash"_s);
    ASSERT_TRUE(test::spinUntil([&] { return before.count() > 0; }));
    settle();
    // Addresses are compared, not pixels: the canvas shows the controller's own bitmap, and an
    // equal copy would not do.
    EXPECT_EQ(&canvas.shownBitmap(), &editor().beforeImage());

    // Changing the panel while the before picture shows must not bring an overlay back; the crop
    // overlay appears only after the second B.
    editor().setPanel(PhotoPanel::crop);
    settle();
    EXPECT_FALSE(canvas.cropOverlay().isVisible());
    press(Qt::Key_B);
    EXPECT_FALSE(editor().before());
    EXPECT_TRUE(canvas.cropOverlay().isVisible());
    EXPECT_EQ(&canvas.shownBitmap(), &editor().preview());
}

TEST_F(PhotoEditorViewTest, TypingBIntoAMarksTextLeavesBeforeAsItWas)
{
    open(picture(u"sea.png"_s, 400, 300), nullptr, 1200, 800);
    editor().setDrawTool(DrawTool::text);
    MarkupCanvas& markup = view->canvas().markup();
    // The middle of the fitted picture, in the markup's own coordinates; a point in the margin
    // would not be on the picture.
    const QPoint inside = markup.imageRect().center().toPoint();
    QTest::mouseClick(&markup, Qt::LeftButton, {}, inside);
    settle();
    ASSERT_TRUE(markup.textField().isVisible());
    ASSERT_TRUE(markup.textField().hasFocus());
    QTest::keyClicks(&markup.textField(), u"Bob"_s);
    // Sent as a bare key, which is the shortcut itself. The field has to take it as a letter,
    // turning Bob into Bobb.
    QTest::keyClick(&markup.textField(), Qt::Key_B);
    settle();
    EXPECT_FALSE(editor().before());
    EXPECT_EQ(markup.textField().text(), u"Bobb"_s);
    // Return ends the typing and stores the text as one annotation of the edit.
    QTest::keyClick(&markup.textField(), Qt::Key_Return);
    settle();
    ASSERT_EQ(editor().edit().annotations.size(), 1u);
    EXPECT_EQ(editor().edit().annotations[0].text, u"Bobb"_s);
    // Out of the field, B is the shortcut again.
    press(Qt::Key_B);
    EXPECT_TRUE(editor().before());
}

TEST_F(PhotoEditorViewTest, DraggingTheCropBackToTheWholePictureStoresNoCrop)
{
    open(picture(u"sea.png"_s, 400, 300), nullptr, 1200, 800);
    ASSERT_TRUE(renderedAfter([&] { editor().setPanel(PhotoPanel::crop); }));
    PhotoEdit cropped = editor().edit();
    // Crops are fractions of the picture: this one keeps the middle half each way, 200 × 150 of
    // the 400 × 300 pixels, starting at (100, 75).
    cropped.crop = PhotoRect{0.25, 0.25, 0.5, 0.5};
    editor().setEdit(cropped);
    settle();
    CropOverlay& overlay = view->canvas().cropOverlay();
    ASSERT_TRUE(overlay.isVisible());
    // Presses, moves in three steps and releases. For 2000 points the steps end at 50, 1000 and
    // 2000, so the overlay sees a movement under way and not a single jump.
    auto drag = [&](QPointF from, QPoint by) {
        const QPoint start = from.toPoint();
        QTest::mousePress(&overlay, Qt::LeftButton, {}, start);
        QTest::mouseMove(&overlay, start + by / 40);
        QTest::mouseMove(&overlay, start + by / 2);
        QTest::mouseMove(&overlay, start + by);
        QTest::mouseRelease(&overlay, Qt::LeftButton, {}, start + by);
        settle();
    };
    // Starts one point inside the corner to catch it, and pulls far beyond the picture, so the
    // crop has to be held at 0 instead of going negative.
    drag(overlay.cropRect().topLeft() + QPointF(1, 1), QPoint(-2000, -2000));
    ASSERT_TRUE(editor().edit().crop);
    EXPECT_EQ(editor().edit().crop->x, 0);
    EXPECT_EQ(editor().edit().crop->y, 0);
    // The first drag left the right and bottom cut off, so a crop was still stored. Pulling the
    // opposite corner out completes the whole picture.
    drag(overlay.cropRect().bottomRight() - QPointF(1, 1), QPoint(2000, 2000));
    EXPECT_EQ(editor().edit().crop, std::nullopt) << "the whole picture is no crop";
    EXPECT_EQ(PhotoCanvas::shownCrop(std::nullopt), (PhotoRect{0, 0, 1, 1}));
}

TEST_F(PhotoEditorViewTest, ALongNameIsCutInTheMiddleKeepingItsExtension)
{
    const QString name = u"holiday at the lighthouse on the northern cape with the whole family, day two.jpeg"_s;
    const QFont font = QFont();
    // 200 points are far too few for the whole name, so the middle has to give way while both ends
    // stay readable.
    const QString cut = PhotoTopBar::elidedName(name, font, 200);
    EXPECT_TRUE(cut.endsWith(u".jpeg"_s)) << cut.toStdString();
    EXPECT_TRUE(cut.startsWith(u"holi"_s)) << cut.toStdString();
    EXPECT_TRUE(cut.contains(u'…'));
    // The limit covers the finished text, with the ellipsis and the extension counted in.
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(cut), 200);
    EXPECT_EQ(PhotoTopBar::elidedName(u"sea.png"_s, font, 200), u"sea.png"_s);

    const QUrl file = picture(u"a very long name of a picture taken at the harbour in the early morning fog.png"_s,
                              400, 300);
    // At 660 points the title has to share the bar's width, so the long name cannot be shown in
    // full.
    open(file, editorTab(file), 660, 700);
    const ThemeText& shown = view->topBar().name();
    EXPECT_TRUE(shown.text().endsWith(u".png"_s)) << shown.text().toStdString();
    EXPECT_TRUE(shown.text().contains(u'…'));
    EXPECT_TRUE(shown.text().startsWith(u"a very"_s));
    EXPECT_LE(shown.geometry().right(), view->topBar().width() - 12);
}

TEST_F(PhotoEditorViewTest, AFileThatCannotBeOpenedShowsItsNameWithSavingDisabled)
{
    // The file exists and has a picture's extension, but its bytes are no image, so opening fails
    // at reading the content and not at finding the file.
    temp.file(u"p/broken.jpg"_s, "not a picture");
    open(url(u"p/broken.jpg"_s), nullptr, 1200, 800);
    ASSERT_NE(view->emptyState(), nullptr);
    EXPECT_EQ(view->emptyState()->title().text(), u"Cannot open the image"_s);
    ASSERT_NE(view->emptyState()->note(), nullptr);
    EXPECT_EQ(view->emptyState()->note()->text(), u"broken.jpg"_s);
    EXPECT_FALSE(view->canvas().isVisible());
    EXPECT_FALSE(view->topBar().sizeLabel().isVisible());
    EXPECT_FALSE(view->topBar().saveButton().isEnabled());
    // Other than with a picture just opened, saving a copy is off too, as there is nothing to
    // write.
    EXPECT_FALSE(view->topBar().saveCopyButton().isEnabled());
}

TEST_F(PhotoEditorViewTest, TheSheetAndTheToolTabBuildTheEditorAndAnUnsavedTabAsksBeforeClosing)
{
    const QUrl file = picture(u"sea.png"_s, 400, 300);
    EXPECT_TRUE(ToolViews::available(SheetKind::imageEditor));
    EXPECT_EQ(SheetRouter::sheetContent(SheetKind::imageEditor, state()), nullptr) << "no picture, no sheet";
    state().setEditorTarget(file);
    // The caller owns the content it gets, hence the unique_ptr; no parent widget would delete it
    // here.
    std::unique_ptr<QWidget> sheet(SheetRouter::sheetContent(SheetKind::imageEditor, state()));
    auto* asSheet = qobject_cast<PhotoEditorView*>(sheet.get());
    ASSERT_NE(asSheet, nullptr);
    EXPECT_FALSE(asSheet->inTab());
    EXPECT_EQ(asSheet->controller().url(), file);

    test::ScriptedPrompter prompter;
    // The state keeps a plain pointer to this local prompter, so it is taken out again at the end
    // of the case.
    state().setPrompter(&prompter);
    ToolTab* tool = editorTab(file);
    TabModel* tab = state().pane(PaneSide::left).activeTab();
    ToolTabView page(state(), *tab);
    auto* inTab = qobject_cast<PhotoEditorView*>(page.body());
    ASSERT_NE(inTab, nullptr);
    EXPECT_TRUE(inTab->inTab());
    page.resize(1000, 700);
    page.show();
    // The picture loads after the page is shown. Editing waits for it, so that the change is made
    // to a loaded source.
    ASSERT_TRUE(test::spinUntil([&] { return !inTab->controller().source().isNull(); }));
    EXPECT_FALSE(tool->busy());
    PhotoEdit turned = inTab->controller().edit();
    turned.quarterTurns = 1;
    inTab->controller().setEdit(turned);
    EXPECT_TRUE(tool->busy()) << "unsaved";

    // The answer has to be ready before the tab is asked to close, because the question takes it
    // from this list.
    prompter.confirms = {true};
    state().toolTabs().requestCloseToolTab(tab);
    ASSERT_TRUE(test::spinUntil([&] { return !prompter.confirmations.empty(); }));
    EXPECT_EQ(prompter.confirmations[0].message, u"Discard changes?"_s);
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, u"Discard and Close"_s);
    // The tab is closed by now or soon will be, so the pointer is only compared with the pane's
    // tabs and not followed.
    EXPECT_TRUE(test::spinUntil([&] { return !state().pane(PaneSide::left).tabs().contains(tab); }));
    state().setPrompter(nullptr);
}

} // namespace
} // namespace tarnwick
