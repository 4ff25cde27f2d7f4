/*
 * Drives the family list as a live widget and checks what clicks, view state and library changes
 * do to its rows. A family row unfolds into one row per face and a closing row of actions, and the
 * tests work out positions from that layout. The fixture builds the list on first use, finds click
 * points through the row delegate and grabs single rows as pictures. Effects are read back from
 * the view state, the library, the model or the pixels.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/theme/ThemeRoles.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyRowDelegate.h"
#include "ui/fonts/FontFamilyList.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/GlyphGrid.h"
#include "ui/menus/ThemedMenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace tarnwick::test {
namespace {

using Kind = FontFamilyModel::Kind;
using Hit = FamilyRowDelegate::Hit;

class FontFamilyList : public FontViewTest {
protected:
    ::tarnwick::FontFamilyList& list(int width = 700, int height = 500)
    {
        // The size takes effect only in the call that builds the list, so a test that needs a
        // special height calls list(width, height) before anything else touches the rows.
        if (!list_) {
            actions_ = std::make_unique<FamilyActions>(view(), state());
            list_ = new ::tarnwick::FontFamilyList(*actions_, &window);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(list_);
            showWindow(width, height);
        }
        return *list_;
    }
    FontFamilyModel& rows() { return list().families(); }
    int rowOf(const QString& name)
    {
        // A family that is not listed fails the test but yields row 0, so the caller goes on
        // without reading an empty optional.
        const std::optional<int> row = rows().rowOf(name);
        EXPECT_TRUE(row) << name.toStdString();
        return row.value_or(0);
    }
    QRect rectOf(int row) { return list().visualRect(rows().index(row)); }
    void click(int row, Hit part)
    {
        const QRectF rect = rectOf(row);
        // The plain row has no area of its own to aim at, so the point is taken 14 pixels above
        // the bottom in the middle; the other parts are hit at the centre of their area. The
        // assertion below confirms that the point really means the wanted part.
        const QPointF at = part == Hit::row ? QPointF(rect.center().x(), rect.bottom() - 14)
                                            : list().rows().area(rect, row, part).center();
        ASSERT_EQ(list().rows().hitAt(rect, row, at), part);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    QImage rowPicture(int row)
    {
        list().viewport()->repaint();
        // Grabs just the row's rectangle, so pixel positions count from the row's own corner and
        // two pictures of one row can be compared directly.
        return list().viewport()->grab(rectOf(row)).toImage();
    }

private:
    std::unique_ptr<FamilyActions> actions_;
    ::tarnwick::FontFamilyList* list_ = nullptr;
};

TEST_F(FontFamilyList, ATapSelectsNotesRecentAndUnfoldsAndASecondTapFoldsKeepingTheSelection)
{
    scanned();
    const QString serif = QStringLiteral("DejaVu Serif");
    const int at = rowOf(serif);
    const int before = rows().rowCount();
    click(at, Hit::row);
    ASSERT_TRUE(view().selected());
    EXPECT_EQ(view().selected()->name, serif);
    EXPECT_EQ(library().state().recent.value(0), serif);
    EXPECT_TRUE(view().expanded().contains(serif));
    const auto faces = int(family(serif).faces.size());
    // One row per face plus the row of actions. With the family at row 2 and two faces, the styles
    // are rows 3 and 4 and the actions row 5.
    ASSERT_EQ(rows().rowCount(), before + faces + 1);
    for (int face = 0; face < faces; ++face) {
        EXPECT_EQ(rows().row(at + 1 + face).kind, Kind::style);
        EXPECT_EQ(*rows().faceOf(at + 1 + face), family(serif).faces[face]) << "in face order";
    }
    EXPECT_EQ(rows().row(at + 1 + faces).kind, Kind::actions);
    // Unfolding moves the end of the item from the family row to the actions row.
    EXPECT_FALSE(rows().row(at).endsItem);
    EXPECT_TRUE(rows().row(at + 1 + faces).endsItem) << "the divider comes after the styles";

    click(at, Hit::row);
    EXPECT_EQ(rows().rowCount(), before);
    EXPECT_FALSE(view().expanded().contains(serif));
    ASSERT_TRUE(view().selected());
    EXPECT_EQ(view().selected()->name, serif);
}

TEST_F(FontFamilyList, TheSwitchesStarsAndButtonsOfTheRowsActOnWhatTheyStandFor)
{
    scanned();
    const QString sans = QStringLiteral("DejaVu Sans");
    const int at = rowOf(sans);
    click(at, Hit::familySwitch);
    EXPECT_EQ(FamilyActions::level(library(), family(sans).faces), ActivationSwitch::Level::on);
    EXPECT_FALSE(view().selected()) << "the switch selects nothing";
    click(at, Hit::favorite);
    EXPECT_TRUE(library().state().favorites.contains(sans));

    view().setExpanded({sans});
    settle();
    // Turns off the first face alone, which leaves the family partly active for the toggle further
    // down.
    click(at + 1, Hit::faceSwitch);
    EXPECT_FALSE(library().isActive(family(sans).faces[0].file));
    EXPECT_TRUE(library().isActive(family(sans).faces[1].file));
    click(at + 1, Hit::compareStar);
    // The list of favourite faces is optional; an unset one is compared as empty. Faces are noted
    // by PostScript name, not by file.
    EXPECT_EQ(library().state().favoriteFaces.value_or(QStringList()), QStringList{family(sans).faces[0].postScript});
    const int actions = at + 1 + int(family(sans).faces.size());
    click(actions, Hit::toggle);
    // From a partly active family the toggle switches everything on rather than off.
    EXPECT_EQ(FamilyActions::level(library(), family(sans).faces), ActivationSwitch::Level::on);
    // Shown first, so that the button has something to hide.
    bars().setShowFontManager(true);
    click(actions, Hit::panes);
    EXPECT_FALSE(bars().showFontManager());
}

TEST_F(FontFamilyList, AnEmptySampleTextPreviewsEachFamilyInItsOwnName)
{
    scanned();
    library().setPreviewText(QString());
    const int at = rowOf(QStringLiteral("DejaVu Serif"));
    settle();
    const QImage empty = rowPicture(at);
    library().setPreviewText(QStringLiteral("DejaVu Serif"));
    settle();
    EXPECT_EQ(rowPicture(at), empty);
    library().setPreviewText(QStringLiteral("Something else"));
    settle();
    // Shows that the text does reach the picture; without it, a row that ignored the sample text
    // would pass the comparison above.
    EXPECT_NE(rowPicture(at), empty);
}

TEST_F(FontFamilyList, GlyphsReplaceTheFamilyRowsPreviewAndLeaveStyleRowsAlone)
{
    scanned();
    const QString sans = QStringLiteral("DejaVu Sans");
    view().setExpanded({sans});
    settle();
    const int at = rowOf(sans);
    // Taken before the glyphs are shown, as the measure for the style rows afterwards.
    const int styleHeight = rectOf(at + 1).height();
    view().setShowGlyphs(true);
    const int width = list().viewport()->width();
    // The grid gets the viewport's width less a margin at both sides, since the width decides how
    // many lines the glyphs need. The sum is rounded up to whole pixels, as row heights are
    // integers.
    const int expected = int(std::ceil(2 * FamilyRowDelegate::kAbove + FamilyRowDelegate::kHeader +
                                       FamilyRowDelegate::kGap +
                                       GlyphGrid::gridHeight(GlyphGrid::kLimit, width - 2 * FamilyRowDelegate::kSide)));
    // The new height may arrive after further events, so it is waited for instead of read once.
    EXPECT_TRUE(spinUntil([&] { return rectOf(at).height() == expected; })) << rectOf(at).height() << " " << expected;
    EXPECT_EQ(rectOf(at + 1).height(), styleHeight);
}

TEST_F(FontFamilyList, TheSelectionIsByNameAndTintsTheRowInEverySectionListingIt)
{
    scanned();
    const QString serif = QStringLiteral("DejaVu Serif");
    // The tint is drawn over the row's background, away from any text.
    const auto tinted = [&](int row) {
        const QImage picture = rowPicture(row);
        // Looks at one pixel near the bottom right corner and calls the row tinted when it differs
        // from the plain preview surface.
        return picture.pixel(picture.width() - 4, picture.height() - 4) != view().previewSurface().rgb();
    };
    view().chooseFamily(family(serif));
    settle();
    EXPECT_TRUE(tinted(rowOf(serif)));
    EXPECT_FALSE(tinted(rowOf(QStringLiteral("DejaVu Sans"))));
    view().setSection(FontLibrarySection::of(FontLibrarySection::Kind::recent));
    settle();
    // Choosing the family above also noted it as recent, so this section holds that one family.
    ASSERT_EQ(rows().families().size(), 1);
    EXPECT_TRUE(tinted(rowOf(serif))) << "the recent section lists it too";
}

TEST_F(FontFamilyList, AScrollTargetIsClearedAtOnceAndScrolledTo80MillisecondsLater)
{
    scanned();
    // Large previews in a low window make the rows overflow, so there is a distance to scroll.
    view().setCurrentSize(160);
    list(700, 240);
    settle();
    const QString last = rows().families().last().name;
    view().setScrollTarget(last);
    EXPECT_FALSE(view().scrollTarget());
    // No events have run since the target was set, so the delayed scroll cannot have happened yet.
    EXPECT_EQ(list().verticalScrollBar()->value(), 0) << "not at once";
    EXPECT_TRUE(spinUntil([&] { return rectOf(rowOf(last)).top() == 0; }));

    list().verticalScrollBar()->setValue(0);
    view().setScrollTarget(QStringLiteral("Nowhere Sans"));
    EXPECT_FALSE(view().scrollTarget()) << "a family not listed is cleared all the same";
    // Waits well past the 80 milliseconds, so a scroll wrongly started for the unknown name would
    // have shown by now.
    QTest::qWait(150);
    EXPECT_EQ(list().verticalScrollBar()->value(), 0);
}

TEST_F(FontFamilyList, StyleRowsPreviewAtNoMoreThan28AndShowTheWeightClass)
{
    scanned();
    const struct {
        // Expected is the smaller of the size and 28: 42 gives 28, 20 stays 20, and 28 sits right
        // on the limit.
        double size, style;
    } cases[] = {{42, 28}, {28, 28}, {20, 20}, {160, 28}};
    for (const auto& each : cases) {
        view().setCurrentSize(each.size);
        EXPECT_EQ(list().rows().stylePreviewSize(), each.style) << each.size;
    }
    EXPECT_EQ(FamilyRowDelegate::weightLabel(face(QStringLiteral("DejaVuSans"))), QStringLiteral("400"));
    EXPECT_EQ(FamilyRowDelegate::weightLabel(face(QStringLiteral("DejaVuSans-Bold"))), QStringLiteral("700"));
}

TEST_F(FontFamilyList, ARightClickOnAnyRowOfAFamilyOpensThatFamilysMenuAndNoneBelowTheRows)
{
    scanned();
    const QString serif = QStringLiteral("DejaVu Serif");
    // High enough to leave blank space under the unfolded rows, which the last part of the test
    // clicks on.
    list(700, 1000);
    view().setExpanded({serif});
    settle();
    ThemedMenu& menu = ThemedMenu::shared();
    const auto rightClick = [&](QPoint inViewport) {
        // The menu is shared, so it is closed first; otherwise isOpen() could still report the one
        // from the pass before.
        menu.dismiss();
        settle();
        QContextMenuEvent click(QContextMenuEvent::Mouse, inViewport, list().viewport()->mapToGlobal(inViewport));
        QCoreApplication::sendEvent(list().viewport(), &click);
    };
    const int at = rowOf(serif);
    // The family row, its first style row and its actions row: one of each kind.
    for (const int row : {at, at + 1, at + 1 + int(family(serif).faces.size())}) {
        SCOPED_TRACE(row);
        // Emptied in each pass, so the name found afterwards was copied by this pass.
        QGuiApplication::clipboard()->clear();
        rightClick(rectOf(row).center());
        ASSERT_TRUE(menu.isOpen());
        bool copied = false;
        for (const auto& entry : menu.levels().front().model->visibleEntries())
            if (entry->title == u"Copy Family Name") {
                entry->action()();
                copied = true;
            }
        EXPECT_TRUE(copied);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), serif);
    }
    const QPoint below(20, list().viewport()->height() - 4);
    ASSERT_FALSE(list().indexAt(below).isValid());
    rightClick(below);
    EXPECT_FALSE(menu.isOpen()) << "no family below the last row";
    // Leaves the shared menu closed for whatever test runs next.
    menu.dismiss();
}

} // namespace
} // namespace tarnwick::test
