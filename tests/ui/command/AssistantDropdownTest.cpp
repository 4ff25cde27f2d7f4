/*
 * Checks the assistant's dropdown in three layers: AssistantDropdown draws the card,
 * AssistantDropdownPanel places it in a window under a field, and AssistantDropdownHost decides
 * from the command centre when the panel shows. update() hands the panel a window, a session, the
 * field's rectangle and a flag, while resize() makes it work out its place and backdrop again. The
 * look comes from the theme, which the whole process shares, so look() switches it for a test and
 * TearDown puts it back.
 */
#include "ui/command/AssistantDropdown.h"
#include "ui/command/AssistantDropdownHost.h"
#include "ui/command/AssistantDropdownPanel.h"

#include "core/theme/Appearance.h"
#include "core/theme/GlassColor.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "state/command/CommandSessionFixture.h"
#include "ui/command/AssistantPhaseView.h"
#include "ui/kit/ColorSteps.h"

#include <QPainter>

#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Placement = AssistantDropdownPanel::Placement;

// A session, a window that stands for the main window, and a theme that
// is put back afterwards.
class AssistantDropdownTest : public test::CommandSessionTest {
protected:
    void SetUp() override
    {
        CommandSessionTest::SetUp();
        window.resize(1000, 700);
        window.show();
    }
    void TearDown() override
    {
        // The panel drops its card first, while the session it shows and the window it sits in
        // still exist; the theme is then restored for later tests, and the base class finishes
        // last.
        panel.hide();
        ThemeStore::shared().select(savedTheme);
        Theme::setDark(savedDark);
        CommandSessionTest::TearDown();
    }
    // When a card is already shown, the tests call panel.resize() after this, so that padding and
    // backdrop are worked out for the new theme.
    static void look(bool dark, bool flat, bool glass, ThemeStyle style = ThemeStyle::classic)
    {
        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = u"test-theme"_s;
        theme.flat = flat;
        theme.glass = glass;
        theme.style = style;
        ThemeStore::shared().select(theme);
        Theme::setDark(dark);
    }
    VoiceSession& planned()
    {
        Agent::Preview copy{Agent::Step(Agent::Tool::copy)};
        copy.targets = {url(u"Work/a.pdf"_s)};
        copy.summary = u"Copy 1 item"_s;
        session().setPhase(VoiceSession::Phase::plan({copy}));
        return session();
    }

    // Read when the fixture is built, before a test can call look(), so TearDown gets the earlier
    // theme back.
    ThemeSpec savedTheme = ThemeStore::shared().current();
    bool savedDark = Theme::isDark();
    QWidget window;
    // Declared before panel, whose initializer takes the clock. The panel in turn comes after
    // window and is therefore destroyed before it.
    std::shared_ptr<test::ManualClock> viewClock = std::make_shared<test::ManualClock>();
    AssistantDropdownPanel panel{viewClock};
};

TEST_F(AssistantDropdownTest, TheCardIsAtLeast360WideAndKept8PointsInsideTheWindow)
{
    // The width is the larger of 360 and the field's, and the top is 40 + 28 + 6 = 74. In the
    // third row the card would run out on the right, so its left edge moves to 1000 - 8 - 360 =
    // 632. In a window 300 wide that sum is negative and the left margin of 8 wins, though the
    // card then runs out on the right.
    const struct {
        double window;
        QRectF field;
        Placement placement;
    } cases[] = {
        {1000, {100, 40, 200, 28}, {360, {100, 74}}},
        {1000, {100, 40, 500, 28}, {500, {100, 74}}},
        {1000, {900, 40, 200, 28}, {360, {632, 74}}},
        {1000, {0, 40, 200, 28}, {360, {8, 74}}},
        {300, {40, 40, 200, 28}, {360, {8, 74}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssistantDropdownPanel::placement(c.window, c.field), c.placement) << c.field.x() << " " << c.window;
}

TEST_F(AssistantDropdownTest, TheCardHangsSixPointsUnderTheFieldInsideItsPadding)
{
    look(false, false, false);
    panel.update(&window, &planned(), QRect(120, 50, 240, 28), true);
    ASSERT_TRUE(panel.isShown());
    QWidget* shown = panel.panel();
    EXPECT_EQ(shown->parentWidget(), &window);
    EXPECT_EQ(AssistantDropdown::padding(), 16);
    // The field ends at 50 + 28 = 78 and the card starts 6 below, at 84. The widget reaches 16
    // further out on each side for the padding, which gives 68 for its top and 104 for its left.
    EXPECT_EQ(shown->geometry().top(), 78 - 10) << "the panel starts 10 points above the field's bottom";
    EXPECT_EQ(shown->geometry().left(), 120 - 16);
    AssistantDropdown* card = panel.card();
    EXPECT_EQ(card->mapTo(&window, card->cardRect().topLeft()), QPoint(120, 84));
    EXPECT_EQ(card->cardRect().width(), 360);
    EXPECT_EQ(card->phaseView().width(), 360);
    EXPECT_EQ(shown->size(), card->cardRect().size() + QSize(32, 32));
    EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));

    look(false, true, false);
    // A flat theme has no padding, so the widget shrinks onto the card while the card's corner
    // stays at 120, 84.
    panel.resize(panel.card()->sizeHint());
    EXPECT_EQ(AssistantDropdown::padding(), 0);
    EXPECT_EQ(shown->geometry().topLeft(), QPoint(120, 84));
}

TEST_F(AssistantDropdownTest, MissingInputsHideTheCard)
{
    planned();
    panel.update(&window, &session(), QRect(120, 50, 240, 28), true);
    // The card is shown first so that the next update has something to hide. The later ones start
    // hidden and check that a missing window, a missing session or a false flag does not open it.
    ASSERT_TRUE(panel.isShown());
    panel.update(&window, &session(), std::nullopt, true);
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(panel.card(), nullptr) << "a hidden panel keeps no card";
    panel.update(nullptr, &session(), QRect(120, 50, 240, 28), true);
    EXPECT_FALSE(panel.isShown());
    panel.update(&window, nullptr, QRect(120, 50, 240, 28), true);
    EXPECT_FALSE(panel.isShown());
    panel.update(&window, &session(), QRect(120, 50, 240, 28), false);
    EXPECT_FALSE(panel.isShown());
}

TEST_F(AssistantDropdownTest, TheCardIsBuiltOncePerSessionAndWidth)
{
    VoiceSession& first = planned();
    panel.update(&window, &first, QRect(120, 50, 240, 28), true);
    // The card's width counts, not the field's: 240 and 300 both give 360, so the card only moves,
    // while 420 needs a new one.
    panel.update(&window, &first, QRect(150, 60, 300, 28), true);
    EXPECT_EQ(panel.cardBuilds(), 1) << "a field up to 360 wide keeps the card";
    EXPECT_EQ(panel.card()->mapTo(&window, panel.card()->cardRect().topLeft()), QPoint(150, 94));
    panel.update(&window, &first, QRect(150, 60, 420, 28), true);
    EXPECT_EQ(panel.cardBuilds(), 2);
    EXPECT_EQ(panel.card()->cardRect().width(), 420);
    VoiceSession other(state(), PaneSide::right);
    other.setPhase(VoiceSession::Phase::message(u"Hello"_s, false));
    panel.update(&window, &other, QRect(150, 60, 420, 28), true);
    EXPECT_EQ(panel.cardBuilds(), 3);
    EXPECT_EQ(panel.card()->phaseView().session(), &other);
    // The second session lives only in this test body and is gone before TearDown runs, so the
    // card that points to it is dropped here.
    panel.hide();
}

TEST_F(AssistantDropdownTest, ASecondWindowTakesThePanelAndDeactivationLeavesIt)
{
    QWidget second;
    second.resize(800, 600);
    second.show();
    panel.update(&window, &planned(), QRect(120, 50, 240, 28), true);
    panel.update(&second, &session(), QRect(20, 50, 240, 28), true);
    EXPECT_EQ(panel.panel()->parentWidget(), &second);
    EXPECT_FALSE(window.findChildren<QWidget*>().contains(panel.panel()));
    EXPECT_EQ(panel.cardBuilds(), 1);

    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&second, &deactivate);
    QCoreApplication::sendEvent(panel.panel(), &deactivate);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isShown());
    // The panel is now a child of the second window, which is destroyed before TearDown, so it is
    // put away while that window still exists.
    panel.hide();
}

TEST_F(AssistantDropdownTest, GlassCutsTheBackdropUnderTheCardAndOtherThemesClearIt)
{
    look(true, false, true);
    panel.update(&window, &planned(), QRect(120, 50, 240, 28), true);
    ASSERT_FALSE(panel.backdrop().isNull());
    EXPECT_EQ(panel.card()->backdrop(), panel.backdrop());
    // Once the card has drawn itself, cutting the same piece again draws
    // nothing. A repaint asked for waits as a posted update request:
    // delivering those draws every one that is pending, at once.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const int settled = panel.card()->paints();
    ASSERT_GT(settled, 0) << "the card has drawn itself";
    const QImage before = panel.backdrop();
    panel.resize(panel.card()->sizeHint());
    // Copies of a QImage share one key, while an equal picture made anew gets another, so an
    // unchanged key shows that the old image was kept.
    EXPECT_EQ(panel.backdrop().cacheKey(), before.cacheKey()) << "an equal picture is not stored anew";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    EXPECT_EQ(panel.card()->paints(), settled) << "an equal backdrop repaints nothing";

    look(true, false, false);
    panel.resize(panel.card()->sizeHint());
    EXPECT_TRUE(panel.backdrop().isNull());
    EXPECT_TRUE(panel.card()->backdrop().isNull());
}

// Without a piece of the window's glass, the card lies on the raised colour
// at 90 %, under the island's glass colour.
TEST_F(AssistantDropdownTest, GlassWithoutABackdropLiesOnTheRaisedColour)
{
    look(true, false, true);
    AssistantDropdown card(planned(), 360, viewClock);
    card.resize(card.sizeHint());
    ASSERT_TRUE(card.backdrop().isNull());
    const auto drawn = [&card] {
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Leaving out DrawWindowBackground keeps the widget's own background away, so only what
        // the card paints lands on the transparent image and the alpha can be compared.
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // In the phase view's padding, away from the card's edge.
    const QPoint inside(card.cardRect().left() + 6, card.cardRect().center().y());
    // Paints the two expected layers in order on a single pixel of the same format; the tolerance
    // of 2 leaves room for rounding.
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.fillRect(expected.rect(), withOpacity(Theme::elevated().dark, 0.9));
    painter.fillRect(expected.rect(), Theme::glassColor(GlassSurface::island).dark);
    painter.end();
    const QColor got = drawn().pixelColor(inside);
    const QColor want = expected.pixelColor(0, 0);
    EXPECT_NEAR(got.red(), want.red(), 2);
    EXPECT_NEAR(got.green(), want.green(), 2);
    EXPECT_NEAR(got.blue(), want.blue(), 2);
    EXPECT_NEAR(got.alpha(), want.alpha(), 2);

    // A backdrop piece takes its place.
    QImage red(40, 40, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    card.setBackdrop(red);
    const QColor onRed = drawn().pixelColor(inside);
    EXPECT_GT(onRed.red(), got.red());
}

TEST_F(AssistantDropdownTest, TheCardIsNeverTallerThan320AndExactlyItsWidth)
{
    QList<Agent::Preview> previews;
    // Twelve steps with long texts need more height than allowed, so the limit applies. The phase
    // view gets exactly the card's rectangle and is thus held to the same height.
    for (int i = 0; i < 12; ++i) {
        Agent::Preview copy{Agent::Step(Agent::Tool::copy)};
        copy.summary = u"Copy the proofs of the spring campaign to the printer's folder, step %1"_s.arg(i + 1);
        copy.targets = {url(u"Work/a.pdf"_s)};
        copy.warning = u"Some of them are large and may take a while to copy."_s;
        previews.append(copy);
    }
    session().setPhase(VoiceSession::Phase::plan(previews));
    panel.update(&window, &session(), QRect(120, 50, 240, 28), true);
    const QRect card = panel.card()->cardRect();
    EXPECT_EQ(card.width(), 360);
    EXPECT_EQ(card.height(), AssistantDropdown::kMostHeight);
    EXPECT_EQ(panel.card()->phaseView().geometry(), card);
}

TEST_F(AssistantDropdownTest, TheLookFollowsFlatnessGlassAndTheScheme)
{
    using Border = AssistantDropdown::Border;
    // The flat row is dark as well and shows that flatness comes first: no padding, no border and
    // a shadow without colour. The light rows have neither border nor shadow, with or without
    // glass; the dark ones differ in both.
    const struct {
        const char* what;
        bool dark, flat, glass;
        int padding;
        Border border;
        std::optional<AssistantDropdown::Shadow> shadow;
    } cases[] = {
        {"flat", true, true, false, 0, Border::none, AssistantDropdown::Shadow{Qt::transparent, 2.5, 1}},
        {"light", false, false, false, 16, Border::none, std::nullopt},
        {"light glass", false, false, true, 16, Border::none, std::nullopt},
        {"dark glass", true, false, true, 16, Border::moduleEdge,
         AssistantDropdown::Shadow{QColor::fromRgbF(0, 0, 0, 0.28f), 10, 4}},
        {"dark plain", true, false, false, 16, Border::gradientLine,
         AssistantDropdown::Shadow{Theme::islandShadow().dark, 2.5, 1}},
    };
    for (const auto& c : cases) {
        look(c.dark, c.flat, c.glass);
        EXPECT_EQ(AssistantDropdown::padding(), c.padding) << c.what;
        EXPECT_EQ(AssistantDropdown::border(c.dark), c.border) << c.what;
        const std::optional<AssistantDropdown::Shadow> shadow = AssistantDropdown::shadow(c.dark);
        ASSERT_EQ(shadow.has_value(), c.shadow.has_value()) << c.what;
        if (shadow) {
            EXPECT_EQ(shadow->color.rgba(), c.shadow->color.rgba()) << c.what;
            EXPECT_EQ(shadow->radius, c.shadow->radius) << c.what;
            EXPECT_EQ(shadow->offset, c.shadow->offset) << c.what;
        }
    }
    look(true, false, true);
    AssistantDropdown card(planned(), 360, viewClock);
    EXPECT_TRUE(card.showsModuleEdge());
    look(true, false, false);
    AssistantDropdown plain(session(), 360, viewClock);
    EXPECT_FALSE(plain.showsModuleEdge());
    // The gradient edge runs from the top colour to the bottom one.
    EXPECT_EQ(Theme::islandEdgeTop().dark, QColor::fromRgbF(1, 1, 1, 0.13f));
    EXPECT_EQ(Theme::islandEdgeBottom().light, QColor::fromRgbF(0, 0, 0, 0.10f));
}

TEST_F(AssistantDropdownTest, CornersFollowTheStyle)
{
    const struct {
        ThemeStyle style;
        double radius;
    } cases[] = {{ThemeStyle::instrument, 14}, {ThemeStyle::teenage, 8}, {ThemeStyle::classic, 10},
                 {ThemeStyle::bauhaus, 10}, {ThemeStyle::mono, 10}};
    // Instrument and teenage have a radius of their own; the other three share 10.
    for (const auto& c : cases) {
        look(false, false, false, c.style);
        EXPECT_EQ(AssistantDropdown::radius(), c.radius);
    }
}

// The host shows the card only while the centre takes commands and its
// session is under way, under the widest field frame.
TEST_F(AssistantDropdownTest, TheHostShowsTheCardOnlyForASessionUnderWay)
{
    auto* host = new AssistantDropdownHost(centre, panel, &window);
    // The field frame is filed under this pointer, and removeFieldFrame gets the same one to take
    // it back.
    const QObject* key = &window;
    centre.setFieldFrame(QRect(120, 50, 240, 28), key);
    // Runs several rounds, since handling one queued event may post another that shows or hides
    // the card.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    EXPECT_FALSE(panel.isShown()) << "no session";
    centre.openAssistant(state(), false);
    settle();
    ASSERT_TRUE(centre.session());
    EXPECT_FALSE(panel.isShown()) << "an idle session";
    // Opening the assistant leaves its session idle; it takes a phase such as thinking, or a
    // message further down, to count as under way.
    centre.session()->setPhase(VoiceSession::Phase::of(VoiceSession::Phase::Kind::thinking));
    settle();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(panel.anchor(), QPointF(120, 84));
    centre.removeFieldFrame(key);
    settle();
    EXPECT_FALSE(panel.isShown()) << "no field frame";
    centre.setFieldFrame(QRect(120, 50, 240, 28), key);
    settle();
    EXPECT_TRUE(panel.isShown());
    centre.closeAssistant();
    settle();
    EXPECT_FALSE(panel.isShown()) << "the field filters";
    centre.openAssistant(state(), false);
    centre.session()->setPhase(VoiceSession::Phase::message(u"Hi"_s, false));
    settle();
    EXPECT_TRUE(panel.isShown());
    // No settle() follows, so the card has to go while the host is being destroyed, not through a
    // queued event. Deleting the host here also takes it off the window's children, so the window
    // does not delete it again.
    delete host;
    EXPECT_FALSE(panel.isShown()) << "the host gone, the card goes at once";
}

} // namespace
} // namespace tarnwick
