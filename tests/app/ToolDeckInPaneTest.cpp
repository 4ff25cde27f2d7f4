#include "app/MainWindowFixture.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/deck/SampleDeck.h"
#include "ui/kit/SignalColors.h"

#include <QLineEdit>

namespace tarnwick {
namespace {

// Tool pages laid over the real panes of the real main window, with the
// tool-tab-active flag set as the tool tab host sets it: true only for the
// page over the active pane.
class ToolDeckInPaneTest : public test::MainWindowTest {
protected:
    struct Tool {
        ToolDeckScaffold* page = nullptr;
        QLineEdit* field = nullptr;
        int runs = 0;
    };

    // A page with one text field and a main button over the whole pane.
    void lay(PaneSide side, Tool& tool)
    {
        PaneView& pane = paneView(side);
        tool.page = new ToolDeckScaffold(nullptr, {}, 14, 10, [](double) {}, &pane);
        tool.page->setGeometry(pane.rect());
        auto* field = new DeckField(QStringLiteral("Name"), {[] { return QString(); }, [](const QString&) {}},
                                    QStringLiteral("Untitled"), false, false, false);
        tool.field = &field->editor();
        tool.page->addCard(new DeckCard(QStringLiteral("Options"), nullptr, field));
        tool.page->setFooter(
            new DeckFooter(nullptr, new DeckMainButton(QStringLiteral("Run"), true, std::nullopt, false,
                                                       [&tool] { ++tool.runs; })));
        tool.page->show();
    }

    // As the host does whenever the active pane changes.
    void markFront()
    {
        ViewEnvironment::set<ToolTabActiveKey>(*left.page, state().activeSide() == PaneSide::left);
        ViewEnvironment::set<ToolTabActiveKey>(*right.page, state().activeSide() == PaneSide::right);
    }

    void returnIn(Tool& tool)
    {
        tool.field->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), tool.field);
        press(Qt::Key_Return);
        settle();
    }

    Tool left;
    Tool right;
};

TEST_F(ToolDeckInPaneTest, ReturnRunsOnlyTheMainButtonOfTheToolInTheActivePane)
{
    lay(PaneSide::left, left);
    lay(PaneSide::right, right);
    state().setActiveSide(PaneSide::left);
    markFront();
    settle();

    returnIn(left);
    EXPECT_EQ(left.runs, 1);
    EXPECT_EQ(right.runs, 0);
    // Return in the tool behind reaches neither tool.
    returnIn(right);
    EXPECT_EQ(left.runs, 1);
    EXPECT_EQ(right.runs, 0);

    state().setActiveSide(PaneSide::right);
    markFront();
    returnIn(right);
    returnIn(left);
    EXPECT_EQ(left.runs, 1);
    EXPECT_EQ(right.runs, 1);
    // The panes under the tools kept their folders.
    EXPECT_TRUE(tab(PaneSide::left).url().path().endsWith(QStringLiteral("/Left")));
    EXPECT_TRUE(tab(PaneSide::right).url().path().endsWith(QStringLiteral("/Right")));
}

// The sample page over the right pane of the window, in the light and the
// dark appearance of the shipped theme; with TARNWICK_SHOT_DIR set the
// window's pictures are kept there for a person to look at.
TEST_F(ToolDeckInPaneTest, TheSamplePageOverAPaneReadsInBothAppearances)
{
    main->resize(1400, 900);
    settle();
    PaneView& pane = paneView(PaneSide::right);
    test::SampleDeck deck(temp, &pane);
    deck.page->setGeometry(pane.rect());
    deck.page->show();
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        const bool dark = mode == AppearanceMode::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        appear(mode);
        QTest::qWait(300);
        const QImage shot = main->grab().toImage();
        if (const QByteArray folder = qgetenv("TARNWICK_SHOT_DIR"); !folder.isEmpty())
            shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/79-deck-window-%1.png").arg(dark ? u"dark" : u"light"));
        const double ratio = shot.devicePixelRatio();
        EXPECT_EQ(shot.pixelColor(deck.run->mapTo(main.get(), QPoint(6, deck.run->height() / 2)) * ratio).rgb(),
                  signalOrange().rgb());
        const QColor bar = shot.pixelColor(deck.footerGround(*main) * ratio);
        EXPECT_EQ(bar.lightness() > 128, !dark) << bar.name().toStdString();
        const auto ink = deck.chosenTextInk(shot, *main);
        const int rise = ink.farthest.lightness() - ink.ground.lightness();
        EXPECT_GT(dark ? rise : -rise, 100) << ink.farthest.name().toStdString();
    }
}

} // namespace
} // namespace tarnwick
