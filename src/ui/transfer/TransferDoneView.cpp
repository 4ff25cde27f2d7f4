/*
 * Shows the result of a finished transfer on a green card: who it went to or came from, how much
 * it was, and for received files a button to show them. Everything is read from the centre's stage
 * in `follow`, which runs once at construction and again when the stage or the nicknames change.
 * Stages other than done are skipped and leave the card as it was.
 */
#include "ui/transfer/TransferDoneView.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QHBoxLayout>

namespace tarnwick {

TransferDoneView::TransferDoneView(DirectTransferSheet& sheet, QWidget* parent)
    : DeckCardBackground({.fill = [] { return DeckColors::at(sentGreen(), 0.1); }}, parent)
    , sheet_(sheet)
{
    body().setSpacing(12);
    auto* label = new QHBoxLayout;
    label->setSpacing(8);
    label->addWidget(new GlyphImage(QStringLiteral("checkmark.circle.fill"), 22, sentGreen()), 0, Qt::AlignVCenter);
    headline_ = new ThemeText({.size = 22, .weight = QFont::Medium, .ink = [] { return sentGreen(); },
                               .elide = Qt::ElideMiddle});
    // A long name is cut in the middle instead of widening the card.
    headline_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->addWidget(headline_, 1);
    body().addLayout(label);
    summary_ = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    body().addWidget(summary_);
    show_ = new DeckSecondaryButton(QStringLiteral("Show in the pane"), true, [this] { sheet_.showInPane(); });
    body().addWidget(show_, 0, Qt::AlignLeft);

    connect(&sheet_.center(), &DirectTransferCenter::stageChanged, this, &TransferDoneView::follow);
    // The headline uses the display name, which can be a nickname, so a rename while the card is
    // up has to rewrite it.
    connect(&sheet_.center(), &DirectTransferCenter::aliasesChanged, this, &TransferDoneView::follow);
    follow();
}

void TransferDoneView::follow()
{
    const DirectTransfer::Stage& stage = sheet_.center().stage();
    if (stage.kind != DirectTransfer::Stage::Kind::done)
        return;
    const QString name = sheet_.displayName(stage.peerName);
    headline_->setText(pseudoMarked(
        localizedFilled(stage.sending ? QStringLiteral("Sent to %@") : QStringLiteral("Received from %@"), {name})));
    summary_->setText(pseudoMarked(localizedFilled(
        QStringLiteral("%@ · %@"),
        {countPhrase(stage.files.size(), QStringLiteral("item"), QStringLiteral("items")), formatBytes(stage.bytes)})));
    // Three received files show the button; three sent files, or a receipt with an empty list,
    // hide it. It is set on each pass because the same card may serve a later transfer in the
    // other direction.
    show_->setVisible(!stage.sending && !stage.files.isEmpty());
}

} // namespace tarnwick
