/*
 * Cuts single icons out of one large SVG sheet and paints them. shared() reads the file once and
 * load() checks it, keeping the definitions and the top-level groups with their bounds. For an
 * icon, svg() joins the groups that touch its cell into a small document, image() checks and
 * caches that document, and render() paints it; raster() does the same into a cached bitmap. The
 * caches are shared between callers and guarded by lock_. drawKind() is the way in for file kinds
 * and turns to drawKindInCode() when the sheet has no picture to give.
 */
#include "core/artwork/TeenageArtwork.h"

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/formats/SvgElement.h"
#include "platform/formats/SvgGeometry.h"
#include "platform/formats/SvgScanner.h"
#include "platform/store/AppFolders.h"
#include "platform/text/IcuRegex.h"

#include <QLocale>
#include <QSet>
#include <QSvgRenderer>

#include <cmath>

namespace tarnwick {
namespace {

// The artwork sheet, a drawing of a few hundred symbols.
constexpr qint64 kMostSheetBytes = 64 * 1024 * 1024;

// The pattern needs a first capture group holding the class name; the set drops repeats.
QSet<QString> classesOfRules(const QString& defs, const QString& pattern)
{
    QSet<QString> classes;
    for (const IcuRegex::Match& match : IcuRegex(pattern).allMatches(defs))
        classes.insert(match.groups.value(1));
    return classes;
}

// Shortest text that reads back to the same number, always with a point:
// 838 is "838.0".
QString decimal(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The letters exclude exponents, nan and inf, which must not get ".0" appended; 12.5 already
    // has its point.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString imageKey(TeenageIcon icon, bool light)
{
    return icon.rawValue() + (light ? QStringLiteral("#true") : QStringLiteral("#false"));
}

bool isBackdrop(const SvgElement& shape, const QSet<QString>& filled)
{
    // Unknown bounds, or a side under 38, mean the shape counts as a picture and its group is
    // kept.
    const std::optional<QRectF> box = SvgGeometry::shapeBounds(shape);
    if (!box || box->width() < 38 || box->height() < 38)
        return false;
    if (shape.hasAttribute(u"fill") || shape.hasAttribute(u"style"))
        return false;
    const QStringList classes = SvgGeometry::classes(shape);
    // A class with a fill rule counts as a fill of its own, just like the attributes tested above.
    return std::none_of(classes.begin(), classes.end(), [&](const QString& name) { return filled.contains(name); });
}

} // namespace

QString TeenageArtwork::filePath()
{
    return AppFolders::applicationDataPath() + QStringLiteral("/artwork/teenage.svg");
}

const TeenageArtwork* TeenageArtwork::shared()
{
    // The static is set up once, even when several threads arrive together. A failed read or load
    // is remembered as null, so the file is not tried again while the process runs.
    static const std::unique_ptr<TeenageArtwork> sheet = [] {
        const WholeFile file = readWholeFile(nativePath(filePath()), kMostSheetBytes);
        return file.error == 0 ? load(file.content) : nullptr;
    }();
    return sheet.get();
}

std::unique_ptr<TeenageArtwork> TeenageArtwork::load(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    const std::optional<SvgElement> root = parseXmlDocument(text);
    if (!root || root->name != QLatin1String("svg") || !root->hasAttribute(u"viewBox"))
        return nullptr;

    SvgScanner scanner(root->attribute(u"viewBox").toUtf8());
    QList<double> viewBox;
    while (const std::optional<double> number = scanner.number())
        viewBox.append(*number);
    // Groups are later matched with cells in sheet coordinates without scaling, so a sheet of
    // another size would yield wrong pieces. A width of 634.0 is off by 0.2 and passes; 635 is off
    // by 0.8 and fails. The origin is not compared.
    if (viewBox.size() != 4 || std::abs(viewBox[2] - 634.2) >= 0.5 || std::abs(viewBox[3] - 1487.7) >= 0.5)
        return nullptr;

    const auto defs = std::find_if(root->children.begin(), root->children.end(),
                                   [](const SvgElement& child) { return child.name == QLatin1String("defs"); });
    if (defs == root->children.end())
        return nullptr;
    std::unique_ptr<TeenageArtwork> sheet(new TeenageArtwork);
    // The element's offsets are positions in the decoded text, so the slice must come from text
    // and not from the bytes.
    sheet->defs_ = text.sliced(defs->begin, defs->end - defs->begin);
    // For the light look, white and near-white fills in the style rules become almost black. The
    // word boundary keeps #fff from matching the start of a longer value. Fill attributes on the
    // shapes themselves are left alone, as the definitions are all that is searched.
    sheet->lightDefs_ = IcuRegex(QStringLiteral(R"(fill\s*:\s*#(?i:fff|ffffff|f1f2f2)\b)"))
                            .replaceAll(sheet->defs_, QStringLiteral("fill: #0e0e0e"));

    // The class must stand directly before the brace, and [^}]* keeps the search within one rule.
    // ".cls-3 { fill: none; }" puts cls-3 in both sets, ".cls-4 { fill: #fff; }" puts cls-4 in the
    // filled set alone.
    const QString rule = QStringLiteral(R"(\.(cls-\d+)\s*\{[^}]*fill\s*:\s*)");
    const QSet<QString> filled = classesOfRules(sheet->defs_, rule);
    const QSet<QString> unfilled = classesOfRules(sheet->defs_, rule + QStringLiteral(R"(none\s*;)"));

    for (const SvgElement& group : root->children) {
        if (group.name != QLatin1String("g"))
            continue;
        std::vector<const SvgElement*> shapes = SvgGeometry::shapeElements(group);
        // Shapes that would not show are dropped first, so that the test for a lone backdrop
        // counts visible ones.
        std::erase_if(shapes, [&](const SvgElement* shape) { return !SvgGeometry::isShown(*shape, unfilled); });
        // A lone large shape without a fill of its own is the plain tile
        // behind a picture.
        if (shapes.empty() || (shapes.size() == 1 && isBackdrop(*shapes.front(), filled)))
            continue;
        if (const std::optional<QRectF> bounds = SvgGeometry::bounds(group, QTransform(), unfilled))
            sheet->groups_.append({text.sliced(group.begin, group.end - group.begin), *bounds});
    }
    // A sheet without a usable group counts as a failed load, so callers see null instead of an
    // empty sheet.
    if (sheet->groups_.isEmpty())
        return nullptr;
    return sheet;
}

std::optional<QString> TeenageArtwork::svg(Icon icon, bool light) const
{
    const QRectF cell = icon.cell();
    std::optional<QRectF> united;
    QString groups;
    for (const Group& group : groups_) {
        // A group that overlaps several cells is taken for each of them; the clip added below
        // trims it to this one.
        if (!group.bounds.intersects(cell))
            continue;
        united = united ? united->united(group.bounds) : group.bounds;
        groups += group.xml;
    }
    if (!united)
        return std::nullopt;
    const QRectF shown = united->intersected(cell);
    // The view is a square around the visible part with a margin. A part of 50 by 40 gives side
    // 54, so the view starts 2 to the left of it and 7 above.
    const double side = std::max(shown.width(), shown.height()) * 1.08;
    const QString viewBox = QString::asprintf("%.2f %.2f %.2f %.2f", shown.center().x() - side / 2,
                                              shown.center().y() - side / 2, side, side);
    // The arguments are filled in before the definitions are joined on, so percent signs in the
    // sheet's text are left alone. The light fill on the outer group is inherited by shapes that
    // set none.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%1\">").arg(viewBox)
         + (light ? lightDefs_ : defs_)
         + QStringLiteral("<defs><clipPath id=\"ta-cell\"><rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/></clipPath></defs>")
               .arg(decimal(cell.x()), decimal(cell.y()), decimal(cell.width()), decimal(cell.height()))
         + QStringLiteral("<g clip-path=\"url(#ta-cell)\"") + (light ? QStringLiteral(" fill=\"#f2efe9\"") : QString())
         + u'>' + groups + QStringLiteral("</g></svg>");
}

std::optional<TeenageArtwork::VectorImage> TeenageArtwork::image(Icon icon, bool light) const
{
    // Held while the document is built and checked, so two threads do not make the same image
    // twice. Failures are not stored and are worked out again at the next call.
    const std::lock_guard guard(lock_);
    const QString key = imageKey(icon, light);
    if (const auto found = images_.constFind(key); found != images_.constEnd())
        return *found;
    const std::optional<QString> document = svg(icon, light);
    if (!document)
        return std::nullopt;
    const QByteArray bytes = document->toUtf8();
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return std::nullopt;
    const VectorImage made{bytes, renderer.viewBoxF(), icon.cell()};
    images_.insert(key, made);
    return made;
}

void TeenageArtwork::render(QPainter& painter, const VectorImage& image, const QRectF& target)
{
    QSvgRenderer renderer(image.document);
    const double scaleX = target.width() / image.viewBox.width();
    const double scaleY = target.height() / image.viewBox.height();
    // The cell is carried from view coordinates into the target. With a view 54 wide and a target
    // 108 wide the scale is 2, so a cell starting 3 inside the view starts 6 inside the target.
    const QRectF cell(target.x() + (image.cell.x() - image.viewBox.x()) * scaleX,
                      target.y() + (image.cell.y() - image.viewBox.y()) * scaleY,
                      image.cell.width() * scaleX, image.cell.height() * scaleY);
    painter.save();
    // Clips on the painter as well as in the document, and intersects, so a clip set by the caller
    // still holds.
    painter.setClipRect(cell, Qt::IntersectClip);
    renderer.render(&painter, target);
    painter.restore();
}

bool TeenageArtwork::drawImage(QPainter& painter, Icon icon, bool light, const QRectF& target) const
{
    const std::optional<VectorImage> vector = image(icon, light);
    // Nothing has been painted at this point, so the caller can draw something else in the same
    // place.
    if (!vector)
        return false;
    render(painter, *vector, target);
    return true;
}

std::optional<QImage> TeenageArtwork::raster(Icon icon, bool light, int pixels) const
{
    const QString key = imageKey(icon, light) + u'@' + QString::number(pixels);
    {
        // The lock covers just the lookup, because image() below takes the same lock.
        const std::lock_guard guard(lock_);
        if (const auto found = rasters_.constFind(key); found != rasters_.constEnd())
            return *found;
    }
    if (pixels <= 0)
        return std::nullopt;
    const std::optional<VectorImage> vector = image(icon, light);
    if (!vector)
        return std::nullopt;
    QImage bitmap(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    bitmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the bitmap is stored and returned.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        render(painter, *vector, QRectF(0, 0, pixels, pixels));
    }
    // Two threads may have drawn the same bitmap meanwhile; the later insert replaces an equal
    // one.
    const std::lock_guard guard(lock_);
    rasters_.insert(key, bitmap);
    return bitmap;
}

std::optional<TeenageArtwork::Icon> TeenageArtwork::icon(FileKind kind)
{
    switch (kind) {
    case FileKind::image: return Icon::pad;
    case FileKind::audio: return Icon::sample;
    case FileKind::table: return Icon::dotsBlue;
    case FileKind::archive: return Icon::striped;
    case FileKind::disk: return Icon::floppy;
    case FileKind::font: return Icon::keyA;
    case FileKind::exr: return Icon::ring;
    // Other kinds, such as folders and pdf, have no picture on the sheet and are drawn in code.
    default: return std::nullopt;
    }
}

bool TeenageArtwork::drawKind(QPainter& painter, FileKind kind, bool light, const std::optional<QColor>& tint,
                              const QRectF& rect, const TeenageArtwork* sheet)
{
    const std::optional<Icon> picture = icon(kind);
    // The code drawing steps in when the kind has no picture, there is no sheet, or the picture
    // cannot be made. It takes a dark flag, hence the negation, and is the one path that uses the
    // tint.
    if (!picture || !sheet || !sheet->drawImage(painter, *picture, light, rect))
        drawKindInCode(painter, kind, tint, !light, rect);
    return true;
}

} // namespace tarnwick
