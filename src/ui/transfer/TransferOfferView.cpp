/*
 * Turns the centre's current offer into a title, two main lines and a list of paths. The static
 * functions build the strings; follow keeps the main and size lines in full, and fit writes
 * versions cut to the present width into the labels. A stage or folder change runs both steps, a
 * resize only fit.
 */
#include "ui/transfer/TransferOfferView.h"

#include "agent/services/PreviewTargetGuards.h"
#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ConflictDialog.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QDir>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Makes a label that takes the width it is given: with its width hint ignored, a long path cannot
// widen the view.
ThemeText* wrapping(ThemeText::Style style)
{
    style.wraps = true;
    auto* label = new ThemeText(std::move(style));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

TransferOfferView::TransferOfferView(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    title_ = new Mono(QString());
    column->addWidget(title_);
    mainLabel_ = wrapping({.size = 22, .weight = QFont::Medium, .tracking = true});
    column->addWidget(mainLabel_);
    sizeLabel_ = wrapping({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    column->addWidget(sizeLabel_);
    list_ = wrapping({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    column->addWidget(list_);
    // The chooser's result is not handled here; a changed folder arrives through folderChanged.
    elsewhere_ =
        new DeckSecondaryButton(QStringLiteral("Save somewhere else…"), true, [this] { sheet_.chooseSaveFolder(); });
    column->addWidget(elsewhere_, 0, Qt::AlignLeft);

    connect(&sheet_.center(), &DirectTransferCenter::stageChanged, this, &TransferOfferView::follow);
    connect(&sheet_.center(), &DirectTransferCenter::folderChanged, this, &TransferOfferView::follow);
    follow();
}

// Only an offer of exactly one file shows a path; an empty one gets the count phrase with 0.
QString TransferOfferView::mainLine(const DirectTransfer::Offer& offer)
{
    if (offer.files.size() == 1)
        return offer.files.front().path;
    return countPhrase(offer.files.size(), QStringLiteral("file"), QStringLiteral("files"));
}

QString TransferOfferView::sizeLine(const DirectTransfer::Offer& offer, const QUrl& folder)
{
    QList<qint64> sizes;
    for (const DirectTransfer::FileEntry& entry : offer.files)
        sizes.append(entry.size);
    // The home directory is passed along so that a folder inside it can be shortened.
    const QString where = Agent::homeAbbreviated(localPath(folder), fileURL(QDir::homePath()));
    return pseudoMarked(
        localizedFilled(QStringLiteral("%@ · saves to %@"), {formatBytes(DirectTransfer::totalBytes(sizes)), where}));
}

// With kListed at 6, eight files give six paths and "… and 2 more"; exactly six give the paths
// with no last line.
std::optional<QString> TransferOfferView::listing(const DirectTransfer::Offer& offer)
{
    const qsizetype count = offer.files.size();
    if (count < 2)
        return std::nullopt;
    QStringList paths;
    // The type is named because count is a qsizetype and kListed an int, from which std::min could
    // not deduce one type.
    for (qsizetype i = 0; i < std::min<qsizetype>(count, kListed); ++i)
        paths.append(offer.files[i].path);
    QString text = paths.join(u'\n');
    if (count > kListed)
        text += QStringLiteral("\n… and ") + QString::number(count - kListed) + QStringLiteral(" more");
    return text;
}

void TransferOfferView::follow()
{
    const DirectTransfer::Stage& stage = sheet_.center().stage();
    // In other stages the labels keep their last texts, and the stage's offer is not read.
    if (stage.kind != DirectTransfer::Stage::Kind::offer)
        return;
    // Only the name is put in capitals, before it is filled in; the words around it stay as
    // translated.
    title_->setText(pseudoMarked(localizedFilled(QStringLiteral("FROM “%@”"), {stage.peer.name.toUpper()})));
    main_ = mainLine(stage.offer);
    size_ = sizeLine(stage.offer, sheet_.center().folder());
    const std::optional<QString> listed = listing(stage.offer);
    list_->setVisible(listed.has_value());
    list_->setText(listed.value_or(QString()));
    // Comes after main_ and size_ are set, since fit reads both.
    fit();
}

void TransferOfferView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

// Each call starts from the full texts, not from what the labels show, so words cut at a narrow
// width come back when the view widens. The width is at least 1, even before the layout has given
// the view any room.
void TransferOfferView::fit()
{
    // Long paths keep to two lines of the width they get, cut in the middle.
    const int width = std::max(1, contentsRect().width());
    mainLabel_->setText(ConflictDialog::twoLineTitle(main_, mainLabel_->styledFont(), width));
    sizeLabel_->setText(ConflictDialog::twoLineTitle(size_, sizeLabel_->styledFont(), width));
}

} // namespace tarnwick
