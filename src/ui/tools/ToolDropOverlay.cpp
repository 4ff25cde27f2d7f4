/*
 * Paints the drop hint over a tool page and keeps itself fitted to that page. The constructor
 * picks the text once from the tool's kind, starts hidden, and filters the page's events so that a
 * resize places the overlay again. Accent, corner radius and font are read at each paint, so a
 * theme change shows at the next repaint.
 */
#include "ui/tools/ToolDropOverlay.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tarnwick {

ToolDropOverlay::ToolDropOverlay(ToolTab::Kind kind, QWidget& page)
    : QWidget(&page), hint_(localized(hint(kind).value_or(QString())))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    page.installEventFilter(this);
    place();
}

std::optional<QString> ToolDropOverlay::hint(ToolTab::Kind kind)
{
    if (!kind.acceptsDrops())
        return std::nullopt;
    return kind.isPair() ? u"Drop two files to compare"_s : u"Drop to add files"_s;
}

double ToolDropOverlay::radius()
{
    if (Theme::isInstrument())
        return 12;
    return Theme::isTeenage() ? 6 : 8;
}

void ToolDropOverlay::place()
{
    const int inset = int(kInset);
    // A page of 400 by 300 gives an overlay of 388 by 288 at (6, 6).
    setGeometry(parentWidget()->rect().adjusted(inset, inset, -inset, -inset));
    raise();
}

bool ToolDropOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed here, not consumed, so the page still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ToolDropOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::accent();
    // The stroke lies inside the edge: the path runs half its width in.
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(shape, radius(), radius());
    QColor wash = accent;
    // Scales the accent's own alpha: an accent at 0.5 gives a wash at 0.03.
    wash.setAlphaF(float(accent.alphaF() * 0.06));
    painter.fillPath(path, wash);
    QPen pen(accent, 2);
    pen.setDashPattern({3, 2}); // in pen widths: 6 on, 4 off
    pen.setMiterLimit(10);
    painter.strokePath(path, pen);
    QFont font = Typography::contentFont(13, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    painter.setFont(font);
    painter.setPen(accent);
    painter.drawText(rect(), Qt::AlignCenter, hint_);
}

} // namespace tarnwick
