/*
 * Checks the view that compares starred font styles, together with the zooming and the star button
 * that belong to it. Tests star faces or families in the library, and the view answers with
 * samples once two styles are starred, or with an empty state below that. Sample size, overlay and
 * light preview live in the shared view state, so a test may set them before or after the view is
 * made. Pinch and wheel events go to the sample area's viewport and end up in the same size. Fonts
 * must be scanned before a style can be starred by its name.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "ui/fonts/CompareStar.h"
#include "ui/fonts/FaceSample.h"
#include "ui/fonts/FontCompareView.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/theme/SegmentedChoice.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QTest>

namespace tarnwick::test {
namespace {

class FontCompare : public FontViewTest {
protected:
    FontCompareView& compare()
    {
        // Each call makes another view, unlike a cached accessor, so a test calls this once and
        // keeps the reference. The window is its parent.
        auto* made = new FontCompareView(view(), &window);
        made->resize(900, 600);
        showWindow();
        return *made;
    }
    // This toggles: starring the same style twice takes the star away again.
    void star(const char* postScript) { library().toggleFavoriteFace(face(QString::fromUtf8(postScript))); }
    static QStringList names(const QList<FontFace>& faces)
    {
        QStringList postScripts;
        for (const FontFace& face : faces)
            postScripts.append(face.postScript);
        return postScripts;
    }
    // A pinch on the sample area, as the touchpad reports one: its steps'
    // scale changes between a begin and an end.
    void pinch(FontCompareView& shown, const QList<double>& steps, bool end = true)
    {
        // The events go to the viewport because that is the widget under the fingers in a scroll
        // area.
        QWidget* area = shown.sampleArea().viewport();
        const QPointF at(area->width() / 2.0, area->height() / 2.0);
        const QPointF global = area->mapToGlobal(at);
        const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
        QNativeGestureEvent begin(Qt::BeginNativeGesture, device, 2, at, at, global, 0, QPointF());
        QCoreApplication::sendEvent(area, &begin);
        for (const double step : steps) {
            // The value is a change in scale and not a factor: 1.0 doubles the size and -0.5
            // halves it.
            QNativeGestureEvent zoom(Qt::ZoomNativeGesture, device, 2, at, at, global, step, QPointF());
            QCoreApplication::sendEvent(area, &zoom);
        }
        // Without the end event the gesture stays open, which lets a test look at the size it
        // began at.
        if (end) {
            QNativeGestureEvent ended(Qt::EndNativeGesture, device, 2, at, at, global, 0, QPointF());
            QCoreApplication::sendEvent(area, &ended);
        }
    }
};

TEST_F(FontCompare, FewerThanTwoStarredStylesShowTheEmptyStateAndASecondShowsTheSamples)
{
    scanned();
    FontCompareView& shown = compare();
    EXPECT_TRUE(shown.showsEmptyState());
    EXPECT_EQ(shown.emptyState().title().text(), QStringLiteral("Star two or more fonts to compare"));
    star("DejaVuSerif");
    EXPECT_TRUE(shown.showsEmptyState()) << "one style";
    star("DejaVuSans-Bold");
    settle();
    EXPECT_FALSE(shown.showsEmptyState());
    // The serif was starred first and stays first, so the view follows the stars and not the order
    // of the library.
    EXPECT_EQ(names(shown.faces()), (QStringList{QStringLiteral("DejaVuSerif"), QStringLiteral("DejaVuSans-Bold")}))
        << "in starring order";
    EXPECT_EQ(shown.countText().text(), QStringLiteral("2 styles · zoom with the size slider or pinch"));
    ASSERT_EQ(shown.samples().size(), 2);
    for (const FaceSample* sample : shown.samples()) {
        EXPECT_TRUE(sample->inFaceFont());
        EXPECT_EQ(sample->shownSize(), 160);
        EXPECT_EQ(sample->text(), FontManagerState::kPangram);
        EXPECT_FALSE(sample->wordWrap()) << "a long text is neither wrapped nor cut";
        // A sample at least as wide as its text needs leaves the scroll area to deal with long
        // lines.
        EXPECT_GE(sample->width(), sample->sizeHint().width());
    }
}

TEST_F(FontCompare, ClearStarsEmptiesStylesAndFamiliesAndShowsTheEmptyState)
{
    scanned();
    FontCompareView& shown = compare();
    star("DejaVuSerif");
    star("DejaVuSans-Bold");
    star("DejaVuSansMono");
    library().toggleFavorite(QStringLiteral("DejaVu Sans"));
    // The family has a starred style of its own: it adds no representative.
    ASSERT_EQ(library().starredFaces().size(), 3);
    ASSERT_TRUE(library().state().favorites.contains(QStringLiteral("DejaVu Sans")));
    // Clearing has to cover both lists, since a family left starred would put a representative
    // style back into the comparison.
    QTest::mouseClick(&shown.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(library().starredFaces().isEmpty());
    EXPECT_TRUE(library().state().favorites.isEmpty());
    EXPECT_EQ(library().state().favoriteFaces, QStringList());
    // Reads the state file again from disk, so this shows that the cleared stars were written and
    // not just dropped in memory.
    EXPECT_TRUE(FontLibraryState::read(stateFile()).state.favorites.isEmpty()) << "saved";
    EXPECT_TRUE(shown.showsEmptyState());
}

TEST_F(FontCompare, AnEmptySampleTextShowsTheFallbackInEveryStyle)
{
    scanned();
    star("DejaVuSerif");
    star("DejaVuSans");
    // The empty text is kept as the setting; the samples put their own fallback in its place.
    library().setPreviewText(QString());
    FontCompareView& shown = compare();
    ASSERT_EQ(shown.samples().size(), 2);
    for (const FaceSample* sample : shown.samples())
        EXPECT_EQ(sample->text(), QStringLiteral("Hamburgefonstiv 0123"));
}

TEST_F(FontCompare, TheOverlayColoursRepeatAfterSixStyles)
{
    // Seven faces: the fixture's four and three more DejaVu styles.
    for (const char* name : {"DejaVuSans-Oblique.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono-Bold.ttf"})
        temp.file(QStringLiteral("Fonts/") + QString::fromUtf8(name), dejavu(name));
    scanned();
    ASSERT_EQ(library().faces().size(), 7);
    for (const FontFace& face : library().faces())
        library().toggleFavoriteFace(face);
    // Set before the view is made, so the view has to start in the overlay by itself.
    view().setCompareOverlay(true);
    FontCompareView& shown = compare();
    const QList<QColor> colors = shown.layerColors();
    ASSERT_EQ(colors.size(), 7);
    // There are six colours, so the seventh style, at index 6, takes the colour of index 0 again.
    const QRgb expected[] = {0x2F80ED, 0xEB5757, 0x27AE60, 0xF2994A, 0x9B51E0, 0x00A3A3, 0x2F80ED};
    for (int i = 0; i < 7; ++i) {
        // The mask removes the opaque top byte that rgb() sets, leaving the plain colour; the
        // transparency is checked on its own below.
        EXPECT_EQ(colors[i].rgb() & 0xFFFFFF, expected[i]) << i;
        EXPECT_NEAR(colors[i].alphaF(), 0.7, 0.01);
    }
    EXPECT_EQ(shown.layoutPicker().chosen(), 1);
    // Segment 0 is the stacked layout and segment 1 the overlay, so this click goes back to
    // stacked samples.
    QTest::mouseClick(&shown.layoutPicker(), Qt::LeftButton, {},
                      shown.layoutPicker().segment(0).center().toPoint());
    EXPECT_FALSE(view().compareOverlay());
    EXPECT_EQ(shown.samples().size(), 7) << "stacked again";
}

TEST_F(FontCompare, APinchScalesTheSizeItBeganAtWithin12And600)
{
    scanned();
    star("DejaVuSerif");
    star("DejaVuSans");
    FontCompareView& shown = compare();
    // Steps multiply: 0.5 × 0.1 = 0.05 of 160 is 8, raised to 12.
    pinch(shown, {-0.5, -0.9});
    EXPECT_EQ(view().compareSize(), 12);
    EXPECT_FALSE(view().zoomBase()) << "ended";
    view().setCompareSize(160);
    // The steps give 2 × 2.5 = 5, and 5 × 160 = 800 is held at 600. The gesture is left open for
    // the check of its starting size.
    pinch(shown, {1.0, 1.5}, false);
    EXPECT_EQ(view().compareSize(), 600) << "5× of 160";
    // The starting size stays at 160 while the shown size changes, so the factor is applied to
    // that and not to a size already scaled or limited.
    EXPECT_EQ(view().zoomBase(), 160.0) << "the size it began at";
    // Sends a further begin followed by the end, which closes the gesture left open above.
    pinch(shown, {}, true);
    // This new pinch begins at 600, and 1200 is over the limit.
    pinch(shown, {1.0});
    EXPECT_EQ(view().compareSize(), 600) << "2× from 600 stays";
    for (const FaceSample* sample : shown.samples())
        EXPECT_EQ(sample->shownSize(), 600);
    // A hundredth of a pinch is needed before it counts.
    view().setCompareSize(160);
    // Without the threshold, 160 × 1.004 = 160.64 would round to 161, so staying at 160 shows that
    // the step was ignored.
    pinch(shown, {0.004});
    EXPECT_EQ(view().compareSize(), 160);
}

TEST_F(FontCompare, ZoomChangesRoundTheScaledSizeHalvesAwayFromZero)
{
    // These cases call the view state directly and so pass by the threshold of the pinch: here
    // 1.004 does change the size. The limits of 12 and 600 apply on this path too.
    const struct {
        double from;
        double magnification;
        double size;
    } cases[] = {
        {160, 1.004, 161}, // 160.64
        {160, 2, 320},
        {160, 3.75, 600},
        {160, 4, 600},
        {160, 0.05, 12},
        {25, 0.5, 13},   // 12.5: away from zero
        {99, 1.5, 149},  // 148.5
        {99, 0.5, 50},   // 49.5
    };
    for (const auto& c : cases) {
        view().setCompareSize(c.from);
        view().zoomChanged(c.magnification);
        EXPECT_EQ(view().compareSize(), c.size) << c.from << " × " << c.magnification;
        // Ending the zoom lets the next case start from its own size; otherwise the size this one
        // began at would still be the base.
        view().zoomEnded();
    }
}

TEST_F(FontCompare, CtrlWheelZoomsAndAPlainWheelScrolls)
{
    scanned();
    star("DejaVuSerif");
    star("DejaVuSans");
    FontCompareView& shown = compare();
    QWidget* area = shown.sampleArea().viewport();
    const QPointF at(20, 20);
    // One wheel notch is 120 units of angle; with Ctrl held it enlarges the sample by a fifth,
    // from 160 to 192.
    QWheelEvent zoomIn(at, area->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                       false);
    QCoreApplication::sendEvent(area, &zoomIn);
    EXPECT_EQ(view().compareSize(), 192);
    // A wheel step is complete in itself and must not leave a zoom open, or the next one would
    // scale from an old size.
    EXPECT_FALSE(view().zoomBase());
    QWheelEvent plain(at, area->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(area, &plain);
    EXPECT_EQ(view().compareSize(), 192);
}

TEST_F(FontCompare, RemovingAStyleComparedForItsFamilyUnstarsTheFamily)
{
    scanned();
    star("DejaVuSerif");
    library().toggleFavorite(QStringLiteral("DejaVu Sans"));
    FontCompareView& shown = compare();
    // A starred family without a starred style of its own is represented by one face, here the
    // regular one, placed after the styles starred by themselves.
    ASSERT_EQ(names(shown.faces()), (QStringList{QStringLiteral("DejaVuSerif"), QStringLiteral("DejaVuSans")}));
    ASSERT_EQ(shown.removeButtons().size(), 2);
    EXPECT_EQ(shown.removeButtons()[1]->toolTip(), QStringLiteral("Remove from Compare"));
    // The second sample has no star of its own to remove, so its button must act on the family.
    // One style is left, which is too few to compare.
    QTest::mouseClick(shown.removeButtons()[1], Qt::LeftButton);
    EXPECT_FALSE(library().state().favorites.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(names(library().starredFaces()), QStringList{QStringLiteral("DejaVuSerif")});
    EXPECT_TRUE(shown.showsEmptyState());
}

TEST_F(FontCompare, ADeletedStarredStyleIsDrawnInTheSystemFontUntilTheNextScan)
{
    scanned();
    star("DejaVuSerif");
    star("DejaVuSansMono");
    // There is no rescan yet, so the library still lists the face and the view still gives it a
    // sample.
    ASSERT_TRUE(QFile::remove(temp / "Fonts/DejaVuSansMono.ttf"));
    FontCompareView& shown = compare();
    ASSERT_EQ(shown.samples().size(), 2);
    EXPECT_TRUE(shown.samples()[0]->inFaceFont());
    EXPECT_FALSE(shown.samples()[1]->inFaceFont()) << "its file is gone";
    // The substitute font keeps the chosen size.
    EXPECT_EQ(shown.samples()[1]->font().pointSizeF(), 160);
    library().rescan();
    finishScan();
    // The scan drops the face from what can be compared, while its name remains among the stars in
    // the saved state. That is what brings the style back below without starring it again.
    EXPECT_EQ(names(library().starredFaces()), QStringList{QStringLiteral("DejaVuSerif")});
    EXPECT_TRUE(library().state().favoriteFaces->contains(QStringLiteral("DejaVuSansMono"))) << "the star stays";
    EXPECT_TRUE(shown.showsEmptyState());
    // It comes back with its file.
    temp.file(QStringLiteral("Fonts/DejaVuSansMono.ttf"), dejavu("DejaVuSansMono.ttf"));
    library().rescan();
    finishScan();
    EXPECT_FALSE(shown.showsEmptyState());
}

TEST_F(FontCompare, TheStarShowsOnlyTheStylesOwnStarAndWaitsForADownload)
{
    scanned();
    library().toggleFavorite(QStringLiteral("DejaVu Sans"));
    CompareStar ofFamily(library(), face(QStringLiteral("DejaVuSans")), &window);
    EXPECT_FALSE(ofFamily.isStarred()) << "a starred family's style keeps the hollow star";
    EXPECT_EQ(ofFamily.symbol(), QStringLiteral("star"));
    EXPECT_EQ(ofFamily.ink(), Theme::textDim().resolve());
    EXPECT_EQ(ofFamily.toolTip(), QStringLiteral("Star to compare this style with others"));
    // The click stars the style itself, beside the star its family already has.
    QTest::mouseClick(&ofFamily, Qt::LeftButton);
    EXPECT_TRUE(ofFamily.isStarred());
    EXPECT_EQ(ofFamily.symbol(), QStringLiteral("star.fill"));
    EXPECT_EQ(ofFamily.ink(), Theme::signalYellow());
    EXPECT_EQ(ofFamily.toolTip(), QStringLiteral("Starred — remove from Compare"));
    EXPECT_EQ(library().state().favoriteFaces, QStringList{QStringLiteral("DejaVuSans")});

    // A Google Fonts style not downloaded yet, starred by name already.
    FontLibraryState next = library().state();
    // The list of starred styles is optional and must hold a value to be appended to; the click
    // above has seen to that.
    next.favoriteFaces->append(QStringLiteral("Roboto-Regular"));
    library().setState(next);
    // Without a face the star has nothing to toggle, so it stays disabled even though a style has
    // been starred by name.
    CompareStar waiting(library(), std::nullopt, &window);
    EXPECT_FALSE(waiting.isEnabled());
    EXPECT_EQ(waiting.toolTip(), QStringLiteral("Downloading…"));
    QTest::mouseClick(&waiting, Qt::LeftButton);
    // The two entries are DejaVuSans and the name added above, so the click on the disabled star
    // changed nothing.
    EXPECT_EQ(library().state().favoriteFaces->size(), 2);
    EXPECT_EQ(names(library().starredFaces()), QStringList{QStringLiteral("DejaVuSans")}) << "not on disk";
}

TEST_F(FontCompare, TheLightPreviewDrawsBlackOnWhite)
{
    scanned();
    star("DejaVuSerif");
    star("DejaVuSans");
    FontCompareView& shown = compare();
    EXPECT_EQ(shown.areaColor(), Theme::pane().resolve());
    EXPECT_EQ(shown.samples()[0]->palette().color(QPalette::WindowText), Theme::text().resolve());
    // Switched while the view is shown, so the existing samples must be recoloured in place.
    view().setLightPreview(true);
    EXPECT_EQ(shown.areaColor(), QColor(Qt::white));
    EXPECT_EQ(shown.sampleArea().viewport()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(shown.samples()[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(FontCompare, UnderTheLightPreviewCaptionsAndTheEmptyStateReadOnWhiteInEitherAppearance)
{
    // The appearance is shared by the whole program, so it is remembered here and put back at the
    // end for the tests that follow.
    const bool savedDark = Theme::isDark();
    // Measures against white and not against the theme's pane, because the light preview is white
    // in the dark appearance as well.
    const auto ratio = [](const QColor& ink) { return Theme::contrastRatio(ink.rgb() & 0xFFFFFF, Theme::white); };
    scanned();
    view().setLightPreview(true);
    FontCompareView& shown = compare();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::setDark(dark);
        settle();
        ASSERT_TRUE(shown.showsEmptyState());
        EXPECT_GE(ratio(shown.emptyState().title().ink()), 4.5);
        EXPECT_GE(ratio(shown.emptyState().description().ink()), 4.5);
        star("DejaVuSerif");
        star("DejaVuSans");
        // The captions are checked in both layouts, stacked and overlaid, and either one must show
        // one caption for each starred style.
        for (const bool overlay : {false, true}) {
            view().setCompareOverlay(overlay);
            const QList<ThemeText*> captions = shown.sampleArea().widget()->findChildren<ThemeText*>();
            ASSERT_EQ(captions.size(), 2);
            for (const ThemeText* caption : captions)
                EXPECT_GE(ratio(caption->ink()), 4.5) << caption->text().toStdString();
        }
        // The second round needs the empty state again, and since star() toggles, stars left from
        // the first round would be removed instead of set.
        library().clearFavorites();
    }
    view().setLightPreview(false);
    // Sets a fixed appearance, so the last check does not depend on which round of the loop came
    // last.
    Theme::setDark(true);
    settle();
    EXPECT_EQ(shown.emptyState().description().ink(), Theme::textDim().resolve()) << "the theme's own off the preview";
    Theme::setDark(savedDark);
}

} // namespace
} // namespace tarnwick::test
