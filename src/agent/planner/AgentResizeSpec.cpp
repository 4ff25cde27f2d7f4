/*
 * Works out the size, file-name suffix and description of a picture resize. shape() picks one of
 * four modes from the width and height that are set, and the other methods switch on it, so all
 * follow the same choice. Only fittedSize needs the picture's own size.
 */
#include "agent/planner/AgentResizeSpec.h"

#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::Agent {

ResizeSpec::Shape ResizeSpec::shape() const
{
    // A width or height below 1 counts as not set; longSide matters only when both are.
    if (width < 1 && height < 1)
        return Shape::longSide;
    if (width < 1)
        return Shape::height;
    if (height > 0)
        return Shape::box;
    return Shape::width;
}

ResizeSpec::Size ResizeSpec::fittedSize(qint64 pictureWidth, qint64 pictureHeight) const
{
    // A picture without a real size comes back unchanged, which also keeps zero out of the
    // divisions below.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {pictureWidth, pictureHeight};
    const double w = double(pictureWidth);
    const double h = double(pictureHeight);
    double scale = 0;
    switch (shape()) {
    case Shape::longSide:
        scale = double(longSide) / std::max(w, h);
        break;
    case Shape::height:
        scale = double(height) / h;
        break;
    case Shape::box:
        // The smaller factor keeps both sides inside the box: 4000 × 3000 within 1000 × 1000 takes
        // 0.25, not 0.333, and gives 1000 × 750.
        scale = std::min(double(width) / w, double(height) / h);
        break;
    case Shape::width:
        scale = double(width) / w;
        break;
    }
    // A thin side could round to 0, so it is held at 1: 5000 × 2 with a long side of 100 scales by
    // 0.02, and 0.04 becomes 1.
    const auto side = [&](double length) { return std::max<qint64>(1, qint64(std::round(length * scale))); };
    return {side(w), side(h)};
}

QString ResizeSpec::fileSuffix() const
{
    switch (shape()) {
    case Shape::box: return QStringLiteral("%1x%2").arg(width).arg(height);
    case Shape::width: return QStringLiteral("%1w").arg(width);
    case Shape::height: return QStringLiteral("%1h").arg(height);
    case Shape::longSide: return QStringLiteral("%1px").arg(longSide);
    }
    Q_UNREACHABLE();
}

QString ResizeSpec::summary() const
{
    switch (shape()) {
    case Shape::box: return localizedNumbers(QStringLiteral("within %lld × %lld px"), {width, height});
    case Shape::width: return localizedNumbers(QStringLiteral("%lld px wide"), {width});
    case Shape::height: return localizedNumbers(QStringLiteral("%lld px tall"), {height});
    case Shape::longSide: return localizedNumbers(QStringLiteral("%lld px on the long side"), {longSide});
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick::Agent
