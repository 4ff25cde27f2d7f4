/*
 * Finds where pictures lie on PDF pages, sums their stored size, and draws pages or parts of them.
 * For the areas, a scanner walks the page's content, follows the matrix through q, Q and cm, and
 * notes a box at each picture drawn; a nested scanner with the same state handles each form.
 * pageAreas then turns the boxes into shares of the page, measured from the top left. The byte sum
 * follows the resources instead, so it counts pictures whether drawn or not. For drawing,
 * pixelSize fixes the size first and Poppler renders to it.
 */
#include "media/documents/pdf/PDFImageAreas.h"

#include "media/documents/pdf/PdfContent.h"
#include "platform/files/NativePath.h"

#include <poppler-qt6.h>

#include <QColorSpace>
#include <QTransform>

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <vector>

namespace tarnwick::PDFImageAreas {
namespace {

// Forms are entered while fewer than this many enclose the scan, so a form
// that draws itself ends.
constexpr int kMostFormDepth = 8;
// Forms whose pictures still count towards the bytes.
constexpr int kMostByteDepth = 5;

// What one page's scan keeps across its forms.
struct ScanState {
    // Maps the space of the stream being read to the page's own space; the identity at the start.
    QTransform ctm;
    // Matrices saved by q and on entering a form.
    std::vector<QTransform> stack;
    // How many forms enclose the stream being read; 0 for the page's own content.
    int depth = 0;
    // Boxes in page units with y upwards, in drawing order and not yet cut to the page.
    QList<QRectF> found;
};

// The operators q, Q, cm and Do of one content stream; `resources` are the
// stream's own resources, then its parents', innermost first.
class AreaScanner : public QPDFObjectHandle::ParserCallbacks {
public:
    AreaScanner(QPDF& pdf, ScanState& state, std::vector<QPDFObjectHandle> resources)
        : pdf_(pdf), state_(state), resources_(std::move(resources))
    {
    }

    // Operands come before their operator in a content stream: they are gathered until one arrives
    // and dropped after it, handled or not, so none leaks into the next operation.
    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            operands_.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "q") {
            state_.stack.push_back(state_.ctm);
        } else if (op == "Q") {
            // A Q with nothing saved leaves the matrix as it is.
            if (!state_.stack.empty()) {
                state_.ctm = state_.stack.back();
                state_.stack.pop_back();
            }
        } else if (op == "cm") {
            concatenate();
        } else if (op == "Do") {
            if (!operands_.empty() && operands_.back().isName())
                draw(operands_.back().getName());
        }
        operands_.clear();
    }

    void handleEOF() override {}

private:
    // Takes the last six operands as the matrix; with fewer, or one that is no number, the current
    // matrix stays whole. After "2 0 0 2 0 0 cm" and "1 0 0 1 10 0 cm" the origin lands at x = 20:
    // the newer shift by 10 applies first and is then doubled.
    void concatenate()
    {
        if (operands_.size() < 6)
            return;
        double m[6];
        for (size_t index = 0; index < 6; ++index) {
            QPDFObjectHandle number = operands_[operands_.size() - 6 + index];
            if (!number.isNumber())
                return;
            m[index] = number.getNumericValue();
        }
        // The operand matrix applies first, as PDF's row vectors have it.
        state_.ctm = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * state_.ctm;
    }

    // A form's own name hides the same name in its parents, and a name it lacks is looked for
    // further out. When no dictionary has it the result is null, which draw drops because it is no
    // stream.
    QPDFObjectHandle lookUp(const std::string& name) const
    {
        for (QPDFObjectHandle resources : resources_) {
            if (!resources.isDictionary())
                continue;
            QPDFObjectHandle objects = resources.getKey("/XObject");
            if (objects.isDictionary() && objects.hasKey(name))
                return objects.getKey(name);
        }
        return QPDFObjectHandle::newNull();
    }

    void draw(const std::string& name)
    {
        QPDFObjectHandle object = lookUp(name);
        if (!object.isStream())
            return;
        QPDFObjectHandle dictionary = object.getDict();
        QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
        if (subtype.isNameAndEquals("/Image")) {
            // An image mask is a stencil painted in the current colour, not a picture with colours
            // of its own, so it gives no area.
            QPDFObjectHandle mask = dictionary.getKey("/ImageMask");
            // PDF draws an image into the unit square, so the mapped square is its place: after
            // "200 0 0 100 50 600 cm" that is x 50 to 250 and y 600 to 700. A turned or skewed
            // picture gives its bounding box.
            if (!(mask.isBool() && mask.getBoolValue()))
                state_.found.append(state_.ctm.mapRect(QRectF(0, 0, 1, 1)));
        } else if (subtype.isNameAndEquals("/Form")) {
            enter(object, dictionary);
        }
    }

    // Scans a form's content with a nested scanner on the shared state, so its pictures land in
    // the same list as the page's. A form without a resources dictionary of its own is passed
    // over, even where its parents' would have the names.
    void enter(QPDFObjectHandle form, QPDFObjectHandle dictionary)
    {
        QPDFObjectHandle resources = dictionary.getKey("/Resources");
        if (state_.depth >= kMostFormDepth || !resources.isDictionary())
            return;
        // Stays the identity unless the form has an array of exactly six entries; an entry that is
        // no number counts as 0.
        QTransform matrix;
        QPDFObjectHandle entries = dictionary.getKey("/Matrix");
        if (entries.isArray() && entries.getArrayNItems() == 6) {
            double m[6];
            for (int index = 0; index < 6; ++index) {
                QPDFObjectHandle entry = entries.getArrayItem(index);
                m[index] = entry.isNumber() ? entry.getNumericValue() : 0;
            }
            matrix = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
        }
        const std::optional<std::string> content = PdfContent::streamContent(form);
        state_.stack.push_back(state_.ctm);
        // The form's matrix applies before the one in force at the Do: form space goes to the
        // caller's space, and from there to the page.
        state_.ctm = matrix * state_.ctm;
        ++state_.depth;
        if (content) {
            std::vector<QPDFObjectHandle> inner{resources};
            inner.insert(inner.end(), resources_.begin(), resources_.end());
            AreaScanner scanner(pdf_, state_, std::move(inner));
            // The parser takes an object and not bytes, hence a new stream; it exists only in the
            // opened document and the file is not changed.
            QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&pdf_, *content), &scanner);
        }
        --state_.depth;
        state_.ctm = state_.stack.back();
        state_.stack.pop_back();
    }

    QPDF& pdf_;
    ScanState& state_;
    std::vector<QPDFObjectHandle> resources_;
    std::vector<QPDFObjectHandle> operands_;
};

// In the result top() is the lower edge and bottom() the upper one, since PDF counts y upwards. An
// array that is no rectangle gives zero width, which pageAreas refuses.
QRectF box(QPDFObjectHandle array)
{
    const QPDFObjectHandle::Rectangle corners = array.getArrayAsRectangle();
    return QRectF(QPointF(corners.llx, corners.lly), QPointF(corners.urx, corners.ury)).normalized();
}

// Sums the lengths of the pictures reachable from the resources. One instance serves all pages, so
// a picture shared between them counts once.
struct ByteCount {
    // Objects already visited, forms as well as pictures; this also ends forms that name each
    // other.
    std::set<QPDFObjGen> seen;
    qint64 total = 0;

    void visitAll(QPDFObjectHandle resources, int level)
    {
        if (!resources.isDictionary())
            return;
        QPDFObjectHandle objects = resources.getKey("/XObject");
        if (!objects.isDictionary())
            return;
        for (const std::string& key : objects.getKeys())
            visit(objects.getKey(key), level);
    }

    void visit(QPDFObjectHandle object, int level)
    {
        if (!object.isStream() || !seen.insert(object.getObjGen()).second)
            return;
        QPDFObjectHandle dictionary = object.getDict();
        QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
        if (subtype.isNameAndEquals("/Image")) {
            // The length is that of the data as stored, mostly compressed, not of the unpacked
            // pixels.
            QPDFObjectHandle length = dictionary.getKey("/Length");
            if (length.isInteger())
                total += length.getIntValue();
        } else if (subtype.isNameAndEquals("/Form") && level + 1 <= kMostByteDepth) {
            // The page's resources are level 0, so a form found at level 4 is still entered, as
            // level 5, and one found at level 5 is not.
            visitAll(dictionary.getKey("/Resources"), level + 1);
        }
    }
};

} // namespace

namespace {

// The picture areas of one page of an open document.
QList<QRectF> pageAreas(QPDF& document, QPDFPageObjectHelper& page)
{
    try {
        const QRectF media = box(page.getMediaBox());
        // getAttribute also finds a value the page inherits from the page tree.
        QPDFObjectHandle rotation = page.getAttribute("/Rotate", false);
        // The shares below are worked out for an upright page, so a page turned by anything but
        // whole turns gives no areas.
        if (media.width() <= 0 || media.height() <= 0 || (rotation.isInteger() && rotation.getIntValue() % 360 != 0))
            return {};
        // Pictures are drawn only through the page's named objects: a page
        // without any (most pages of text) is not read through.
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        QPDFObjectHandle objects = resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle();
        if (!objects.isDictionary() || objects.getKeys().empty())
            return {};
        const std::optional<std::string> content = PdfContent::pageContent(page.getObjectHandle());
        if (!content)
            return {};
        ScanState state;
        AreaScanner scanner(document, state, {resources});
        QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&document, *content), &scanner);
        QList<QRectF> kept;
        for (const QRectF& found : state.found) {
            // y is turned over here, and found.bottom() is the picture's upper edge. On a page of
            // 500 by 1000 at the origin, a picture at x 50 to 250 and y 600 to 700 gives x 0.1, y
            // 1 - 0.7 = 0.3, width 0.4 and height 0.1.
            const QRectF share((found.left() - media.left()) / media.width(),
                               1 - (found.bottom() - media.top()) / media.height(), found.width() / media.width(),
                               found.height() / media.height());
            // What reaches past the page is cut off; a picture wholly outside it, or without width
            // or height, is dropped.
            const QRectF cut = share.intersected(QRectF(0, 0, 1, 1));
            if (cut.width() > 0 && cut.height() > 0)
                kept.append(cut);
        }
        return kept;
    } catch (const std::exception&) {
        // A page that fails loses the areas found so far, but the exception ends here, so
        // firstPagesAreas goes on with the next page.
        return {};
    }
}

} // namespace

// An empty list stands for a file that won't open, an index out of range and a page without
// pictures alike; a caller can't tell them apart.
QList<QRectF> areas(const QUrl& pdf, int pageIndex)
{
    QPDF document;
    if (!PdfContent::open(document, nativePath(pdf)))
        return {};
    try {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        if (pageIndex < 0 || size_t(pageIndex) >= pages.size())
            return {};
        return pageAreas(document, pages[size_t(pageIndex)]);
    } catch (const std::exception&) {
        return {};
    }
}

QList<QList<QRectF>> firstPagesAreas(const QUrl& pdf, int count)
{
    QPDF document;
    if (!PdfContent::open(document, nativePath(pdf)))
        return {};
    QList<QList<QRectF>> found;
    try {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        // Pages without areas get an empty entry, so a position in the list is the page's index. A
        // negative count is raised to 0 before the cast, which would make it a huge number.
        for (size_t index = 0; index < std::min(pages.size(), size_t(std::max(count, 0))); ++index)
            found.append(pageAreas(document, pages[index]));
    } catch (const std::exception&) {
        return {};
    }
    return found;
}

qint64 imageBytes(const QUrl& pdf)
{
    QPDF document;
    if (!PdfContent::open(document, nativePath(pdf)))
        return 0;
    try {
        ByteCount count;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages())
            count.visitAll(page.getObjectHandle().getKey("/Resources"), 0);
        return count.total;
    } catch (const std::exception&) {
        return 0;
    }
}

// The pixel size of a page given in points, 72 to the inch. A page of 720 by 720 at 144 dpi would
// be 1440 by 1440, or 2073600 pixels; with maxPixels at 518400, a quarter of that, the scale is
// halved and the result is 720 by 720.
std::optional<QSize> pixelSize(QSizeF points, double dpi, double maxPixels)
{
    // Written as a negated comparison so that a side that is NaN is refused too.
    if (!(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    double scale = dpi / 72;
    const double pixels = (points.width() * scale) * (points.height() * scale);
    // The pixel count grows with the square of the scale, hence the root.
    if (pixels > maxPixels)
        scale *= std::sqrt(maxPixels / pixels);
    // Rounding comes after the limit, so the product can end slightly above maxPixels. A very
    // narrow page keeps at least one pixel a side.
    return QSize(int(std::max(1.0, std::round(points.width() * scale))),
                 int(std::max(1.0, std::round(points.height() * scale))));
}

namespace {

// The pixels `part` of the page drawn at `size`, on white, as an opaque
// sRGB picture.
std::optional<QImage> drawn(const Poppler::Page& page, QSize size, const QRect& part)
{
    // A page 100.5 points wide wanted at 201 pixels is drawn at 72 * 201 / 100.5 = 144 dpi.
    const QSizeF points = page.pageSizeF();
    // One resolution per axis makes each side come out at its rounded size;
    // the slice cuts off the part of a pixel rounding may add.
    QImage image = page.renderToImage(72.0 * size.width() / points.width(), 72.0 * size.height() / points.height(),
                                      part.x(), part.y(), part.width(), part.height());
    if (image.isNull())
        return std::nullopt;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // This only labels the picture as sRGB; the pixel values stay as they are.
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

} // namespace

std::optional<QImage> render(const Poppler::Page& page, double dpi, double maxPixels)
{
    const std::optional<QSize> size = pixelSize(page.pageSizeF(), dpi, maxPixels);
    if (!size)
        return std::nullopt;
    return drawn(page, *size, QRect(QPoint(0, 0), *size));
}

// `unit` is a share of the page from its top left, the form in which areas gives its results.
std::optional<QImage> renderPart(const Poppler::Page& page, double dpi, double maxPixels, const QRectF& unit)
{
    const std::optional<QSize> size = pixelSize(page.pageSizeF(), dpi, maxPixels);
    if (!size)
        return std::nullopt;
    // toAlignedRect grows to whole pixels, so partly covered edge pixels are kept: 100.5 to 300.5
    // becomes 100 to 301. Growing, or a `unit` beyond 0 to 1, can pass the page's edge, hence the
    // cut.
    const QRect part = QRectF(unit.x() * size->width(), unit.y() * size->height(), unit.width() * size->width(),
                              unit.height() * size->height())
                           .toAlignedRect()
                           .intersected(QRect(QPoint(0, 0), *size));
    if (part.isEmpty())
        return std::nullopt;
    return drawn(page, *size, part);
}

} // namespace tarnwick::PDFImageAreas
