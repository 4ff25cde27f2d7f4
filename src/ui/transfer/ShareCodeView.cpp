/*
 * Lays out the sender's waiting screen and fills it along two paths. `showCode` sets the label,
 * the QR picture and, when the code is not the last one copied, the clipboard; `followFiles`
 * rewrites the summary when the sheet reports a changed list or a survey. The QR square paints
 * straight from the view's `picture_`, so a new code needs only a repaint. The record of the last
 * copied code lives outside the view, which lets it outlast any one sheet.
 */
#include "ui/transfer/ShareCodeView.h"

#include "core/files/FileFormatting.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "media/images/QrCode.h"
#include "platform/text/Localization.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// Added on both sides of the picture: a side of 160 makes a widget of 180, and a side of 120 makes
// one of 140.
constexpr double kMargin = 10;

// The last code put on the clipboard by any share view of this process:
// the session outlives its sheets, and each new sheet must not copy the
// same code over what the user copied since.
QString& lastCopiedCode()
{
    static QString code;
    return code;
}

// The QR picture in its white rounded margin.
class QrSquare : public QWidget {
public:
    // Keeps a reference to the optional itself, not a copy. The owner can replace the picture in
    // place and then call `update()`, but the optional must stay alive for as long as the square
    // can paint.
    explicit QrSquare(const std::optional<QImage>& picture) : picture_(picture) {}

    void setSide(double side)
    {
        setFixedSize(int(side + 2 * kMargin), int(side + 2 * kMargin));
        side_ = side;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = Theme::radius(12);
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Qt::white);
        // Without a picture, as before the first code, only the white plate is drawn.
        if (!picture_)
            return;
        // Modules stay sharp: no smoothing when the picture is shrunk.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(kMargin, kMargin, side_, side_), *picture_);
    }

private:
    const std::optional<QImage>& picture_;
    double side_ = 160;
};

ThemeText* dimText(double size, const QString& text, bool wraps = false)
{
    auto* label = new ThemeText({.size = size, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = wraps},
                                text);
    // With an ignored width the text's length no longer asks for room: the label takes the width
    // the column gives it and wraps there, instead of pushing the sheet wider.
    if (wraps)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

ShareCodeView::ShareCodeView(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ThemeText({.size = 22, .weight = QFont::Medium, .tracking = true},
                                    localized(QStringLiteral("Share the code"))));
    column->addWidget(
        dimText(12, localized(QStringLiteral("Send the code or the QR to your recipient to start the transfer.")), true));

    auto* row = new QHBoxLayout;
    // Kept under its own type for the compact callback below, which needs `setSide`; the member
    // `qr_` is a plain QWidget.
    auto* square = new QrSquare(picture_);
    qr_ = square;
    row->addWidget(qr_, 0, Qt::AlignVCenter);
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    auto* waiting = new QHBoxLayout;
    waiting->setSpacing(10);
    waiting->addWidget(new GlyphImage(QStringLiteral("clock"), 13, signalOrange()), 0, Qt::AlignTop);
    auto* waitingTexts = new QVBoxLayout;
    waitingTexts->setSpacing(2);
    waitingTexts->addWidget(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true},
                                          localized(QStringLiteral("Waiting for someone to join"))));
    waitingTexts->addWidget(
        dimText(11, localized(QStringLiteral("Closing this tab keeps waiting; Cancel ends the session.")), true));
    waiting->addLayout(waitingTexts, 1);
    right->addLayout(waiting);

    auto* box = new DeckCardBackground({.fill = DeckColors::role(Theme::text(), 0.05), .outline = true, .padded = false});
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(12, 10, 12, 10);
    boxRow->setSpacing(8);
    // Narrow boxes first shrink the code to 0.6 of its size, from 13 down to 7.8, and then cut it.
    // A cut label does not affect the copy button, which takes the full text from `code_`.
    codeLabel_ = new ThemeText({.size = 13, .weight = QFont::Medium, .face = ThemeText::Face::monospaced,
                                .elide = Qt::ElideRight, .leastScale = 0.6});
    codeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxRow->addWidget(codeLabel_, 1);
    boxRow->addSpacing(6);
    auto* copy = new ConnectGlyphButton(
        {.symbol = QStringLiteral("doc.on.doc"), .symbolSize = 12, .ink = DeckColors::role(Theme::textDim()),
         .frame = QSize(22, 22)});
    copy->setToolTip(localized(QStringLiteral("Copy the code")));
    // Goes round the last-copied record, so a click copies again even when `showCode` has already
    // put this code on the clipboard. `code_` is read at the click and is thus the code on show.
    connect(copy, &QAbstractButton::clicked, this, [this] { DirectTransferSheet::copyToClipboard(code_); });
    copy_ = copy;
    boxRow->addWidget(copy_);
    box->body().addLayout(boxRow);
    right->addWidget(box);
    row->addLayout(right, 1);
    column->addLayout(row);

    auto* summary = new DeckCardBackground(deckCardBackground(true));
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(10);
    auto* folder = new GlyphImage(QStringLiteral("folder"), 15, Theme::textDim().resolve());
    folder->setFixedSize(30, 30);
    summaryRow->addWidget(folder);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    files_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true});
    lines->addWidget(files_);
    size_ = dimText(11, QString());
    lines->addWidget(size_);
    summaryRow->addLayout(lines, 1);
    summary->body().addLayout(summaryRow);
    column->addWidget(summary);

    // Spacing and QR side change together in one callback. The captured layouts and the square
    // belong to this view, so they live as long as the view being watched.
    DeckFlags::watch(*this, [this, column, row, square] {
        const bool compact = DeckFlags::compact(*this);
        column->setSpacing(compact ? 12 : 16);
        row->setSpacing(compact ? 14 : 22);
        square->setSide(compact ? 120 : 160);
    });
    // A changed list alters the count and a survey can alter the total, so both signals lead to
    // the same refresh. They only tell of later changes, hence the direct call at the end.
    connect(&sheet_, &DirectTransferSheet::filesChanged, this, &ShareCodeView::followFiles);
    connect(&sheet_, &DirectTransferSheet::surveyed, this, &ShareCodeView::followFiles);
    followFiles();
}

// Two separate checks: the widgets are compared with this view's `code_`, the clipboard with the
// record of the process. When a sheet is reopened on the same code, the new view's `code_` is
// still empty, so label and picture are made, but the record matches and the clipboard stays as it
// is.
void ShareCodeView::showCode(const QString& code)
{
    if (code != code_) {
        code_ = code;
        // Assigns into the same optional the square refers to, so the repaint below picks up the
        // new picture. If no picture could be made, the square is hidden and the code remains as
        // text.
        picture_ = qrCodeImage(code, kQrPixels);
        qr_->setVisible(picture_.has_value());
        qr_->update();
        codeLabel_->setText(code);
    }
    if (lastCopiedCode() == code)
        return;
    lastCopiedCode() = code;
    DirectTransferSheet::copyToClipboard(code);
}

void ShareCodeView::followFiles()
{
    files_->setText(countPhrase(sheet_.files().size(), QStringLiteral("file"), QStringLiteral("files")));
    // No value means the total is not known yet and shows as an ellipsis. A known total of 0 is a
    // value and goes through `formatBytes` like any other.
    const std::optional<qint64> total = sheet_.totalBytes();
    size_->setText(total ? formatBytes(*total) : QStringLiteral("…"));
}

} // namespace tarnwick
