/*
 * Works the Layers panel of a live editor through its own widgets and checks the controller's
 * edit, the selection and what the panel then shows. Add buttons, the layer list with its button
 * row, and the inspector all change the one edit held by the controller, and they refresh from it
 * when it changes elsewhere. Layers are stored lowest first but listed topmost first with the
 * background last, so indices into `layers()` and list rows run opposite ways. The colour swatches
 * and the font picker are tested by themselves at the end, through callbacks.
 */
#include "ui/photoeditor/LayersPanel.h"

#include "media/photo/PhotoLayerActions.h"
#include "media/photo/PhotoLayers.h"
#include "support/CaseCopy.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/photoeditor/AddLayersContent.h"
#include "ui/photoeditor/ColorSwatches.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/FontPicker.h"
#include "ui/photoeditor/LayerArrangement.h"
#include "ui/photoeditor/LayerInspector.h"
#include "ui/photoeditor/LayerList.h"
#include "ui/photoeditor/PanelColumn.h"
#include "ui/photoeditor/PhotoEditorFixture.h"
#include "ui/photoeditor/SheetLabelButton.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

namespace Actions = PhotoLayerActions;

// The real editor over a 400 × 300 picture, in a tool tab, on its Layers
// panel.
class PhotoLayersPanelTest : public test::PhotoEditorTest {
protected:
    void SetUp() override
    {
        PhotoEditorTest::SetUp();
        const QUrl file = picture(u"sea.png"_s, 400, 300);
        // With a null tool tab the editor opens as a sheet.
        open(file, nullptr, 1200, 800);
        // The panel has to be chosen here, as the accessors below cast whatever panel the column
        // shows at the moment.
        editor().setPanel(PhotoPanel::layers);
        settle();
    }
    // Looks the panel up at each call. It is valid only while the Layers panel is open; with
    // another panel the cast gives null.
    LayersPanel& panel() const
    {
        auto* shown = qobject_cast<LayersPanel*>(view->column().panel());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    AddLayersContent& adding() const
    {
        return *qobject_cast<AddLayersContent*>(panel().addSection().content());
    }
    LayerArrangement& arrangement() const
    {
        return *qobject_cast<LayerArrangement*>(panel().layersSection().content());
    }
    LayerList& list() const { return arrangement().list(); }
    // Null when the panel has no section for a selected layer. Ask again after the selection moves
    // to another layer, since the controls may then be different ones.
    LayerInspector* inspector() const
    {
        EditSection* section = panel().selectedSection();
        return section ? qobject_cast<LayerInspector*>(section->content()) : nullptr;
    }
    // Index 0 is the lowest layer. With n layers, list row r stands for index n - 1 - r, and row n
    // is the background: of three layers, row 0 is index 2.
    const std::vector<PhotoLayer>& layers() const { return editor().edit().layers; }
    // Read from the list's model from the top row down, so the order is the one on the screen and
    // not that of the edit.
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < list().rows().rowCount(); ++row)
            names.append(list().rows().data(list().rows().index(row), Qt::DisplayRole).toString());
        return names;
    }
    void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }
    // Rows and their eyes are areas painted in the list, not widgets, so a click goes to the
    // viewport at a point taken from the list's own rectangles.
    void clickAt(const QPoint& point)
    {
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, point);
        settle();
    }
    // The blend the inspector's choice shows, in whichever form it has.
    QString shownBlend() const
    {
        const AdaptiveChoice& choice = inspector()->blendChoice();
        // In the other forms the choice is a picker, which knows its title itself; with all
        // options laid out the checked button tells it.
        if (choice.form() != AdaptiveChoice::Form::allOptions)
            return choice.picker().shownTitle();
        for (const QAbstractButton* button : choice.buttons())
            if (button->isChecked())
                return button->text();
        // No button checked gives an empty string, which fails against the name of any blend.
        return {};
    }
    // Text, Rectangle, Ellipse, in this order, so they end up as indices 0, 1 and 2 with the
    // ellipse on top and selected. Button 0 is left out because it asks for files.
    void addThree()
    {
        click(adding().buttons()[1]);
        click(adding().buttons()[2]);
        click(adding().buttons()[3]);
    }
};

TEST_F(PhotoLayersPanelTest, TheAddButtonsPutTheirLayersAtTheCentreAndTheListShowsThemTopmostFirst)
{
    QStringList titles;
    // Title and symbol are joined by a space, so one list checks both along with the order of the
    // buttons.
    for (const SheetLabelButton* button : adding().buttons())
        titles.append(button->text() + u' ' + button->symbol());
    EXPECT_EQ(titles, (QStringList{u"Image… photo"_s, u"Text textformat"_s, u"Rectangle rectangle.fill"_s,
                                   u"Ellipse circle.fill"_s}));
    EXPECT_EQ(adding().hint().text(), u"Or drop images from the file list onto the picture."_s);

    // The background has a row even without layers, though it is not one of `layers()`.
    EXPECT_EQ(rowNames(), QStringList{u"Background"_s});
    EXPECT_TRUE(list().highlighted(0)) << "no layer selected: the background is";
    EXPECT_TRUE(arrangement().buttonRow().isHidden());

    addThree();
    ASSERT_EQ(layers().size(), 3u);
    // The centre of the 400 × 300 picture; new layers lie on top of each other there and are not
    // staggered.
    for (const PhotoLayer& layer : layers())
        EXPECT_EQ(layer.center, (PhotoPoint{200, 150}));
    EXPECT_EQ(rowNames(), (QStringList{u"Ellipse"_s, u"Rectangle"_s, u"Text"_s, u"Background"_s}));
    EXPECT_TRUE(list().highlighted(0)) << "the newest is selected";
    EXPECT_FALSE(list().highlighted(3));
    EXPECT_EQ(list().height(), 4 * LayerList::kRowHeight) << "as tall as its rows";
    EXPECT_FALSE(arrangement().buttonRow().isHidden());

    // A lost id: nothing highlighted, no buttons.
    editor().setSelectedLayer(QUuid::createUuid());
    settle();
    // An id that matches no layer is not the same as no selection: the latter highlights the
    // background, row 3, and this must not.
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(list().highlighted(row)) << row;
    EXPECT_TRUE(arrangement().buttonRow().isHidden());
}

TEST_F(PhotoLayersPanelTest, ForwardAndBackwardStopAtTheEndsAndDeletingTheSelectedHighlightsTheBackground)
{
    click(adding().buttons()[1]);
    // Forward, backward, duplicate and delete are indices 0 to 3, as the tool tips below confirm.
    // The reference is kept throughout, so the same buttons have to serve all the changes.
    const QList<SheetSymbolButton*>& buttons = arrangement().buttons();
    EXPECT_FALSE(buttons[0]->isEnabled()) << "a single layer goes neither way";
    EXPECT_FALSE(buttons[1]->isEnabled());
    QStringList tips;
    for (const SheetSymbolButton* button : buttons)
        tips.append(button->toolTip());
    EXPECT_EQ(tips, (QStringList{u"Bring forward"_s, u"Send backward"_s, u"Duplicate"_s, u"Delete layer"_s}));

    click(adding().buttons()[2]);
    click(adding().buttons()[3]);
    // Index 2 is the top of three, so it can only go backward; index 0 is the lowest and can only
    // go forward. The loop ends with index 0 selected, and the clicks after it build on that.
    const struct {
        std::size_t selected;
        bool forward;
        bool backward;
    } cases[] = {{2, false, true}, {1, true, true}, {0, true, false}};
    for (const auto& each : cases) {
        editor().setSelectedLayer(layers()[each.selected].id);
        settle();
        EXPECT_EQ(buttons[0]->isEnabled(), each.forward) << each.selected;
        EXPECT_EQ(buttons[1]->isEnabled(), each.backward) << each.selected;
    }
    // The lowest (Text) brought forward lies in the middle.
    click(buttons[0]);
    EXPECT_EQ(rowNames(), (QStringList{u"Ellipse"_s, u"Text"_s, u"Rectangle"_s, u"Background"_s}));
    // Text has moved from index 0 to 1, and 3 - 1 - 1 gives row 1.
    EXPECT_TRUE(list().highlighted(1)) << "the selection goes with it";
    // The copy goes directly above its source and takes the selection. It is row 1 again, now of
    // five rows, with the source pushed down to row 2.
    click(buttons[2]);
    EXPECT_EQ(rowNames(), (QStringList{u"Ellipse"_s, u"Text copy"_s, u"Text"_s, u"Rectangle"_s, u"Background"_s}));
    EXPECT_TRUE(list().highlighted(1));

    // Deletes the copy, which is the selected one. The selection is cleared and does not pass to a
    // neighbour, so the highlight falls to the background in row 3.
    click(buttons[3]);
    EXPECT_EQ(rowNames(), (QStringList{u"Ellipse"_s, u"Text"_s, u"Rectangle"_s, u"Background"_s}));
    EXPECT_EQ(editor().selectedLayer(), std::nullopt);
    EXPECT_TRUE(list().highlighted(3));
    EXPECT_TRUE(arrangement().buttonRow().isHidden());
}

TEST_F(PhotoLayersPanelTest, ARowClickSelectsWithTheMoveToolTheBackgroundKeepsTheToolAndTheEyeSelectsNothing)
{
    addThree();
    // Starts from no selection and a tool other than move, so both changes made by the row click
    // can be seen.
    editor().setSelectedLayer(std::nullopt);
    editor().setLayerTool(PhotoLayerTool::lasso);
    settle();

    const QRect rectangleRow = list().rowRect(1);
    // A point near the right end, clear of the eye, which stands before the name, so this counts
    // as a click on the row itself.
    clickAt(QPoint(rectangleRow.right() - 20, rectangleRow.center().y()));
    // In the middle of three layers row and index agree: 3 - 1 - 1 = 1.
    EXPECT_EQ(editor().selectedLayer(), layers()[1].id);
    EXPECT_EQ(editor().layerTool(), PhotoLayerTool::move);

    // Something other than move is set again, as a click that wrongly picked the move tool would
    // otherwise go unnoticed.
    editor().setLayerTool(PhotoLayerTool::rect);
    clickAt(list().rowRect(3).center());
    EXPECT_EQ(editor().selectedLayer(), std::nullopt);
    EXPECT_EQ(editor().layerTool(), PhotoLayerTool::rect) << "the Background row keeps the tool";

    // The eye of the top row hides the ellipse without selecting it.
    clickAt(list().eyeRect(0).center());
    EXPECT_FALSE(layers()[2].visible);
    EXPECT_EQ(editor().selectedLayer(), std::nullopt);
    clickAt(list().eyeRect(0).center());
    EXPECT_TRUE(layers()[2].visible);
    // The background's eye switches a flag of the edit itself, as there is no layer behind that
    // row.
    clickAt(list().eyeRect(3).center());
    EXPECT_FALSE(editor().edit().backgroundVisible);
    EXPECT_EQ(editor().selectedLayer(), std::nullopt);

    // A cut-out background is brought back by its button only.
    PhotoEdit cut = editor().edit();
    // A fresh id is enough: the list goes by whether a mask is named, and no mask bitmap is made
    // for this case.
    cut.backgroundMaskID = QUuid::createUuid();
    editor().setEdit(cut);
    settle();
    // The tool tip follows the pointer's place within the list, so the pointer has to be moved
    // there before the tip is read.
    QTest::mouseMove(list().viewport(), list().bringBackRect().center());
    EXPECT_EQ(list().toolTip(), u"Bring the background back"_s);
    clickAt(list().bringBackRect().center());
    EXPECT_EQ(editor().edit().backgroundMaskID, std::nullopt);

    // A masked layer says so where its symbol is, and only there.
    EXPECT_EQ(list().maskRect(0), std::nullopt);
    // Index 2 is the ellipse, shown in row 0, the row whose mask area was absent a line before.
    Actions::changeLayer(editor(), 2, [](PhotoLayer& layer) { layer.maskID = QUuid::createUuid(); });
    settle();
    const std::optional<QRect> mask = list().maskRect(0);
    ASSERT_TRUE(mask);
    // Eye, layer symbol and name come first in the row, so the sign has to start more than two
    // symbol widths right of the eye.
    EXPECT_GT(mask->left(), list().eyeRect(0).right() + 2 * LayerList::kSymbol) << "after the name";
    QTest::mouseMove(list().viewport(), mask->center());
    EXPECT_EQ(list().toolTip(), u"Has a mask"_s);
    // Moving off the sign has to clear the tip, or the row would go on speaking of a mask under
    // its eye.
    QTest::mouseMove(list().viewport(), list().eyeRect(0).center());
    EXPECT_EQ(list().toolTip(), QString());
}

TEST_F(PhotoLayersPanelTest, ALongNameShowsItsBeginningAndEndAndBothResetsClearEverything)
{
    PhotoLayer layer = Actions::shapeLayer({400, 300}, false);
    layer.name = u"The very long name of a layer that never fits a narrow row at all, the end"_s;
    Actions::addLayer(editor(), layer);
    settle();
    // The name as the list draws it, shortened to the row; the layer keeps the full one.
    const QString shown = list().shownName(0);
    EXPECT_TRUE(shown.startsWith(u"The very"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"the end"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'…'));

    // Both sections offer a reset with the same effect. The pointers are taken once, so the
    // sections have to outlive the adding and clearing of layers.
    for (EditSection* section : {&panel().addSection(), &panel().layersSection()}) {
        // Added anew in both rounds, because the first reset leaves none. The first round also has
        // the long-named layer to clear.
        addThree();
        PhotoEdit cut = editor().edit();
        // The background is both hidden and cut out, so a reset that only emptied the list of
        // layers would fail.
        cut.backgroundVisible = false;
        cut.backgroundMaskID = QUuid::createUuid();
        editor().setEdit(cut);
        click(section->resetButton());
        EXPECT_TRUE(layers().empty());
        EXPECT_TRUE(editor().edit().backgroundVisible);
        EXPECT_EQ(editor().edit().backgroundMaskID, std::nullopt);
        EXPECT_EQ(editor().selectedLayer(), std::nullopt);
    }
}

TEST_F(PhotoLayersPanelTest, TheLookResetKeepsPlaceAndSizeAndRestoresOpacityBlendAndRotation)
{
    click(adding().buttons()[2]);
    ASSERT_NE(inspector(), nullptr);
    EXPECT_EQ(panel().selectedSection()->titleLabel()->text(), u"RECTANGLE"_s);
    // Committed through the slider itself, so the way from the control to the stored layer is
    // tested as well as the reset.
    inspector()->opacitySlider().slider()->commit(0.4);
    inspector()->rotationSlider().slider()->commit(-30);
    Actions::changeLayer(editor(), 0, [](PhotoLayer& moved) {
        moved.blend = PhotoLayer::Blend::softLight;
        // A place and size other than those a new rectangle gets. A reset that put the layer back
        // as it was added would lose them and be caught.
        moved.center = {50, 60};
        moved.size = {10, 20};
    });
    settle();
    EXPECT_EQ(shownBlend(), u"Soft Light"_s);
    EXPECT_EQ(layers()[0].opacity, 0.4);
    // Opacity is written with two decimals, rotation in whole degrees with its sign.
    EXPECT_EQ(inspector()->opacitySlider().valueLabel()->text(), u"0.40"_s);
    EXPECT_EQ(inspector()->rotationSlider().valueLabel()->text(), u"-30°"_s);

    click(panel().selectedSection()->resetButton());
    EXPECT_EQ(layers()[0].opacity, 1);
    EXPECT_EQ(layers()[0].rotation, 0);
    EXPECT_EQ(layers()[0].blend, PhotoLayer::Blend::normal);
    EXPECT_EQ(layers()[0].center, (PhotoPoint{50, 60}));
    EXPECT_EQ(layers()[0].size, (PhotoSize{10, 20}));
    EXPECT_EQ(shownBlend(), u"Normal"_s);
    // Zero is written with a plus sign too.
    EXPECT_EQ(inspector()->rotationSlider().valueLabel()->text(), u"+0°"_s);
}

TEST_F(PhotoLayersPanelTest, TypingRenamesTheLayerAtEveryKeyKeepingTheFieldAndAnEmptyFieldKeepsTheName)
{
    click(adding().buttons()[1]);
    ASSERT_NE(inspector(), nullptr);
    // Kept as a pointer to compare with later: a field rebuilt at a key stroke would lose the
    // focus and the cursor.
    QLineEdit* field = inspector()->textField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), u"Text"_s);
    EXPECT_EQ(field->text(), u"Text"_s);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, u"Harbour lights at the end of the pier"_s);
    settle();
    EXPECT_EQ(inspector()->textField(), field) << "the field is not rebuilt under the typing";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), u"Harbour lights at the end of the pier"_s);
    // The name follows the text but holds only its first 24 characters: of the 37 typed, it ends
    // after "en" of "end". The field and the layer's text keep them all.
    EXPECT_EQ(layers()[0].name, u"Harbour lights at the en"_s);
    EXPECT_EQ(panel().selectedSection()->titleLabel()->text(), u"HARBOUR LIGHTS AT THE EN"_s);
    // The size is not chosen by the user but measured from the text by the renderer. The centre
    // stays put, so the box grows to both sides.
    const QSizeF measured = PhotoRenderer::textSize(std::get<PhotoLayer::TextStyle>(layers()[0].kind));
    EXPECT_EQ(layers()[0].size, (PhotoSize{measured.width(), measured.height()}));
    EXPECT_EQ(layers()[0].center, (PhotoPoint{200, 150}));
    EXPECT_FALSE(editor().before()) << "a typed b is no shortcut";

    // Noted before the field is emptied, to show that the box still shrinks although the name
    // stays.
    const double wide = layers()[0].size.width;
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(layers()[0].name, u"Harbour lights at the en"_s);
    EXPECT_LT(layers()[0].size.width, wide);

    // A text changed elsewhere (an undo) shows in the field.
    Actions::applyTextStyle(editor(), 0, [](PhotoLayer::TextStyle& style) { style.text = u"Quay"_s; });
    settle();
    EXPECT_EQ(inspector()->textField()->text(), u"Quay"_s);
    EXPECT_EQ(layers()[0].name, u"Quay"_s);
}

TEST_F(PhotoLayersPanelTest, EachKindShowsItsOwnControlsAndTheOutlineWidthFollowsTheOutline)
{
    click(adding().buttons()[1]);
    // Held across several clicks, so changes to this one layer must not replace its inspector.
    LayerInspector* text = inspector();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->sizeSlider(), nullptr);
    EXPECT_EQ(text->sizeSlider()->valueLabel()->text(), u"24 px"_s) << "the least size on a 300-pixel canvas";
    EXPECT_EQ(text->fillColors(), nullptr);
    // Eight colours here and nine for an outline, where None comes first and shifts the colours by
    // one.
    EXPECT_EQ(text->textColors()->swatches().size(), 8) << "no None for text";
    // A new text is bold, so the first click on the check turns it off.
    click(text->boldCheck());
    EXPECT_FALSE(std::get<PhotoLayer::TextStyle>(layers()[0].kind).bold);
    click(text->textColors()->swatches()[3]);
    EXPECT_EQ(std::get<PhotoLayer::TextStyle>(layers()[0].kind).colorHex, 0x4C9A5Au);
    EXPECT_TRUE(text->removeMaskButton().isHidden());

    click(adding().buttons()[3]);
    // Adding a layer selects it, so the inspector has to be asked for again; it now belongs to the
    // ellipse at index 1.
    LayerInspector* ellipse = inspector();
    ASSERT_NE(ellipse, nullptr);
    // A shape has no text field at all, whereas its corner and width sliders exist and are hidden.
    // Hence a null check here and `isHidden` below, which asks about the control's own state and
    // not that of its parents.
    EXPECT_EQ(ellipse->textField(), nullptr);
    EXPECT_TRUE(ellipse->cornersSlider()->isHidden()) << "an ellipse has no corners";
    EXPECT_TRUE(ellipse->outlineWidthSlider()->isHidden()) << "no outline, no width";
    ASSERT_EQ(ellipse->outlineColors()->swatches().size(), 9);
    EXPECT_TRUE(ellipse->outlineColors()->swatches()[0]->ringed()) << "None";
    // White is at 7 here, after None; in a row without None it is at 6.
    click(ellipse->outlineColors()->swatches()[7]);
    EXPECT_EQ(std::get<PhotoLayer::ShapeStyle>(layers()[1].kind).strokeHex, std::optional<std::uint32_t>(0xFFFFFF));
    EXPECT_FALSE(ellipse->outlineWidthSlider()->isHidden());
    // Choosing a colour only brings out the slider; the width was in the layer before and is not
    // reset.
    EXPECT_EQ(ellipse->outlineWidthSlider()->valueLabel()->text(), u"8 px"_s) << "the stored width";
    click(ellipse->outlineColors()->swatches()[0]);
    // None is stored as no value at all, not as some colour standing for it.
    EXPECT_EQ(std::get<PhotoLayer::ShapeStyle>(layers()[1].kind).strokeHex, std::nullopt);
    EXPECT_TRUE(ellipse->outlineWidthSlider()->isHidden());
    click(ellipse->fillColors()->swatches()[0]);
    EXPECT_EQ(std::get<PhotoLayer::ShapeStyle>(layers()[1].kind).fillHex, std::nullopt);

    click(adding().buttons()[2]);
    ASSERT_NE(inspector(), nullptr);
    EXPECT_FALSE(inspector()->cornersSlider()->isHidden());
    // The corner slider belongs to the rectangle alone, the third layer added and so index 2.
    inspector()->cornersSlider()->slider()->commit(40);
    EXPECT_EQ(std::get<PhotoLayer::ShapeStyle>(layers()[2].kind).corner, 40);
    EXPECT_EQ(layers()[2].name, u"Rectangle"_s);

    // A picture layer with a mask: the three common controls and Remove Mask.
    PhotoLayer logo = Actions::imageLayer(u"Logo"_s, QUuid::createUuid(), {40, 40}, {400, 300}, {20, 20});
    logo.maskID = QUuid::createUuid();
    Actions::addLayer(editor(), logo);
    settle();
    LayerInspector* picture = inspector();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->textField(), nullptr);
    EXPECT_EQ(picture->fillColors(), nullptr);
    EXPECT_FALSE(picture->removeMaskButton().isHidden());
    EXPECT_EQ(picture->removeMaskButton().text(), u"Remove Mask"_s);
    // The same inspector has to hide its own button once the mask is gone, since `picture` is read
    // again right after.
    click(&picture->removeMaskButton());
    EXPECT_EQ(layers()[3].maskID, std::nullopt);
    EXPECT_TRUE(picture->removeMaskButton().isHidden());

    // The titles are checked in order, as a choice is made by position among them.
    QStringList blends;
    for (const QAbstractButton* button : picture->blendChoice().buttons())
        blends.append(button->text());
    EXPECT_EQ(blends, (QStringList{u"Normal"_s, u"Multiply"_s, u"Screen"_s, u"Overlay"_s, u"Soft Light"_s,
                                   u"Darken"_s, u"Lighten"_s, u"Difference"_s, u"Color"_s, u"Luminosity"_s}));
}

TEST_F(PhotoLayersPanelTest, ImageAsksForPicturesWhereASaveWouldRevealAndAddsTheReadableAtTheCentre)
{
    std::vector<FileOps::FilesQuestion> asked;
    // The first answer is empty, which means cancelled; the second mixes a readable picture with a
    // file that is not there.
    QList<QList<QUrl>> answers{{}, {picture(u"logo.png"_s, 100, 100), url(u"p/missing.png"_s)}};
    // Stands in for the file dialog: it notes the question and hands out one prepared answer a
    // call, so two calls are all it can serve. The lists it refers to have to live until the
    // answers are used.
    view->setFilesChooser([&](const FileOps::FilesQuestion& question) -> QCoro::Task<QList<QUrl>> {
        asked.push_back(question);
        co_return answers.takeFirst();
    });
    click(adding().buttons()[0]);
    ASSERT_EQ(asked.size(), 1u);
    // Several pictures may be chosen at once, hence `onePicture` is off.
    EXPECT_TRUE(asked[0].pictures);
    EXPECT_FALSE(asked[0].onePicture);
    // The dialog starts in the folder of the active pane's tab, not in that of the edited picture
    // as such.
    EXPECT_EQ(asked[0].startFolder, state().pane(state().activeSide()).activeTab()->url());
    EXPECT_TRUE(layers().empty()) << "cancelled";

    click(adding().buttons()[0]);
    // Reading the picture goes on after the click, so the layer is waited for.
    ASSERT_TRUE(test::spinUntil([&] { return !layers().empty(); }));
    settle();
    // The missing file is passed over without a layer, and it does not hold back the one that can
    // be read.
    ASSERT_EQ(layers().size(), 1u);
    // The file's name without its extension.
    EXPECT_EQ(layers()[0].name, u"logo"_s);
    EXPECT_EQ(layers()[0].center, (PhotoPoint{200, 150}));
    // The picture fits within 400 × 300, so it comes in at its own 100 × 100.
    EXPECT_EQ(layers()[0].size, (PhotoSize{100, 100}));
    EXPECT_EQ(rowNames(), (QStringList{u"logo"_s, u"Background"_s}));
}

TEST(ColorSwatchesTest, TheCurrentColourRingsItsSwatchAndNoneOnlyWhenAllowedAndChosen)
{
    // White sits at 6 among the plain colours and at 7 when None stands before them. No colour
    // rings None if it is offered and nothing otherwise, and 0x123456 is not among the swatches,
    // so it rings nothing.
    const struct {
        bool allowNone;
        std::optional<std::uint32_t> current;
        int ringed; // -1: none
    } cases[] = {
        {false, 0xFFFFFF, 6},
        {true, 0xFFFFFF, 7},
        {true, std::nullopt, 0},
        {false, std::nullopt, -1},
        {true, 0x123456, -1},
    };
    for (const auto& each : cases) {
        // Starts as a colour that neither click picks. Started empty, it would pass the check for
        // None even if the callback had not run.
        std::optional<std::uint32_t> picked = 0xABCDEF;
        // The row asks for the current colour through a function and reports a pick through
        // another; it does not change the current one by itself.
        ColorSwatches row(each.allowNone, [&] { return each.current; }, [&](ColorSwatches::Color color) { picked = color; });
        ASSERT_EQ(row.swatches().size(), each.allowNone ? 9 : 8);
        for (int at = 0; at < row.swatches().size(); ++at)
            EXPECT_EQ(row.swatches()[at]->ringed(), at == each.ringed) << at;
        if (each.allowNone) {
            EXPECT_EQ(row.swatches()[0]->toolTip(), u"None"_s);
            QTest::mouseClick(row.swatches()[0], Qt::LeftButton);
            EXPECT_EQ(picked, std::nullopt);
        }
        // The last colour is the same with and without None, so the shift by one does not matter
        // here.
        QTest::mouseClick(row.swatches().back(), Qt::LeftButton);
        EXPECT_EQ(picked, std::optional<std::uint32_t>(0x101014));
    }
}

// The machine's list is made once a process, from the fonts it has then: a
// case that adds fonts of its own before this one changes the database
// after it. Only a fresh copy compares them alike.
TEST(FontPickerTest, PreferredFamiliesComeFirstThenTheRestOnceByCodePoint)
{
    // True where the case was handed to a fresh copy of the program; the checks below then run
    // there and not in this process.
    if (test::ranInFreshCopy())
        return;
    // In the first list Impact comes before Arial although it sorts after it, because it is a
    // preferred family. In the second, seven names with two repeats make five: Georgia is
    // preferred, the rest go by code point, and so "cmr10" follows "Zilla".
    const struct {
        QStringList available;
        QStringList offered;
    } cases[] = {
        // Onest and Geist missing; Helvetica Neue before Avenir Next though it sorts later.
        {{u"Menlo"_s, u"Zapfino"_s, u"Avenir Next"_s, u"Arial"_s, u"Helvetica Neue"_s, u"Impact"_s, u"Futura"_s,
          u"Gill Sans"_s, u"Georgia"_s, u"Didot"_s, u"Baskerville"_s},
         {u"Helvetica Neue"_s, u"Avenir Next"_s, u"Futura"_s, u"Gill Sans"_s, u"Georgia"_s, u"Didot"_s,
          u"Baskerville"_s, u"Menlo"_s, u"Impact"_s, u"Arial"_s, u"Zapfino"_s}},
        // Named twice, and lower-case initials after every upper-case one.
        {{u"cmr10"_s, u"Noto Sans"_s, u"Georgia"_s, u"DejaVu Sans"_s, u"Georgia"_s, u"Noto Sans"_s, u"Zilla"_s},
         {u"Georgia"_s, u"DejaVu Sans"_s, u"Noto Sans"_s, u"Zilla"_s, u"cmr10"_s}},
        // Beyond the basic plane after the private-use area, as code points go.
        {{QString::fromUcs4(U"\U0001D49Cript"), QString::fromUcs4(U"\uE000Private")},
         {QString::fromUcs4(U"\uE000Private"), QString::fromUcs4(U"\U0001D49Cript")}},
        {{}, {}},
    };
    // The third list tells code points from UTF-16 units: U+1D49C is stored as a pair beginning
    // with 0xD835, which is below 0xE000. A plain QString comparison would put it first, while by
    // code point it comes last.
    for (const auto& each : cases)
        EXPECT_EQ(FontPicker::orderedFamilies(each.available), each.offered) << each.available.join(u", ").toStdString();

    // The machine's own list, from fontconfig.
    const QStringList& machine = FontPicker::families();
    // Needs DejaVu Sans installed on the machine that runs the tests.
    EXPECT_TRUE(machine.contains(u"DejaVu Sans"_s));
    // A set drops repeats, so equal sizes mean there were none.
    EXPECT_EQ(QSet<QString>(machine.begin(), machine.end()).size(), machine.size()) << "no family twice";
    // Holds only while the font database is what it was when the list was made.
    EXPECT_EQ(machine, FontPicker::orderedFamilies(QFontDatabase::families()));
    // The same address twice shows that a stored list is handed out and not built again.
    EXPECT_EQ(&machine, &FontPicker::families()) << "made once";

    QString chosen;
    // The family in use is given as a function, like the colour of the swatches, and the picker
    // takes its title from it.
    FontPicker picker([] { return u"DejaVu Sans"_s; }, [&](const QString& family) { chosen = family; }, machine);
    EXPECT_EQ(picker.picker().shownTitle(), u"DejaVu Sans"_s);
    // A family the machine lacks is still named, first.
    FontPicker missing([] { return u"Helvetica Neue"_s; }, [](const QString&) {}, {u"DejaVu Sans"_s});
    // The title comes from the family in use even though the offered list holds only DejaVu Sans,
    // so a text set in a font from another machine keeps its name.
    EXPECT_EQ(missing.picker().shownTitle(), u"Helvetica Neue"_s);
}

} // namespace
} // namespace tarnwick
