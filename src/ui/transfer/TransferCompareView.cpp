/*
 * Shows the peer's name and the digits of the centre's current stage for the user to compare.
 * `follow` copies them into the labels once at construction and again at each stage change, and
 * skips stages of another kind, so the last texts stay in place when the session moves on. The
 * switch stores nothing: it reads and writes the centre's `remember`, so the centre has to outlive
 * it.
 */
#include "ui/transfer/TransferCompareView.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SwitchRow.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QVBoxLayout>

namespace tarnwick {

TransferCompareView::TransferCompareView(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    title_ = new Mono(QString());
    column->addWidget(title_);
    // At the least scale of 0.6 the digits go from 54 down to 32.4, or from 40 down to 24 when
    // compact, before they are cut.
    digits_ = new ThemeText({.size = kDigitsSize, .weight = QFont::Medium, .face = ThemeText::Face::monospaced,
                             .elide = Qt::ElideRight, .leastScale = 0.6});
    digits_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    digits_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(digits_);
    note_ = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                          localized(QStringLiteral("The same six digits must show on the other computer. If they "
                                                   "differ, someone else is in between — cancel.")));
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(note_);
    DirectTransferCenter& center = sheet_.center();
    remember_ = new SwitchRow(QStringLiteral("Remember this computer — no code next time"), std::nullopt,
                              {[&center] { return center.remember(); }, [&center](bool on) { center.setRemember(on); }});
    column->addWidget(remember_);

    DeckFlags::watch(*this, [this] {
        // Changes a copy of the current style, so weight, face, elision and least scale survive
        // the change of size.
        ThemeText::Style style = digits_->style();
        style.size = DeckFlags::compact(*this) ? kCompactDigitsSize : kDigitsSize;
        digits_->setStyle(style);
    });
    connect(&center, &DirectTransferCenter::stageChanged, this, &TransferCompareView::follow);
    // The switch reads its state through the getter above, so a repaint is enough to show a value
    // changed elsewhere.
    connect(&center, &DirectTransferCenter::rememberChanged, remember_, [this] { remember_->toggle().update(); });
    follow();
}

void TransferCompareView::follow()
{
    const DirectTransfer::Stage& stage = sheet_.center().stage();
    if (stage.kind != DirectTransfer::Stage::Kind::code)
        return;
    // Only the name is upper-cased, before it goes into the translated phrase, so the phrase keeps
    // the case its translation has.
    title_->setText(pseudoMarked(localizedFilled(QStringLiteral("COMPARE WITH “%@”"), {stage.peer.name.toUpper()})));
    digits_->setText(stage.text);
}

} // namespace tarnwick
