#include "core/theme/Appearance.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "ui/deck/SampleDeck.h"
#include "ui/kit/SignalColors.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The sample page drawn in the shipped theme's light and dark appearance,
// at its top and scrolled to its end; with TARNWICK_SHOT_DIR set the
// pictures are kept there for a person to look at.
class DeckLookTest : public test::CurrentThemeTest {
protected:
    void keep(const QImage& picture, const QString& name)
    {
        if (const QByteArray folder = qgetenv("TARNWICK_SHOT_DIR"); !folder.isEmpty())
            picture.save(QString::fromLocal8Bit(folder) + u'/' + name);
    }

    test::TempFolder temp;
};

TEST_F(DeckLookTest, TheSamplePageReadsInBothAppearancesAndScrollsItsLastCardClearOfTheFooter)
{
    use(ThemeSpec::graphite());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::setDark(dark);
        QWidget window;
        window.resize(560, 900);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, Theme::base().resolve());
        window.setPalette(ground);
        window.setAutoFillBackground(true);
        test::SampleDeck deck(temp, &window);
        deck.page->resize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
        QTest::qWait(300);
        const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QImage top = window.grab().toImage();
        keep(top, QStringLiteral("79-deck-%1.png").arg(look));
        const double ratio = top.devicePixelRatio();

        const QPoint inButton = deck.run->mapTo(&window, QPoint(6, deck.run->height() / 2));
        EXPECT_EQ(top.pixelColor(inButton * ratio).rgb(), signalOrange().rgb());
        // Without glass the bar is the pane colour, opaque: light in the
        // light appearance, dark in the dark one.
        const QColor bar = top.pixelColor(deck.footerGround(window) * ratio);
        EXPECT_EQ(bar.rgb(), Theme::pane().resolve().rgb());
        EXPECT_EQ(bar.lightness() > 128, !dark) << bar.name().toStdString();
        // The chosen option's texts stand out of its fill in the text's
        // direction: light on the dark card, dark on the light one.
        const auto ink = deck.chosenTextInk(top, window);
        const int rise = ink.farthest.lightness() - ink.ground.lightness();
        EXPECT_GT(dark ? rise : -rise, 100) << ink.farthest.name().toStdString() << " on "
                                            << ink.ground.name().toStdString();

        QScrollBar& scroll = *deck.page->scrollArea().verticalScrollBar();
        scroll.setValue(scroll.maximum());
        QTest::qWait(100);
        const QImage end = window.grab().toImage();
        keep(end, QStringLiteral("79-deck-%1-end.png").arg(look));
        const QRect problems(deck.problems->mapTo(&window, QPoint(0, 0)), deck.problems->size());
        EXPECT_GE(problems.top(), 0);
        EXPECT_LT(problems.bottom(), deck.page->footer()->mapTo(&window, QPoint(0, 0)).y());
    }
}

} // namespace
} // namespace tarnwick
