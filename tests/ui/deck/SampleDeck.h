/*
 * Builds one scaffold page with a fixed mix of cards and finds points and colours on a picture of
 * it. The constructor writes its files first, then makes the cards, and keeps borrowed pointers to
 * the widgets that are measured later. The form's field, menu and switch read and write plain
 * members through lambdas that hold this, so an instance must stay at its address and outlive any
 * use of the page. The sampling helpers map widget positions into a window, so the page must
 * already be laid out inside that window.
 */
#pragma once

#include "core/theme/ThemeRoles.h"
#include "support/TempFolder.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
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

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tarnwick::test {

// A page of every kind of deck card over real files in `temp`: a source
// card of a real picture, a hero figure, a pair of option cards (the first
// selected, the second unavailable), a field, a menu and a switch, a
// progress card and a problems card, with a footer.
struct SampleDeck {
    ToolDeckScaffold* page = nullptr;
    DeckOptionCard* chosen = nullptr;
    DeckProblems* problems = nullptr;
    DeckMainButton* run = nullptr;
    DeckSecondaryButton* clear = nullptr;

    SampleDeck(const TempFolder& temp, QWidget* parent)
    {
        QImage swatch(320, 200, QImage::Format_RGB32);
        swatch.fill(QColor(40, 120, 200));
        // The painter is a temporary that ends with this statement, so drawing is finished before
        // the image is saved.
        QPainter(&swatch).fillRect(40, 40, 120, 80, QColor(250, 200, 40));
        // Saving an image does not create folders, so the folder must be there before the picture
        // is written.
        QDir().mkpath(temp / QStringLiteral("Shots"));
        const QString photo = temp / QStringLiteral("Shots/harbour_sunset_final_v3.png");
        EXPECT_TRUE(swatch.save(photo));
        const QString video = temp.file(QStringLiteral("Shots/clip.mov"), "not a film");

        // 14 and 10 are the gaps between cards in the regular and the compact layout. This page
        // has no header and ignores width reports.
        page = new ToolDeckScaffold(nullptr, {}, 14, 10, [](double) {}, parent);
        page->addCard(new DeckSourceCard(QUrl::fromLocalFile(photo), QStringLiteral("harbour_sunset_final_v3.png"),
                                         QStringLiteral("320 × 200 · PNG"), QStringLiteral("photo"), 8));
        page->addCard(new DeckCard(QStringLiteral("Checksum"), new DeckBadge(QStringLiteral("SHA-256")),
                                   new DeckHeroNumber(QStringLiteral("2"), QStringLiteral("files"),
                                                      DeckColors::role(Theme::text()))));
        chosen = new DeckOptionCard(QStringLiteral("star.fill"), QStringLiteral("Fast"), {QStringLiteral("Larger files")},
                                    true, false, false, [] {});
        auto* pair = new DeckPair(chosen, new DeckOptionCard(QStringLiteral("star"), QStringLiteral("Best"),
                                                             {QStringLiteral("Slower")}, false, false, true, [] {}));
        page->addCard(new DeckCard(QStringLiteral("Quality"), nullptr, pair));
        auto* form = new QWidget;
        auto* stack = new QVBoxLayout(form);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(14);
        // Default member values are set before the constructor body runs, so these bindings
        // already read an empty name, size 2 (the Medium entry) and keep as true, even if a widget
        // asks while it is being built.
        stack->addWidget(new DeckField(QStringLiteral("Archive name"),
                                       {[this] { return name; }, [this](const QString& now) { name = now; }},
                                       QStringLiteral("Untitled"), false, false, false));
        stack->addWidget(new DeckMenu({[this] { return size; }, [this](const QVariant& now) { size = now; }},
                                      {{1, QStringLiteral("Small")}, {2, QStringLiteral("Medium")}}, false, true),
                         0, Qt::AlignLeft);
        stack->addWidget(new DeckSwitchRow(QStringLiteral("Keep originals"),
                                           QStringLiteral("The files stay where they are."),
                                           {[this] { return keep; }, [this](bool now) { keep = now; }}));
        page->addCard(new DeckCard(QStringLiteral("Options"), nullptr, form));
        page->addCard(new DeckProgressCard(QStringLiteral("Hashing 2 of 3"), 0.6, QStringLiteral("About a second left")));
        problems = new DeckProblems({{QUrl::fromLocalFile(video), QStringLiteral("clip.mov: permission denied")},
                                     {QUrl::fromLocalFile(photo), QStringLiteral("not readable")},
                                     {QUrl::fromLocalFile(temp.path()), QStringLiteral("gone")}},
                                    2);
        page->addCard(problems);
        run = new DeckMainButton(QStringLiteral("Compute"), true, std::nullopt, true, [] {});
        clear = new DeckSecondaryButton(QStringLiteral("Clear"), false, [] {});
        page->setFooter(new DeckFooter(clear, run));
    }

    // A point of the footer's own ground, between its two buttons, in the
    // coordinates of `window`.
    QPoint footerGround(const QWidget& window) const
    {
        const QWidget& footer = *page->footer();
        // Both geometries are relative to the buttons' parent. With clear ending at 99 and run
        // starting at 200, x is 149; y is 4 up from the footer's height.
        const int between = (clear->geometry().right() + run->geometry().left()) / 2;
        return footer.mapTo(&window, QPoint(between, footer.height() - 4));
    }

    struct Ink {
        QColor ground;
        QColor farthest;
    };
    // The chosen card's fill beside its texts and the pixel of its title
    // and line that lies farthest in lightness from that fill: text that
    // reads on its card stands well apart from it.
    Ink chosenTextInk(const QImage& picture, const QWidget& window) const
    {
        const double ratio = picture.devicePixelRatio();
        // For a card 200 by 100 this leaves x 16 to 99 and y 50 to 91, the lower left part without
        // its edges.
        const QRect texts = chosen->rect().adjusted(16, chosen->height() / 2, -chosen->width() / 2, -8);
        // Widget units become picture pixels: at a ratio of 2, an area of 84 by 42 covers 168 by
        // 84. Clipping keeps the loop's reads inside the picture; if nothing is left, the loop
        // does not run and farthest stays equal to ground.
        const QRect area = QRect(chosen->mapTo(&window, texts.topLeft()) * ratio, texts.size() * ratio)
                               .intersected(picture.rect());
        // This single pixel stands for the fill and is not clipped, so the card's lower right
        // corner must lie inside the picture.
        Ink ink{picture.pixelColor(chosen->mapTo(&window, QPoint(chosen->width() - 8, chosen->height() - 8)) * ratio),
                {}};
        ink.farthest = ink.ground;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // The distance is absolute, so dark text on light and light text on dark both
                // count: against a ground of 240, a pixel of 30 (210 away) beats one of 200 (40
                // away).
                if (std::abs(pixel.lightness() - ink.ground.lightness())
                    > std::abs(ink.farthest.lightness() - ink.ground.lightness()))
                    ink.farthest = pixel;
            }
        return ink;
    }

    QString name;
    bool keep = true;
    QVariant size = 2;
};

} // namespace tarnwick::test
