/*
 * Builds the card once and then keeps four parts current, each through its own follow method that
 * reads the centre or the sheet again and rewrites just that part. Folder, paired list and relay
 * link are driven by signals; the name is polled until it exists. Clicks change nothing here
 * directly: they go to the sheet, and the card is redrawn when the matching signal arrives.
 */
#include "ui/transfer/ThisComputerCard.h"

#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"
#include "ui/transfer/TransferHairline.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Shortens a path inside the home folder: with home "/home/me", "/home/me/Files" becomes "~/Files"
// and "/home/me" becomes "~". The slash in the comparison keeps "/home/me2" whole, and the length
// check leaves paths alone when home is just "/".
QString underHome(const QString& path)
{
    const QString home = QDir::homePath();
    if (home.size() > 1 && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.mid(home.size());
    return path;
}


ThemeText* dim(double size, const QString& text = {})
{
    return new ThemeText({.size = size, .tracking = true, .ink = DeckColors::role(Theme::textDim())}, text);
}

} // namespace

ThisComputerCard::ThisComputerCard(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    seenAs_ = new ThemeText({.size = 12, .tracking = true, .wraps = true});
    seenAs_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stays hidden until `followName` has a name to put in, so no empty line shows before that.
    seenAs_->hide();
    column->addWidget(seenAs_);

    auto* saves = new QHBoxLayout;
    saves->setSpacing(8);
    saves->addWidget(dim(12, localized(QStringLiteral("Saves to"))));
    folder_ = new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
    // The ignored width keeps a long path from widening the card. It is cut in the middle, which
    // leaves its start and the last folder readable.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    saves->addWidget(folder_, 1);
    saves->addSpacing(4);
    change_ = new DeckSecondaryButton(QStringLiteral("Change…"), true, [this] { sheet_.chooseSaveFolder(); });
    saves->addWidget(change_);
    column->addLayout(saves);

    // Holds the line and the heading along with the rows, so hiding this one widget removes the
    // whole section. The rows sit in a container of their own, which lets `followPaired` clear it
    // without touching the heading.
    paired_ = new QWidget;
    auto* paired = new QVBoxLayout(paired_);
    paired->setContentsMargins(0, 0, 0, 0);
    paired->setSpacing(10);
    paired->addWidget(new TransferHairline);
    paired->addWidget(dim(12, localized(QStringLiteral("Paired computers — no code check needed"))));
    pairedRows_ = new QWidget;
    auto* rows = new QVBoxLayout(pairedRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    paired->addWidget(pairedRows_);
    column->addWidget(paired_);

    // A plain text, not a button, so its clicks are picked up by this card's `eventFilter`.
    relayLink_ = dim(11, localized(QStringLiteral("Change the relay address…")));
    relayLink_->setCursor(Qt::PointingHandCursor);
    relayLink_->installEventFilter(this);
    column->addWidget(relayLink_, 0, Qt::AlignLeft);

    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(new DeckCard(QStringLiteral("This computer"), nullptr, content));

    DirectTransferCenter& center = sheet_.center();
    connect(&center, &DirectTransferCenter::folderChanged, this, &ThisComputerCard::followFolder);
    connect(&center, &DirectTransferCenter::pairedChanged, this, &ThisComputerCard::followPaired);
    connect(&sheet_, &DirectTransferSheet::relayChanged, this, &ThisComputerCard::followRelay);
    // The first fill: the signals above only tell of later changes. The name has no signal and
    // depends on this call to start its polling.
    followName();
    followFolder();
    followPaired();
    followRelay();
}

bool ThisComputerCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == relayLink_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        sheet_.editRelay();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ThisComputerCard::followName()
{
    const std::shared_ptr<const DirectTransfer::Me>& me = sheet_.center().me();
    // Tries again every 200 ms until the identity is there, then stops. The card is the timer's
    // context object, so destroying the card also ends the polling.
    if (!me) {
        // The identity is made on the work pool as listening starts, and
        // the centre tells nobody when it is there.
        QTimer::singleShot(200, this, &ThisComputerCard::followName);
        return;
    }
    seenAs_->show();
    seenAs_->setText(localizedFilled(QStringLiteral("Computers on this network see it as “%@” and can send without a code."),
                                     {me->name}));
}

void ThisComputerCard::followFolder() { folder_->setText(underHome(localPath(sheet_.center().folder()))); }

void ThisComputerCard::followPaired()
{
    // Rows are rebuilt from scratch at each change. Only direct children are taken, as labels and
    // buttons go with their row. The returned list is a separate copy, so unparenting inside the
    // loop is fine.
    for (QWidget* row : pairedRows_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        row->hide();
        // Unparenting takes the row out of the layout and out of the next search at once. Deletion
        // waits for the event loop, because a click on this row's Forget button may still be
        // running when the list changes.
        row->setParent(nullptr);
        row->deleteLater();
    }
    // These lists hold bare pointers into the rows just dropped, so they are emptied before new
    // rows are added. Afterwards both follow the order of the centre's list, index for index.
    pairedNames_.clear();
    forgets_.clear();
    const QList<DirectTransfer::TransferPeers::Saved>& paired = sheet_.center().paired();
    paired_->setVisible(!paired.isEmpty());
    for (const DirectTransfer::TransferPeers::Saved& peer : paired) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* name = new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideRight}, peer.name);
        line->addWidget(name, 1);
        // The peer is captured by value, since the centre's list may have changed by the time of
        // the click.
        auto* forget = new DeckSecondaryButton(QStringLiteral("Forget"), true, [this, peer] { sheet_.forgetPeer(peer); });
        line->addWidget(forget);
        pairedRows_->layout()->addWidget(row);
        pairedNames_.append(name);
        forgets_.append(forget);
    }
}

// Keeps no state: both conditions are read again at each call, so a change to either shows once
// the sheet emits `relayChanged`.
void ThisComputerCard::followRelay()
{
    relayLink_->setVisible(sheet_.center().relayURL().has_value() && !sheet_.editingRelay());
}

} // namespace tarnwick
