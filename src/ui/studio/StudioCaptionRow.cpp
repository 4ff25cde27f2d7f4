/*
 * Shows one caption line: its time, its editable text and a button that cuts it or puts it back.
 * The owner pushes values in through fill, which blocks the field's signals so that only typing
 * comes out as edited; presses lead to goTo and toggleCut. The field has no scroll bars and
 * instead fits its fixed height to its wrapped lines whenever the text, width or font changes.
 */
#include "ui/studio/StudioCaptionRow.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SymbolButton.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/studio/StudioSheetState.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QTextBlock>

#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;

StudioCaptionField::StudioCaptionField(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    // fitHeight adds up line heights and the widget's margins only, so the document must bring no
    // margin of its own.
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &StudioCaptionField::fitHeight);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &StudioCaptionField::restyle);
    restyle();
}

void StudioCaptionField::present(const QString& text, bool cut)
{
    // Setting the text resets the caret and the undo history, so text that comes back just as the
    // user typed it is left alone.
    if (toPlainText() != text)
        setPlainText(text);
    if (cut != struckOut_) {
        struckOut_ = cut;
        restyle();
    }
}

void StudioCaptionField::restyle()
{
    QFont font = Typography::contentFont(12);
    font.setStrikeOut(struckOut_);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, (struckOut_ ? Theme::textDim() : Theme::text()).resolve());
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    // A new font changes the line height even when the text stays the same.
    fitHeight();
}

void StudioCaptionField::fitHeight()
{
    // A plain text layout counts its size in lines; the lines' heights give
    // the points.
    double height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += document()->documentLayout()->blockBoundingRect(block).height();
    // An empty field keeps the height of one line. Rounding up keeps the last line whole: two
    // lines of 15.2 points make 30.4, so 31 plus the margins.
    const int wanted = int(std::ceil(std::max(height, QFontMetricsF(font()).lineSpacing()))) +
                       contentsMargins().top() + contentsMargins().bottom();
    // A new fixed height brings a resizeEvent, which calls this method again; the test ends that
    // round once the height fits.
    if (wanted != this->height())
        setFixedHeight(wanted);
    updateGeometry();
}

QSize StudioCaptionField::sizeHint() const { return {QPlainTextEdit::sizeHint().width(), height()}; }

void StudioCaptionField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width can wrap the text differently, so the height is measured after the base class
    // has taken the width in.
    fitHeight();
}

StudioCaptionRow::StudioCaptionRow(QWidget* parent)
    : QWidget(parent)
    , time_(new PlainTextButton({.size = 11,
                                 .tracking = true,
                                 .ink = [this] {
                                     return current_ ? Theme::readable(signalOrange()) : Theme::textDim().resolve();
                                 }},
                                QString()))
    , field_(new StudioCaptionField)
    , cutButton_(new SymbolButton(u"scissors"_s, 12, [] { return Theme::textDim().resolve(); }))
{
    time_->setToolTip(localized(u"Go to this line"_s));
    connect(time_, &QAbstractButton::clicked, this, &StudioCaptionRow::goTo);
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        // Only the user's typing is an edit, not the row being filled.
        if (!field_->signalsBlocked())
            Q_EMIT edited(field_->toPlainText());
    });
    connect(cutButton_, &QAbstractButton::clicked, this, &StudioCaptionRow::toggleCut);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Aligned to the top, the time and the button stay beside the first line as the text grows.
    row->addWidget(time_, 0, Qt::AlignTop);
    row->addWidget(field_, 1, Qt::AlignTop);
    row->addWidget(cutButton_, 0, Qt::AlignTop);
    fill(0, QString(), false, false);
}

void StudioCaptionRow::fill(double start, const QString& text, bool current, bool cut)
{
    // Called at every tick of the playhead: only what changed is redone.
    time_->setLabel(StudioSheetState::clockText(start));
    // Until the first fill is done, `filled_` forces this branch and the one for the cut, even if
    // the values equal those already held.
    if (current != current_ || !filled_) {
        current_ = current;
        // The style stays the same, but its ink reads current_, so current_ has to be set before
        // the label is given the style again.
        time_->label().setStyle(time_->label().style());
    }
    {
        // Blocks the field's own signals only; its document's layout still reports a new size, so
        // the height follows the filled text.
        const QSignalBlocker quiet(field_);
        field_->present(text, cut);
    }
    if (cut != cut_ || !filled_) {
        cut_ = cut;
        if (cut)
            cutButton_->setSymbol(u"arrow.uturn.backward.circle"_s, [] { return Theme::outlineInk(signalOrange()); });
        else
            cutButton_->setSymbol(u"scissors"_s, [] { return Theme::textDim().resolve(); });
        // Symbol and help name what a press would do, not the state the line is in.
        cutButton_->setHelp(localized(cut ? u"Put this part back"_s : u"Cut this part out of the video"_s));
    }
    filled_ = true;
}

} // namespace tarnwick
