/*
 * Reduces SVG elements to rectangles by arithmetic on their attributes. The recursive walk
 * multiplies each element's transform onto its parent's, asks for a shape's untransformed box,
 * maps that box and unites the results on the way back up. Box lookup branches on the element's
 * name: simple shapes read single attributes, while point lists and path data go through the
 * scanner and end in one min/max pass over the collected points. An empty optional means "nothing
 * to measure" throughout, which keeps it apart from a real box of zero size.
 */
#include "platform/formats/SvgGeometry.h"

#include "platform/formats/SvgScanner.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tarnwick::SvgGeometry {
namespace {

// Only children are tested with this, so a walk started at a "defs" element itself still goes
// through its content.
bool isSkipped(const SvgElement& element)
{
    return element.name == QLatin1String("clipPath") || element.name == QLatin1String("defs");
}

bool isShape(const SvgElement& element)
{
    static const QStringList shapes{"rect", "circle", "ellipse", "line", "polyline", "polygon", "path"};
    return shapes.contains(element.name);
}

// Numbers two at a time until one fails; an unpaired last number is dropped.
QList<QPointF> pointList(const QString& text)
{
    SvgScanner scanner(text.toUtf8());
    QList<QPointF> points;
    while (true) {
        const std::optional<double> x = scanner.number();
        // y is asked for only after x was found, so "1 2 3" gives the single point (1, 2).
        const std::optional<double> y = x ? scanner.number() : std::nullopt;
        if (!y)
            return points;
        points.append({*x, *y});
    }
}

// "e" is left out because it belongs to a number's exponent. In "L1 2e" the leftover "e" is
// therefore taken for a repeated L step, finds no number and ends the scan with (1, 2) kept.
bool isCommandLetter(char byte)
{
    return ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) && byte != 'e' && byte != 'E';
}

// How many numbers one step of a command takes; 0 for Z and unknown letters.
int argumentCount(char command)
{
    switch (QChar::toUpper(char32_t(command))) {
    case 'M': case 'L': case 'T': return 2;
    case 'H': case 'V': return 1;
    case 'C': return 6;
    case 'Q': case 'S': return 4;
    case 'A': return 7;
    default: return 0;
    }
}

// Qt's own union drops a box without area; a point or a line still counts.
QRectF unite(const QRectF& a, const QRectF& b)
{
    const double left = std::min(a.left(), b.left()), top = std::min(a.top(), b.top());
    return QRectF(left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top);
}

} // namespace

// The pointers lead into the tree under `element`, so they hold only while that tree lives and its
// child vectors stay unchanged. `element` itself is never in the result, even when it is a shape.
std::vector<const SvgElement*> shapeElements(const SvgElement& element)
{
    std::vector<const SvgElement*> shapes;
    for (const SvgElement& child : element.children) {
        if (isSkipped(child))
            continue;
        if (isShape(child)) {
            shapes.push_back(&child);
        } else {
            const std::vector<const SvgElement*> inner = shapeElements(child);
            shapes.insert(shapes.end(), inner.begin(), inner.end());
        }
    }
    return shapes;
}

double number(QStringView attribute, const SvgElement& element)
{
    const QByteArray text = element.attribute(attribute).toUtf8();
    if (text.isEmpty() || text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

std::optional<QRectF> pointBounds(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return std::nullopt;
    // Starting from the first point rather than from zero keeps the origin out of the box. A
    // single point gives a box of zero width and height.
    double left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPointF& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

// Walks the path data one command step at a time, keeping the pen position and the start of the
// open subpath. Data that stops making sense ends the walk, and the points gathered until then
// still give the box.
std::optional<QRectF> pathBounds(QStringView data)
{
    SvgScanner scanner(data.toUtf8());
    QPointF current(0, 0);
    QPointF subpathStart(0, 0);
    char last = 0;
    QList<QPointF> points;
    while (true) {
        scanner.skipSeparators();
        if (scanner.atEnd())
            break;
        char command = scanner.peek();
        if (isCommandLetter(command)) {
            scanner.advance();
        } else {
            // A number without a letter repeats the last command, which is impossible at the very
            // start and after Z, since Z takes no numbers. Going on there would never move the
            // cursor.
            if (last == 0 || last == 'Z' || last == 'z')
                break;
            command = last;
        }
        const bool relative = command >= 'a' && command <= 'z';
        const char upper = char(QChar::toUpper(char32_t(command)));
        if (upper == 'Z') {
            // Closing returns the pen to the subpath's start, so a relative command after Z counts
            // from there. No point is added, as M already recorded it.
            current = subpathStart;
            last = command;
            continue;
        }
        const int count = argumentCount(command);
        if (count == 0)
            break;
        double values[7] = {};
        bool complete = true;
        for (int i = 0; i < count && complete; ++i) {
            // The arc's two flags are single digits that may run together.
            const std::optional<double> value = (upper == 'A' && (i == 3 || i == 4)) ? scanner.flag() : scanner.number();
            complete = value.has_value();
            if (complete)
                values[i] = *value;
        }
        // A step short of numbers is dropped whole: "M0 0 L5" leaves only (0, 0).
        if (!complete)
            break;
        // All pairs of one relative step count from the pen position before the step, so `current`
        // may change only once they are read. After "M10 10", "c1 1 2 2 3 3" ends at (13, 13).
        const QPointF origin = relative ? current : QPointF(0, 0);
        const auto pointAt = [&](int i) { return origin + QPointF(values[i], values[i + 1]); };
        switch (upper) {
        case 'M':
            current = subpathStart = pointAt(0);
            points.append(current);
            // Further pairs after a move are lines of the same kind: "m1 2 3 4" moves to (1, 2)
            // and then draws to (4, 6). `last` receives this changed letter below.
            command = relative ? 'l' : 'L';
            break;
        case 'L': case 'T':
            current = pointAt(0);
            points.append(current);
            break;
        case 'H':
            current = QPointF(relative ? current.x() + values[0] : values[0], current.y());
            points.append(current);
            break;
        case 'V':
            current = QPointF(current.x(), relative ? current.y() + values[0] : values[0]);
            points.append(current);
            break;
        case 'C':
            // A Bézier curve stays inside the hull of its ends and control points, so their box
            // holds it. The start is the pen position and needs no adding here.
            points.append({pointAt(0), pointAt(2), pointAt(4)});
            current = pointAt(4);
            break;
        case 'Q': case 'S':
            points.append({pointAt(0), pointAt(2)});
            current = pointAt(2);
            break;
        case 'A': {
            const QPointF end = pointAt(5);
            const double radius = std::max(std::abs(values[0]), std::abs(values[1]));
            const QPointF delta = end - current;
            const double distance = std::hypot(delta.x(), delta.y());
            // The middle of the chord lies inside the ellipse, so when the radii can span the ends
            // no point of the arc is farther away than the longer diameter. From (0, 0), "A5 5 0 0
            // 1 10 0" has radius 5 and distance 10, so reach is 10 and the square runs from (-5,
            // -10) to (15, 10).
            const double reach = 2 * std::max(radius, distance / 2);
            const QPointF middle = (current + end) / 2;
            points.append({middle - QPointF(reach, reach), middle + QPointF(reach, reach), end});
            current = end;
            break;
        }
        }
        last = command;
    }
    return pointBounds(points);
}

std::optional<QRectF> shapeBounds(const SvgElement& element)
{
    // Missing attributes read as 0, so a rect without x and y sits at the origin and a circle
    // without r still yields a box, of zero size.
    const auto value = [&](const char16_t* name) { return number(QStringView(name), element); };
    const QString& name = element.name;
    if (name == QLatin1String("rect"))
        return QRectF(value(u"x"), value(u"y"), value(u"width"), value(u"height"));
    if (name == QLatin1String("circle")) {
        const double r = value(u"r");
        return QRectF(value(u"cx") - r, value(u"cy") - r, 2 * r, 2 * r);
    }
    if (name == QLatin1String("ellipse")) {
        const double rx = value(u"rx");
        const double ry = value(u"ry");
        return QRectF(value(u"cx") - rx, value(u"cy") - ry, 2 * rx, 2 * ry);
    }
    if (name == QLatin1String("line"))
        return pointBounds(QList<QPointF>{{value(u"x1"), value(u"y1")}, {value(u"x2"), value(u"y2")}});
    if (name == QLatin1String("polyline") || name == QLatin1String("polygon"))
        return pointBounds(pointList(element.attribute(u"points")));
    if (name == QLatin1String("path"))
        return pathBounds(element.attribute(u"d"));
    return std::nullopt;
}

// Cuts the text at each pair of parentheses: what stands before "(" is the name, what stands
// inside is the arguments. An unclosed "(" ends the list, and the steps before it stay in force.
QTransform transform(QStringView text)
{
    QTransform accumulated;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'(', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u')', open + 1);
        if (close < 0)
            break;
        QString name = text.sliced(from, open - from).toString();
        // The separators between two functions end up in front of the second name, as in
        // "scale(2), rotate(45)", and would keep it from matching.
        while (!name.isEmpty() && QStringLiteral(" ,\n\t").contains(name.front()))
            name.remove(0, 1);
        while (!name.isEmpty() && QStringLiteral(" ,\n\t").contains(name.back()))
            name.chop(1);
        SvgScanner scanner(text.sliced(open + 1, close - open - 1).toUtf8());
        QList<double> args;
        while (const std::optional<double> value = scanner.number())
            args.append(*value);
        QTransform step;
        if (name == QLatin1String("translate") && !args.isEmpty()) {
            // A missing second number means 0 for translate but the first number again for scale,
            // so "scale(2)" grows both axes.
            step.translate(args[0], args.size() > 1 ? args[1] : 0);
        } else if (name == QLatin1String("scale") && !args.isEmpty()) {
            step.scale(args[0], args.size() > 1 ? args[1] : args[0]);
        } else if (name == QLatin1String("rotate") && !args.isEmpty()) {
            const double angle = args[0] * M_PI / 180;
            // QTransform multiplies row vectors, so sine stands in the first row and its negative
            // in the second; 90 degrees take (1, 0) to about (0, 1).
            const QTransform rotation(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0);
            // The centre is moved to the origin, turned about and moved back; with Qt's order the
            // leftmost factor acts first.
            if (args.size() >= 3)
                step = QTransform::fromTranslate(-args[1], -args[2]) * rotation
                     * QTransform::fromTranslate(args[1], args[2]);
            else
                step = rotation;
        } else if (name == QLatin1String("matrix") && args.size() == 6) {
            step = QTransform(args[0], args[1], args[2], args[3], args[4], args[5]);
        }
        // The newer step goes on the left because the left factor acts first. For "translate(10 0)
        // scale(2)", x = 1 becomes 2 and then 12; the other order would give 22.
        accumulated = step * accumulated;
        from = close + 1;
    }
    return accumulated;
}

QStringList classes(const SvgElement& element)
{
    return element.attribute(u"class").split(u' ', Qt::SkipEmptyParts);
}

bool isShown(const SvgElement& element, const QSet<QString>& hiddenClasses)
{
    const QStringList names = classes(element);
    // An element without classes is shown, since none_of holds for an empty list.
    return std::none_of(names.begin(), names.end(), [&](const QString& name) { return hiddenClasses.contains(name); });
}

std::optional<QRectF> bounds(const SvgElement& element, const QTransform& parent, const QSet<QString>& hiddenClasses)
{
    const QTransform own = element.hasAttribute(u"transform") ? transform(element.attribute(u"transform")) : QTransform();
    // The element's own transform acts before its parent's, so own stands on the left. Swapping
    // them would scale or turn the parent's offset too.
    const QTransform combined = own * parent;
    if (isShape(element)) {
        const std::optional<QRectF> box = shapeBounds(element);
        if (!box || !isShown(element, hiddenClasses))
            return std::nullopt;
        // mapRect returns the upright box around the mapped corners, so a rotated shape's box can
        // be larger than the shape.
        return combined.mapRect(*box);
    }
    std::optional<QRectF> united;
    for (const SvgElement& child : element.children) {
        if (isSkipped(child))
            continue;
        if (const std::optional<QRectF> box = bounds(child, combined, hiddenClasses))
            united = united ? unite(*united, *box) : *box;
    }
    return united;
}

} // namespace tarnwick::SvgGeometry
