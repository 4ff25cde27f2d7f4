/*
 * Fills the body of a card background with an optional caption row and the caller's content. The
 * base class owns the padding and the compact flag; this class adds the gap between the two rows.
 */
#include "ui/deck/DeckCard.h"

#include "platform/text/Localization.h"
#include "ui/kit/Mono.h"

#include <QHBoxLayout>

namespace tarnwick {

DeckCard::DeckCard(std::optional<QString> title, QWidget* accessory, QWidget* content, QWidget* parent)
    : DeckCardBackground(deckCardBackground(true), parent), content_(content)
{
    if (title || accessory) {
        captionRow_ = new QWidget(this);
        auto* row = new QHBoxLayout(captionRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        if (title) {
            caption_ = new Mono(localized(*title).toUpper());
            row->addWidget(caption_);
        }
        row->addStretch(1);
        if (accessory)
            row->addWidget(accessory, 0, Qt::AlignVCenter);
        body().addWidget(captionRow_);
    }
    if (content_)
        body().addWidget(content_);
    // The base constructor ran only its own relayout(), as virtual calls there don't reach this
    // class, so the spacing is set here.
    relayout();
}

void DeckCard::relayout()
{
    DeckCardBackground::relayout();
    body().setSpacing(compact() ? 12 : 16);
}

} // namespace tarnwick
