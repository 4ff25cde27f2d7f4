#include "core/theme/Appearance.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "support/TempFolder.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckProblems.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/SignalColors.h"

#include <QDir>
#include <QVBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A sample page of real cards over a real folder, drawn in the light and
// the dark appearance; with TARNWICK_SHOT_DIR set the pictures are kept
// there for a person to look at.
class DeckLookTest : public test::CurrentThemeTest {
protected:
    test::TempFolder temp;
};

TEST_F(DeckLookTest, ASamplePageDrawsItsCardsAndOrangeMainButtonInBothAppearances)
{
    QImage swatch(320, 200, QImage::Format_RGB32);
    swatch.fill(QColor(40, 120, 200));
    QPainter(&swatch).fillRect(40, 40, 120, 80, QColor(250, 200, 40));
    const QString photo = temp.path() + QStringLiteral("/Shots/harbour_sunset_final_v3.png");
    QDir().mkpath(temp.path() + QStringLiteral("/Shots"));
    ASSERT_TRUE(swatch.save(photo));
    const QString video = temp.file("Shots/clip.mov", "not a film");
    const bool savedDark = Theme::isDark();
    use(plainTheme());
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        QWidget window;
        window.resize(560, 900);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, Theme::base().resolve());
        window.setPalette(ground);
        window.setAutoFillBackground(true);
        auto* page = new ToolDeckScaffold(nullptr, {}, 14, 10, [](double) {}, &window);
        page->resize(window.size());
        page->addCard(new DeckSourceCard(QUrl::fromLocalFile(photo), QStringLiteral("harbour_sunset_final_v3.png"),
                                         QStringLiteral("320 × 200 · PNG"), QStringLiteral("photo"), 8));
        page->addCard(new DeckCard(QStringLiteral("Checksum"), new DeckBadge(QStringLiteral("SHA-256")),
                                   new DeckHeroNumber(QStringLiteral("2"), QStringLiteral("files"),
                                                      Theme::text().resolve())));
        static QString name;
        static bool on = true;
        static QVariant size = 2;
        auto* pair = new DeckPair(
            new DeckOptionCard(QStringLiteral("bolt"), QStringLiteral("Fast"), {QStringLiteral("Larger files")}, true,
                               false, false, [] {}),
            new DeckOptionCard(QStringLiteral("sparkles"), QStringLiteral("Best"), {QStringLiteral("Slower")}, false,
                               false, true, [] {}));
        page->addCard(new DeckCard(QStringLiteral("Quality"), nullptr, pair));
        auto* form = new QWidget;
        auto* stack = new QVBoxLayout(form);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(14);
        stack->addWidget(new DeckField(QStringLiteral("Archive name"),
                                       {[] { return name; }, [](const QString& now) { name = now; }},
                                       QStringLiteral("Untitled"), false, false, false));
        stack->addWidget(new DeckMenu({[] { return size; }, [](const QVariant& now) { size = now; }},
                                      {{1, QStringLiteral("Small")}, {2, QStringLiteral("Medium")}}, false, true),
                         0, Qt::AlignLeft);
        stack->addWidget(new DeckSwitchRow(QStringLiteral("Keep originals"),
                                           QStringLiteral("The files stay where they are."),
                                           {[] { return on; }, [](bool now) { on = now; }}));
        page->addCard(new DeckCard(QStringLiteral("Options"), nullptr, form));
        page->addCard(new DeckProgressCard(QStringLiteral("Hashing 2 of 3"), 0.6, QStringLiteral("About a second left")));
        page->addCard(new DeckProblems({{QUrl::fromLocalFile(video), QStringLiteral("clip.mov: permission denied")},
                                        {QUrl::fromLocalFile(photo), QStringLiteral("not readable")},
                                        {QUrl::fromLocalFile(temp.path()), QStringLiteral("gone")}},
                                       2));
        auto* run = new DeckMainButton(QStringLiteral("Compute"), true, std::nullopt, true, [] {});
        page->setFooter(new DeckFooter(new DeckSecondaryButton(QStringLiteral("Clear"), false, [] {}), run));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(300);
        const QImage shot = window.grab().toImage();
        if (const QByteArray folder = qgetenv("TARNWICK_SHOT_DIR"); !folder.isEmpty())
            shot.save(QString::fromLocal8Bit(folder) + (dark ? QStringLiteral("/79-deck-dark.png")
                                                             : QStringLiteral("/79-deck-light.png")));
        const QPoint inButton = run->mapTo(&window, QPoint(6, run->height() / 2));
        EXPECT_EQ(shot.pixelColor(inButton * shot.devicePixelRatio()).rgb(), signalOrange().rgb()) << dark;
    }
    Theme::setDark(savedDark);
}

} // namespace
} // namespace tarnwick
