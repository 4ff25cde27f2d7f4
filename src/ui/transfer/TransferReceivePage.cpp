/*
 * Builds the column for taking in a connection code and keeps it in step with the sheet. Each
 * control passes its input straight on to DirectTransferSheet, and the way back is the sheet's
 * codeChanged signal, which runs follow() to copy the code text and its problem into the widgets.
 * The import card is a plain background made clickable, so its clicks come in through
 * eventFilter(). The relay and this-computer cards work on the same sheet.
 */
#include "ui/transfer/TransferReceivePage.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/connect/ConnectGlyphButton.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"
#include "ui/transfer/TransferHairline.h"
#include "ui/transfer/ThisComputerCard.h"
#include "ui/transfer/TransferRelayCard.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tarnwick {
namespace {


// Gives a function that yields the colour rather than the colour itself, which is the form the
// text and glyph button styles below take for their ink.
std::function<QColor()> dimInk() { return DeckColors::role(Theme::textDim()); }

} // namespace

TransferReceivePage::TransferReceivePage(DirectTransferSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(20);

    auto* import = new DeckCardBackground(deckCardBackground(true));
    auto* importRow = new QHBoxLayout;
    importRow->setSpacing(12);
    auto* tile = new DeckCardBackground({.fill = DeckColors::role(Theme::text(), 0.07), .padded = false});
    tile->setFixedSize(34, 34);
    tile->body().addWidget(new GlyphImage(QStringLiteral("qrcode.viewfinder"), 20, Theme::textDim().resolve()), 0,
                           Qt::AlignCenter);
    importRow->addWidget(tile, 0, Qt::AlignVCenter);
    auto* importTexts = new QVBoxLayout;
    importTexts->setSpacing(2);
    importTexts->addWidget(
        new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true}, localized(QStringLiteral("Import QR"))));
    importTexts->addWidget(new ThemeText({.size = 11, .tracking = true, .ink = dimInk()},
                                         localized(QStringLiteral("Choose a saved picture of the sender’s QR code"))));
    // The stretch of 1 hands the spare width to the texts, which keeps the chevron at the card's
    // right edge.
    importRow->addLayout(importTexts, 1);
    importRow->addSpacing(8);
    importRow->addWidget(new GlyphImage(QStringLiteral("chevron.right"), 11, Theme::textDim().resolve()), 0,
                         Qt::AlignVCenter);
    import->body().addLayout(importRow);
    import->setCursor(Qt::PointingHandCursor);
    import->installEventFilter(this);
    // eventFilter() recognises the card by this pointer.
    import_ = import;
    page->addWidget(import_);

    auto* divider = new QHBoxLayout;
    divider->setSpacing(10);
    // Both hairlines have stretch 1, so they share the leftover width equally and the words
    // between them stay centred.
    divider->addWidget(new TransferHairline, 1, Qt::AlignVCenter);
    divider->addWidget(
        new ThemeText({.size = 11, .tracking = true, .ink = dimInk()}, localized(QStringLiteral("or paste the connection code"))));
    divider->addWidget(new TransferHairline, 1, Qt::AlignVCenter);
    page->addLayout(divider);

    auto* fieldCard = new DeckCardBackground(deckCardBackground(true));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    field_ = new QLineEdit;
    field_->setFrame(false);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(13);
    field_->setFont(mono);
    field_->setPlaceholderText(localized(QStringLiteral("Paste the code…")));
    // A plain field: the card behind it is its background.
    QPalette plain = field_->palette();
    plain.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(plain);
    // textEdited fires for the user's edits but not for setText(), so follow() can write the field
    // without sending the same text back to the sheet.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setCodeText(text); });
    // Return carries no text along, because the edits have already reached the sheet through
    // textEdited.
    connect(field_, &QLineEdit::returnPressed, this, [this] { sheet_.submitCode(); });
    fieldRow->addWidget(field_, 1);
    auto* paste = new ConnectGlyphButton({.symbol = QStringLiteral("doc.on.clipboard"), .symbolSize = 13,
                                          .ink = dimInk(), .frame = QSize(22, 22)});
    paste->setToolTip(localized(QStringLiteral("Paste from the clipboard")));
    // The field is not touched here: a code the sheet takes over shows up once codeChanged runs
    // follow().
    connect(paste, &QAbstractButton::clicked, this, [this] { sheet_.pasteCode(); });
    paste_ = paste;
    fieldRow->addWidget(paste_);
    fieldCard->body().addLayout(fieldRow);
    page->addWidget(fieldCard);

    // Glyph and text share one widget, so that follow() can show or hide them together.
    problemRow_ = new QWidget;
    auto* problem = new QHBoxLayout(problemRow_);
    problem->setContentsMargins(0, 0, 0, 0);
    problem->setSpacing(6);
    problem->addWidget(new GlyphImage(QStringLiteral("exclamationmark.circle"), 12, Theme::danger()), 0, Qt::AlignTop);
    problem_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::danger(); }, .wraps = true});
    // With its width ignored, a long problem text wraps within the width the row has instead of
    // widening the page.
    problem_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    problem->addWidget(problem_, 1);
    page->addWidget(problemRow_);

    relay_ = new TransferRelayCard(sheet_);
    page->addWidget(relay_);
    thisComputer_ = new ThisComputerCard(sheet_);
    page->addWidget(thisComputer_);

    connect(&sheet_, &DirectTransferSheet::codeChanged, this, &TransferReceivePage::follow);
    // The signal tells only of later changes, so the first state is fetched by hand. This has to
    // come after field_, problem_ and problemRow_ are made, as follow() uses all three.
    follow();
}

// Turns a release of the left button on the import card into a click. The event's type is tested
// before the cast, which holds only for mouse events. A handled release is consumed by returning
// true; everything else takes the usual path.
bool TransferReceivePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == import_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        sheet_.importQRPicture();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TransferReceivePage::follow()
{
    // QLineEdit::setText() moves the cursor to the end and clears the undo history even for equal
    // text. Typing "b" into the middle of "ac" sends "abc" to the sheet; if the sheet then holds
    // "abc" too, the field is left alone and the cursor stays behind the "b".
    if (field_->text() != sheet_.codeText())
        field_->setText(sheet_.codeText());
    // Without a problem the text is emptied and the row hidden. What counts for the row is whether
    // there is a value, not whether its text is empty.
    problem_->setText(sheet_.codeProblem().value_or(QString()));
    problemRow_->setVisible(sheet_.codeProblem().has_value());
}

} // namespace tarnwick
