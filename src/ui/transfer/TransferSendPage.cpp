/*
 * Lays out the sending side and redraws the parts that depend on the sheet or on its centre. Three
 * slots divide the work: followFiles() makes the file rows anew, followSurvey() refreshes the
 * summary and the existing rows in place, and followNearby() makes the computer rows anew. User
 * actions go to the sheet, and the rows change only when a signal comes back. Replaced rows are
 * deleted late, because the signal may stem from a handler of the very row being replaced.
 */
#include "ui/transfer/TransferSendPage.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/files/ThumbnailCache.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"
#include "ui/transfer/NearbyComputerRow.h"
#include "ui/transfer/TransferDropZone.h"
#include "ui/transfer/TransferRelayCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Used for the label, the icon lookup and the pixmap alike, so that the icon fits its label.
constexpr int kIconSide = 24;

// The column becomes the box's own layout, which is why followFiles() and followNearby() can add
// rows through layout() on their holders.
QVBoxLayout* stack(QWidget* box, int spacing)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Rows are made again from inside their own handlers (Return in the
// nickname editor, a click on remove): the old ones go once that is over.
void dropAll(QWidget& holder)
{
    // findChildren() returns a list of its own, so taking children out of the holder does not
    // disturb the loop.
    for (QWidget* child : holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Leaving the parent takes the row out of the holder and its layout at once, so new rows
        // do not mix with old ones, while deleteLater() keeps the object alive until control is
        // back in the event loop.
        child->setParent(nullptr);
        child->deleteLater();
    }
}

} // namespace

TransferSendPage::FileRow::FileRow(DirectTransferSheet& sheet, const QUrl& file, QWidget* parent)
    : QWidget(parent)
    , file_(file)
{
    auto* column = stack(this, 0);
    auto* card = new DeckCardBackground(deckCardBackground(true));
    column->addWidget(card);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    card->body().addLayout(row);

    icon_ = new QLabel;
    icon_->setFixedSize(kIconSide, kIconSide);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    name_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                          lastPathComponent(file));
    // The name gives up its claim to a width, so a long one is cut in the middle instead of
    // pushing the remove button out.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name_);
    detail_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto* remove = new ConnectGlyphButton({.symbol = QStringLiteral("xmark"),
                                           .symbolSize = 10,
                                           .ink = DeckColors::role(Theme::textDim()),
                                           .frame = QSize(20, 20)});
    remove->setToolTip(localized(QStringLiteral("Remove from the list")));
    // The file is captured by value and the sheet by reference, so the handler does not lean on
    // members of the row. Removing the file may replace this row while its click is still being
    // handled, the case dropAll() provides for.
    connect(remove, &QAbstractButton::clicked, this, [&sheet, file] { sheet.removeFile(file); });
    remove_ = remove;
    row->addWidget(remove_, 0, Qt::AlignVCenter);
    follow(sheet);
}

// Can be called any number of times. Without a detail the row shows "…" and no icon; once an icon
// is there, later calls refresh the text alone.
void TransferSendPage::FileRow::follow(const DirectTransferSheet& sheet)
{
    const std::optional<QString> detail = sheet.fileDetail(file_);
    detail_->setText(detail.value_or(QStringLiteral("…")));
    if (!detail || !icon_->pixmap().isNull())
        return;
    // A folder's icon needs no look at the disk; a file's is read once the
    // survey has shown that its place answers.
    const QIcon icon = sheet.isFolder(file_) ? IconCache::shared().folderIcon(ThumbnailCache::bucket(kIconSide), false)
                                             : IconCache::shared().icon(file_, kIconSide);
    // Should the pixmap come out null, the label still counts as empty and the next call tries
    // again.
    icon_->setPixmap(icon.pixmap(kIconSide, kIconSide));
}

TransferSendPage::TransferSendPage(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , drop_(new TransferDropZone([&sheet](const QList<QUrl>& urls) { sheet.filesDropped(urls); },
                                 [&sheet] { sheet.browseForFiles(); }))
{
    auto* page = stack(this, 20);
    page->addWidget(drop_);

    fileList_ = new QWidget;
    auto* list = stack(fileList_, 8);
    auto* header = new QHBoxLayout;
    header->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                                    localized(QStringLiteral("Added files"))));
    header->addStretch(1);
    summary_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
    header->addWidget(summary_);
    list->addLayout(header);
    // The rows have a holder of their own, so that dropAll() clears them without touching the
    // header above.
    rowsHolder_ = new QWidget;
    stack(rowsHolder_, 8);
    list->addWidget(rowsHolder_);
    page->addWidget(fileList_);

    auto* nearby = new QWidget;
    auto* nearbyColumn = stack(nearby, 10);
    // The empty text sits beside the rows' holder, not in it, and so survives each rebuilding of
    // the rows.
    nobody_ = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                            localized(QStringLiteral("No other computer with Tarnwick on this network right now. "
                                                     "Use a code to send over the internet.")));
    nobody_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nearbyColumn->addWidget(nobody_);
    nearbyHolder_ = new QWidget;
    stack(nearbyHolder_, 10);
    nearbyColumn->addWidget(nearbyHolder_);
    nearbyCard_ = new DeckCard(QStringLiteral("Computers nearby"), nullptr, nearby);
    page->addWidget(nearbyCard_);

    relaySlot_ = new QWidget;
    stack(relaySlot_, 0)->addWidget(new TransferRelayCard(sheet_));
    page->addWidget(relaySlot_);

    // A new file list needs new rows, while a survey only fills in the existing ones. Nicknames
    // and the open editor are part of the computer rows, so those changes rebuild them just as a
    // change in the list of computers does.
    connect(&sheet_, &DirectTransferSheet::filesChanged, this, &TransferSendPage::followFiles);
    connect(&sheet_, &DirectTransferSheet::surveyed, this, &TransferSendPage::followSurvey);
    connect(&sheet_, &DirectTransferSheet::renamingChanged, this, &TransferSendPage::followNearby);
    connect(&sheet_.center(), &DirectTransferCenter::nearbyChanged, this, &TransferSendPage::followNearby);
    connect(&sheet_.center(), &DirectTransferCenter::aliasesChanged, this, &TransferSendPage::followNearby);
    // Brings in the state from before the connections were made; followFiles() runs followSurvey()
    // itself.
    followFiles();
    followNearby();
}

void TransferSendPage::followFiles()
{
    const QList<QUrl>& files = sheet_.files();
    fileList_->setVisible(!files.isEmpty());
    // Computers are offered only when there is something to send. followNearby() leaves this
    // visibility alone and keeps the rows current even while the card is hidden.
    nearbyCard_->setVisible(!files.isEmpty());
    dropAll(*rowsHolder_);
    // Cleared together with the widgets: the old rows are about to be deleted, and followSurvey()
    // walks this list.
    fileRows_.clear();
    for (const QUrl& file : files) {
        auto* row = new FileRow(sheet_, file);
        // The row is made without a parent; adding it to the holder's layout gives it one.
        rowsHolder_->layout()->addWidget(row);
        fileRows_.append(row);
    }
    // The new rows have read the sheet in their constructors already, but the summary has not been
    // updated yet.
    followSurvey();
}

void TransferSendPage::followSurvey()
{
    const std::optional<qint64> total = sheet_.totalBytes();
    // The total is absent until it is known, and then "…" follows the dot in its place.
    summary_->setText(countPhrase(sheet_.files().size(), QStringLiteral("item"), QStringLiteral("items"))
                      + QStringLiteral(" · ") + (total ? formatBytes(*total) : QStringLiteral("…")));
    // as_const keeps the loop from detaching the shared list, which would copy it.
    for (FileRow* row : std::as_const(fileRows_))
        row->follow(sheet_);
}

void TransferSendPage::followNearby()
{
    const QList<DirectTransferCenter::Nearby>& nearby = sheet_.center().nearby();
    // Shown exactly when the loop below adds no row.
    nobody_->setVisible(nearby.isEmpty());
    dropAll(*nearbyHolder_);
    nearbyRows_.clear();
    for (const DirectTransferCenter::Nearby& computer : nearby) {
        auto* row = new NearbyComputerRow(sheet_, computer);
        nearbyHolder_->layout()->addWidget(row);
        nearbyRows_.append(row);
    }
}

} // namespace tarnwick
