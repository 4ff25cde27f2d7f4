/*
 * Lets the user edit and save the relay address while the sheet holds the state. Edits and Save go
 * to DirectTransferSheet; its relayChanged signal runs follow(), which brings back the text,
 * whether Save is enabled and whether the card is visible at all. Cards over the same sheet thus
 * show the same address.
 */
#include "ui/transfer/TransferRelayCard.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedControls.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnwick {

TransferRelayCard::TransferRelayCard(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // No relay is run for this program, so the field has no default to
    // fall back on: the text says what to enter instead.
    auto* about = new ThemeText(
        {.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
        localized(QStringLiteral("Sending with a code goes through a relay — the small server that introduces two "
                                 "computers. It never sees the files. Enter the address of a relay you run, such as "
                                 "tarnwick-relay.")));
    // The paragraph wraps to the card's width, and its own length does not widen the card.
    about->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(about);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    field_ = new QLineEdit;
    field_->setFont(Typography::contentFont(12));
    ThemedControls::adopt(*field_);
    // A placeholder shows only while the field is empty and is not part of text(), so it is
    // neither compared in follow() nor sent to the sheet.
    field_->setPlaceholderText(QString::fromLatin1(DirectTransferCenter::kBuiltInRelay));
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setRelayText(text); });
    row->addWidget(field_, 1);
    save_ = new DeckSecondaryButton(QStringLiteral("Save"), true, [this] { sheet_.saveRelayText(); });
    row->addWidget(save_);
    column->addLayout(row);

    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(new DeckCard(QStringLiteral("Relay for codes"), nullptr, content));

    connect(&sheet_, &DirectTransferSheet::relayChanged, this, &TransferRelayCard::follow);
    follow();
}

void TransferRelayCard::follow()
{
    // Equal text is not set again, since that would throw the cursor to the end while the user
    // types in the middle.
    if (field_->text() != sheet_.relayText())
        field_->setText(sheet_.relayText());
    save_->setEnabled(sheet_.canSaveRelay());
    // The card hides itself, so its holder needs no code for that. Signals still reach a hidden
    // widget, which is how it can come back.
    setVisible(sheet_.showsRelayCard());
}

} // namespace tarnwick
