/*
 * Shows the centre's running transfer as a title, a file line, a bar, a detail line and a stall
 * notice. Six signals of the centre lead to follow, which reads the whole state afresh each time,
 * so the order in which they arrive does not matter. The static functions turn that state into
 * texts and a bar fraction without touching any widget.
 */
#include "ui/transfer/TransferProgressCard.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/TimeLeftPhrase.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QVBoxLayout>

namespace tarnwick {
namespace {

const QString kSeparator = QStringLiteral("  ·  ");

} // namespace

TransferProgressCard::TransferProgressCard(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_ = new Mono(QString());
    column->addWidget(title_);
    file_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
    // The width hint is ignored so that a long path is cut in the middle instead of widening the
    // card.
    file_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(file_);
    bar_ = new ToolProgressBar([] { return signalOrange(); });
    column->addWidget(bar_);
    detail_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(detail_);

    // The notice and its button share one container, so follow shows or hides them together.
    stall_ = new QWidget;
    auto* stall = new QVBoxLayout(stall_);
    stall->setContentsMargins(0, 0, 0, 0);
    stall->setSpacing(8);
    stallText_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); }, .wraps = true});
    stallText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stall->addWidget(stallText_);
    copy_ = new DeckSecondaryButton(QStringLiteral("Copy Diagnostics"), true, [this] { sheet_.copyDiagnostics(); });
    stall->addWidget(copy_, 0, Qt::AlignLeft);
    column->addWidget(stall_);

    DirectTransferCenter& center = sheet_.center();
    // The list gives the loop variable a single type, so the signals in it must have the same
    // signature; one with other parameters needs a connect of its own.
    for (auto changed : {&DirectTransferCenter::stageChanged, &DirectTransferCenter::progressChanged,
                         &DirectTransferCenter::pausedChanged, &DirectTransferCenter::reconnectingChanged,
                         &DirectTransferCenter::stalledForChanged, &DirectTransferCenter::aliasesChanged})
        connect(&center, changed, this, &TransferProgressCard::follow);
    // Fills the card at once if a transfer is already moving when it is made.
    follow();
}

QString TransferProgressCard::fileLine(const DirectTransfer::Progress& progress)
{
    if (progress.count < 2)
        return progress.file;
    // The path goes in last, so a "%" in a file's name is never filled.
    QString line = localizedNumbers(QStringLiteral("%lld of %lld: %@"), {progress.index, progress.count});
    // The numbers are filled by now and the first "%@" left is the place for the path. If a
    // translation has none, the line is shown without the path.
    const qsizetype at = line.indexOf(QStringLiteral("%@"));
    return at < 0 ? line : line.replace(at, 2, progress.file);
}

// The division is done in doubles, since whole numbers would give 0 until the end: 150 of 200
// bytes gives 0.75, and 210 of 200 is held at 1. The early return also keeps a zero total from
// being a divisor.
double TransferProgressCard::fraction(const DirectTransfer::Progress& progress)
{
    if (progress.total <= 0)
        return 0;
    return std::min(1.0, double(progress.done) / double(progress.total));
}

// A lost connection outranks a pause, and either one replaces the speed and the time left. A
// paused transfer that is also reconnecting therefore reads "connection lost — reconnecting…".
QString TransferProgressCard::detail(const DirectTransfer::Progress& progress, bool reconnecting, bool paused)
{
    QString line = formatBytes(progress.done) + QStringLiteral(" of ") + formatBytes(progress.total);
    if (reconnecting)
        return line + kSeparator + QStringLiteral("connection lost — reconnecting…");
    if (paused)
        return line + kSeparator + QStringLiteral("paused");
    // The estimate is shown only together with a positive speed; without one the line ends after
    // the amounts, even if an estimate is set.
    if (progress.speed > 0) {
        line += kSeparator + formatBytes(qint64(progress.speed)) + QStringLiteral("/s");
        if (progress.eta)
            line += kSeparator + timeLeftPhrase(*progress.eta);
    }
    return line;
}

// Each text has one "%lld", which takes the seconds. The text for the right side is chosen before
// translation, so each is a sentence of its own to translate.
QString TransferProgressCard::stallNotice(bool sending, int seconds)
{
    const QString text =
        sending ? QStringLiteral("No data has gone out for %lld s. The other computer may be showing a desktop question "
                                 "about access to the folder it saves into, or its firewall is holding the connection.")
                : QStringLiteral("No data has arrived for %lld s. Check on this computer for a desktop question about "
                                 "access to the folder, and that the sending computer has not gone to sleep.");
    return pseudoMarked(localizedNumbers(text, {seconds}));
}

void TransferProgressCard::follow()
{
    const DirectTransferCenter& center = sheet_.center();
    const DirectTransfer::Stage& stage = center.stage();
    // Outside a running transfer the card keeps its last texts.
    if (stage.kind != DirectTransfer::Stage::Kind::moving)
        return;
    const QString name = sheet_.displayName(stage.peerName);
    // Capitals are applied after filling, so they cover the translated words as well as the name.
    title_->setText(
        pseudoMarked(localizedFilled(stage.sending ? QStringLiteral("TO “%@”") : QStringLiteral("FROM “%@”"), {name})
                         .toUpper()));
    const DirectTransfer::Progress& progress = center.progress();
    file_->setText(fileLine(progress));
    bar_->setFraction(fraction(progress));
    detail_->setText(detail(progress, center.reconnecting(), center.paused()));
    // A count of 0 means no stall: the notice is hidden and its text left alone, so it never
    // speaks of 0 seconds.
    stall_->setVisible(center.stalledFor() > 0);
    if (center.stalledFor() > 0)
        stallText_->setText(stallNotice(stage.sending, center.stalledFor()));
}

} // namespace tarnwick
