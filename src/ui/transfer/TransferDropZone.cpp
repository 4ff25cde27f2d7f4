/*
 * Lays out, paints and runs a drop target for URLs. The widget keeps no files: a drop and a click
 * on the link each end in one of the two callbacks given to the constructor, and both must be
 * callable because neither is tested before the call. The dropping_ flag is shared by the drag
 * handlers and paintEvent and changes only through setDropping, which keeps the symbol and the
 * edge in step.
 */
#include "ui/transfer/TransferDropZone.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The nominal radius; paintEvent passes it through Theme::radius before drawing.
constexpr double kRadius = 20;

ThemeText* dimPart(const QString& text)
{
    return new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())}, text);
}

} // namespace

TransferDropZone::TransferDropZone(std::function<void(const QList<QUrl>&)> dropped, std::function<void()> browse,
                                   QWidget* parent)
    : QWidget(parent)
    , dropped_(std::move(dropped))
    , browse_(std::move(browse))
    , symbol_(new GlyphImage(QStringLiteral("arrow.up.doc"), 22, Theme::textDim().resolve()))
{
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true},
                                    localized(QStringLiteral("Drop files to add them"))),
                      0, Qt::AlignHCenter);

    // The sentence is translated whole and then split around its link, so a translation may put
    // words before the link, after it or on both sides. A side that is blank after trimming gets
    // no label, and the row's spacing of 4 stands in for the trimmed spaces.
    const LinkedSentence line = linkParts(localized(QStringLiteral("or [browse] this computer")));
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch(1);
    if (!line.before.trimmed().isEmpty())
        row->addWidget(dimPart(line.before.trimmed()));
    link_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::accentInk().resolve(); }},
                          line.link.value_or(QString()));
    QFont underlined = link_->font();
    underlined.setUnderline(true);
    link_->setFont(underlined);
    link_->setCursor(Qt::PointingHandCursor);
    // The link is a plain text label, so its clicks are picked up in eventFilter.
    link_->installEventFilter(this);
    row->addWidget(link_);
    if (!line.after.trimmed().isEmpty())
        row->addWidget(dimPart(line.after.trimmed()));
    row->addStretch(1);
    column->addLayout(row);

    // Only the padding above and below depends on the compact flag: 22 when compact, 34 otherwise.
    DeckFlags::watch(*this, [this, column] {
        const int pad = DeckFlags::compact(*this) ? 22 : 34;
        column->setContentsMargins(0, pad, 0, pad);
    });
}

void TransferDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The thicker edge grows inward: at width 2 the shape is inset by 1 on each side, at width 1
    // by 0.5. Without the inset, the outer half of the stroke would be clipped by the widget.
    const double width = dropping_ ? 2 : 1;
    // Stroked inside the edge: the shape is inset by half the line.
    const QRectF shape = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const double radius = Theme::radius(kRadius);
    QColor fill = Theme::elevated().resolve();
    if (Theme::resolved().glass)
        fill = QColor::fromRgbF(1, 1, 1, Theme::isDark() ? 0.06 : 0.45);
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, fill);
    QPen pen(dropping_ ? signalOrange() : Theme::stroke().resolve(), width);
    if (!dropping_)
        pen.setDashPattern({5, 4}); // in line widths: 5 on, 4 off
    painter.setPen(pen);
    painter.drawPath(path);
}

void TransferDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag whose enter event is not accepted brings no drop here, so dragged plain text leaves
    // the look unchanged.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropping(true);
}

void TransferDropZone::dragLeaveEvent(QDragLeaveEvent*) { setDropping(false); }

void TransferDropZone::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is cleared here, before any return
    // and before the callback runs.
    setDropping(false);
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    dropped_(event->mimeData()->urls());
}

bool TransferDropZone::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == link_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true ends the handling of this release, so the label does not see it; other
        // events go on to the base class.
        browse_();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TransferDropZone::setDropping(bool dropping)
{
    if (dropping == dropping_)
        return;
    dropping_ = dropping;
    // The symbol holds its own ink and is told the new one, while the edge is drawn from the flag
    // and needs the repaint.
    symbol_->setInk(dropping ? signalOrange() : Theme::textDim().resolve());
    update();
}

} // namespace tarnwick
