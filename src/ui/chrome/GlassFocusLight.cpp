/*
 * Draws the light that spills out from behind the lit pane on glass: a rounded halo is blurred,
 * the pane's own shape is cut out of it, and the rest is faded away below the pane. image() guards
 * the input and keeps the latest picture in one slot shared by the process; draw() does the work
 * on a miss. The widget and the title strip both go through image(), so with the same size, scheme
 * and frame they show parts of one picture. Pictures are at half the window's point size, while
 * frames stay in window points.
 */
#include "ui/chrome/GlassFocusLight.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/SeparableBlur.h"
#include "ui/panes/PaneFrame.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

// Reach and fade are in window points, but the blur is in picture pixels, each of which spans two
// points.
constexpr double kReach = 42;
constexpr double kShadowBlur = 62.4;
constexpr double kOpacity = 0.32;
constexpr double kFadeBelow = 6;

// A single entry: callers that alternate between two keys make a new picture each time.
struct Slot {
    QString key;
    QImage picture;
};

Slot& slot()
{
    static Slot held;
    return held;
}

int& renderCount()
{
    static int count = 0;
    return count;
}

double haloRadius() { return Theme::isInstrument() ? 56 : Theme::isTeenage() ? 50 : 52; }

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QImage draw(int pixelWidth, int pixelHeight, const QRectF& frame, const QColor& light)
{
    // The blur is given in the picture's pixels, like a shadow's. It is
    // made on a picture with room round it, so that a halo reaching past
    // the window's edge is as strong at the edge as anywhere.
    const double sigma = SeparableBlur::sigmaOfRadius(kShadowBlur);
    // A Gaussian has almost no weight beyond three sigma, so this much room is enough on each
    // side.
    const int room = int(std::ceil(3 * sigma));
    QImage spread(pixelWidth + 2 * room, pixelHeight + 2 * room, QImage::Format_ARGB32_Premultiplied);
    if (spread.isNull())
        return {};
    ++renderCount();
    spread.fill(Qt::transparent);
    QPainter painter(&spread);
    // The shift comes before the scale, so the room counts in pixels and the rest in points. A
    // pane at x = 20 has its halo start at -22, which lands 11 pixels left of the window's edge,
    // inside the room.
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing in window points, y downward, at half size.
    painter.translate(room, room);
    painter.scale(0.5, 0.5);
    const QRectF halo = frame.adjusted(-kReach, -kReach, kReach, kReach);
    painter.fillPath(rounded(halo, haloRadius()), withOpacity(light, kOpacity));
    // The painter has to let go of the picture before the blur reads it, and it is used again
    // below.
    painter.end();
    // Cuts the room off again, so pixel (0, 0) is the window's corner once more.
    QImage picture = SeparableBlur::blurred(spread, sigma).copy(room, room, pixelWidth, pixelHeight);
    if (picture.isNull())
        return {};

    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(0.5, 0.5);
    const double corner = PaneFrame::cornerRadius();
    // Clear mode ignores the colour and erases what the path covers, so no light lies over the
    // pane. It comes after the blur, which would otherwise smear light back in and soften the
    // edge.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(rounded(frame, corner), Qt::black);
    // An image takes one painter at a time, and fadeBelowPane opens its own.
    painter.end();
    GlassFocusLight::fadeBelowPane(picture, frame, corner);
    return picture;
}

} // namespace

QColor GlassFocusLight::lightColor(bool dark) { return Theme::accentInk().resolve(dark); }

QImage GlassFocusLight::image(bool dark, double width, double height, const QRectF& frame)
{
    // A NaN size or width fails these tests as well and yields no picture.
    if (!Theme::resolved().glass || !(width >= 1) || !(height >= 1) || !(frame.width() > 0))
        return {};
    const int pixelWidth = int(std::ceil(width / 2));
    const int pixelHeight = int(std::ceil(height / 2));
    const QColor light = lightColor(dark);
    // The frame counts in whole points, so a pane sliding from x = 20.2 to 20.8 keeps its picture.
    // The light's colour is in the key, which covers a change of scheme or accent.
    const QString key = QString::number(pixelWidth) + u'x' + QString::number(pixelHeight) + u'#'
                        + QString::number(std::trunc(frame.x())) + u',' + QString::number(std::trunc(frame.y()))
                        + u',' + QString::number(std::trunc(frame.width())) + u','
                        + QString::number(std::trunc(frame.height())) + u'#'
                        + QString::number(light.rgb() & 0xFFFFFFu);
    Slot& held = slot();
    if (held.key == key && !held.picture.isNull())
        return held.picture;
    QImage picture = draw(pixelWidth, pixelHeight, frame, light);
    if (picture.isNull())
        return {};
    // Replaced only once the new picture exists; a failed draw leaves the old entry in place.
    held = {key, picture};
    return picture;
}

QImage GlassFocusLight::titlebarStrip(bool dark, double width, double height, double stripHeight)
{
    const std::optional<QRectF> lit = LitPaneFrame::current();
    if (!lit)
        return {};
    return GlassBackdrop::topRows(image(dark, width, height, *lit), height, stripHeight);
}

// Takes light away in proportion to the gradient's alpha, across the full width. With the pane's
// bottom at 700 and a corner of 16 the fade runs from 684 to 706, half the light is left at 695,
// and below 706 none is, as the gradient continues its last stop.
void GlassFocusLight::fadeBelowPane(QImage& picture, const QRectF& frame, double corner)
{
    QPainter painter(&picture);
    painter.scale(0.5, 0.5);
    const double top = frame.bottom() - corner;
    QLinearGradient fade(0, top, 0, frame.bottom() + kFadeBelow);
    fade.setColorAt(0, QColor(0, 0, 0, 0));
    fade.setColorAt(1, QColor(0, 0, 0, 255));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // The picture's size is doubled because the painter works in points at half scale.
    painter.fillRect(QRectF(0, top, 2.0 * picture.width(), 2.0 * picture.height() - top), fade);
}

int GlassFocusLight::renders() { return renderCount(); }

GlassFocusLight::GlassFocusLight(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The widget lets what lies behind it show wherever there is no light, so no background may be
    // filled in.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

// An unchanged frame causes no repaint; an empty one puts the light out.
void GlassFocusLight::setFrame(const std::optional<QRectF>& frame)
{
    if (frame == frame_)
        return;
    frame_ = frame;
    update();
}

void GlassFocusLight::paintEvent(QPaintEvent*)
{
    ++paints_;
    const QImage picture = frame_ ? image(Theme::isDark(), width(), height(), *frame_) : QImage();
    // With no lit pane or no glass nothing is painted at all, and the stretched copy is dropped.
    if (picture.isNull()) {
        stretched_.clear();
        return;
    }
    QPainter(this).drawPixmap(0, 0, stretched_.to(picture, size(), devicePixelRatioF()));
}

void GlassFocusLight::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The accent resolves differently in the dark and light schemes, and a switch between them
    // arrives as a new palette.
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace tarnwick
