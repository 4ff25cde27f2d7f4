/*
 * Builds the card's widgets once and from then on only copies the sheet's state into them. Nothing
 * here listens to the sheet, so its owner calls follow() after a change in the sources or the job,
 * and progressed() when only the progress moved. follow() swaps the tile, sets texts and
 * visibility, then ends with restyle() and progressed(), so one call brings the whole card up to
 * date. The sheet is held by reference and has to outlive the card.
 */
#include "ui/upscale/UpscaleSourceCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/upscale/UpscaleDeckText.h"
#include "ui/upscale/UpscaleFileRows.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A plain button whose whole row takes the click: a text and a small
// up-right arrow, both dim.
class ArrowTextButton : public QAbstractButton {
public:
    explicit ArrowTextButton(ThemeText* text)
    {
        setCursor(Qt::PointingHandCursor);
        // Maximum makes the size hint the upper limit, so the clickable area ends at the arrow
        // instead of filling the card's width.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* arrow = new DeckSymbol(u"arrow.up.right"_s, 9, DeckColors::role(Theme::textDim()));
        // Text and arrow let the mouse through, so press and release reach the button under them.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text, 0, Qt::AlignVCenter);
        row->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves painting pure virtual; the two child widgets draw themselves, so
    // nothing is left to paint.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

UpscaleSourceCard::UpscaleSourceCard(const UpscaleSheetState& sheet, SmallSwitch::Binding fullName,
                                     SmallSwitch::Binding showFiles, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , fullName_(std::move(fullName))
    , row_(new QWidget)
    , title_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideLeft}))
    , status_(new ThemeText({.size = 11, .tracking = true}))
    , nameToggleText_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())}))
    , bar_(new ToolProgressBar([] { return signalOrange(); }))
    , files_(new Disclosure(u"Show files"_s, showFiles, [this] { return new UpscaleFileRows(sheet_); }))
{
    // Made here and not in the initializer list: nameToggle_ is declared before nameToggleText_,
    // so an initializer would read the text pointer before it is set.
    nameToggle_ = new ArrowTextButton(nameToggleText_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // With the width ignored, a long name can't push the card wider; it is elided or wrapped in
    // the room it gets.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title_);
    texts->addWidget(status_);
    texts->addWidget(nameToggle_, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    column->addWidget(row_);
    column->addWidget(bar_);
    column->addWidget(files_);

    connect(nameToggle_, &QAbstractButton::clicked, this, [this] {
        fullName_.set(!fullName_.get());
        follow();
    });
    // Opening or closing changes the list's title, and rows that have just appeared need their
    // first follow().
    connect(files_, &Disclosure::toggled, this, &UpscaleSourceCard::follow);
    DeckFlags::watch(*this, [this] { restyle(); });
    follow();
}

UpscaleFileRows* UpscaleSourceCard::fileRows() const { return qobject_cast<UpscaleFileRows*>(files_->body()); }

// Turns the three flags into the styles of title and status. look_ starts empty, so the first call
// always sets both styles; later calls return early while the flags stay equal.
void UpscaleSourceCard::restyle()
{
    const bool full = fullName_.get();
    const bool compact = DeckFlags::compact(*this);
    const bool tooLarge = sheet_.isTooLarge();
    // Restyling lays the texts out again: only when their look changes.
    const Look look{full, compact, tooLarge};
    if (look_ == look)
        return;
    look_ = look;
    ThemeText::Style title = title_->style();
    title.wraps = full;
    title.elide = full ? Qt::ElideNone : Qt::ElideLeft;
    title_->setStyle(title);

    ThemeText::Style status = status_->style();
    status.wraps = compact;
    status.lines = compact ? 2 : 0;
    status.elide = compact ? Qt::ElideNone : Qt::ElideRight;
    status.ink = tooLarge ? std::function<QColor()>([] { return Theme::dangerText(); })
                                     : DeckColors::role(Theme::textDim());
    status_->setStyle(status);
}

void UpscaleSourceCard::follow()
{
    const QList<QUrl>& sources = sheet_.sources();
    const std::optional<QUrl> first = sources.isEmpty() ? std::nullopt : std::optional(sources.first());
    // The tile is rebuilt only when the first URL differs: adding a second picture behind the
    // first keeps it, and emptying the sheet deletes it and leaves tile_ null. A pointer taken
    // from tile() is therefore good only until the next follow().
    if (first != tileFile_) {
        delete tile_;
        tile_ = first ? new DeckFileTile(*first, std::nullopt) : nullptr;
        if (tile_)
            static_cast<QHBoxLayout*>(row_->layout())->insertWidget(0, tile_, 0, Qt::AlignTop);
        tileFile_ = first;
    }
    title_->setText(UpscaleDeckText::sourceTitle(sheet_));
    status_->setText(UpscaleDeckText::sourceStatus(sheet_));
    nameToggle_->setVisible(sources.size() == 1 && UpscaleDeckText::longName(first));
    nameToggleText_->setText(localized(fullName_.get() ? u"Short filename"_s : u"Full filename"_s));
    nameToggle_->updateGeometry();
    bar_->setVisible(sources.size() == 1 && sheet_.job().running());
    files_->setVisible(sources.size() >= 2);
    files_->refresh();
    files_->setTitle(files_->isOpen() ? u"Hide files"_s : u"Show files"_s);
    if (UpscaleFileRows* rows = fileRows())
        rows->follow();
    restyle();
    progressed();
}

// The light path for frequent calls: no text, style or visibility changes here.
void UpscaleSourceCard::progressed()
{
    bar_->setFraction(sheet_.job().fileProgress());
    if (UpscaleFileRows* rows = fileRows())
        rows->progressed();
}

} // namespace tarnwick
