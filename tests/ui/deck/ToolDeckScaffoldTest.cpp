/*
 * Lays the scaffold out in a shown window and checks positions, compact mode, the Return key and
 * colours. The fixture's page() builds a host window, the scaffold, its cards and a footer; a test
 * then changes size, environment values or enabled state and reads back geometry, colours and the
 * count of runs. Environment values are set on the host, above the scaffold, and take effect in
 * the widgets inside it. Theme and dark mode are shared state, so setup and teardown handle them
 * around each test.
 */
#include "ui/deck/ToolDeckScaffold.h"

#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ViewEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

// A header that records what the scaffold handed it.
class RecordingHeader : public DeckHeader {
public:
    RecordingHeader() { setFixedHeight(40); }
    void showHead(double width, const DeckHead& head) override
    {
        widths.append(width);
        last = head;
    }
    QList<double> widths;
    DeckHead last;
};

class ToolDeckScaffoldTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        use(plainTheme());
        // The dark flag is shared by the whole process, and one test ends with it on; putting the
        // saved value back keeps that from reaching later tests.
        savedDark_ = Theme::isDark();
    }
    void TearDown() override
    {
        Theme::setDark(savedDark_);
        test::CurrentThemeTest::TearDown();
    }

    // A page of `cards` plain cards in a window of the size, with a footer
    // holding a main button counting its runs unless `footer` is off.
    ToolDeckScaffold& page(bool footer = true, DeckHeader* header = nullptr, int cards = 2, QSize size = {600, 500})
    {
        // Meant for one call per test: a new host destroys the previous window, while the cards
        // member would still list that window's cards.
        host = std::make_unique<QWidget>();
        host->resize(size);
        scaffold = new ToolDeckScaffold(header, DeckHead{.count = 3}, 14, 10, [this](double width) {
            widths.append(width);
        });
        scaffold->setParent(host.get());
        scaffold->resize(size);
        for (int index = 0; index < cards; ++index) {
            auto* card = new DeckCard(QStringLiteral("Card %1").arg(index), nullptr,
                                      new QLabel(QStringLiteral("Content")));
            // At 120 each, six cards with gaps of 14 need at least 790, more than the 500 high
            // window, so a six-card page has to scroll.
            card->setMinimumHeight(120);
            scaffold->addCard(card);
            this->cards.append(card);
        }
        if (footer) {
            secondary = new DeckSecondaryButton(QStringLiteral("Reset"), false, [] {});
            button = new DeckMainButton(QStringLiteral("Run"), true, std::nullopt, true, [this] { ++runs; });
            scaffold->setFooter(new DeckFooter(secondary, button));
        }
        host->show();
        QCoreApplication::processEvents();
        return *scaffold;
    }

    void setCompact(bool compact)
    {
        ViewEnvironment::set<FormCompactKey>(*host, compact);
        QCoreApplication::processEvents();
        host->layout();
        // One pixel wider and back, such as 600 to 601 to 600, takes the scaffold through two
        // resizes yet leaves the size the tests calculate with.
        scaffold->resize(scaffold->size() + QSize(1, 0));
        scaffold->resize(scaffold->size() - QSize(1, 0));
        QCoreApplication::processEvents();
    }

    // Where a card lies in the scaffold's coordinates.
    QRect placed(const QWidget& card) const
    {
        // The scroll position is included, so the same card gives another rectangle after
        // scrolling.
        return QRect(card.mapTo(scaffold, QPoint(0, 0)), card.size());
    }

    // Owns the whole widget tree; the widget pointers below are borrowed from it and end with it.
    std::unique_ptr<QWidget> host;
    ToolDeckScaffold* scaffold = nullptr;
    QList<DeckCard*> cards;
    DeckMainButton* button = nullptr;
    DeckSecondaryButton* secondary = nullptr;
    QList<double> widths;
    int runs = 0;
    bool savedDark_ = false;
};

TEST_F(ToolDeckScaffoldTest, ASheetHasNoHeaderAndItsFirstCardSitsEightPointsDown)
{
    page();
    EXPECT_EQ(placed(*cards[0]).top(), 8);
    EXPECT_EQ(placed(*cards[0]).left(), 24);
    // right() is the last pixel inside, hence the extra 1: at width 600 it is 575.
    EXPECT_EQ(placed(*cards[0]).right(), scaffold->width() - 24 - 1);
    // A card from 8 to 127 and the next from 142 leave 142 - 127 - 1 = 14 free pixels.
    EXPECT_EQ(placed(*cards[1]).top() - placed(*cards[0]).bottom() - 1, 14);
}

TEST_F(ToolDeckScaffoldTest, AHeaderSitsAboveTheCardsAndHearsTheWidthAndHead)
{
    auto* header = new RecordingHeader;
    page(true, header);
    EXPECT_EQ(placed(*header).top(), 0);
    EXPECT_EQ(placed(*cards[0]).top(), 40 + 8);
    ASSERT_FALSE(header->widths.isEmpty());
    EXPECT_EQ(header->widths.back(), 600);
    EXPECT_EQ(header->last.count, 3);
    // No events are processed after this, so both the header and the callback must hear of the new
    // width during the resize itself.
    scaffold->resize(420, 500);
    EXPECT_EQ(header->widths.back(), 420);
    EXPECT_EQ(widths.back(), 420);
}

TEST_F(ToolDeckScaffoldTest, AnEmptyFooterLeavesNoInsetAndNoBar)
{
    page(false, nullptr, 6);
    EXPECT_EQ(scaffold->footer(), nullptr);
    EXPECT_TRUE(scaffold->findChildren<DeckFooter*>().isEmpty());
    EXPECT_EQ(scaffold->column().contentsMargins().bottom(), 24);
    EXPECT_EQ(scaffold->scrollArea().geometry(), scaffold->rect());
}

TEST_F(ToolDeckScaffoldTest, TheFooterIsPinnedAndTheLastCardScrollsClearOfIt)
{
    page(true, nullptr, 6);
    QWidget* footer = scaffold->footer();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->geometry().bottom(), scaffold->height() - 1);
    EXPECT_EQ(footer->width(), scaffold->width());
    EXPECT_EQ(scaffold->column().contentsMargins().bottom(), 24 + footer->height());
    QScrollBar* bar = scaffold->scrollArea().verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // Scrolled to the end, the extra bottom margin holds the last card at least 24 above the bar.
    // The check after it shows that scrolling leaves the bar where it was.
    EXPECT_LE(placed(*cards.back()).bottom(), footer->geometry().top() - 24);
    EXPECT_EQ(footer->geometry().bottom(), scaffold->height() - 1);
}

TEST_F(ToolDeckScaffoldTest, TheCompactSwitchChangesSpacingInsetsFooterButtonAndCardsAtOnce)
{
    page();
    const QRect regularButton = button->geometry();
    EXPECT_FALSE(static_cast<DeckFooter*>(scaffold->footer())->stacked());
    EXPECT_EQ(cards[0]->body().contentsMargins().left(), 20);
    EXPECT_EQ(cards[0]->radius(), Theme::radius(18));

    setCompact(true);
    auto* footer = static_cast<DeckFooter*>(scaffold->footer());
    EXPECT_TRUE(footer->stacked());
    EXPECT_EQ(placed(*cards[0]).left(), 12);
    EXPECT_EQ(placed(*cards[1]).top() - placed(*cards[0]).bottom() - 1, 10);
    EXPECT_EQ(cards[0]->body().contentsMargins().left(), 14);
    EXPECT_EQ(cards[0]->radius(), Theme::radius(14));
    EXPECT_EQ(cards[0]->body().spacing(), 12);
    // The main button spans the stacked bar under the secondary one.
    EXPECT_EQ(button->width(), footer->width() - 24);
    EXPECT_GT(button->y(), secondary->y() + secondary->height() - 1);
    EXPECT_EQ(footer->layout()->contentsMargins().left(), 12);

    setCompact(false);
    EXPECT_FALSE(footer->stacked());
    EXPECT_EQ(placed(*cards[0]).left(), 24);
    EXPECT_EQ(button->size(), regularButton.size());
    EXPECT_EQ(button->geometry().right(), footer->width() - 24 - 1);
    EXPECT_EQ(cards[0]->body().spacing(), 16);
}

TEST_F(ToolDeckScaffoldTest, InASheetReturnRunsTheMainButtonAndNotWhenItsActionIsOff)
{
    page();
    auto* field = new QLineEdit;
    scaffold->addCard(field);
    QCoreApplication::processEvents();
    field->setFocus();
    host->activateWindow();
    // The key goes to the field, not the button: focus in a text field must not stop Return from
    // running the main action.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(runs, 1);

    // The count stays at 1 through both a key press and a click, so switching the action off
    // closes both ways in. The colours change as well, unlike when the footer is disabled from
    // outside.
    button->setActionEnabled(false);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button->fill(), DeckColors::at(Theme::text().resolve(), 0.09));
    EXPECT_EQ(button->ink(), DeckColors::at(Theme::text().resolve(), 0.5));
}

TEST_F(ToolDeckScaffoldTest, AnInactiveToolIgnoresReturnUntilItComesToTheFront)
{
    page();
    ViewEnvironment::set<ToolTabActiveKey>(*host, false);
    auto* field = new QLineEdit;
    scaffold->addCard(field);
    QCoreApplication::processEvents();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(runs, 0);
    // The change must reach the button at once, since no events are processed before the next key
    // press.
    ViewEnvironment::set<ToolTabActiveKey>(*host, true);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolDeckScaffoldTest, DisabledFromOutsideTheMainButtonBlocksButKeepsItsColoursAndTheSecondaryFades)
{
    page();
    auto* field = new QLineEdit;
    scaffold->addCard(field);
    QCoreApplication::processEvents();
    field->setFocus();
    // Disabling the footer disables its children through Qt, while the button's own action flag
    // stays on. The button therefore blocks input yet keeps its signal colours, and the secondary
    // button shows the state through its opacity.
    scaffold->footer()->setEnabled(false);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(button->defaultAction().armed());
    EXPECT_EQ(button->fill(), signalOrange());
    EXPECT_EQ(button->ink(), signalInk());
    EXPECT_DOUBLE_EQ(secondary->opacity(), 0.6);
    scaffold->footer()->setEnabled(true);
    EXPECT_DOUBLE_EQ(secondary->opacity(), 1.0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
}

TEST_F(ToolDeckScaffoldTest, ALongMainTitleGrowsTheButtonAndIsNeverCut)
{
    DeckMainButton shortOne(QStringLiteral("Go"), true, std::nullopt, false, [] {});
    const QString title = QStringLiteral("Convert every selected file to a new format now");
    DeckMainButton longOne(title, true, QStringLiteral("bolt"), true, [] {});
    EXPECT_GT(longOne.sizeHint().width(), shortOne.sizeHint().width() + 200);
    // With equal hints a layout has no smaller minimum to shrink the button to, so the title keeps
    // its full width.
    EXPECT_EQ(longOne.minimumSizeHint(), longOne.sizeHint());
    EXPECT_GE(longOne.sizeHint().width(),
              int(QFontMetricsF(longOne.labelFont()).horizontalAdvance(title) + 44 + 12 + 8 + 8 + 11));
}

TEST_F(ToolDeckScaffoldTest, CardsOutlineOnlyInLightAndTakeTheGlassCardOnlyOnGlass)
{
    struct Case {
        bool glass;
        bool onGlass;
        bool given;
        QColor expected;
    };
    const auto given = [] { return QColor(10, 200, 30); };
    // Eight combinations in total. The glass card colour needs both a glass theme and a holder on
    // glass; either one alone still gives the elevated colour.
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        for (const bool glass : {false, true}) {
            ThemeSpec theme = plainTheme();
            theme.glass = glass;
            use(theme);
            for (const bool onGlass : {false, true}) {
                QWidget holder;
                ViewEnvironment::set<OnGlassKey>(holder, onGlass);
                auto* plain = new DeckCardBackground(deckCardBackground(true), &holder);
                auto* filled = new DeckCardBackground({.fill = given, .outline = false, .padded = true}, &holder);
                const QColor expected = glass && onGlass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
                EXPECT_EQ(plain->fillColor(), expected) << dark << glass << onGlass;
                EXPECT_EQ(filled->fillColor(), given());
                // The border depends on light or dark here, not on glass; a background made with
                // outline off has none in either.
                EXPECT_EQ(plain->border().has_value(), !dark);
                EXPECT_FALSE(filled->border().has_value());
            }
        }
    }
}

TEST_F(ToolDeckScaffoldTest, TheSecondaryButtonFillFollowsCardAndGlass)
{
    DeckSecondaryButton onCard(QStringLiteral("Reset"), true, [] {});
    DeckSecondaryButton free(QStringLiteral("Reset"), false, [] {});
    EXPECT_EQ(onCard.fill(), DeckColors::at(Theme::text().resolve(), 0.07));
    EXPECT_EQ(free.fill(), Theme::elevated().resolve());
    ThemeSpec theme = plainTheme();
    theme.glass = true;
    use(theme);
    // The button made before the theme change is asked again: its fill comes from the current
    // theme, not from the one it was built under.
    EXPECT_EQ(free.fill(), Theme::glassElevated().resolve());
}

} // namespace
} // namespace tarnwick
