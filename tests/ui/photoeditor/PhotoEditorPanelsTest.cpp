/*
 * Builds one editor panel at a time over a real controller, works its controls and checks the
 * controller's edit, or changes the edit and checks the controls. The controller is the shared
 * state: panels write to it and follow its changes, so they can be removed and rebuilt without
 * losing values. A test first calls editorOver(), then show(); before a second editorOver() it
 * deletes the panel built on the first controller.
 */
#include "ui/photoeditor/AdjustPanel.h"
#include "ui/photoeditor/ColorSwatches.h"
#include "ui/photoeditor/CropPanel.h"
#include "ui/photoeditor/LayerCanvas.h"
#include "ui/photoeditor/LayersPanel.h"
#include "ui/photoeditor/MarkupPanel.h"
#include "ui/photoeditor/PanelColumn.h"

#include "media/photo/PhotoEditorController.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// One panel at a time over a real controller, in a window wide enough for
// every choice to show all its options.
class PhotoPanelsTest : public test::TempFolderTest {
protected:
    // A layout constructed with a widget installs itself there and belongs to it. show() relies on
    // it through window.layout().
    void SetUp() override { new QVBoxLayout(&window); }

    // The controller over a picture of the size, loaded and previewed; or
    // never loaded with a zero size.
    PhotoEditorController& editorOver(int width, int height)
    {
        QUrl file = QUrl::fromLocalFile(temp / u"p.png"_s);
        if (width > 0) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(QColor(90, 120, 160));
            EXPECT_TRUE(image.save(file.toLocalFile()));
        }
        // This destroys the controller of an earlier call, so a panel built on that one has to be
        // gone by now.
        editor = std::make_unique<PhotoEditorController>(file);
        // With a zero size the controller is only constructed. Even if an earlier call left p.png
        // in the folder, nothing loads it and the preview stays null.
        if (width > 0) {
            editor->load();
            EXPECT_TRUE(test::spinUntil([&] { return !editor->preview().isNull(); }));
        }
        return *editor;
    }
    template <typename Panel, typename... Arguments>
    Panel& show(Arguments&&... arguments)
    {
        // The panel is built on *editor, so editorOver() must have run. Adding it to the layout
        // makes the window its parent, which deletes it unless the test does so first.
        auto* panel = new Panel(*editor, std::forward<Arguments>(arguments)...);
        window.layout()->addWidget(panel);
        window.resize(900, 1400);
        window.show();
        QCoreApplication::processEvents();
        return *panel;
    }
    void write(auto PhotoEdit::*field, auto value)
    {
        // The edit is copied, changed in one field and set as a whole, so the other fields keep
        // their values and the controller gets the change through setEdit().
        PhotoEdit edit = editor->edit();
        edit.*field = value;
        editor->setEdit(edit);
    }
    static QAbstractButton* option(const AdaptiveChoice& choice, const QString& title)
    {
        // The search goes through one button for each option, so the choice must show them all; in
        // a window too narrow for that, the test fails here and not at a missing title.
        EXPECT_EQ(choice.form(), AdaptiveChoice::Form::allOptions);
        for (QAbstractButton* button : choice.buttons()) {
            if (button->text() == title)
                return button;
        }
        ADD_FAILURE() << "no option " << title.toStdString();
        return nullptr;
    }
    static void pick(const AdaptiveChoice& choice, const QString& title)
    {
        QTest::mouseClick(option(choice, title), Qt::LeftButton);
    }
    static void expectCrop(const std::optional<PhotoRect>& crop, PhotoRect wanted)
    {
        // ASSERT leaves this helper before the empty crop is read, but it does not end the calling
        // test, which goes on with its next line.
        ASSERT_TRUE(crop);
        EXPECT_DOUBLE_EQ(crop->x, wanted.x);
        EXPECT_DOUBLE_EQ(crop->y, wanted.y);
        EXPECT_DOUBLE_EQ(crop->width, wanted.width);
        EXPECT_DOUBLE_EQ(crop->height, wanted.height);
    }

    // Members are destroyed in reverse order, so the window and the panels in it go before the
    // controller they were built on. Keep the two in this order.
    std::unique_ptr<PhotoEditorController> editor;
    QWidget window;
};

TEST_F(PhotoPanelsTest, EverySliderHasItsRangeFormatAndNeutral)
{
    editorOver(40, 30);
    AdjustPanel& panel = show<AdjustPanel>();
    // One row for each slider. Black, Midtones and White are written without a sign, the others
    // with one. The last column appears only in a failure's message; atNeutral() does the check.
    const struct {
        const char* title;
        double lower;
        double upper;
        const char* atNeutral;
        const char* atLower;
        double neutral;
    } cases[] = {
        {"Exposure", -3, 3, "+0.00 EV", "-3.00 EV", 0}, {"Brightness", -1, 1, "+0.00", "-1.00", 0},
        {"Contrast", -1, 1, "+0.00", "-1.00", 0},       {"Highlights", -1, 1, "+0.00", "-1.00", 0},
        {"Shadows", -1, 1, "+0.00", "-1.00", 0},        {"Black", 0, 0.9, "0.00", "0.00", 0},
        {"Midtones", 0.2, 3, "1.00", "0.20", 1},        {"White", 0.1, 1, "1.00", "0.10", 1},
        {"Temperature", -1, 1, "+0.00", "-1.00", 0},    {"Tint", -1, 1, "+0.00", "-1.00", 0},
        {"Vibrance", -1, 1, "+0.00", "-1.00", 0},       {"Saturation", -1, 1, "+0.00", "-1.00", 0},
        {"Hue", -180, 180, "+0°", "-180°", 0},          {"Sharpen", 0, 1, "+0.00", "+0.00", 0},
        {"Noise reduction", 0, 1, "+0.00", "+0.00", 0}, {"Blur", 0, 1, "+0.00", "+0.00", 0},
        {"Vignette", 0, 1, "+0.00", "+0.00", 0},
    };
    // The panel's own list must be as long as this table, so a slider added there without a row
    // here fails the test.
    EXPECT_EQ(std::size(cases), AdjustPanel::kSliders.size());
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        EditSlider* slider = panel.slider(QString::fromUtf8(each.title));
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->atNeutral()) << "a fresh edit is neutral";
        EXPECT_EQ(slider->valueLabel()->text(), QString::fromUtf8(each.atNeutral));
        EXPECT_EQ(slider->slider()->lower(), each.lower);
        EXPECT_EQ(slider->slider()->upper(), each.upper);
        // Five below the lower bound has to be clamped: Exposure gets −8 and shows "-3.00 EV". For
        // Black the bound is also its neutral, so both texts are "0.00".
        slider->slider()->commit(each.lower - 5);
        EXPECT_EQ(slider->valueLabel()->text(), QString::fromUtf8(each.atLower));
        QTest::mouseDClick(slider->titleLabel(), Qt::LeftButton);
        EXPECT_TRUE(slider->atNeutral()) << "a double-click on the title is neutral, " << each.neutral;
    }
    QStringList titles;
    for (const EditSection* section : panel.sections()) {
        titles.append(section->titleLabel()->text());
        // Size is the one group without a switch; each of the others must have an eye.
        EXPECT_EQ(section->eyeButton() != nullptr, section->titleLabel()->text() != u"SIZE"_s);
        if (section->eyeButton()) {
            EXPECT_EQ(section->eyeButton()->symbol(), u"eye"_s) << "every switch on";
        }
    }
    // The order matters beyond the look: the reset test below takes Levels as section 1 and Color
    // as section 3.
    EXPECT_EQ(titles, (QStringList{u"LIGHT"_s, u"LEVELS"_s, u"CURVE"_s, u"COLOR"_s, u"DETAIL"_s, u"EFFECTS"_s,
                                   u"SIZE"_s}));
    EXPECT_TRUE(option(panel.sizeChoice(), u"Original"_s)->isChecked());
}

TEST_F(PhotoPanelsTest, AGroupsResetPutsItsValuesBackAndLeavesItsSwitch)
{
    editorOver(40, 30);
    AdjustPanel& panel = show<AdjustPanel>();
    // All three values are moved off neutral, so the reset has something to put back in each.
    // Black ends at 0.9 and White at 0.1: neither slider limits the other.
    panel.slider(u"Black"_s)->slider()->commit(0.9);
    panel.slider(u"White"_s)->slider()->commit(0.1);
    panel.slider(u"Midtones"_s)->slider()->commit(2.5);
    EXPECT_EQ(editor->edit().black, 0.9) << "black may lie above white";
    EXPECT_EQ(editor->edit().white, 0.1);
    EditSection& levels = *panel.sections()[1];
    // The group is switched off before its reset, since a reset that also restored the switch
    // would go unnoticed with the group on.
    QTest::mouseClick(levels.eyeButton(), Qt::LeftButton);
    EXPECT_FALSE(editor->edit().levelsOn);
    EXPECT_EQ(levels.contentOpacity(), EditSection::kDimmed);
    // Three values go back at once, yet the history may grow by one step at most, so a single undo
    // is enough for the whole reset.
    const std::size_t steps = editor->history().steps().size();
    QTest::mouseClick(levels.resetButton(), Qt::LeftButton);
    EXPECT_EQ(editor->edit().black, 0);
    EXPECT_EQ(editor->edit().gamma, 1);
    EXPECT_EQ(editor->edit().white, 1);
    EXPECT_FALSE(editor->edit().levelsOn) << "the switch stays as it was";
    EXPECT_LE(editor->history().steps().size(), steps + 1) << "one change";

    QTest::mouseClick(&panel.monochrome(), Qt::LeftButton);
    panel.slider(u"Hue"_s)->slider()->commit(90);
    EXPECT_TRUE(editor->edit().monochrome);
    // Color's reset has to reach the check box as well as the sliders: monochrome is on and hue is
    // 90 before the click.
    QTest::mouseClick(panel.sections()[3]->resetButton(), Qt::LeftButton);
    EXPECT_FALSE(editor->edit().monochrome);
    EXPECT_EQ(editor->edit().hue, 0);

    // The picture is only 40 × 30, but the edit records the chosen long side as it is, without
    // comparing it to the picture.
    pick(panel.sizeChoice(), u"2048 px"_s);
    EXPECT_EQ(editor->edit().longSide, std::optional<std::int64_t>(2048));
    pick(panel.sizeChoice(), u"Original"_s);
    EXPECT_EQ(editor->edit().longSide, std::nullopt) << "none, not a number";
}

TEST_F(PhotoPanelsTest, TurnsRemoveTheCropAndFlipsKeepIt)
{
    editorOver(40, 30);
    CropPanel& panel = show<CropPanel>();
    const PhotoRect frame{0.25, 0.25, 0.5, 0.5};
    write(&PhotoEdit::crop, std::optional<PhotoRect>(frame));
    QAbstractButton& right = *panel.rotateButtons()[1];
    EXPECT_EQ(right.toolTip(), u"Rotate right"_s);
    // The turns count 1, 2, 3 and then 0 again, as 4 % 4 is 0. The first click removes the crop
    // and the other three must not bring it back.
    for (int turn = 1; turn <= 4; ++turn) {
        QTest::mouseClick(&right, Qt::LeftButton);
        EXPECT_EQ(editor->edit().quarterTurns, turn % 4);
        EXPECT_EQ(editor->edit().crop, std::nullopt);
    }
    // The count is 0 here, so a left turn has to wrap round to 3 and not go to −1.
    QTest::mouseClick(panel.rotateButtons()[0], Qt::LeftButton);
    EXPECT_EQ(editor->edit().quarterTurns, 3) << "left is three right turns";

    // The turns above removed the frame, so it is set again for the flips, which must keep it.
    write(&PhotoEdit::crop, std::optional<PhotoRect>(frame));
    QTest::mouseClick(panel.rotateButtons()[2], Qt::LeftButton);
    EXPECT_TRUE(editor->edit().flipH);
    QTest::mouseClick(panel.rotateButtons()[2], Qt::LeftButton);
    EXPECT_FALSE(editor->edit().flipH);
    // This flip stays on, so that the reset below has a flip to clear besides the three quarter
    // turns and the straightening of −45°.
    QTest::mouseClick(panel.rotateButtons()[3], Qt::LeftButton);
    EXPECT_TRUE(editor->edit().flipV);
    EXPECT_EQ(editor->edit().crop, frame);

    panel.straightenSlider().slider()->commit(-45);
    EXPECT_EQ(panel.straightenSlider().valueLabel()->text(), u"-45.0°"_s);
    QTest::mouseClick(panel.rotateSection().resetButton(), Qt::LeftButton);
    EXPECT_EQ(editor->edit().quarterTurns, 0);
    EXPECT_FALSE(editor->edit().flipV);
    EXPECT_EQ(editor->edit().straighten, 0);
    EXPECT_EQ(panel.straightenSlider().valueLabel()->text(), u"+0.0°"_s);
    EXPECT_EQ(editor->edit().crop, frame) << "Rotate's reset keeps the frame";
    QTest::mouseClick(panel.cropSection().resetButton(), Qt::LeftButton);
    EXPECT_EQ(editor->edit().crop, std::nullopt);
    EXPECT_EQ(editor->aspect(), PhotoAspect::free);
}

TEST_F(PhotoPanelsTest, AnAspectFitsTheFrameToThePreviewOnlyWhenItChanges)
{
    editorOver(400, 300);
    CropPanel& panel = show<CropPanel>();
    pick(panel.aspectChoice(), u"1:1"_s);
    // A square in 400 × 300 is 300 wide: 300 / 400 = 0.75 of the width, with (1 − 0.75) / 2 =
    // 0.125 left on each side. Crops are fractions of the picture, so a square frame has unequal
    // numbers here.
    expectCrop(editor->edit().crop, {0.125, 0, 0.75, 1});
    pick(panel.aspectChoice(), u"Free"_s);
    // Free sets no ratio, so the frame stays as the square left it.
    expectCrop(editor->edit().crop, {0.125, 0, 0.75, 1});
    pick(panel.aspectChoice(), u"16:9"_s);
    // 400 wide at 16:9 is 225 high, 225 / 300 = 0.75, with 0.125 above and below. The full width
    // shows that the frame is fitted to the preview and not inside the square that was there
    // before.
    expectCrop(editor->edit().crop, {0, 0.125, 1, 0.75});
    pick(panel.aspectChoice(), u"Original"_s);
    expectCrop(editor->edit().crop, {0, 0, 1, 1});

    // The turn removes the crop but leaves the aspect at Original. Picking Original again is then
    // no change, so no frame comes back until another aspect is picked.
    QTest::mouseClick(panel.rotateButtons()[0], Qt::LeftButton);
    EXPECT_EQ(editor->edit().crop, std::nullopt);
    EXPECT_EQ(editor->aspect(), PhotoAspect::original);
    pick(panel.aspectChoice(), u"Original"_s);
    EXPECT_EQ(editor->edit().crop, std::nullopt) << "the same case again does nothing";
    pick(panel.aspectChoice(), u"3:2"_s);
    // Nothing waits for a preview after the turn, so only the frame's presence is checked and not
    // its numbers.
    EXPECT_TRUE(editor->edit().crop.has_value());
}

TEST_F(PhotoPanelsTest, AnAspectOnAPortraitPreviewAndBeforeAnyPreview)
{
    editorOver(300, 400);
    CropPanel& portrait = show<CropPanel>();
    pick(portrait.aspectChoice(), u"4:5"_s);
    // 4:5 at the full width of 300 is 375 high: 375 / 400 = 0.9375, with (1 − 0.9375) / 2 =
    // 0.03125 above and below.
    expectCrop(editor->edit().crop, {0, 0.03125, 1, 0.9375});
    // The panel goes before editorOver() replaces the controller it was built on.
    delete &portrait;

    editorOver(0, 0);
    CropPanel& early = show<CropPanel>();
    pick(early.aspectChoice(), u"1:1"_s);
    // The choice is stored even though there is no preview to fit a frame to.
    EXPECT_EQ(editor->aspect(), PhotoAspect::square);
    EXPECT_EQ(editor->edit().crop, std::nullopt) << "no preview, no frame";
}

TEST_F(PhotoPanelsTest, TheAnnotatePanelShowsTheChoicesAndCountsTheMarks)
{
    editorOver(40, 30);
    int ended = 0;
    MarkupPanel& panel = show<MarkupPanel>([&ended] { ++ended; });
    // ASSERT, because the indexes used below would run past a shorter list.
    ASSERT_EQ(panel.toolButtons().size(), 7);
    QStringList tips;
    for (const SheetSymbolButton* button : panel.toolButtons()) {
        tips.append(button->toolTip());
        // Exactly one button may stand out, and with no tool chosen yet it is Arrow.
        EXPECT_EQ(button->weight() == SheetButtonStyle::Weight::primary, button->toolTip() == u"Arrow"_s);
    }
    EXPECT_EQ(tips, (QStringList{u"Draw"_s, u"Line"_s, u"Arrow"_s, u"Rectangle"_s, u"Ellipse"_s, u"Text"_s,
                                 u"Erase"_s}));
    ASSERT_EQ(panel.swatches().size(), 8);
    EXPECT_EQ(panel.swatches()[0]->color(), 0xDE4A37u);
    for (const ColorSwatch* swatch : panel.swatches())
        EXPECT_EQ(swatch->ringed(), swatch == panel.swatches()[0]);
    EXPECT_EQ(panel.widthSlider().valueLabel()->text(), u"6 px"_s);
    EXPECT_EQ(panel.captionText().text(), u"0 marks — drawn on the saved image"_s);

    PhotoEdit marked = editor->edit();
    marked.annotations.push_back(Annotation{QUuid::createUuid(), DrawTool::pen, {{1, 1}}, 0xFFFFFF, 4, {}});
    editor->setEdit(marked);
    // The caption follows setEdit() at once, with no events processed in between, and one mark
    // takes the singular.
    EXPECT_EQ(panel.captionText().text(), u"1 mark — drawn on the saved image"_s);

    QTest::mouseClick(panel.swatches()[3], Qt::LeftButton);
    EXPECT_EQ(editor->colorHex(), 0x4C9A5Au);
    EXPECT_TRUE(panel.swatches()[3]->ringed());
    // Button 5 is Text. The second press leaves the tool as it is but must still call the handler,
    // so the count is 2 and not 1.
    QTest::mouseClick(panel.toolButtons()[5], Qt::LeftButton);
    QTest::mouseClick(panel.toolButtons()[5], Qt::LeftButton);
    EXPECT_EQ(editor->drawTool(), DrawTool::text);
    EXPECT_EQ(ended, 2) << "every press of a tool ends a text being placed";
    EXPECT_EQ(panel.toolButtons()[5]->weight(), SheetButtonStyle::Weight::primary);

    panel.widthSlider().slider()->commit(40);
    EXPECT_EQ(editor->strokeWidth(), 40);
    // The stroke width's neutral is the 6 it started with, so the double-click brings 40 back to
    // 6.
    QTest::mouseDClick(panel.widthSlider().titleLabel(), Qt::LeftButton);
    EXPECT_EQ(editor->strokeWidth(), 6);

    QTest::mouseClick(panel.section().resetButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->edit().annotations.empty());
    EXPECT_EQ(panel.section().eyeButton(), nullptr);
}

TEST_F(PhotoPanelsTest, TheLayersFrameShowsTheSelectedLayersGroupOnlyForALayerOfTheEdit)
{
    editorOver(40, 30);
    int inspected = 0;
    LayersPanel::Contents contents;
    // Stands in for the real inspector and counts its calls, so the test can tell how often the
    // panel builds one.
    contents.inspector = [&inspected](std::size_t) -> QWidget* {
        ++inspected;
        return new QWidget;
    };
    LayersPanel& panel = show<LayersPanel>(contents);
    EXPECT_EQ(panel.selectedSection(), nullptr);
    PhotoLayer first;
    first.id = QUuid::createUuid();
    first.name = u"Logo"_s;
    // The copy takes over the first layer's id, so it needs a new one: the selection finds its
    // layer by id, and with equal ids the second could not be told from the first.
    PhotoLayer second = first;
    second.id = QUuid::createUuid();
    second.name = u"Caption"_s;
    write(&PhotoEdit::layers, std::vector<PhotoLayer>{first, second});
    editor->setSelectedLayer(second.id);
    EXPECT_EQ(editor->selectedIndex(), std::optional<std::size_t>(1));
    ASSERT_NE(panel.selectedSection(), nullptr);
    EXPECT_EQ(panel.selectedSection()->titleLabel()->text(), u"CAPTION"_s);
    // Writing the layers built no inspector; selecting one built exactly one.
    EXPECT_EQ(inspected, 1);

    // The controller accepts an id that matches no layer, but it has no index, and the group must
    // disappear instead of showing the last layer's values.
    editor->setSelectedLayer(QUuid::createUuid());
    EXPECT_EQ(editor->selectedIndex(), std::nullopt) << "an id no longer in the edit";
    EXPECT_EQ(panel.selectedSection(), nullptr);

    editor->setSelectedLayer(first.id);
    ASSERT_NE(panel.selectedSection(), nullptr);
    // The background is hidden and a layer selected first, so that the reset has to show the one
    // and clear the other besides removing the layers.
    write(&PhotoEdit::backgroundVisible, false);
    QTest::mouseClick(panel.layersSection().resetButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->edit().layers.empty());
    EXPECT_TRUE(editor->edit().backgroundVisible);
    EXPECT_EQ(editor->selectedLayer(), std::nullopt);
    EXPECT_EQ(panel.selectedSection(), nullptr);
}

TEST_F(PhotoPanelsTest, TheLayerCanvasMapsCanvasPixelsAndUsesScaleOneWithoutAPicture)
{
    editorOver(0, 0);
    LayerCanvas& empty = show<LayerCanvas>();
    empty.setImageRect({16, 16, 800, 600});
    // Without a picture there is no width to divide by, so the scale falls back to 1 although the
    // rectangle is 800 wide.
    EXPECT_EQ(empty.scale(), 1);
    delete &empty;

    editorOver(400, 300);
    QList<QPointF> seen;
    int ended = 0;
    LayerCanvas::Handlers handlers;
    handlers.dragChanged = [&seen](QPointF, QPointF location, const LayerCanvas&) { seen.append(location); };
    handlers.dragEnded = [&ended](const LayerCanvas&) { ++ended; };
    LayerCanvas& canvas = show<LayerCanvas>(handlers);
    canvas.setImageRect({16, 16, 200, 150});
    // 200 points for 400 pixels is a scale of 0.5. Pixel (100, 60) therefore lies at (16 + 50, 16
    // + 30) = (66, 46), and toCanvas() leads back to the same pixel.
    EXPECT_EQ(canvas.scale(), 0.5);
    EXPECT_EQ(canvas.toView({100, 60}), QPointF(66, 46));
    EXPECT_EQ(canvas.toCanvas({66, 46}), (PhotoPoint{100, 60}));
    QTest::mousePress(&canvas, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(&canvas, {30, 30});
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {30, 30});
    // The press at (5, 5), outside the rectangle that starts at 16, already counts as a drag
    // change. The release adds no third point and calls only dragEnded.
    EXPECT_EQ(seen, (QList<QPointF>{{5, 5}, {30, 30}})) << "outside the picture too";
    EXPECT_EQ(ended, 1);
}

TEST_F(PhotoPanelsTest, TheColumnShowsOnePanelAndComesBackToTheSameValues)
{
    editorOver(40, 30);
    PanelColumn& column = show<PanelColumn>(std::function<void()>());
    EXPECT_NE(qobject_cast<MarkupPanel*>(column.panel()), nullptr) << "the editor opens on Annotate";
    // The column changes its panel inside setPanel(), so it can be read on the next line without
    // processing events.
    editor->setPanel(PhotoPanel::adjust);
    auto* adjust = qobject_cast<AdjustPanel*>(column.panel());
    ASSERT_NE(adjust, nullptr);
    adjust->slider(u"Exposure"_s)->slider()->commit(1.5);
    editor->setPanel(PhotoPanel::crop);
    EXPECT_NE(qobject_cast<CropPanel*>(column.panel()), nullptr);
    editor->setPanel(PhotoPanel::layers);
    EXPECT_NE(qobject_cast<LayersPanel*>(column.panel()), nullptr);
    editor->setPanel(PhotoPanel::adjust);
    // Panels removed with deleteLater() go only when their deferred delete event is delivered.
    // This delivers it now, so that the first AdjustPanel is not counted beside the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(column.findChildren<AdjustPanel*>().size(), 1);
    // The panel is a new object, so 1.5 can reach its label only through the controller's edit.
    EXPECT_EQ(qobject_cast<AdjustPanel*>(column.panel())->slider(u"Exposure"_s)->valueLabel()->text(),
              u"+1.50 EV"_s);
}

} // namespace
} // namespace tarnwick
