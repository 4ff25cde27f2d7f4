/*
 * Fills a card with where two videos differ, reading the shared sheet state. The constructor
 * builds the texts and an empty scrolled column, connects follow() to the state's change signal
 * and calls it once so the first showing is right. follow() rewrites the texts on each call but
 * rebuilds the rows only when the ranges differ from those shown. A click goes the other way: the
 * row's start time is sent to the DualVideo and the state is left alone.
 */
#include "ui/visualdiff/VisualDiffVideoPanel.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/compare/DualVideo.h"
#include "platform/text/Localization.h"
#include "search/visual/VisualDiffVideos.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/strips/StripText.h"
#include "ui/visualdiff/VisualDiffCards.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

constexpr int kSymbol = 12;

// One passage: the film symbol and "01:05–01:07", the whole row a button.
class PassageRow final : public QAbstractButton {
public:
    PassageRow(const QString& text, QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The 6 after the symbol is the gap before the text, so the text starts at 12 + 6 = 18;
        // paintEvent() uses the same sum and the two must change together.
        return QSize(kSymbol + 6 + QFontMetrics(font()).horizontalAdvance(text()), QFontMetrics(font()).height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor ink = Theme::text().resolve();
        SymbolCatalog::paint(painter, QRectF(0, (height() - kSymbol) / 2.0, kSymbol, kSymbol), u"film"_s, ink);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect().adjusted(kSymbol + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace

VisualDiffVideoPanel::VisualDiffVideoPanel(VisualDiff::SheetState& state, DualVideo& video, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , video_(video)
    , summary_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .wraps = true}))
    , duration_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); }, .wraps = true}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(6);
    column->addWidget(new Mono(u"WHAT CHANGED"_s));
    column->addWidget(summary_);
    column->addWidget(duration_);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inside = new QWidget;
    list_ = new QVBoxLayout(inside);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(2);
    // The stretch takes the spare height and so keeps the rows at the top. It must stay the last
    // item, because follow() inserts in front of it.
    list_->addStretch(1);
    scroll->setWidget(inside);
    // The card shows through (setWidget turns the filling on).
    scroll->viewport()->setAutoFillBackground(false);
    inside->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    connect(&state_, &VisualDiff::SheetState::changed, this, &VisualDiffVideoPanel::follow);
    follow();
}

void VisualDiffVideoPanel::follow()
{
    const QList<VisualDiff::TimeRange>& ranges = state_.ranges;
    summary_->setText(ranges.isEmpty()
                          ? localized(u"No visual differences (1 frame per second compared)"_s)
                          : countPhrase(ranges.size(), u"changed passage"_s, u"changed passages"_s));
    const auto [first, second] = state_.durations;
    // The difference is taken without its sign, so either video may be the longer one; a
    // difference of exactly kLengthSlack keeps the line hidden.
    duration_->setVisible(std::abs(first - second) > VisualDiff::kLengthSlack);
    duration_->setText(localized(u"Duration differs: %1 → %2"_s)
                           .arg(VisualDiff::timeLabel(first), VisualDiff::timeLabel(second)));
    // Other changes of the state also lead here; keeping the rows then preserves their hover,
    // focus and pressed state.
    if (ranges == shown_)
        return;
    shown_ = ranges;
    // Deleting a row also removes its item from the layout, which leaves the stretch alone there.
    qDeleteAll(passages_);
    passages_.clear();
    for (const VisualDiff::TimeRange& range : ranges) {
        auto* passage =
            new PassageRow(VisualDiff::timeLabel(range.start) + u'–' + VisualDiff::timeLabel(range.end));
        passage->setFont(StripText::tracked(Typography::contentFont(11)));
        passage->setContentsMargins(0, 3, 0, 3);
        // The start is copied into the handler, since the state's list may be replaced while the
        // row lives.
        connect(passage, &QAbstractButton::clicked, this, [this, start = range.start] { video_.seek(start); });
        // With the stretch alone the count is 1 and the row goes to index 0, the next to 1, so the
        // rows keep the order of the ranges.
        list_->insertWidget(list_->count() - 1, passage);
        passages_.append(passage);
    }
}

void VisualDiffVideoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VisualDiffCards::paint(painter, rect(), Theme::elevated(), false);
}

} // namespace tarnwick
