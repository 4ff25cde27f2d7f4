/*
 * Shows an overlay host over a window with a button and checks what it keeps to itself and what it
 * lets through, along with its card's size, its painting and its fades. The fixture makes the
 * window active; host() then adds the overlay with content that records keys, enters it and gives
 * the content the focus. The dismiss callback only counts, so the host stays up after an Escape
 * and a test can press it again. Leaving is a call of its own, after which the host fades and is
 * deleted.
 */
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/chrome/KeyRecorder.h"
#include "ui/chrome/OverlayHost.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedMenu.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::KeyRecorder;

// A host over a window holding a button, hosting a card that records keys.
class OverlayHostTest : public testing::Test {
protected:
    OverlayHostTest()
    {
        window.resize(800, 600);
        below->setGeometry(40, 40, 120, 40);
        QObject::connect(below, &QPushButton::clicked, [this] { ++belowClicks; });
        window.show();
        window.activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and does not
        // compile in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    }

    OverlayHost& host(bool blocking = false)
    {
        overlay = new OverlayHost(blocking, [this] { ++dismissed; }, &window);
        content = new KeyRecorder;
        overlay->setContent(content);
        overlay->enter();
        content->setFocus();
        QCoreApplication::processEvents();
        return *overlay;
    }

    QWidget window;
    QPushButton* below = new QPushButton(QStringLiteral("Below"), &window);
    // A QPointer, because the host is deleted once it has faded out and must then read as null.
    QPointer<OverlayHost> overlay;
    KeyRecorder* content = nullptr;
    int dismissed = 0;
    int belowClicks = 0;
};

TEST_F(OverlayHostTest, EscapeWithAnyModifiersClosesAndReachesNothingElse)
{
    host();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        QTest::keyClick(content, Qt::Key_Escape, modifiers);
    }
    EXPECT_EQ(dismissed, 3);
    EXPECT_TRUE(content->keys.isEmpty());

    // Every other key passes on.
    QTest::keyClick(content, Qt::Key_A);
    QTest::keyClick(content, Qt::Key_Return);
    EXPECT_EQ(content->keys, QList<int>({Qt::Key_A, Qt::Key_Return}));
    EXPECT_EQ(dismissed, 3);
}

TEST_F(OverlayHostTest, ABlockingHostPassesEscapeOnUntilItStopsBlocking)
{
    OverlayHost& shown = host(true);
    // Blocking hands the key to the content instead of dropping it, so the content records it
    // while dismissed stays at 0.
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(content->keys, QList<int>({Qt::Key_Escape}));

    shown.setBlocking(false);
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(content->keys.size(), 1);
}

TEST_F(OverlayHostTest, EscapeForAnotherWindowOrAnOpenMenuIsLeftAlone)
{
    host();
    QWidget settings;
    auto* field = new KeyRecorder(&settings);
    settings.show();
    // The field sits in a top-level window of its own. The host acts on Escape for its own window,
    // so this one reaches the field.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(field->keys, QList<int>({Qt::Key_Escape}));

    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window.mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QApplication::activePopupWidget());
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 0) << "the menu's Escape closes the menu";
    menu.close();

    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(OverlayHostTest, EscapeWhileAThemedMenuIsOpenClosesTheMenuAndNotTheSheet)
{
    host();
    ThemedMenu menu;
    auto model = std::make_shared<MenuModel>();
    model->item(QStringLiteral("Item"), true, [] {});
    menu.present(model, &window, QPoint(100, 100));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu.isOpen());
    // One Escape closes one layer: the first closes the menu and neither dismisses the host nor
    // reaches the content, the second dismisses.
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(dismissed, 0) << "the menu's Escape closes the menu";
    EXPECT_TRUE(content->keys.isEmpty());

    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(OverlayHostTest, ClicksOnTheScrimAreSwallowedAndTheCardsReachItsContent)
{
    host();
    auto* button = new QPushButton(QStringLiteral("Inside"));
    int insideClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++insideClicks; });
    overlay->setContent(button);
    QCoreApplication::processEvents();

    const QPoint onBelow = below->geometry().center();
    // Makes sure the host is what lies over the button; otherwise the zero clicks below would say
    // nothing.
    ASSERT_EQ(window.childAt(onBelow), overlay.data());
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->mapFrom(&window, onBelow));
    // Qt delivers a double click as an event of its own, so it has to be swallowed separately from
    // the press. Neither one dismisses the host.
    QTest::mouseDClick(overlay, Qt::LeftButton, {}, overlay->mapFrom(&window, onBelow));
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(dismissed, 0);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(insideClicks, 1);
}

TEST_F(OverlayHostTest, TheCardTakesItsContentsSizeCentredWithinThePadding)
{
    host();
    content->setHint(QSize(300, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(overlay->card().geometry(), QRect(250, 200, 300, 200));
    EXPECT_EQ(content->geometry(), overlay->card().rect());

    // Never beyond the host less 12 points on every side, and it follows the
    // window.
    content->setHint(QSize(2000, 100));
    QCoreApplication::processEvents();
    // The width of 2000 is cut to 800 - 2 * 12 = 776, while the height of 100 fits and is kept. At
    // 600 by 400 the width becomes 576 and the top (400 - 100) / 2 = 150.
    EXPECT_EQ(overlay->card().geometry(), QRect(12, 250, 776, 100));
    window.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 600, 400));
    EXPECT_EQ(overlay->card().geometry(), QRect(12, 150, 576, 100));

    // Without content the card is empty.
    overlay->setContent(nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(overlay->card().geometry().isEmpty());
}

TEST_F(OverlayHostTest, TheScrimDimsAndTheCardCastsItsShadowDownwards)
{
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    host();
    content->setHint(QSize(200, 100));
    // The colours below hold only at full opacity, so the fade has to be over before the grab.
    test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds + 80));
    const QImage shot = window.grab().toImage();
    const QRect card = overlay->card().geometry();
    const auto lightness = [&](QPoint at) { return QColor(shot.pixel(at)).lightness(); };
    // White under 38% black, far from the card.
    EXPECT_NEAR(lightness({5, 595}), 158, 4);
    // The shadow lies below the card more than above it.
    const int x = card.center().x();
    EXPECT_LT(lightness({x, card.bottom() + 8}), lightness({5, 595}) - 10);
    // Both points lie 8 pixels outside the card, so the difference comes from the shadow's offset
    // and not from the distance.
    EXPECT_LT(lightness({x, card.bottom() + 8}), lightness({x, card.top() - 8}));
    // The card is the theme's base colour.
    EXPECT_EQ(QColor(shot.pixel(card.left() + 30, card.top() + 3)), Theme::base().resolve());
}

TEST_F(OverlayHostTest, InsideTheCardDismissingClosesAndNothingIsOnGlass)
{
    ViewEnvironment::set<OnGlassKey>(window, true);
    host();
    // The value set on the window reaches the button by inheritance, while the host overrides it
    // for its content.
    EXPECT_TRUE(ViewEnvironment::value<OnGlassKey>(*below));
    EXPECT_FALSE(ViewEnvironment::value<OnGlassKey>(*content));
    ViewEnvironment::value<SheetDismissKey>(*content)();
    EXPECT_EQ(dismissed, 1);

    // The dismissal in force is the one set last.
    int other = 0;
    overlay->setOnDismiss([&] { ++other; });
    ViewEnvironment::value<SheetDismissKey>(*content)();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(OverlayHostTest, ItFadesInAndOutAndTakesNoEscapeOnceLeaving)
{
    // The checks below need an opacity between 0 and 1, which a reduced motion setting may never
    // show.
    if (Motion::reduced())
        GTEST_SKIP() << "the desktop of this test run asks for reduced motion";
    host();
    EXPECT_LT(overlay->opacity(), 1.0);
    test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds + 80));
    EXPECT_EQ(overlay->opacity(), 1.0);
    EXPECT_FALSE(overlay->graphicsEffect()) << "a host at rest is drawn directly";

    overlay->leave();
    EXPECT_TRUE(overlay->isLeaving());
    // A leaving host still stands but no longer takes Escape, so the key goes to the content and
    // no dismissal is counted.
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(content->keys, QList<int>({Qt::Key_Escape}));
    test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds / 2));
    ASSERT_TRUE(overlay);
    EXPECT_GT(overlay->opacity(), 0.0);
    EXPECT_LT(overlay->opacity(), 1.0);
    test::runEventLoop(std::chrono::milliseconds(OverlayHost::kFadeMilliseconds + 80));
    // Deferred deletions are not sure to run when a test drives the event loop by hand, so they
    // are sent here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "the host is gone once faded";
}

} // namespace
} // namespace tarnwick
