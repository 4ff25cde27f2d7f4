/*
 * Drives the list of catalogue families against a loopback server, from the first preview request
 * to an active family. A test loads a catalogue, sets what the server answers for style sheets and
 * font files, then clicks rows or calls the actions directly. A style counts as a face only once
 * the library has scanned its file, so many steps wait on the event loop or ask for a rescan.
 * Results are read from the recorded style sheet queries, the state of the row's trailing button,
 * the library and the painted pixels.
 */
#include "GoogleViewFixture.h"

#include "core/theme/ThemeRoles.h"
#include "support/WorkspaceRecorder.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>

namespace tarnwick::test {
namespace {

using Hit = GoogleRowDelegate::Hit;
using Kind = GoogleFamilyModel::Kind;
using Trailing = GoogleFamilyActions::Trailing;

const QString kSans = QStringLiteral("DejaVu Sans");

class GoogleFamilyList : public GoogleViewTest {
protected:
    // DejaVu Sans as the catalogue offers it, in four styles.
    Family sansFamily() const
    {
        // The order of the styles matters: unfolded style rows follow it, so 400i is the second
        // row below its family. Tests count missing styles against these four.
        return {kSans, QStringLiteral("Sans Serif"),
                {QStringLiteral("400"), QStringLiteral("400i"), QStringLiteral("700"), QStringLiteral("700i")},
                {QStringLiteral("Ann"), QStringLiteral("Bo")}};
    }
    // A style sheet for every style, each file DejaVu Sans or Sans Bold.
    void serveEveryStyle()
    {
        // The sheet names all four styles even when a query asks for one, so it is up to the
        // client to write only the files it wanted.
        serveSheet(sheet({{"normal", "400", "/f/400"}, {"italic", "400", "/f/400i"}, {"normal", "700", "/f/700"},
                          {"italic", "700", "/f/700i"}}));
        serveFile("/f/400", sans);
        serveFile("/f/400i", sans);
        serveFile("/f/700", bold);
        serveFile("/f/700i", bold);
    }
    // Empty until the library has scanned a file of the family; a single style is enough to give a
    // value.
    std::optional<FontFamily> known() { return googleActions().libraryFamily(kSans); }
    bool active()
    {
        // Only the faces the library already has are asked about, so styles still to be downloaded
        // do not count. Without a family the answer is false.
        const std::optional<FontFamily> family = known();
        return family && FamilyActions::level(library(), family->faces) == ActivationSwitch::Level::on;
    }
    // The colour of the preview box farthest from the list's ground.
    QColor strongestInk(int row)
    {
        // Edges of letters blend into the ground, so the pixel farthest from it comes closest to
        // the colour the text was drawn in. An empty box gives back the ground itself.
        const QRectF rect = rectOf(row);
        const QRect box = list().rows().previewBox(rect, row).toAlignedRect();
        const QImage shot = picture(box);
        const QColor ground = view().previewSurface();
        QColor strongest = ground;
        int farthest = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // The distance is the sum of the three channel differences: (100, 100, 100) on a
                // ground of (255, 255, 255) is 465 away.
                const int distance = std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                                     std::abs(pixel.blue() - ground.blue());
                if (distance > farthest) {
                    farthest = distance;
                    strongest = pixel;
                }
            }
        return strongest;
    }
    static QStringList titles(const MenuModel& menu)
    {
        QStringList shown;
        // Separators stay in the list as "-", so a comparison of titles also covers where the
        // groups divide.
        for (const auto& entry : menu.visibleEntries())
            shown.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : entry->title);
        return shown;
    }
};

TEST_F(GoogleFamilyList, AFamilyNotDownloadedShowsAHalfStrengthPlaceholderUntilItsPreviewStyleArrives)
{
    loadCatalogue({sansFamily()});
    serveEveryStyle();
    library().setPreviewText(QStringLiteral("Hamburg"));
    // Leaving the style sheet request unanswered keeps the preview style pending, so the
    // placeholder stays in place long enough to be measured.
    googleServer.answer("/css2*", LoopbackHttpServer::Answer::silence());
    const int at = rowOf(kSans);
    settle();
    EXPECT_EQ(googleActions().level(catalogued(kSans)), ActivationSwitch::Level::off);
    EXPECT_FALSE(googleActions().previewFace(catalogued(kSans)));
    // Drawn as the dim text at half strength over the ground.
    const QColor dim = view().dimInk();
    const QColor ground = view().previewSurface();
    const QColor ink = strongestInk(at);
    // Half strength is the mean of the two colours: a dim channel of 0.4 on a ground of 1 is
    // expected at 0.7, give or take 0.08.
    EXPECT_NEAR(ink.redF(), (dim.redF() + ground.redF()) / 2, 0.08);
    EXPECT_NEAR(ink.greenF(), (dim.greenF() + ground.greenF()) / 2, 0.08);
    EXPECT_NEAR(ink.blueF(), (dim.blueF() + ground.blueF()) / 2, 0.08);
    ASSERT_TRUE(spinUntil([&] { return sheetQueries().size() == 1; }));
    // In each pair the first number is the italic axis and the second the weight, so 0,400 is the
    // upright regular.
    EXPECT_EQ(sheetQueries().front(), QByteArray("family=DejaVu+Sans:ital,wght@0,400")) << "only the preview style";
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::progress);
}

TEST_F(GoogleFamilyList, ThePreviewStyleOnceDownloadedDrawsTheRowInTheFamilysOwnFont)
{
    loadCatalogue({sansFamily()});
    serveEveryStyle();
    library().setPreviewText(QStringLiteral("Hamburg"));
    const int at = rowOf(kSans);
    settle();
    ASSERT_TRUE(spinWhileRescanning([&] { return googleActions().previewFace(catalogued(kSans)).has_value(); }));
    EXPECT_EQ(sheetQueries(), QList<QByteArray>{"family=DejaVu+Sans:ital,wght@0,400"});
    EXPECT_TRUE(QFile::exists(google().fontFile(kSans, QStringLiteral("400"))));
    // The bold was in the sheet as well, but only the style asked for may be written.
    EXPECT_FALSE(QFile::exists(google().fontFile(kSans, QStringLiteral("700"))));
    settle();
    const QColor ink = strongestInk(at);
    const QColor full = view().previewInk();
    EXPECT_NEAR(ink.redF(), full.redF(), 0.04) << "full strength in the face's font";
    EXPECT_NEAR(ink.blueF(), full.blueF(), 0.04);
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::download)
        << "one style of four is not the family";

    // Painting again asks for nothing more.
    list().viewport()->repaint();
    // Lets a request that the repaint might have started go out before the queries are counted.
    settle();
    EXPECT_EQ(sheetQueries().size(), 1);
}

TEST_F(GoogleFamilyList, WhileAFamilyDownloadsItsButtonMakesWayForAProgressIndicator)
{
    loadCatalogue({sansFamily()});
    googleServer.answer("/css2*", LoopbackHttpServer::Answer::silence());
    const int at = rowOf(kSans);
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::progress) << "the preview style is on its way";
    const QRectF rect = rectOf(at);
    const QRectF indicator = list().rows().area(rect, at, Hit::trailing);
    EXPECT_LE(indicator.width(), 14) << "not a button's width";
    EXPECT_EQ(list().rows().hitAt(rect, at, indicator.center()), Hit::row) << "nothing to press";
    // The press lands on the indicator's centre, where the button would otherwise be, and has to
    // fall through to the row.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, indicator.center().toPoint());
    settle();
    EXPECT_TRUE(view().expanded().contains(kSans)) << "a tap on the row, which unfolds it";
    EXPECT_EQ(googleActions().pollsRunning(), 0);
}

TEST_F(GoogleFamilyList, ARegularStyleAloneStillOffersDownloadAndActivateAndTheSwitchFetchesTheRestThenActivates)
{
    place(kSans, QStringLiteral("400"), sans);
    loadCatalogue({sansFamily()});
    // One style file is enough for the family to be listed here, so this list alone does not tell
    // that a family is complete; the trailing state below does.
    ASSERT_TRUE(google().downloaded().contains(kSans));
    rescanned();
    serveEveryStyle();
    const int at = rowOf(kSans);
    ASSERT_TRUE(known());
    ASSERT_EQ(known()->faces.size(), 1);
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::download);
    EXPECT_EQ(GoogleFamilyActions::trailingTitle(Trailing::download), QStringLiteral("Download & Activate"));

    click(at, Hit::familySwitch);
    ASSERT_TRUE(spinUntil([&] { return active(); }));
    // The regular is on disk already, which leaves the upright bold (0,700), the italic (1,400)
    // and the bold italic (1,700).
    EXPECT_EQ(sheetQueries(), QList<QByteArray>{"family=DejaVu+Sans:ital,wght@0,700;1,400;1,700"})
        << "only the missing styles";
    EXPECT_EQ(known()->faces.size(), 4);
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::deactivate);
    // The faces can be active before the poll has ended, so its end is waited for separately.
    ASSERT_TRUE(spinUntil([&] { return googleActions().pollsRunning() == 0; }));
}

TEST_F(GoogleFamilyList, DownloadAndActivateEndsActiveOnceTheLibraryHasScannedTheFamily)
{
    loadCatalogue({sansFamily()});
    serveEveryStyle();
    const int at = rowOf(kSans);
    // The click has to wait for the preview style: until then the trailing place holds a progress
    // indicator, which takes no press.
    ASSERT_TRUE(spinUntil([&] { return googleActions().trailing(catalogued(kSans)) == Trailing::download; }));
    click(at, Hit::trailing);
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::progress);
    ASSERT_TRUE(spinUntil([&] { return active(); }));
    EXPECT_TRUE(google().downloaded().contains(kSans));
    settle();
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::deactivate);

    // Complete now: the switch and the button act on the library's faces.
    click(at, Hit::trailing);
    EXPECT_EQ(FamilyActions::level(library(), known()->faces), ActivationSwitch::Level::off);
    EXPECT_EQ(googleActions().trailing(catalogued(kSans)), Trailing::activate);
    click(at, Hit::familySwitch);
    EXPECT_TRUE(active());
    // The first query asked for 400 alone and the second for the other three styles. Switching off
    // and on again works on files already there.
    EXPECT_EQ(sheetQueries().size(), 2) << "the preview, then the rest; nothing after";
}

TEST_F(GoogleFamilyList, UnfoldingDownloadsTheMissingStylesWhoseRowsWaitFaintlyWithAnUnusableStar)
{
    loadCatalogue({sansFamily()});
    // With the regular in place, unfolding has three styles left to fetch, and one style row can
    // be starred while the others cannot.
    place(kSans, QStringLiteral("400"), sans);
    rescanned();
    const int at = rowOf(kSans);
    googleServer.answer("/css2*", LoopbackHttpServer::Answer::silence());
    click(at, Hit::row);
    EXPECT_TRUE(view().expanded().contains(kSans));
    EXPECT_FALSE(view().selected()) << "a tap selects nothing";
    // The family's row and one for each of its four styles, whether downloaded or not.
    ASSERT_EQ(rows().rowCount(), 5);
    ASSERT_TRUE(spinUntil([&] { return sheetQueries().size() == 1; }));
    EXPECT_EQ(sheetQueries().front(), QByteArray("family=DejaVu+Sans:ital,wght@0,700;1,400;1,700"));

    const int italic = at + 2;
    ASSERT_EQ(rows().row(italic).variant, QStringLiteral("400i"));
    click(italic, Hit::compareStar);
    // An unset list and an empty one both mean that nothing is starred.
    EXPECT_FALSE(library().state().favoriteFaces.has_value() && !library().state().favoriteFaces->isEmpty())
        << "no face to star yet";
    const QRect styleRow = rectOf(italic);
    const QImage faint = picture(styleRow);
    const int regular = at + 1;
    click(regular, Hit::compareStar);
    // Favourites are kept by the face's PostScript name, which a style without a file does not
    // have yet.
    EXPECT_EQ(library().state().favoriteFaces.value_or(QStringList()), QStringList{QStringLiteral("DejaVuSans")});

    // The placeholder of a missing style is drawn at 0.4 of the dim text.
    const QColor dim = view().dimInk();
    const QColor ground = view().previewSurface();
    int darkest = 0;
    QColor strongest = ground;
    // The scan starts to the right of the style's name and stops 60 short of the right edge, so
    // that only the sample's ink is measured and not the name's.
    for (int y = 0; y < faint.height(); ++y)
        for (int x = int(GoogleRowDelegate::kStyleIndent + 12 + 10 + GoogleRowDelegate::kStyleNameWidth + 10);
             x < faint.width() - 60; ++x) {
            const QColor pixel = faint.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                                 std::abs(pixel.blue() - ground.blue());
            if (distance > darkest) {
                darkest = distance;
                strongest = pixel;
            }
        }
    // The expected channel lies 0.4 of the way from ground to dim: with a ground of 1 and a dim of
    // 0.5 it is 0.8.
    EXPECT_NEAR(strongest.redF(), ground.redF() + (dim.redF() - ground.redF()) * 0.4, 0.08);
    EXPECT_NEAR(strongest.blueF(), ground.blueF() + (dim.blueF() - ground.blueF()) * 0.4, 0.08);
}

TEST_F(GoogleFamilyList, RowsWriteDesignersJoinedAndStyleCodesWithoutTheirItalicMark)
{
    struct Case {
        QStringList designers;
        QString joined;
    };
    for (const Case& each : {Case{{}, QString()}, Case{{"Ann"}, "Ann"}, Case{{"Ann", "Bo", "Cy"}, "Ann, Bo, Cy"}})
        EXPECT_EQ(GoogleRowDelegate::designersText(each.designers), each.joined);
    struct Code {
        QString variant;
        QString code;
    };
    // Only the italic mark is cut off; a bare "i" leaves an empty code and no weight is put in its
    // place.
    for (const Code& each : {Code{"700i", "700"}, Code{"400", "400"}, Code{"400i", "400"}, Code{"i", ""}})
        EXPECT_EQ(GoogleRowDelegate::variantCode(each.variant), each.code) << each.variant.toStdString();
}

TEST_F(GoogleFamilyList, TheMenuOfAFamilyOutsideTheLibraryOffersOnlyTheDownloadAndTheSpecimenPage)
{
    // Made before the menu is used, so that it is there to record the page the last entry opens.
    WorkspaceRecorder recorder;
    loadCatalogue({sansFamily(), {QStringLiteral("Open Sans"), QStringLiteral("Sans Serif"), {"400"}, {}}});
    googleServer.answer("/css2*", LoopbackHttpServer::Answer::silence());
    const int at = rowOf(QStringLiteral("Open Sans"));
    ThemedMenu& menu = ThemedMenu::shared();
    const QPoint inViewport = rectOf(at).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inViewport, list().viewport()->mapToGlobal(inViewport));
    QCoreApplication::sendEvent(list().viewport(), &rightClick);
    ASSERT_TRUE(menu.isOpen());
    const MenuModel& opened = *menu.levels().front().model;
    EXPECT_EQ(titles(opened), (QStringList{"Download all styles", "Open on 127.0.0.1"}));
    // The entry is run before the menu is dismissed, because the model is reached through the open
    // menu.
    opened.visibleEntries().back()->action()();
    menu.dismiss();
    // The page address keeps the server's port, which the menu title leaves out, and writes the
    // space in the family name as a plus.
    const QString page = googleServer.base().toString() + QStringLiteral("/specimen/Open+Sans");
    EXPECT_EQ(recorder.opened(1), QStringList{page});

    // A family the library has adds its own items between them.
    place(kSans, QStringLiteral("400"), sans);
    rescanned();
    MenuModel withLibrary;
    googleActions().menu(withLibrary, catalogued(kSans));
    const QStringList shown = titles(withLibrary);
    // Stops the test before shown[1] is read from a list that is too short.
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown.front(), QStringLiteral("Download all styles"));
    EXPECT_EQ(shown[1], QStringLiteral("Activate"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Copy Family Name")));
    EXPECT_EQ(shown.back(), QStringLiteral("Open on 127.0.0.1"));
}

TEST_F(GoogleFamilyList, TheActivationPollGivesUpAfterFiftyChecksWithoutAFamily)
{
    constexpr std::chrono::milliseconds kInterval{20};
    // The interval is given in the first call, ahead of any other use of the actions, to keep the
    // run of checks short.
    googleActions(kInterval);
    loadCatalogue({sansFamily()});
    // A style sheet without blocks: nothing is written, the job still completes.
    serveSheet("/* nothing */");
    QElapsedTimer running;
    running.start();
    googleActions().downloadAndActivate(catalogued(kSans));
    // The poll begins although the download brought no file, and the client reports that as an
    // error of its own.
    ASSERT_TRUE(spinUntil([&] { return googleActions().pollsRunning() == 1; }));
    EXPECT_EQ(google().error().value_or(QString()), QStringLiteral("No files for DejaVu Sans"));
    ASSERT_TRUE(spinUntil([&] { return googleActions().pollsRunning() == 0; }));
    // Fifty checks 20 ms apart make 1000 ms. The clock started before the download, so only a
    // lower bound can be tested.
    EXPECT_GE(running.elapsed(), GoogleFamilyActions::kPollChecks * kInterval.count());

    // The family turning up afterwards stays inactive.
    place(kSans, QStringLiteral("400"), sans);
    // The family is now known to the library, but no poll is left to switch it on.
    rescanned();
    settle();
    ASSERT_TRUE(known());
    EXPECT_EQ(FamilyActions::level(library(), known()->faces), ActivationSwitch::Level::off);
}

TEST_F(GoogleFamilyList, ThePollWaitsWhileTheLibraryScansAndActivatesWhatTheScanBrings)
{
    googleActions(std::chrono::milliseconds(20));
    place(kSans, QStringLiteral("400"), sans);
    // Called directly with the file already placed but not yet scanned, so the faces it activates
    // can only come from the scan it starts.
    googleActions().activateAfterDownload(kSans);
    EXPECT_TRUE(library().scanning()) << "it asks for the rescan itself";
    ASSERT_TRUE(spinUntil([&] { return active(); }));
    ASSERT_TRUE(spinUntil([&] { return googleActions().pollsRunning() == 0; }));
}

} // namespace
} // namespace tarnwick::test
