/*
 * Builds one nearby computer's row in one of two shapes, chosen once in the constructor: labels
 * with a pencil, or the nickname editor. The row keeps no rename state of its own. It reads
 * `renaming()` and `aliasDraft()` from the sheet while it is built, and passes clicks, typed text
 * and keys back to it, so changing shape takes a new row. Return and Escape reach the sheet
 * through the event filter set on the editor.
 */
#include "ui/transfer/NearbyComputerRow.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedControls.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tarnwick {

NearbyComputerRow::NearbyComputerRow(DirectTransferSheet& sheet, const DirectTransfer::TransferNode::Nearby& computer,
                                     QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , computer_(computer)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* laptop = new GlyphImage(QStringLiteral("laptopcomputer"), 15, Theme::textDim().resolve());
    laptop->setFixedWidth(22);
    row->addWidget(laptop, 0, Qt::AlignVCenter);

    // The advertised name is the key for the rename state, the nickname table and the display
    // name. The nickname itself never serves as a key.
    const QString& network = computer.name;
    if (sheet.renaming() == network) {
        // Starts from the sheet's draft, and each edit is written back below, so a row rebuilt in
        // the middle of typing does not depend on the old editor for its text.
        editor_ = new QLineEdit(sheet.aliasDraft());
        editor_->setPlaceholderText(network);
        editor_->setFont(Typography::contentFont(13));
        ThemedControls::adopt(*editor_);
        editor_->setMaximumWidth(260);
        editor_->installEventFilter(this);
        connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setAliasDraft(text); });
        // The row is made again when the editor opens; the focus waits
        // until it is in its window.
        QTimer::singleShot(0, editor_, [editor = editor_] { editor->setFocus(Qt::OtherFocusReason); });
        row->addWidget(editor_, 1, Qt::AlignVCenter);
    } else {
        // Asks the nickname table instead of comparing the two names, so a nickname equal to the
        // advertised name still counts and both labels are shown.
        const bool nicknamed = sheet.center().aliases().contains(network);
        name_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideRight},
                              sheet.displayName(network));
        row->addWidget(name_, 0, Qt::AlignVCenter);
        if (nicknamed) {
            networkName_ = new ThemeText(
                {.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .elide = Qt::ElideRight},
                network);
            row->addWidget(networkName_, 0, Qt::AlignVCenter);
        }
        auto* pencil = new ConnectGlyphButton({.symbol = QStringLiteral("pencil"),
                                               .symbolSize = 11,
                                               .ink = DeckColors::role(Theme::textDim()),
                                               .frame = QSize(20, 20)});
        pencil->setToolTip(localized(QStringLiteral("Give this computer your own name — only you see it")));
        connect(pencil, &QAbstractButton::clicked, this, [this] { sheet_.startRenaming(computer_.name); });
        pencil_ = pencil;
        row->addWidget(pencil_, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    row->addSpacing(8);
    // The file list is read at the click, not when the row is built. The lambda uses the row's own
    // copy `computer_`, since the constructor's reference may be gone by then.
    send_ = new DeckSecondaryButton(QStringLiteral("Send"), true, [this] {
        sheet_.center().send(sheet_.files(), computer_);
    });
    row->addWidget(send_, 0, Qt::AlignVCenter);

    themedContextMenu(*this, [this](MenuModel& menu) { sheet_.nearbyRowMenu(menu, computer_); });
}

bool NearbyComputerRow::eventFilter(QObject* watched, QEvent* event)
{
    // With the editor closed `editor_` is null and matches no watched object. Returning true below
    // keeps the key from the line edit and from the widgets above it.
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sheet_.commitAlias(computer_.name);
            return true;
        }
        if (key == Qt::Key_Escape) {
            sheet_.cancelRenaming();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnwick
