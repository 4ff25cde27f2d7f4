/*
 * Lays out one row that names a source file and points to the tool's symbol. All of it is built in
 * the constructor from the values passed in, and the accessors then give access to the finished
 * parts. The long texts take the spare width and are elided when it runs short.
 */
#include "ui/deck/DeckSourceCard.h"

#include "core/files/ThumbnailCache.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>

namespace tarnwick {

// Uses the shared thumbnail cache; the other constructor takes the cache from its caller.
DeckSourceCard::DeckSourceCard(const std::optional<QUrl>& url, const QString& title, const QString& note,
                               const QString& symbol, double gap, QWidget* parent)
    : DeckSourceCard(url, title, note, symbol, gap, ThumbnailCache::shared(), parent)
{
}

DeckSourceCard::DeckSourceCard(const std::optional<QUrl>& url, const QString& title, const QString& note,
                               const QString& symbol, double gap, ThumbnailCache& cache, QWidget* parent)
    : DeckCardBackground({.fill = {}, .outline = true, .padded = true}, parent)
{
    auto* row = new QHBoxLayout;
    // This spacing counts toward `gap`: the spacer added below is `gap` less 14, so 40 adds 26,
    // while 10 adds 0 and not a negative amount.
    row->setSpacing(14);
    // Without a URL no tile is made, so tile() stays null and the texts begin the row.
    if (url) {
        tile_ = new DeckFileTile(*url, std::nullopt, cache);
        row->addWidget(tile_, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                           localized(title));
    note_ = new ThemeText(
        {.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .elide = Qt::ElideRight},
        localized(note));
    texts->addWidget(title_);
    texts->addWidget(note_);
    // The only stretching item, so it pushes the arrow and the symbol to the far end.
    row->addLayout(texts, 1);
    // The least gap: the row's spacing on both sides of it counts too.
    row->addSpacing(int(std::max(0.0, gap - 14)));
    row->addWidget(new DeckSymbol(QStringLiteral("arrow.right"), 11, DeckColors::role(Theme::textDim())), 0,
                   Qt::AlignVCenter);
    // DeckSymbol asks for its ink at every paint, so the colour is looked up anew each time and
    // not stored here.
    symbol_ = new DeckSymbol(symbol, 15, [] { return signalOrange(); });
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    body().addLayout(row);
}

} // namespace tarnwick
