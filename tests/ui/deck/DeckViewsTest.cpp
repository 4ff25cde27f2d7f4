/*
 * Checks the deck's form widgets one by one: their sizes, colours, text cutting, focus and
 * animation. The fixture sets a plain theme and builds a host window with one column; a test adds
 * widgets, calls showHost() when it needs real geometry or focus, then acts on them and reads
 * their state. Fields, menus and expand rows keep no value of their own but read and write a local
 * variable of the test through a binding. Narrow layouts are switched on through an environment
 * key set on a parent, which the widgets below it pick up.
 */
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckProblems.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/kit/ConvertThumb.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/MenuModel.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// The host owns the column and whatever add() puts into it, so tests may keep plain pointers for
// as long as the fixture lives.
class DeckViewsTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        // Set before the widgets are made. This theme has glass off, which the fill checks rely
        // on.
        use(plainTheme());
        host = std::make_unique<QWidget>();
        column = new QVBoxLayout(host.get());
        host->resize(500, 600);
    }

    // Adding to the layout makes the host the view's parent and so its owner. The concrete type is
    // returned so that a test can create and keep a widget in one line.
    template <typename View>
    View* add(View* view)
    {
        column->addWidget(view);
        return view;
    }

    void showHost()
    {
        host->show();
        host->activateWindow();
        // Waits for the window to be active, not merely exposed, because a widget reports focus
        // only inside the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), int(test::kEventWait.count())));
        // Runs what was posted while showing, such as layout requests, so that sizes and positions
        // can be read next.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> host;
    QVBoxLayout* column = nullptr;
};

TEST_F(DeckViewsTest, TheHeroFigureStepsThroughItsLadderWithNothingBetween)
{
    QWidget narrow;
    auto& hero = *new DeckHeroNumber(QStringLiteral("1,284"), QStringLiteral("files"), [] { return QColor(Qt::black); });
    // The parent deletes the figure and is also where the narrow key is set further down. Neither
    // is shown, as the measuring needs no window.
    hero.setParent(&narrow);
    const double at60 = hero.rowWidth(60);
    const double at46 = hero.rowWidth(46);
    const double at36 = hero.rowWidth(36);
    ASSERT_GT(at60, at46);
    ASSERT_GT(at46, at36);
    // A size is taken when the row fits exactly. One unit less than the row needs at 60 gives 46,
    // and one less than it needs at 46 gives 36, with no size in between.
    EXPECT_EQ(hero.sizeFor(at60 + 50), 60);
    EXPECT_EQ(hero.sizeFor(at60), 60);
    EXPECT_EQ(hero.sizeFor(at60 - 1), 46);
    EXPECT_EQ(hero.sizeFor(at46 - 1), 36);
    // Even 36 does not fit: shown at 36, its full width and one line.
    EXPECT_EQ(hero.sizeFor(10), 36);
    // The width on the right is one where 36 is chosen because it fits, so equal heights mean that
    // the far too narrow figure was not wrapped.
    EXPECT_EQ(hero.heightForWidth(10), hero.heightForWidth(int(at46) - 1));

    // A narrow form drops the top step, so even a width with room for 60 gives 46.
    ViewEnvironment::set<FormNarrowKey>(narrow, true);
    EXPECT_EQ(hero.ladder(), (QList<double>{46, 36}));
    EXPECT_EQ(hero.sizeFor(at60 + 50), 46);
}

TEST_F(DeckViewsTest, TheUnitFollowsTheFigureATenthOfItsSizeLater)
{
    // The same figure without a unit; subtracting its width leaves just the gap and the unit. At
    // size 60 that is a gap of 6 plus a "%" set at 18 points, with the digits pulled together by
    // 3.6.
    DeckHeroNumber bare(QStringLiteral("98"), std::nullopt, [] { return QColor(Qt::black); });
    DeckHeroNumber unit(QStringLiteral("98"), QStringLiteral("%"), [] { return QColor(Qt::black); });
    for (const double size : {60.0, 46.0, 36.0}) {
        const double unitWidth = QFontMetricsF(unit.unitFont(size)).horizontalAdvance(QStringLiteral("%"));
        EXPECT_NEAR(unit.rowWidth(size) - bare.rowWidth(size), 0.1 * size + unitWidth, 0.01);
        EXPECT_DOUBLE_EQ(unit.unitFont(size).pointSizeF(), 0.3 * size);
        // The tolerance is wider here because Qt keeps letter spacing in steps of 1/64.
        EXPECT_NEAR(unit.valueFont(size).letterSpacing(), -0.06 * size, 0.02);
    }
}

TEST_F(DeckViewsTest, CardCaptionsAreCapitalsAndThereIsNoCaptionRowWithoutTitleOrAccessory)
{
    DeckCard titled(QStringLiteral("Output folder"), nullptr, new QLabel(QStringLiteral("x")));
    ASSERT_NE(titled.caption(), nullptr);
    EXPECT_EQ(titled.caption()->text(), QStringLiteral("OUTPUT FOLDER"));
    EXPECT_EQ(titled.caption()->ink(), Theme::textDim().resolve());

    // With neither title nor accessory the row itself is missing, so it takes no height. An
    // accessory alone, as below, brings the row back but no caption.
    DeckCard bare(std::nullopt, nullptr, new QLabel(QStringLiteral("x")));
    EXPECT_EQ(bare.captionRow(), nullptr);

    auto* accessory = new DeckBadge(QStringLiteral("3 files"));
    auto* card = add(new DeckCard(std::nullopt, accessory, new QLabel(QStringLiteral("x"))));
    showHost();
    ASSERT_NE(card->captionRow(), nullptr);
    EXPECT_EQ(card->caption(), nullptr);
    // QRect::right() is the last column inside the rectangle, so an accessory flush with the edge
    // ends at the row's width minus one.
    EXPECT_EQ(accessory->geometry().right(), card->captionRow()->width() - 1);
}

TEST_F(DeckViewsTest, ThePlaceholderShowsOnlyWhileEmptyAndAClickOnItFocusesTheField)
{
    QString text;
    auto* field = add(new DeckField(QStringLiteral("Name"), {[&] { return text; }, [&](const QString& now) { text = now; }},
                                    QStringLiteral("untitled"), false, false, false));
    auto* other = add(new QLineEdit);
    showHost();
    // Gives the focus to another widget first; otherwise the field might hold it just from being
    // shown.
    other->setFocus();
    EXPECT_TRUE(field->placeholder().isVisible());
    // QTest sends a click straight to the widget it is given and does not look for a child under
    // the point. So the spot is clicked twice, once on the widget around the editor and once on
    // the editor.
    QTest::mouseClick(field->editor().parentWidget(), Qt::LeftButton, {},
                      field->placeholder().mapTo(field->editor().parentWidget(), QPoint(4, 4)));
    QTest::mouseClick(&field->editor(), Qt::LeftButton, {}, field->placeholder().geometry().center());
    EXPECT_TRUE(field->editor().hasFocus());
    QTest::keyClick(&field->editor(), Qt::Key_A);
    EXPECT_EQ(text, QStringLiteral("a"));
    EXPECT_FALSE(field->placeholder().isVisible());
    // Emptying the text again has to bring the placeholder back, so it follows the text and not
    // whether the field was ever edited.
    QTest::keyClick(&field->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(field->placeholder().isVisible());
}

TEST_F(DeckViewsTest, LargeAndNormalFieldsTakeTheirOwnLabelPaddingAndFill)
{
    QString text;
    const DeckField::Binding binding{[&] { return text; }, [&](const QString& now) { text = now; }};
    // The three flags at the end are the fixed-width face, the large form and autofocus, in that
    // order.
    auto* large = add(new DeckField(QStringLiteral("Name"), binding, {}, false, true, false));
    auto* normal = add(new DeckField(QStringLiteral("Name"), binding, {}, true, false, false));
    showHost();
    EXPECT_DOUBLE_EQ(large->label().style().size, 13);
    EXPECT_EQ(large->label().ink(), Theme::text().resolve());
    EXPECT_EQ(large->fieldFill(), Theme::elevated().resolve());
    EXPECT_EQ(large->editor().x(), 16);
    EXPECT_EQ(large->editor().y(), 13);
    EXPECT_DOUBLE_EQ(normal->label().style().size, 12);
    EXPECT_EQ(normal->label().ink(), Theme::textDim().resolve());
    EXPECT_EQ(normal->fieldFill(), DeckColors::at(Theme::text().resolve(), 0.05));
    EXPECT_EQ(normal->editor().x(), 12);
    EXPECT_EQ(normal->editor().y(), 10);
    // The desktop's fixed-width face, whatever it is: some (Noto Sans Mono)
    // do not call themselves fixed-pitch through fontconfig.
    EXPECT_EQ(QFontInfo(normal->editor().font()).family(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family());
    EXPECT_NE(QFontInfo(large->editor().font()).family(), QFontInfo(normal->editor().font()).family());
    // The theme changes after the field was made and shown, so its fill has to be worked out from
    // the current theme and not kept from construction.
    ThemeSpec glass = plainTheme();
    glass.glass = true;
    use(glass);
    EXPECT_EQ(large->fieldFill(), Theme::glassElevated().resolve());
}

TEST_F(DeckViewsTest, AutofocusTakesTheFocusOnAppearingButNotFromAnotherFieldAndPlainFieldsNever)
{
    QString text;
    const DeckField::Binding binding{[&] { return text; }, [&](const QString& now) { text = now; }};
    auto* plain = add(new DeckField(QStringLiteral("Other"), binding, {}, false, false, false));
    auto* button = add(new QPushButton(QStringLiteral("Side")));
    auto* focused = add(new DeckField(QStringLiteral("Name"), binding, {}, false, false, true));
    // Hidden while the window opens, so that its appearance comes at a known moment, after the
    // button has taken the focus.
    focused->hide();
    showHost();
    button->setFocus();
    focused->show();
    EXPECT_TRUE(focused->editor().hasFocus());
    // A button taking the focus back is overruled by the next try…
    button->setFocus();
    // Autofocus tries more than once after appearing. This wait is long enough for a further try
    // to win the focus back from the button.
    test::runEventLoop(120ms);
    EXPECT_TRUE(focused->editor().hasFocus());
    // … a text field holding it is not.
    plain->editor().setFocus();
    // A longer wait, to give remaining tries time to run. They must leave a text field alone, or
    // they would pull the user out of typing.
    test::runEventLoop(300ms);
    EXPECT_TRUE(plain->editor().hasFocus());
}

TEST_F(DeckViewsTest, TheMenuListsEachOptionOnceWithOneCheckAndWritesTheChoice)
{
    QVariant chosen = 2;
    const DeckMenu::Binding binding{[&] { return chosen; }, [&](const QVariant& now) { chosen = now; }};
    const QList<DeckMenu::Option> options{{1, QStringLiteral("Small")}, {2, QStringLiteral("Medium")},
                                          {3, QStringLiteral("Large")}};
    auto* hugging = add(new DeckMenu(binding, options, false, false));
    auto* full = add(new DeckMenu(binding, options, true, true));
    showHost();
    EXPECT_EQ(hugging->currentTitle(), QStringLiteral("Medium"));
    MenuModel menu;
    // Fills the menu from the options and the bound value of that moment; no menu is opened on
    // screen.
    hugging->build(menu);
    ASSERT_EQ(menu.entries().size(), 3);
    int checks = 0;
    for (qsizetype index = 0; index < menu.entries().size(); ++index) {
        EXPECT_EQ(menu.entries()[index]->title, options[index].title);
        // Adds one for each checked entry, so a second check mark would show in the sum.
        checks += menu.entries()[index]->state == Qt::Checked;
    }
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(menu.entries()[1]->state, Qt::Checked);
    EXPECT_EQ(hugging->width(), hugging->sizeHint().width());
    // The first call fetches the entry's action and the second runs it, as picking the entry
    // would. It writes 3 through the binding.
    menu.entries()[2]->action()();
    EXPECT_EQ(chosen, QVariant(3));
    // Nobody told the menu about the change; the title is looked up through the binding when asked
    // for.
    EXPECT_EQ(hugging->currentTitle(), QStringLiteral("Large"));
    EXPECT_EQ(full->width(), host->width() - column->contentsMargins().left() - column->contentsMargins().right());
    EXPECT_EQ(full->fill(), DeckColors::at(Theme::text().resolve(), 0.07));
    // A value that matches no option gives an empty title, not the first option's.
    chosen = 9;
    EXPECT_TRUE(hugging->currentTitle().isEmpty());
}

TEST_F(DeckViewsTest, APairStacksWhenNarrow)
{
    auto* first = new QLabel(QStringLiteral("first"));
    auto* second = new QLabel(QStringLiteral("second"));
    auto* pair = add(new DeckPair(first, second));
    showHost();
    EXPECT_FALSE(pair->stacked());
    EXPECT_EQ(first->y(), second->y());
    // right() is the last column inside, hence the extra minus one. A first label from 0 to 99 and
    // a second at 114 give 114 - 99 - 1 = 14.
    EXPECT_EQ(second->x() - first->geometry().right() - 1, 14);
    // Set on the host and picked up by the pair below it. The events are processed next so that
    // the new arrangement is applied before positions are read.
    ViewEnvironment::set<FormNarrowKey>(*host, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pair->stacked());
    EXPECT_EQ(first->x(), second->x());
    EXPECT_EQ(second->y() - first->geometry().bottom() - 1, 12);
}

TEST_F(DeckViewsTest, AnUnavailableOptionIsFaintAndIgnoresClicksButShowsItsSelection)
{
    int clicks = 0;
    auto* open = add(new DeckOptionCard(QStringLiteral("bolt"), QStringLiteral("Fast"), {QStringLiteral("Bigger")},
                                        false, false, false, [&] { ++clicks; }));
    auto* shut = add(new DeckOptionCard(QStringLiteral("bolt"), QStringLiteral("Best"), {}, true, true, true,
                                        [&] { ++clicks; }));
    showHost();
    QTest::mouseClick(shut, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_DOUBLE_EQ(shut->opacity(), 0.45);
    // The border keeps its full strength in the selected colour, while the opacity of 0.45 fades
    // the card as a whole. A choice that is unavailable can thus still be seen as chosen.
    EXPECT_EQ(shut->border(), DeckColors::at(Theme::outlineInk(signalOrange()), 1.0));
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // A click only calls the handler. The card does not select itself; that takes a call to
    // setSelected().
    EXPECT_FALSE(open->isChecked());
    EXPECT_DOUBLE_EQ(open->opacity(), 1.0);
    EXPECT_EQ(open->fill(), Theme::elevated().resolve());
}

TEST_F(DeckViewsTest, SelectingAnOptionFadesOverATenthAndAHalfOfASecond)
{
    // With reduced motion the selection changes at once, so there would be no fade to observe.
    if (Motion::reduced())
        GTEST_SKIP() << "the desktop asks for less motion";
    auto* option = add(new DeckOptionCard(QStringLiteral("bolt"), QStringLiteral("Fast"), {}, false, false, false, [] {}));
    showHost();
    option->setSelected(true);
    EXPECT_TRUE(option->isChecked());
    // Read before the event loop runs again, while the fade has started but cannot have finished.
    // The checked state does not wait for it.
    EXPECT_TRUE(option->fading());
    EXPECT_LT(option->selection(), 1.0);
    // Leaves 100 ms to spare after a fade of 150 ms.
    test::runEventLoop(250ms);
    EXPECT_FALSE(option->fading());
    EXPECT_DOUBLE_EQ(option->selection(), 1.0);
    EXPECT_EQ(option->fill(), DeckColors::at(signalOrange(), 0.13));
}

TEST_F(DeckViewsTest, AnExpandRowShowsPlusOrMinusAndOpensOverAFifthOfASecond)
{
    bool open = false;
    auto* content = new QLabel(QStringLiteral("More options"));
    auto* row = add(new DeckExpandRow(QStringLiteral("gearshape"), QStringLiteral("More"), true,
                                      {[&] { return open; }, [&](bool now) { open = now; }}, content));
    showHost();
    ASSERT_NE(row->divider(), nullptr);
    EXPECT_EQ(row->divider()->height(), 1);
    EXPECT_EQ(row->stateSymbol(), QStringLiteral("plus"));
    EXPECT_FALSE(content->isVisible());
    // Clicked near the top edge and halfway along, away from the symbol and the text, since the
    // whole header strip has to respond.
    QTest::mouseClick(&row->header(), Qt::LeftButton, {}, QPoint(row->header().width() / 2, 3));
    EXPECT_TRUE(open);
    EXPECT_EQ(row->stateSymbol(), QStringLiteral("minus"));
    // Under reduced motion the row is open at once and nothing moves. The checks after the wait
    // hold either way.
    if (!Motion::reduced()) {
        EXPECT_TRUE(row->moving());
    }
    test::runEventLoop(300ms);
    EXPECT_DOUBLE_EQ(row->reveal(), 1.0);
    EXPECT_TRUE(content->isVisible());
}

TEST_F(DeckViewsTest, BadgesKeepTheirNaturalSize)
{
    auto* badge = add(new DeckBadge(QStringLiteral("A rather long badge text that stays whole")));
    // Far narrower than the text needs. The badge has to keep its own size rather than be squeezed
    // or have its text cut.
    host->resize(120, 200);
    showHost();
    EXPECT_EQ(badge->size(), badge->sizeHint());
    EXPECT_EQ(badge->shownText(), badge->text());
}

// Adds a folder for real files on disk, which the tiles and source cards take as local URLs.
class DeckFilesTest : public DeckViewsTest {
protected:
    test::TempFolder temp;
};

TEST_F(DeckFilesTest, TilesAre36Or30BareAndAFiftyPointTileHoldsA31PointThumbnail)
{
    // The name says picture but the content is none, so the sizes below cannot come from an image.
    const QString file = temp.file("shot.png", "not really a picture");
    auto* bare = add(new DeckFileTile(QUrl::fromLocalFile(file), std::nullopt));
    auto* sided = add(new DeckFileTile(QUrl::fromLocalFile(file), 50.0));
    showHost();
    EXPECT_EQ(bare->size(), QSize(36, 36));
    EXPECT_EQ(bare->thumb().size(), QSize(36, 36));
    EXPECT_EQ(sided->size(), QSize(50, 50));
    EXPECT_EQ(sided->thumb().size(), QSize(31, 31));
    const QPointF offCentre = QRectF(sided->thumb().geometry()).center() - QRectF(sided->rect()).center();
    // 31 inside 50 leaves 19, which does not halve evenly: the margins are 9 and 10, and the
    // centre is off by 0.5 each way. Over both axes that adds up to 1.0.
    EXPECT_LE(offCentre.manhattanLength(), 1.0);
    EXPECT_DOUBLE_EQ(*sided->tileRadius(), 12);
    ViewEnvironment::set<FormNarrowKey>(*host, true);
    QCoreApplication::processEvents();
    // Only the tile without a given side follows the narrow form, from 36 to 30. An explicit side
    // stays as asked.
    EXPECT_EQ(bare->size(), QSize(30, 30));
    EXPECT_EQ(sided->size(), QSize(50, 50));
}

TEST_F(DeckFilesTest, ASourceCardWithoutAFileHasNoTileAndCutsTitleInTheMiddleAndNoteAtTheEnd)
{
    const QString file = temp.file("clip.mov", "x");
    auto* withFile = add(new DeckSourceCard(QUrl::fromLocalFile(file), QStringLiteral("clip.mov"),
                                            QStringLiteral("2 minutes"), QStringLiteral("film"), 8));
    const QString title = QStringLiteral("The_beginning_of_a_very_long_file_name_that_ends_here.mov");
    const QString note = QStringLiteral("A note that is far too long to fit in the little card at all");
    auto* bare = add(new DeckSourceCard(std::nullopt, title, note, QStringLiteral("film"), 8));
    // Narrow enough that neither the title nor the note fits and both have to be cut.
    host->resize(300, 400);
    showHost();
    ASSERT_NE(withFile->tile(), nullptr);
    EXPECT_EQ(bare->tile(), nullptr);
    EXPECT_EQ(bare->title().x(), 20);
    const QString shownTitle = bare->title().shownText();
    EXPECT_NE(shownTitle, title);
    EXPECT_TRUE(shownTitle.startsWith(QStringLiteral("The_")));
    // Cutting in the middle keeps the end of the file name, and with it the extension.
    EXPECT_TRUE(shownTitle.endsWith(QStringLiteral("here.mov")));
    const QString shownNote = bare->note().shownText();
    EXPECT_TRUE(shownNote.startsWith(QStringLiteral("A note")));
    EXPECT_TRUE(shownNote.endsWith(QChar(0x2026)));
}

TEST_F(DeckFilesTest, TheProgressBarJumpsAndALongNoteWrapsAndGrowsTheCard)
{
    auto* card = add(new DeckProgressCard(QStringLiteral("Splitting 3 of 12"), 0.25, QStringLiteral("Short")));
    // The stretch takes up the spare height. Without it the card could be given the column's
    // height, and its growth with the note would not show.
    column->addStretch(1);
    host->resize(260, 600);
    showHost();
    const int before = card->height();
    const double barWidth = card->bar().width();
    EXPECT_DOUBLE_EQ(card->filled().width(), 0.25 * barWidth);
    // The width is read right after the call with no event loop in between, so the bar must not
    // ease towards its new value.
    card->setFraction(0.75);
    EXPECT_DOUBLE_EQ(card->filled().width(), 0.75 * barWidth);
    card->note().setText(QStringLiteral("Each scene is cut where the picture changes. The files go beside the "
                                        "source. Nothing is re-encoded, so it is quick."));
    // A changed text only posts a request for a new layout. The events deliver it, and activate()
    // redoes the host's layout before the height is read.
    QCoreApplication::processEvents();
    host->layout()->activate();
    EXPECT_GT(card->height(), before + 20);
}

TEST_F(DeckFilesTest, AnIndeterminateBarSweepsAThirdOfItsWidthAndGoesBackToItsFraction)
{
    auto* card = add(new DeckProgressCard(QStringLiteral("Packing"), 0.4, QString()));
    column->addStretch(1);
    host->resize(260, 600);
    showHost();
    const double barWidth = card->bar().width();
    card->setIndeterminate(true);
    EXPECT_TRUE(card->indeterminate());
    // Wherever the sweep is, it shows no more than a third, inside the bar,
    // and it moves.
    QSet<int> lefts;
    for (int look = 0; look < 5; ++look) {
        const QRectF filled = card->filled();
        // Kept in hundredths of a pixel, so that a small step between two looks counts as a
        // different place.
        lefts.insert(int(filled.left() * 100));
        EXPECT_LE(filled.width(), barWidth / 3 + 1e-9);
        EXPECT_GE(filled.left(), 0);
        EXPECT_LE(filled.right(), barWidth + 1e-9);
        QTest::qWait(90);
    }
    // At rest the filled part is the middle third: on a bar 240 wide it runs from 80 to 160, so
    // its left edge is at a third of the width.
    if (Motion::reduced())
        EXPECT_EQ(lefts, QSet<int>{int(barWidth / 3 * 100)}) << "it rests in the middle";
    else
        EXPECT_GT(lefts.size(), 1);
    card->setIndeterminate(false);
    EXPECT_FALSE(card->indeterminate());
    // The fraction given at construction is kept during the sweep and comes back unchanged.
    EXPECT_DOUBLE_EQ(card->filled().width(), 0.4 * barWidth);
}

TEST_F(DeckFilesTest, ProblemsCountTheirFailuresListUpToTheLimitAndCleanMessages)
{
    const auto failure = [](const QString& name, const QString& message) {
        return DeckProblems::Failure{QUrl::fromLocalFile(QStringLiteral("/work/") + name), message};
    };
    // The limit caps the rows, and the rest is counted below: three failures at a limit of 2 give
    // two rows and "… and 1 more", while two at the same limit give no such line. A single failure
    // gets a title without a number and no name in its row. An empty list still has a title, with
    // 0 files.
    const struct {
        QList<DeckProblems::Failure> failures;
        int limit;
        QString title;
        int rows;
        bool names;
        QString more;
    } cases[] = {
        {{failure(QStringLiteral("clip.mov"), QStringLiteral("clip.mov: permission denied"))}, 3,
         QStringLiteral("Didn’t work"), 1, false, {}},
        {{failure(QStringLiteral("a.mov"), QStringLiteral("x")), failure(QStringLiteral("b.mov"), QStringLiteral("y")),
          failure(QStringLiteral("c.mov"), QStringLiteral("z"))},
         2, QStringLiteral("3 files didn’t work"), 2, true, QStringLiteral("… and 1 more")},
        {{failure(QStringLiteral("a.mov"), QStringLiteral("x")), failure(QStringLiteral("b.mov"), QStringLiteral("y"))},
         2, QStringLiteral("2 files didn’t work"), 2, true, {}},
        {{}, 2, QStringLiteral("0 files didn’t work"), 0, false, {}},
    };
    for (const auto& c : cases) {
        DeckProblems problems(c.failures, c.limit);
        EXPECT_EQ(problems.title().text(), c.title);
        ASSERT_EQ(problems.rows().size(), c.rows) << c.title.toStdString();
        // Each row is a pair of name and message labels, and the name is null when only one file
        // failed.
        for (const auto& [name, message] : problems.rows()) {
            EXPECT_EQ(name != nullptr, c.names);
            EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
        EXPECT_EQ(problems.more() ? problems.more()->text() : QString(), c.more);
        EXPECT_EQ(problems.fillColor(), DeckColors::at(Theme::danger(), 0.08));
    }
    DeckProblems one({failure(QStringLiteral("clip.mov"), QStringLiteral("clip.mov: permission denied"))}, 1);
    // The message opens with the name of the file it is about. That prefix is dropped and the next
    // letter raised, so "clip.mov: permission denied" reads "Permission denied".
    EXPECT_EQ(one.rows()[0].second->text(), QStringLiteral("Permission denied"));
    // Nothing would be left after dropping the name here, so the message stays as it came.
    DeckProblems bare({failure(QStringLiteral("clip.mov"), QStringLiteral("clip.mov:"))}, 1);
    EXPECT_EQ(bare.rows()[0].second->text(), QStringLiteral("clip.mov:"));
}

TEST_F(DeckFilesTest, MonoIsElevenPointFixedWithWideSpacingInTheDimColourUnlessGivenAnInk)
{
    Mono plain(QStringLiteral("OUTPUT"));
    Mono inked(QStringLiteral("OUTPUT"), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(plain.styledFont().pointSizeF(), 11);
    EXPECT_NEAR(plain.styledFont().letterSpacing(), 2.2, 0.02);
    EXPECT_EQ(plain.ink(), Theme::textDim().resolve());
    EXPECT_EQ(inked.ink(), QColor(Qt::red));
    // At 85% of its natural width the text shrinks to about 9.35 points and stays whole.
    plain.resize(int(plain.sizeHint().width() * 0.85), plain.sizeHint().height());
    EXPECT_NEAR(plain.shownSize(), 11 * 0.85, 0.2);
    EXPECT_EQ(plain.shownText(), plain.text());
    plain.resize(int(plain.sizeHint().width() * 0.5), plain.sizeHint().height());
    // Half the width would need 5.5 points, but shrinking stops at 70% of 11, which is 7.7. From
    // there on the text is cut instead.
    EXPECT_DOUBLE_EQ(plain.shownSize(), 11 * 0.7);
    EXPECT_NE(plain.shownText(), plain.text());
}

} // namespace
} // namespace tarnwick
