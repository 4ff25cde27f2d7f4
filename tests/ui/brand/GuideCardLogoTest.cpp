/*
 * Checks the logo parts of a brand card, its layout lines and its logo file tiles with the minimum
 * width row, over a store that works on real files. A test writes brand.json, and PNG files where
 * it needs them, into the guide's folder, reads the guide back through the store and gives it to a
 * state that the shown section follows. Edits then go through the state or through mouse and keys,
 * and results are read from the widgets, the state and the store. The last two can differ:
 * removing a logo is saved at once, while a typed width stays in the state. A test that shows
 * several sections in turn must take down the old section and its state itself.
 */
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandLayoutLines.h"
#include "ui/brand/BrandLayoutSection.h"
#include "ui/brand/BrandLogoFileTile.h"
#include "ui/brand/BrandLogoFilesSection.h"
#include "ui/brand/BrandMinWidthRow.h"
#include "support/ReadOnlyFolder.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The card's logo sections over a real store in the temporary home: guides
// written by hand as brand.json, real PNG files in the guide's folder.
class GuideCardLogoTest : public test::BrandFixture {
protected:
    // The shared menu and the default locale belong to the whole process, so a test that stops
    // early would otherwise hand an open menu or a foreign number format to the next one.
    void TearDown() override
    {
        ThemedMenu::shared().dismiss();
        QLocale::setDefault(QLocale::c());
        BrandFixture::TearDown();
    }

    // The last part is the guide's id, the same "G" that written() puts into the file and asks the
    // store for.
    QString folder() const { return BrandStore::brandsFolder() + u"/G"_s; }

    // The guide "G" as the store reads it after `json` (the members beside
    // its id and name) was written by hand as its brand.json.
    BrandGuide written(const QByteArray& members)
    {
        // An existing folder is fine for mkpath, and opening with WriteOnly empties an older file,
        // so a test can write the same guide again and again.
        QDir().mkpath(folder());
        QFile file(folder() + u"/brand.json"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The fixed part ends in a comma, so `members` must hold at least one member; without one
        // the text would be no valid JSON. A caller with nothing to say passes an empty "notes".
        file.write(R"({"id": "G", "name": "Acme", )" + members + "}");
        // QFile buffers its writes, so the file has to be closed before the store opens it by
        // itself.
        file.close();
        const std::optional<BrandGuide> read = store().guide(u"G"_s);
        EXPECT_TRUE(read.has_value()) << members.toStdString();
        // ASSERT cannot be used in a function that returns a value. A failed read is therefore
        // only recorded above, and the test goes on with a bare guide instead of an empty
        // optional.
        return read.value_or(BrandGuide(u"G"_s, u"Acme"_s));
    }

    // A PNG of one colour in the guide's folder.
    void picture(const QString& name, QSize size, QColor colour = QColor(u"#D0021B"_s)) const
    {
        QDir().mkpath(folder());
        QImage made(size, QImage::Format_RGB32);
        made.fill(colour);
        // A failure here leaves only this helper; the test itself runs on, marked as failed.
        ASSERT_TRUE(made.save(folder() + u'/' + name, "PNG")) << name.toStdString();
    }

    // The state over the store with the guide on its card, the section
    // made by `make` in the window.
    template <typename Section>
    Section& show(const BrandGuide& guide, int width = 520)
    {
        // Assigning the new state destroys the earlier one, so a section built on that one has to
        // be gone before show() is called again.
        brand = makeState();
        brand->setGuide(guide);
        auto* section = new Section(*brand);
        // The layout makes the window the section's parent, which then owns it. The returned
        // reference holds until the window goes or the test deletes the section.
        window.layout()->addWidget(section);
        showWindow(width, 360);
        return *section;
    }

    static QStringList texts(const QList<ThemeText*>& lines)
    {
        QStringList shown;
        for (const ThemeText* line : lines)
            shown.append(line->text());
        return shown;
    }

    static QStringList names(const BrandLogoFilesSection& section)
    {
        QStringList shown;
        for (const BrandLogoFileTile* tile : section.tiles())
            shown.append(tile->fileName());
        return shown;
    }

    // True once every tile has its answer, whether or not a picture came of it, so a missing file
    // does not keep a test waiting. It is also true with no tiles at all, which is why the tests
    // check the names or the count as well.
    static bool answered(const BrandLogoFilesSection& section)
    {
        return std::ranges::all_of(section.tiles(),
                                   [](const BrandLogoFileTile* tile) { return tile->pictureAnswered(); });
    }

    // Right-clicks the tile through the window, as the pointer does, and
    // chooses the open menu's one entry.
    void removeThrough(const BrandLogoFileTile& tile)
    {
        ThemedMenu& menu = ThemedMenu::shared();
        // Closes a menu left from before, so that isOpen() below speaks of this click alone.
        menu.dismiss();
        // The events go to the native window, not to the tile, so the tile's centre is needed in
        // window coordinates.
        const QPoint at = tile.mapTo(&window, tile.rect().center());
        QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, at);
        settle();
        ASSERT_TRUE(menu.isOpen());
        // A copy of the list, whose shared pointers keep the entries alive once the menu is
        // dismissed; the action is run only after that.
        const QList<std::shared_ptr<MenuEntry>> entries = menu.levels().front().model->entries();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries.front()->title, u"Remove"_s);
        EXPECT_TRUE(entries.front()->isEnabled);
        menu.dismiss();
        // action() hands out the callable and the second pair of brackets runs it. The tile may be
        // gone afterwards, so neither this helper nor its caller may touch it again.
        entries.front()->action()();
        settle();
    }

    // Null until show() makes it. Tests that show one section per round empty it again at the end
    // of the round.
    std::unique_ptr<BrandGuardianState> brand;
};

TEST_F(GuideCardLogoTest, TheLayoutRulesReadAsTheCardsLines)
{
    // The expected lines tell two cases apart: nullopt where the guide has no layout object, and
    // an empty list where it has one that gives nothing to say.
    struct Case {
        const char* name;
        QByteArray layout;  // the layout object's members; none for no layout
        std::optional<QStringList> lines;
    };
    // Clear space is cut to a whole per cent, the margin is rounded: 0.259 gives 25, while 0.045
    // gives 5 and 0.044 gives 4. Both have to survive binary fractions. 0.29 * 100 comes out just
    // below 29 and must still read 29, and 0.285 * 100 comes out just below 28.5 and must still
    // round up to 29. A value whose percentage fits no whole number, such as 1e300, drops its
    // part. Millimetres appear only beside pixels.
    const QList<Case> cases{
        {"no layout rules", {}, std::nullopt},
        {"millimetres alone say nothing", R"("logoMinMM": 25)", QStringList{}},
        {"one per view alone", R"("maxLogosPerView": 1)", QStringList{u"Logo: one per view"_s}},
        {"the logo's own name", R"("logoName": "Wordmark", "maxLogosPerView": 1)",
         QStringList{u"Wordmark: one per view"_s}},
        {"two per view say nothing", R"("maxLogosPerView": 2)", QStringList{}},
        {"pixels and millimetres", R"("logoMinPx": 120, "logoMinMM": 25)", QStringList{u"Logo: min 120 px / 25 mm"_s}},
        {"pixels alone", R"("logoMinPx": 120)", QStringList{u"Logo: min 120 px"_s}},
        {"clear space cut", R"("logoClearSpace": 0.259)", QStringList{u"Logo: clear space 25% of its width"_s}},
        {"clear space as written", R"("logoClearSpace": 0.29)", QStringList{u"Logo: clear space 29% of its width"_s}},
        {"clear space beyond a whole number", R"("logoClearSpace": 1e300)", QStringList{}},
        {"no positions say nothing", R"("logoPositions": [])", QStringList{}},
        {"the whole logo line", R"("logoClearSpace": 0.5, "logoMinPx": 120, "logoMinMM": 25.5,
          "logoPositions": ["top left", "bottom right"], "maxLogosPerView": 1, "notes": ["never shown"])",
         QStringList{u"Logo: clear space 50% of its width · min 120 px / 25.5 mm · top left, bottom right · "
                     u"one per view"_s}},
        {"one grid square", R"("edgeGridSquares": 1, "gridColumns": 12)",
         QStringList{u"Margin: 1 grid square — grid 12"_s}},
        {"squares of a grid with rows", R"("edgeGridSquares": 1.5, "gridColumns": 12, "gridRows": 8)",
         QStringList{u"Margin: 1.5 grid squares — grid 12×8"_s}},
        {"squares without columns fall back to the ratio", R"("edgeGridSquares": 2, "edgeRatio": 0.045)",
         QStringList{u"Margin: 5% of the width"_s}},
        {"squares alone give no margin", R"("edgeGridSquares": 2, "gridRows": 8)", QStringList{}},
        {"the ratio rounded as written", R"("edgeRatio": 0.285)", QStringList{u"Margin: 29% of the width"_s}},
        {"the ratio rounded down", R"("edgeRatio": 0.044)", QStringList{u"Margin: 4% of the width"_s}},
        {"a ratio beyond a whole number", R"("edgeRatio": -1e300)", QStringList{}},
        {"digital grids", R"("digitalColumns": [12, 4])", QStringList{u"Digital grids: 12 columns, 4 columns"_s}},
        {"a grid of one column", R"("digitalColumns": [1])", QStringList{u"Digital grids: 1 column"_s}},
        {"no digital grids", R"("digitalColumns": [])", QStringList{}},
        {"one radius says nothing", R"("cornerRadiusPx": [8])", QStringList{}},
        {"two radii", R"("cornerRadiusPx": [8, 12])", QStringList{u"Corner radius 8–12 px"_s}},
        {"a fraction of a radius", R"("cornerRadiusPx": [4.5, 12])", QStringList{u"Corner radius 4.5–12 px"_s}},
        {"three radii say nothing", R"("cornerRadiusPx": [4, 8, 12])", QStringList{}},
        {"every line in its order", R"("cornerRadiusPx": [8, 12], "digitalColumns": [12], "edgeRatio": 0.1,
          "logoMinPx": 120)",
         QStringList{u"Logo: min 120 px"_s, u"Margin: 10% of the width"_s, u"Digital grids: 12 columns"_s,
                     u"Corner radius 8–12 px"_s}},
    };
    // One section serves all the cases, so each guide must also clear away the lines of the case
    // before it.
    BrandLayoutSection& section = show<BrandLayoutSection>(BrandGuide(u"G"_s, u"Acme"_s));
    for (const Case& each : cases) {
        // isNull() marks the case without a layout; an empty but non-null array would still write
        // a layout object.
        const BrandGuide guide = written(each.layout.isNull() ? QByteArray(R"("notes": "")")
                                                               : R"("layout": {)" + each.layout + "}");
        // Makes sure the store took the layout as meant, since an unread one would look like a
        // guide without rules.
        ASSERT_EQ(guide.layout.has_value(), !each.layout.isNull()) << each.name;
        EXPECT_EQ(BrandCardPieces::layoutLines(guide), each.lines) << each.name;
        brand->setGuide(guide);
        // The widget has no way to show the difference between no rules and rules that say
        // nothing: both leave it without lines.
        EXPECT_EQ(texts(section.lines()), each.lines.value_or(QStringList())) << each.name;
    }
}

TEST_F(GuideCardLogoTest, TheLinesChangeInPlaceAndWrapInANarrowCard)
{
    BrandGuide guide = written(R"("layout": {"logoName": "The Acme wordmark with its shield and the strapline",
        "logoPositions": ["top left corner of the cover", "bottom right corner of every inner page"],
        "edgeRatio": 0.05})");
    BrandLayoutSection& section = show<BrandLayoutSection>(guide, 240);
    ASSERT_EQ(section.lines().size(), 2);
    ThemeText* first = section.lines().front();
    EXPECT_TRUE(first->style().wraps);
    EXPECT_EQ(first->style().size, 12);
    EXPECT_GT(first->height(), 2 * first->fontMetrics().height()) << "the long line wraps, never cut";
    EXPECT_LE(first->width(), 240);

    // Only the margin changes, so the row of the logo line has to be reused; comparing its address
    // shows that it was not rebuilt.
    guide.layout->edgeRatio = 0.07;
    brand->setGuide(guide);
    ASSERT_EQ(section.lines().size(), 2);
    EXPECT_EQ(section.lines().front(), first) << "the same text row, not a new one";
    EXPECT_EQ(section.lines()[1]->text(), u"Margin: 7% of the width"_s);

    guide.layout->edgeRatio.reset();
    brand->setGuide(guide);
    EXPECT_EQ(section.lines().size(), 1);
}

TEST_F(GuideCardLogoTest, TilesShowTheFilesInTheGuidesOrderFittedOnTheirPlates)
{
    picture(u"wide.png"_s, QSize(400, 100));
    picture(u"tall.png"_s, QSize(50, 200), QColor(u"#0050A0"_s));
    picture(u"Acme primary logo on a light ground.png"_s, QSize(120, 120));
    BrandGuide guide = written(R"("logoFiles": ["wide.png", "tall.png", "Acme primary logo on a light ground.png"])");
    BrandLogoFilesSection& section = show<BrandLogoFilesSection>(guide);

    EXPECT_EQ(names(section),
              (QStringList{u"wide.png"_s, u"tall.png"_s, u"Acme primary logo on a light ground.png"_s}));
    EXPECT_FALSE(section.hint().isVisible());
    // The pictures come in after the tiles are made. Names can be checked at once, but the picture
    // and its place only when every tile has answered.
    ASSERT_TRUE(test::spinUntil([&] { return answered(section); }));
    settle();
    const QList<BrandLogoFileTile*>& tiles = section.tiles();
    for (const BrandLogoFileTile* tile : tiles)
        EXPECT_FALSE(tile->picture().isNull()) << tile->fileName().toStdString();

    // Fitted in 64 × 40, the shape kept, centred on the plate.
    EXPECT_EQ(tiles[0]->plateRect().size(), QSizeF(64, 40));
    // The tighter side sets the scale. 400 × 100 is bound by the width: 64 / 400 = 0.16, and 100 *
    // 0.16 = 16. 50 × 200 is bound by the height: 40 / 200 = 0.2, and 50 * 0.2 = 10. The square of
    // 120 becomes 40 × 40.
    EXPECT_EQ(tiles[0]->pictureRect().size(), QSizeF(64, 16));
    EXPECT_EQ(tiles[1]->pictureRect().size(), QSizeF(10, 40));
    EXPECT_EQ(tiles[2]->pictureRect().size(), QSizeF(40, 40));
    EXPECT_EQ(tiles[1]->pictureRect().center(), tiles[1]->plateRect().center());
    // The image is read at widget coordinates, which match its pixels at a device pixel ratio of
    // 1.
    const QImage drawn = tiles[1]->grab().toImage();
    const QPointF middle = tiles[1]->pictureRect().center();
    EXPECT_EQ(drawn.pixelColor(middle.toPoint()), QColor(u"#0050A0"_s));
    // Beside the picture, white at 90 % over the card.
    const QColor beside = drawn.pixelColor(QPoint(int(tiles[1]->plateRect().left()) + 6, int(middle.y())));
    // The picture is 10 wide on a plate of 64, which leaves 27 free on each side, so a point 6 in
    // from the left shows the plate and not the picture.
    EXPECT_GE(beside.lightness(), 220);

    // Names without their extension, one line 80 wide, centred under the
    // plate; a long one shrinks to 85 % and then ends in "…".
    EXPECT_EQ(tiles[0]->title().text(), u"wide"_s);
    EXPECT_EQ(tiles[0]->title().shownSize(), 11);
    EXPECT_EQ(tiles[0]->title().width(), BrandLogoFileTile::kNameWidth);
    EXPECT_EQ(QRectF(tiles[0]->title().geometry()).center().x(), tiles[0]->plateRect().center().x());
    const ThemeText& long_ = tiles[2]->title();
    EXPECT_EQ(long_.text(), u"Acme primary logo on a light ground"_s);
    // 85 % of 11 is 9.35, the smallest size a name shrinks to before it is cut.
    EXPECT_DOUBLE_EQ(long_.shownSize(), 11 * BrandLogoFileTile::kLeastNameScale);
    EXPECT_TRUE(long_.shownText().endsWith(u'…')) << long_.shownText().toStdString();
    EXPECT_EQ(long_.height(), tiles[0]->title().height()) << "one line";

    // A narrow card flows the tiles onto further rows, 6 apart.
    window.resize(180, 360);
    settle();
    // Three names of 80 with gaps of 6 need 252 and cannot share a row of 180. Two need 166, so
    // the first two stay side by side and their gap can be measured.
    EXPECT_GT(tiles[2]->y(), tiles[0]->y());
    EXPECT_EQ(tiles[1]->x() - tiles[0]->geometry().right() - 1, 6);
}

TEST_F(GuideCardLogoTest, AMissingFileAndANameOfNoUtf8ShowAnEmptyPlateWithTheirNames)
{
    picture(u"kept.png"_s, QSize(64, 40));
    // On disk a name whose bytes are no UTF-8; the guide, which holds text,
    // keeps its readable form, as a logo added by the store is kept.
    const QByteArray raw = QFile::encodeName(folder()) + "/logo\xff.png";
    // A QString cannot carry the stray byte, so the file is made under a plain name and then
    // renamed with the C call on raw bytes. If the copy failed, the rename would fail too.
    QFile::copy(folder() + u"/kept.png"_s, folder() + u"/copy.png"_s);
    ASSERT_EQ(::rename(QFile::encodeName(folder() + u"/copy.png"_s).constData(), raw.constData()), 0);
    // Decoding puts U+FFFD in place of the stray byte. No file on disk has that readable name, so
    // its tile finds no picture.
    const QString readable = QString::fromUtf8("logo\xff.png");
    // A name that is no single entry of the folder reaches outside it: the
    // store has no place for it, so it gets no tile.
    picture(u"../outside.png"_s, QSize(64, 40));
    BrandGuide guide =
        written(R"("logoFiles": ["gone.png", ")" + readable.toUtf8() + R"(", "../outside.png", "kept.png"])");
    // The guide itself keeps all four names; it is the section that leaves one out, with the
    // others still in their order.
    ASSERT_EQ(guide.logoFiles.size(), 4);
    BrandLogoFilesSection& section = show<BrandLogoFilesSection>(guide);
    EXPECT_EQ(names(section), (QStringList{u"gone.png"_s, readable, u"kept.png"_s}));

    ASSERT_TRUE(test::spinUntil([&] { return answered(section); }));
    const QList<BrandLogoFileTile*>& tiles = section.tiles();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_TRUE(tiles[0]->picture().isNull());
    EXPECT_TRUE(tiles[1]->picture().isNull());
    EXPECT_FALSE(tiles[2]->picture().isNull());
    EXPECT_EQ(tiles[0]->title().text(), u"gone"_s);
    EXPECT_EQ(tiles[1]->title().text(), QString::fromUtf8("logo\xff"));
    EXPECT_EQ(tiles[0]->pictureRect(), tiles[0]->plateRect()) << "nothing fitted on an empty plate";

    // They are removed as any other.
    removeThrough(*tiles[1]);
    // Saving drops just the removed name. The entry that has no tile stays in the list, since
    // removing a logo must not lose what the card does not show.
    EXPECT_EQ(store().guide(u"G"_s)->logoFiles, (QStringList{u"gone.png"_s, u"../outside.png"_s, u"kept.png"_s}));
    // Asked with the raw bytes, as the readable name would not find the file.
    EXPECT_EQ(::access(raw.constData(), F_OK), 0) << "the file itself stays";
}

TEST_F(GuideCardLogoTest, OneRemoveTakesEveryEntryOfTheNameAndSavesAtOnceEditorOpenOrNot)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editor open" : "editor closed");
        picture(u"mark.png"_s, QSize(80, 40));
        picture(u"other.png"_s, QSize(40, 80));
        const BrandGuide guide =
            written(R"("logoFiles": ["mark.png", "other.png", "mark.png"], "legalText": ["© Acme"])");
        BrandLogoFilesSection& section = show<BrandLogoFilesSection>(guide);
        brand->setEditing(editing);
        ASSERT_EQ(section.tiles().size(), 3);
        // Kept to compare addresses after the removal: the tile between the two copies must
        // survive as the same object.
        BrandLogoFileTile* other = section.tiles()[1];

        // The click is on the second "mark.png", at index 2, and the entry at index 0 has to go
        // with it.
        removeThrough(*section.tiles()[2]);
        EXPECT_EQ(brand->guide().logoFiles, QStringList{u"other.png"_s});
        EXPECT_EQ(store().guide(u"G"_s)->logoFiles, QStringList{u"other.png"_s}) << "saved at once";
        // The save writes the whole guide, so a member that has nothing to do with logos must come
        // through unchanged.
        EXPECT_EQ(store().guide(u"G"_s)->legalText, QStringList{u"© Acme"_s});
        EXPECT_TRUE(QFile::exists(folder() + u"/mark.png"_s)) << "the image file stays";
        EXPECT_EQ(brand->notice(), std::nullopt);
        ASSERT_EQ(section.tiles().size(), 1);
        EXPECT_EQ(section.tiles().front(), other) << "the tile that stays keeps its picture";
        EXPECT_EQ(brand->editing(), editing);

        // removeWidget() neither deletes the section nor takes it from the window, hence the
        // delete. The section goes before the state it was built on, and the folder goes last so
        // that the next round starts with no files.
        window.layout()->removeWidget(&section);
        delete &section;
        brand.reset();
        QDir(folder()).removeRecursively();
    }
}

TEST_F(GuideCardLogoTest, ARemoveWhoseSaveFailsKeepsTheTileAndSaysWhy)
{
    picture(u"mark.png"_s, QSize(80, 40));
    const BrandGuide guide = written(R"("logoFiles": ["mark.png", "mark.png"])");
    BrandLogoFilesSection& section = show<BrandLogoFilesSection>(guide);
    brand->setEditing(true);
    // The new name is set in the state alone and the file still says "Acme". That makes it
    // possible to tell below whether the failed removal threw away unsaved edits or let them
    // through to the disk.
    BrandGuide renamed = brand->guide();
    renamed.name = u"Acme Renamed"_s;
    brand->setGuide(renamed);
    {
        // The block limits the read-only state to the removal, so the folder is writable again
        // before the fixture is torn down.
        const test::ReadOnlyFolder readOnly(folder());
        removeThrough(*section.tiles().front());
    }
    ASSERT_TRUE(brand->notice().has_value()) << "a failed save is not silent";
    EXPECT_TRUE(brand->notice()->contains(u"Acme Renamed"_s)) << brand->notice()->toStdString();
    // Both entries are still there: a removal that cannot be saved is not half applied in the
    // card.
    EXPECT_EQ(brand->guide().logoFiles, (QStringList{u"mark.png"_s, u"mark.png"_s})) << "the card keeps the logo";
    EXPECT_EQ(brand->guide().name, u"Acme Renamed"_s) << "and the editor's other edits";
    EXPECT_EQ(section.tiles().size(), 2);
    EXPECT_EQ(store().guide(u"G"_s)->logoFiles, (QStringList{u"mark.png"_s, u"mark.png"_s}));
    EXPECT_EQ(store().guide(u"G"_s)->name, u"Acme"_s);
}

TEST_F(GuideCardLogoTest, WithoutLogoFilesTheHintShowsAndAWidthAloneKeepsItsLine)
{
    BrandLogoFilesSection& section = show<BrandLogoFilesSection>(written(R"("minLogoWidthPx": 120)"));
    EXPECT_TRUE(section.hint().isVisible());
    EXPECT_EQ(section.hint().text(), u"none — drop PNG/SVG-rasterised logo files here"_s);
    EXPECT_EQ(section.hint().ink(), Theme::textDim().resolve());
    EXPECT_TRUE(section.tiles().isEmpty());
    EXPECT_FALSE(section.tileFlow().isVisible());
    // The same row is looked at through all three states below; it is shown and hidden, not made
    // anew.
    BrandMinWidthRow& row = section.minWidthRow();
    ASSERT_TRUE(row.isVisible());
    EXPECT_TRUE(row.closedText().isVisible());
    EXPECT_EQ(row.closedText().text(), u"min width 120 px"_s);
    EXPECT_FALSE(row.field().isVisible());

    // No width: nothing but the hint.
    BrandGuide guide = brand->guide();
    guide.minLogoWidthPx.reset();
    brand->setGuide(guide);
    EXPECT_FALSE(row.isVisible());
    EXPECT_TRUE(section.hint().isVisible());

    // The editor shows the field, empty with its prompt.
    brand->setEditing(true);
    // In the editor the row appears even without a width, so that one can be entered.
    ASSERT_TRUE(row.isVisible());
    EXPECT_TRUE(row.label().isVisible());
    EXPECT_EQ(row.label().text(), u"Min width"_s);
    EXPECT_TRUE(row.field().isVisible());
    EXPECT_EQ(row.field().width(), BrandMinWidthRow::kFieldWidth);
    EXPECT_EQ(row.field().text(), QString());
    EXPECT_EQ(row.field().prompt(), u"px"_s);
    EXPECT_FALSE(row.closedText().isVisible());
}

TEST_F(GuideCardLogoTest, TheWidthFieldTakesWholeNumbersOfTheLocaleAndAnEmptyFieldIsNoWidth)
{
    struct Case {
        // `typed` goes in key by key, `width` is what the guide must then hold, and `shown` is how
        // the field writes that number once it is left.
        QLocale locale;
        QString typed;
        qint64 width;
        QString shown;
    };
    // Group separators may be typed or left out, and are put in when the field is left: 1200
    // becomes "1,200". In German the dot groups digits, so "1.200" is twelve hundred and not a
    // fraction.
    const QList<Case> cases{
        {QLocale(QLocale::English, QLocale::UnitedStates), u"1,200"_s, 1200, u"1,200"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"1200"_s, 1200, u"1,200"_s},
        {QLocale(QLocale::German, QLocale::Germany), u"1.200"_s, 1200, u"1.200"_s},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.locale.name().toStdString() + " " + each.typed.toStdString());
        // Set before show(), so that the section is made under this locale.
        QLocale::setDefault(each.locale);
        // The saved 90 differs from every typed width, so the store check further down can tell
        // whether typing was written to the file.
        const BrandGuide saved = written(R"("minLogoWidthPx": 90)");
        BrandLogoFilesSection& section = show<BrandLogoFilesSection>(saved);
        brand->setEditing(true);
        SheetTextField& field = section.minWidthRow().field();
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        EXPECT_EQ(brand->guide().minLogoWidthPx, std::nullopt) << "an emptied field is no width";
        QTest::keyClicks(&field, each.typed);
        // The guide has the number while the field is still being edited, before Return.
        EXPECT_EQ(brand->guide().minLogoWidthPx, each.width);
        EXPECT_EQ(field.text(), each.typed) << "what is typed stays while it is typed";

        // Another edit of the guide leaves the field alone.
        brand->setColorTolerance(9);
        EXPECT_EQ(field.text(), each.typed);
        EXPECT_TRUE(field.hasFocus());

        // A letter is refused; a separator typed last is no number yet and
        // is not taken; leaving the field shows the guide's width again.
        QTest::keyClicks(&field, u"x"_s);
        EXPECT_EQ(field.text(), each.typed);
        QTest::keyClicks(&field, each.locale.groupSeparator());
        EXPECT_EQ(brand->guide().minLogoWidthPx, each.width);
        QTest::keyClick(&field, Qt::Key_Return);
        // The dangling separator is dropped because the text is made afresh from the guide's 1200,
        // grouped as the locale does it.
        EXPECT_EQ(field.text(), each.shown);
        EXPECT_EQ(store().guide(u"G"_s)->minLogoWidthPx, 90) << "written only by Done Editing";

        brand->setEditing(false);
        // The closed line writes the number without grouping in either locale, unlike the field.
        EXPECT_EQ(section.minWidthRow().closedText().text(), u"min width 1200 px"_s);
        window.layout()->removeWidget(&section);
        delete &section;
        brand.reset();
    }
}

} // namespace
} // namespace tarnwick
