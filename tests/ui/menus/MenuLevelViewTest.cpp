/*
 * Opens real menu levels and checks their size, scrolling, row frames, colours and tool tips. Most
 * tests build a model, present it through the base fixture, let events settle and then read the
 * panel's geometry, the frames in the level's state or a grabbed picture. The expected heights add
 * up from 5 of padding above and below, 23 for an item, 9 for a separator and 30 for the tags row.
 * Deferred entries wait on a semaphore, so a test decides when their loading ends. The tool tip
 * tests add a translator that marks translated text.
 */
#include "MenuFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/PseudoBundle.h"
#include "support/EventLoop.h"
#include "support/ShownToolTip.h"
#include "ui/menus/MenuRows.h"

#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

class MenuLevelViewTest : public test::MenuTest {
protected:
    MenuLevelViewTest()
    {
        // The pixel tests compare with colours resolved for light mode, so the theme and the mode
        // are fixed before a menu opens.
        use(plainTheme());
        Theme::setDark(false);
    }

    // Frees a loader that still waits in acquire() when the test ends, as one does in the test of
    // placeholders, which never releases it. The loaders hold their own reference to the
    // semaphore, so it outlives the fixture if need be.
    ~MenuLevelViewTest() override { gate->release(64); }

    // Titles count from 0: forty items end with "Item 39".
    static void items(MenuModel& model, int count)
    {
        for (int i = 0; i < count; ++i)
            model.item(QStringLiteral("Item %1").arg(i), true, [] {});
    }

    // Null when the level does not scroll, which the tests use as the sign of it. Looks at the
    // first level only.
    QScrollArea* scrollArea() const { return panel(0).levelView()->scrollArea(); }

    // RGB32 carries no alpha, so pixels read back as opaque colours.
    QImage picture(int level) const { return panel(level).grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The pixel of the rectangle farthest from `background`: the colour
    // where a stroke covers its pixel whole.
    static QColor strongest(const QImage& image, const QRect& area, const QColor& background)
    {
        QColor found = background;
        // Below the least possible distance, so the first pixel is taken even if it equals the
        // background. An area of plain background therefore gives the background back, which the
        // tests of the check mark rely on.
        int best = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The sum of the three channel differences: on white, a grey of 200 is 165 away
                // and black 765, so the black stem of a letter wins over its softened edge.
                const int distance = std::abs(pixel.red() - background.red()) +
                                     std::abs(pixel.green() - background.green()) +
                                     std::abs(pixel.blue() - background.blue());
                if (distance > best) {
                    best = distance;
                    found = pixel;
                }
            }
        }
        return found;
    }

    // The colour that ink of the given opacity leaves on an opaque background. Black at 0.55 on
    // white keeps 0.45 of the white, about 115 in each channel.
    static QColor over(const QColor& ink, double opacity, const QColor& background)
    {
        return QColor::fromRgbF(float(ink.redF() * opacity + background.redF() * (1 - opacity)),
                                float(ink.greenF() * opacity + background.greenF() * (1 - opacity)),
                                float(ink.blueF() * opacity + background.blueF() * (1 - opacity)));
    }

    // Each channel must be within the tolerance by itself; a difference of exactly 14 still passes
    // by default.
    static bool near(const QColor& a, const QColor& b, int tolerance = 14)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

    static int countNear(const QImage& image, const QRect& area, const QColor& colour)
    {
        int count = 0;
        // near() adds 1 or 0. Its tolerance is 30 here, wider than the default, so slightly
        // blended pixels count too.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += near(image.pixelColor(x, y), colour, 30);
        return count;
    }

    // Starts with no permits, so a loader blocks until the test releases one.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
};

TEST_F(MenuLevelViewTest, ALevelScrollsOnlyWhenItsEstimatePassesTheMaximumHeight)
{
    // The offscreen screen is 800 points tall: levels scroll above 776.
    ASSERT_EQ(window.screen()->availableGeometry().height(), 800);
    // 10 + 32 · 23 + 30 = 776.
    auto exact = model([](MenuModel& model) {
        items(model, 32);
        model.tags({}, [](std::optional<FinderTag>) {});
    });
    ASSERT_EQ(MenuLevelView::estimatedHeight(*exact), 776);
    // Views built by hand take the maximum height as their last argument, which puts the limit to
    // the point: 776 fits 776, and one less makes the same model scroll.
    MenuLevelView fits(exact, std::make_shared<MenuLevelState>(), 0, menu, 776);
    EXPECT_FALSE(fits.scrolls());
    MenuLevelView passes(exact, std::make_shared<MenuLevelState>(), 0, menu, 775);
    EXPECT_TRUE(passes.scrolls());
    EXPECT_EQ(passes.sizeHint().height(), 775);

    // Now the menu derives the maximum from the screen by itself and must reach the same answer.
    menu.present(exact, &window, QPoint(0, 0));
    settle();
    EXPECT_FALSE(scrollArea());
    EXPECT_EQ(panel(0).height(), 776);

    // The separator brings 9 more, 785 in all, so this level is held to 776 and scrolls.
    open([](MenuModel& model) {
        items(model, 32);
        model.separator();
        model.tags({}, [](std::optional<FinderTag>) {});
    });
    ASSERT_TRUE(scrollArea());
    EXPECT_EQ(panel(0).height(), 776);
    EXPECT_EQ(panel(0).y(), 0) << "kept on the screen";
}

TEST_F(MenuLevelViewTest, TheKeyboardHighlightIsScrolledIntoView)
{
    // Forty rows need 10 + 40 · 23 = 930, well past the maximum of 776.
    open([](MenuModel& model) { items(model, 40); });
    ASSERT_TRUE(scrollArea());
    QScrollBar* bar = scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    const QRectF inside(0, 0, panel(0).width(), panel(0).height());

    // With nothing highlighted yet, Up goes to the last entry, the farthest from the current
    // scroll position.
    menu.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    settle();
    ASSERT_EQ(highlighted(0), QStringLiteral("Item 39"));
    // The padding below the last row may stay out of sight, so the bar need not reach its very
    // end.
    EXPECT_GT(bar->value(), bar->maximum() - 10) << "the least scroll that shows the whole row";
    EXPECT_TRUE(inside.contains(frame(0, QStringLiteral("Item 39")))) << "frames follow the scroll";

    // Down from the last entry wraps to the first, and the level has to scroll all the way back.
    menu.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    settle();
    EXPECT_LT(bar->value(), 10);
    EXPECT_TRUE(inside.contains(frame(0, QStringLiteral("Item 0"))));

    // Halfway is a place neither end would scroll to, so a jump to the first or last row would
    // show.
    bar->setValue(bar->maximum() / 2);
    state(0).setHighlighted(std::nullopt);
    settle();
    EXPECT_EQ(bar->value(), bar->maximum() / 2) << "clearing the highlight scrolls nothing";
}

TEST_F(MenuLevelViewTest, OnlyPlaceholdersAndSeparatorsShowAnEmptyLevel)
{
    open([this](MenuModel& model) {
        model.separator();
        // The gate stays shut for the whole test, so the placeholder is never replaced by entries.
        model.deferred<int>(
            [gate = gate] {
                gate->acquire();
                return 0;
            },
            [](MenuModel&, int) {});
        model.separator();
    });
    ASSERT_EQ(depth(), 1);
    EXPECT_TRUE(panel(0).isVisible());
    // The least width and the padding alone, 5 + 5: the separators and the placeholder take no
    // height.
    EXPECT_EQ(panel(0).size(), QSize(210, 10));
    EXPECT_TRUE(state(0).rowFrames().isEmpty());
}

TEST_F(MenuLevelViewTest, RowsSpanTheLevelAndReportTheirFrames)
{
    open([](MenuModel& model) {
        model.item(QStringLiteral("First"), true, [] {});
        model.separator();
        model.tags({}, [](std::optional<FinderTag>) {});
        model.separator();
        model.separator();
        model.item(QStringLiteral("Last"), true, [] {});
    });
    // The entries are, in order, First, a separator, the tags, two separators and Last, hence the
    // indexes 1, 3 and 4 below.
    const auto& entries = menu.levels()[0].model->entries();
    // Each top is the one before plus its height: 5 + 23 = 28, + 9 = 37, + 30 = 67, + 9 = 76.
    // Items and separators are 200 wide, the 210 of the level less its padding; the tags row is
    // narrower.
    EXPECT_EQ(frame(0, QStringLiteral("First")), QRectF(5, 5, 200, 23));
    EXPECT_EQ(state(0).rowFrames().value(entries[1]->id), QRectF(5, 28, 200, 9));
    EXPECT_EQ(frame(0, QStringLiteral("Tags")), QRectF(5, 37, 178, 30));
    EXPECT_EQ(state(0).rowFrames().value(entries[3]->id), QRectF(5, 67, 200, 9));
    EXPECT_FALSE(state(0).rowFrames().contains(entries[4]->id)) << "a second separator in a row is not drawn";
    EXPECT_EQ(frame(0, QStringLiteral("Last")), QRectF(5, 76, 200, 23));
    EXPECT_EQ(panel(0).height(), 76 + 23 + 5);
}

TEST_F(MenuLevelViewTest, ALongTitleWidensTheLevelUpToItsLimit)
{
    const QString longTitle = QStringLiteral("A title far too long for any menu ").repeated(6);
    open([&](MenuModel& model) { model.item(longTitle, true, [] {}); });
    EXPECT_EQ(panel(0).width(), 380);
    // A minimum width set by the model wins over the limit of 380 that held the same title above.
    open([&](MenuModel& model) {
        model.setMinWidth(500);
        model.item(longTitle, true, [] {});
    });
    EXPECT_EQ(panel(0).width(), 500);
    // The minimum belonged to the previous model, so a new one starts again from 210.
    open([&](MenuModel& model) { model.item(QStringLiteral("Short"), true, [] {}); });
    EXPECT_EQ(panel(0).width(), 210);
}

TEST_F(MenuLevelViewTest, ANewCountOfEntriesRefitsTheLevelAChangedTitleDoesNot)
{
    // The test keeps this model, unlike those passed to open(), so that it can change it while the
    // menu shows it.
    auto shown = model([](MenuModel& model) { items(model, 2); });
    menu.present(shown, &window, QPoint(20, 20));
    settle();
    const QRect before = panel(0).geometry();
    EXPECT_EQ(before.height(), 10 + 2 * 23);

    shown->item(QStringLiteral("Third"), true, [] {});
    settle();
    EXPECT_EQ(panel(0).geometry().topLeft(), before.topLeft());
    EXPECT_EQ(panel(0).height(), 10 + 3 * 23);

    const QRect grown = panel(0).geometry();
    // A copy of the list with its second entry replaced. The count stays at three, so even a title
    // that would need more width must leave the geometry alone.
    MenuModel::EntryList renamed = shown->entries();
    renamed[1] = MenuEntry::makeAction(QStringLiteral("A much longer title than the others have by far"), true, [] {});
    shown->setEntries(renamed);
    settle();
    EXPECT_EQ(panel(0).geometry(), grown);
}

TEST_F(MenuLevelViewTest, DeferredEntriesRefitTheirLevel)
{
    open([this](MenuModel& model) {
        model.item(QStringLiteral("Fonts"), true, [] {});
        model.deferred<int>(
            [gate = gate] {
                gate->acquire();
                return 3;
            },
            [](MenuModel& child, int count) { items(child, count); });
    });
    // Until the loader returns, only "Fonts" takes up height.
    EXPECT_EQ(panel(0).height(), 10 + 23);
    gate->release();
    // The loaded entries arrive some time after the release, so the test waits for them. "Fonts"
    // and the three items make four rows, 102 with the padding.
    ASSERT_TRUE(test::spinUntil([&] { return panel(0).height() == 10 + 4 * 23; }));
}

TEST_F(MenuLevelViewTest, DisabledRowsAreDrawnInTheDimTextAtFiftyFivePercent)
{
    open([](MenuModel& model) {
        model.item(QStringLiteral("HHHH Enabled"), true, [] {});
        model.item(QStringLiteral("HHHH Disabled"), false, [] {});
    });
    const QImage image = picture(0);
    const QColor background = Theme::elevated().resolve(false);
    // Skips the 22 of the leading column and 4 at the top and bottom of the row, and takes the 30
    // where the title starts. Both titles begin with H, whose upright stems give strongest()
    // pixels of nearly pure ink.
    const auto titleArea = [&](const QString& title) {
        const QRect row = frame(0, title).toRect();
        return QRect(row.left() + 22, row.top() + 4, 30, row.height() - 8);
    };
    const QColor enabled = strongest(image, titleArea(QStringLiteral("HHHH Enabled")), background);
    const QColor disabled = strongest(image, titleArea(QStringLiteral("HHHH Disabled")), background);
    EXPECT_TRUE(near(enabled, Theme::text().resolve(false))) << enabled.name().toStdString();
    const QColor expected = over(Theme::textDim().resolve(false), 0.55, background);
    EXPECT_TRUE(near(disabled, expected)) << disabled.name().toStdString() << " not " << expected.name().toStdString();
    // The stricter tolerance of 8 makes sure the two colours can be told apart: dim text drawn at
    // full opacity would fail here.
    EXPECT_FALSE(near(disabled, Theme::textDim().resolve(false), 8));
}

TEST_F(MenuLevelViewTest, ACheckedEntryWithAPictureShowsTheCheckInsteadOfIt)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The check has a column of its own or shares the icon column, and the same rules must hold in
    // both layouts.
    for (const bool iconColumn : {false, true}) {
        open([&](MenuModel& model) {
            model.setIcons(iconColumn);
            MenuEntry& checked = model.item(QStringLiteral("Checked"), true, [] {});
            checked.image = QIcon(red);
            checked.state = Qt::Checked;
            MenuEntry& plain = model.item(QStringLiteral("Plain"), true, [] {});
            plain.image = QIcon(red);
            MenuEntry& mixed = model.item(QStringLiteral("Mixed"), true, [] {});
            mixed.state = Qt::PartiallyChecked;
        });
        const QImage image = picture(0);
        const QColor background = Theme::elevated().resolve(false);
        // The leading columns, and the check's part of them (the check
        // column, or the start of the icon column), before any title.
        const auto lead = [&](const QString& title, int width) {
            const QRect row = frame(0, title).toRect();
            return QRect(row.left(), row.top(), width, row.height());
        };
        EXPECT_EQ(countNear(image, lead(QStringLiteral("Checked"), 40), Qt::red), 0) << "icon column " << iconColumn;
        // The picture has 16 · 16 = 256 pixels; more than 100 proves it is drawn without tying the
        // test to its exact size or edges.
        EXPECT_GT(countNear(image, lead(QStringLiteral("Plain"), 40), Qt::red), 100) << "icon column " << iconColumn;
        EXPECT_NE(strongest(image, lead(QStringLiteral("Checked"), 22), background), background)
            << "the check shows, icon column " << iconColumn;
        EXPECT_EQ(strongest(image, lead(QStringLiteral("Mixed"), 22), background), background)
            << "partly checked shows nothing, icon column " << iconColumn;
    }
}

// Tool tips with a marking translator installed, so rows whose titles are translated must be
// looked up by pseudoMarked() text.
class MenuToolTipTest : public MenuLevelViewTest {
protected:
    MenuToolTipTest() { pseudo.install(); }
    ~MenuToolTipTest() override
    {
        // The tool tip and the translator belong to the whole application, so both are cleared
        // away before the next test.
        QToolTip::hideText();
        QCoreApplication::removeTranslator(&pseudo);
    }

    // Sends the help event directly, without waiting for the delay of a real hover. The row's
    // centre serves as the position in the level view, and the global one is mapped from the
    // panel.
    void hover(int level, const QString& title)
    {
        const QPoint point = frame(level, title).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, point, panel(level).mapToGlobal(point));
        QCoreApplication::sendEvent(panel(level).levelView(), &help);
        settle();
    }

    PseudoBundle pseudo;
};

TEST_F(MenuToolTipTest, AToolTipIsShownAsTypedAndLoadsNoPicture)
{
    // Taken as rich text this would load a picture and show bold type; the tip must show the
    // characters themselves.
    const QString typed = QStringLiteral("<img src=\"file:///tmp/probe.png\"> & <b>not bold</b>");
    open([&](MenuModel& model) {
        model.item(QStringLiteral("Named"), true, [] {}).toolTip = typed;
        model.item(QStringLiteral("Bare"), true, [] {});
        model.tags({}, [](std::optional<FinderTag>) {});
    });
    hover(0, pseudoMarked(QStringLiteral("Named")));
    ASSERT_TRUE(QToolTip::isVisible());
    // Starts as true, so the check below passes only if shownToolTip() really reports that there
    // is no picture.
    bool hasPicture = true;
    EXPECT_EQ(test::shownToolTip(QToolTip::text(), &hasPicture), pseudoMarked(typed));
    EXPECT_FALSE(hasPicture);

    hover(0, QStringLiteral("Tags"));
    EXPECT_EQ(test::shownToolTip(QToolTip::text(), &hasPicture),
              pseudoMarked(QStringLiteral("Click a colour to tag the selection, or the cross to clear all tags")));

    // Comes last, while the tip of the tags row may still be up: the bare row has to make it go.
    // Qt hides a tip after a short delay, hence the wait.
    hover(0, pseudoMarked(QStringLiteral("Bare")));
    EXPECT_TRUE(test::spinUntil([] { return !QToolTip::isVisible(); })) << "a row without help shows none";
}

} // namespace
} // namespace tarnwick
