/*
 * Shows the text of the failed stage beside a symbol, both in the danger colour. The constructor
 * builds the row once; after that, stage changes replace only the message, and theme changes only
 * the symbol's ink.
 */
#include "ui/transfer/TransferFailedView.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QHBoxLayout>

namespace tarnwick {

TransferFailedView::TransferFailedView(DirectTransferSheet& sheet, QWidget* parent)
    : DeckCardBackground({.fill = [] { return DeckColors::at(Theme::danger(), 0.1); }}, parent)
    , sheet_(sheet)
{
    auto* label = new QHBoxLayout;
    label->setSpacing(8);
    auto* symbol = new GlyphImage(QStringLiteral("xmark.circle.fill"), 12, Theme::danger());
    label->addWidget(symbol, 0, Qt::AlignTop);
    // The symbol keeps the ink it is given; the theme's danger colour may change.
    const auto reink = [symbol] { symbol->setInk(Theme::danger()); };
    // The symbol is the context object of both connections, so they end with it and the captured
    // pointer is not used after its deletion.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, symbol, reink);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, symbol, reink);
    message_ = new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }, .wraps = true});
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The width hint is ignored, so a long sentence wraps within the card instead of widening it.
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->addWidget(message_, 1);
    body().addLayout(label);

    connect(&sheet_.center(), &DirectTransferCenter::stageChanged, this, &TransferFailedView::follow);
    // Signals report only later changes, so the present stage is read once here.
    follow();
}

void TransferFailedView::follow()
{
    const DirectTransfer::Stage& stage = sheet_.center().stage();
    if (stage.kind == DirectTransfer::Stage::Kind::failed)
        message_->setText(stage.text);
}

} // namespace tarnwick
