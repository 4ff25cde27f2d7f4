/*
 * Renders the glow field small, keeps the results in a process-wide cache and hands out whole
 * pictures or pieces of them. A request goes through image(), which rounds the size, builds the
 * key and calls render() only on a miss; crop() and titlebarStrip() start from the same call, so
 * they cut from the picture the widget stretches. Colours and glows are read from the theme on
 * each request, so a theme change needs a repaint but no clearing of the cache.
 */
#include "ui/chrome/GlassBackdrop.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"

#include <QEvent>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr int kMaxCached = 12;

QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> pictures;
    return pictures;
}

int& renderCount()
{
    static int count = 0;
    return count;
}

// One pixel per four points, in steps of 16 pixels, at least 32.
int pixelsFor(double points) { return std::max(16 * int(std::ceil(points / 64)), 32); }

// The shortest exact form of the opacity gives different doubles different text, so close values
// do not share a picture.
QString keyOf(int width, int height, bool dark, ThemeColor base, const QList<GlassGlow>& glows)
{
    QStringList items;
    for (const GlassGlow& glow : glows)
        items.append(QString::number(glow.color) + u'/'
                     + QString::number(glow.opacity, 'g', QLocale::FloatingPointShortest));
    return QString::number(width) + u'x' + QString::number(height) + u'#' + (dark ? QStringLiteral("true") : QStringLiteral("false"))
           + u'#' + QString::number(base) + u'#' + items.join(u',');
}

QColor at(ThemeColor color, double opacity) { return rgbColor(color, std::clamp(opacity, 0.0, 1.0)); }

} // namespace

QImage GlassBackdrop::image(bool dark, double width, double height)
{
    const ThemeSpec theme = Theme::resolved();
    const QList<GlassGlow> glows = GlassGlow::glows(theme, dark);
    // Written as negated comparisons so that a NaN size is refused too.
    if (glows.isEmpty() || !(width >= 1) || !(height >= 1))
        return {};
    // A width of 1280 points gives 20 steps and 320 pixels; 1281 gives 21 steps and 336.
    const int pixelWidth = pixelsFor(width);
    const int pixelHeight = pixelsFor(height);
    const ThemeColor base = GlassGlow::backdropBase(theme, dark);
    const QString key = keyOf(pixelWidth, pixelHeight, dark, base, glows);
    QHash<QString, QImage>& pictures = cache();
    if (const auto found = pictures.constFind(key); found != pictures.cend())
        return *found;
    QImage picture = render(pixelWidth, pixelHeight, base, glows);
    // A failed picture is not stored, so the next request tries again.
    if (picture.isNull())
        return {};
    // Emptying the whole cache needs no record of use. Pictures already handed out stay valid,
    // since QImage shares its pixels by reference count.
    if (pictures.size() > kMaxCached)
        pictures.clear();
    pictures.insert(key, picture);
    return picture;
}

// A glow's place is a fraction of each side and its radius a fraction of the longer side, so it
// stays round in an oblong picture. At 320 × 208, x = 0.25 and radius = 0.5 give a centre 80
// pixels across and a reach of 160.
QImage GlassBackdrop::render(int width, int height, ThemeColor base, const QList<GlassGlow>& glows)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    ++renderCount();
    picture.fill(rgbColor(base));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double larger = std::max(width, height);
    for (const GlassGlow& glow : glows) {
        QRadialGradient light(QPointF(glow.x * width, glow.y * height), glow.radius * larger);
        // The light falls off in a curve: an opacity of 0.5 gives 0.5, 0.31, 0.1 and 0 at the four
        // stops. The gradient continues its last stop outward, so that stop must be clear or the
        // glow would tint the rest of the picture.
        light.setColorAt(0, at(glow.color, glow.opacity));
        light.setColorAt(0.35, at(glow.color, 0.62 * glow.opacity));
        light.setColorAt(0.7, at(glow.color, 0.2 * glow.opacity));
        light.setColorAt(1, at(glow.color, 0));
        painter.fillRect(picture.rect(), light);
    }
    return picture;
}

QImage GlassBackdrop::crop(bool dark, double width, double height, const QRectF& rect)
{
    const QImage picture = image(dark, width, height);
    if (picture.isNull() || !(width > 0) || !(height > 0))
        return {};
    // Taken from the real picture size, because rounding up makes the scale differ from a quarter.
    // For 1280 × 800 points the picture is 320 × 208, so sx is 0.25 and sy 0.26.
    const double sx = picture.width() / width;
    const double sy = picture.height() / height;
    const QRectF scaled(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
    const QRect inside = scaled.toAlignedRect().intersected(picture.rect());
    if (inside.isEmpty())
        return {};
    return picture.copy(inside);
}

QImage GlassBackdrop::titlebarStrip(bool dark, double width, double height, double stripHeight)
{
    return topRows(image(dark, width, height), height, stripHeight);
}

QImage GlassBackdrop::topRows(const QImage& picture, double height, double stripHeight)
{
    if (picture.isNull() || !(height > 0))
        return {};
    // A strip of 40 in a height of 800 is a share of 0.05, which of 208 rows is 10.4, so 10 are
    // copied.
    const double share = std::min(stripHeight / height, 1.0);
    const int rows = std::max(int(std::lround(picture.height() * share)), 1);
    return picture.copy(0, 0, picture.width(), std::min(rows, picture.height()));
}

int GlassBackdrop::renders() { return renderCount(); }

GlassBackdrop::GlassBackdrop(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then does not erase the widget first, so both branches of paintEvent have to cover all of
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void GlassBackdrop::paintEvent(QPaintEvent*)
{
    ++paints_;
    QPainter painter(this);
    const QImage picture = image(Theme::isDark(), width(), height());
    if (picture.isNull()) {
        stretched_.clear();
        painter.fillRect(rect(), Theme::base().resolve());
        return;
    }
    painter.drawPixmap(0, 0, stretched_.to(picture, size(), devicePixelRatioF()));
}

void GlassBackdrop::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new appearance comes as a new palette.
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace tarnwick
