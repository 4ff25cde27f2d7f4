#include "capture/studio/StudioTextBox.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

// Pictures whose logical resolution is 72 dots an inch take a font's point
// size as its pixel size, which keeps fractional pixel sizes (QFont's pixel
// sizes are whole).
constexpr int kPointDotsPerMeter = 2835;

void atPointResolution(QImage& image)
{
    image.setDotsPerMeterX(kPointDotsPerMeter);
    image.setDotsPerMeterY(kPointDotsPerMeter);
}

// A line break typed in a caption is a paragraph's line break to the
// layout, which would otherwise draw it as a box.
QString withLineSeparators(QString text)
{
    text.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace

QFont studioFont()
{
    static const bool inter = QFontDatabase::families().contains(u"Inter"_s);
    if (!inter)
        return fallbackStudioFont();
    QFont font(u"Inter"_s);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont fallbackStudioFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setWeight(QFont::Bold);
    return font;
}

std::optional<QImage> textBox(const QString& text, const TextBoxLook& look)
{
    const double f = look.fontSize;
    const double p = look.padding;
    if (text.isEmpty() || !(f > 1) || !(f < look.maxWidth))
        return std::nullopt;
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    atPointResolution(device);
    QFont font = look.font;
    font.setPointSizeF(f);
    QTextLayout layout(withLineSeparators(text), font, &device);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double lineWidth = std::max(look.maxWidth - 2 * p, 1.0);
    double textWidth = 0;
    double textHeight = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, textHeight));
        textHeight += line.height();
        textWidth = std::max(textWidth, line.naturalTextWidth());
    }
    layout.endLayout();
    const double width = std::ceil(2 * p + textWidth);
    const double height = std::ceil(1.4 * p + textHeight);
    if (!(width > 0 && height > 0) || width > 32767 || height > 32767)
        return std::nullopt;
    QImage box(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (box.isNull())
        return std::nullopt;
    atPointResolution(box);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double radius = std::min(0.6 * f, 0.5 * height);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width, height), radius, radius);
    painter.fillPath(shape, look.box);
    painter.setPen(look.text);
    // Lines are centred on the wrap width; the box is only as wide as the
    // widest line, so the layout moves left by half the difference.
    layout.draw(&painter, QPointF(p - (lineWidth - textWidth) / 2, 0.7 * p));
    return box;
}

} // namespace tarnwick::StudioRender
