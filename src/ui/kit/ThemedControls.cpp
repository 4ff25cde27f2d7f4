/*
 * Replaces the drawing of three style primitives with theme-coloured versions and passes the
 * others on to a base style. adopt() gives a widget the one shared Style, then recolour() stores
 * the theme's field and selection colours in the widget's palette. The outlines, accents and marks
 * are looked up at each paint, but palette colours are copies, so recolour() must run again at
 * each theme notification.
 */
#include "ui/kit/ThemedControls.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace tarnwick::ThemedControls {
namespace {

class Style final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style it is given, so it gets a fresh instance of the
    // same kind instead of the application's own. QApplication must exist by the first adopt().
    Style() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        switch (element) {
        case PE_IndicatorCheckBox: return checkBox(*option, *painter);
        case PE_IndicatorRadioButton: return radio(*option, *painter);
        case PE_PanelLineEdit:
            // A line edit with its frame turned off reports a line width of 0 and keeps the base
            // style's drawing.
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0)
                return field(*option, *painter);
            break;
        default: break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // A partly checked box counts as on, so it gets the accent fill and a dash in place of the
    // tick.
    static bool on(const QStyleOption& option) { return option.state & (State_On | State_NoChange); }

    // Saves the painter's state; each caller must end with restore(), or the opacity and pens
    // would leak into later drawing.
    static void begin(const QStyleOption& option, QPainter& painter)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (!(option.state & State_Enabled))
            painter.setOpacity(0.4);
    }

    static void checkBox(const QStyleOption& option, QPainter& painter)
    {
        begin(option, painter);
        const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(on(option) ? Qt::NoPen : QPen(Theme::controlOutline().resolve(), 1));
        painter.setBrush(on(option) ? Theme::accent() : Theme::elevated().resolve());
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(QPen(rgbColor(Theme::onAccentRGB()), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        if (option.state & State_NoChange) {
            painter.drawLine(QPointF(box.left() + 3.5, box.center().y()), QPointF(box.right() - 3.5, box.center().y()));
        } else if (option.state & State_On) {
            // The half-point inset centres a 1-wide outline within a pixel. For a 16 by 16
            // rectangle at the origin the box runs from 0.5 to 15.5, and the tick goes from (3.5,
            // 8) down to (6.8, 12.5) and up to (13, 3.5).
            QPainterPath tick;
            tick.moveTo(box.left() + 3, box.center().y());
            tick.lineTo(box.left() + box.width() * 0.42, box.bottom() - 3);
            tick.lineTo(box.right() - 2.5, box.top() + 3);
            painter.drawPath(tick);
        }
        painter.restore();
    }

    static void radio(const QStyleOption& option, QPainter& painter)
    {
        begin(option, painter);
        const QRectF circle = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(on(option) ? Qt::NoPen : QPen(Theme::controlOutline().resolve(), 1));
        painter.setBrush(on(option) ? Theme::accent() : Theme::elevated().resolve());
        painter.drawEllipse(circle);
        if (on(option)) {
            const double dot = circle.width() * 0.36;
            painter.setBrush(rgbColor(Theme::onAccentRGB()));
            painter.drawEllipse(QRectF(circle.center() - QPointF(dot / 2, dot / 2), QSizeF(dot, dot)));
        }
        painter.restore();
    }

    static void field(const QStyleOption& option, QPainter& painter)
    {
        begin(option, painter);
        const bool focused = option.state & State_HasFocus;
        painter.setPen(QPen(focused ? Theme::accentInk().resolve() : Theme::controlOutline().resolve(), 1));
        // The base colour is the one recolour() put in the widget's palette.
        painter.setBrush(option.palette.base());
        painter.drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.restore();
    }
};

Style& shared()
{
    // Created at first use and not deleted: QWidget::setStyle() takes no ownership, and adopted
    // widgets keep pointing at it.
    static Style* style = new Style;
    return *style;
}

void recolour(QWidget& widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, Theme::elevated().resolve());
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, rgbColor(Theme::onAccentRGB()));
    widget.setPalette(palette);
}

} // namespace

void adopt(QWidget& widget)
{
    widget.setStyle(&shared());
    recolour(widget);
    // With the widget as context the connection ends when the widget is destroyed, so the captured
    // reference is not used after that.
    QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, &widget, [&widget] { recolour(widget); });
}

} // namespace tarnwick::ThemedControls
