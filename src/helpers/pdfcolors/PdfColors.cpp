/*
 * Finds which colours the pages of a PDF use and returns them as JSON, one entry per page in page
 * order. For each page, the colour spaces named in its resources are resolved to families first,
 * because the content scan looks them up when a space is selected. The scan then follows the
 * colour operators, and the spaces of the page's images are added last. All of these steps write
 * into one PageColors, from which the page's DocumentColor is made.
 */
#include "helpers/pdfcolors/PdfColors.h"

#include "media/documents/color/DocumentColor.h"
#include "media/documents/pdf/PdfContent.h"

#include <QJsonArray>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::pdfcolors {
namespace {

using Family = DocumentColor::Family;
using Device = DocumentColor::Device;
using Spot = DocumentColor::Spot;

// Base spaces of Indexed and Pattern spaces are followed this deep, so a
// space whose base leads back to itself ends.
constexpr int kSpaceDepth = 8;

// A name as text, without its slash; QPDF has decoded its escapes.
QString nameText(const std::string& text)
{
    // "/Cs1" becomes "Cs1". For an empty string both offset and length stay 0, so the length never
    // drops to -1.
    return QString::fromUtf8(text.data() + (text.empty() ? 0 : 1), qsizetype(text.size()) - (text.empty() ? 0 : 1));
}

QString nameText(QPDFObjectHandle name)
{
    return nameText(name.getName());
}

// A space is either a bare name or an array whose first item names its kind. Indexed and Pattern
// pass on to their base: [/Indexed [/ICCBased s] 255 t], where s has /N 3, gives rgb at depth 1.
Family spaceFamily(QPDFObjectHandle space, int depth = 0)
{
    if (space.isName())
        return DocumentColor::family(nameText(space));
    if (!space.isArray() || space.getArrayNItems() < 1 || depth > kSpaceDepth)
        return Device::unknown;
    QPDFObjectHandle first = space.getArrayItem(0);
    if (!first.isName())
        return Device::unknown;
    const QString kind = nameText(first);
    const bool hasSecond = space.getArrayNItems() > 1;
    // The null stands in for an absent second item, so the type tests below simply fail and no
    // item past the end is asked for.
    QPDFObjectHandle second = hasSecond ? space.getArrayItem(1) : QPDFObjectHandle::newNull();
    if (kind == u"ICCBased") {
        if (!second.isStream())
            return Device::unknown;
        QPDFObjectHandle components = second.getDict().getKey("/N");
        if (!components.isInteger())
            return Device::unknown;
        // The profile itself is not read; its number of components alone decides the family.
        switch (components.getIntValue()) {
        case 1: return Device::gray;
        case 3: return Device::rgb;
        case 4: return Device::cmyk;
        default: return Device::unknown;
        }
    }
    if (kind == u"CalRGB" || kind == u"Lab")
        return Device::rgb;
    if (kind == u"CalGray")
        return Device::gray;
    if (kind == u"Indexed" || kind == u"I")
        return hasSecond ? spaceFamily(second, depth + 1) : Family(Device::unknown);
    if (kind == u"Separation") {
        if (!second.isName())
            return Spot{QStringLiteral("Separation")};
        const QString colorant = nameText(second);
        // These two names stand for every colorant and for no mark at all, so neither is reported
        // as a spot ink.
        if (colorant == u"All" || colorant == u"None")
            return Device::unknown;
        return Spot{colorant};
    }
    if (kind == u"DeviceN") {
        QStringList colorants;
        if (second.isArray()) {
            for (int index = 0; index < second.getArrayNItems(); ++index) {
                if (QPDFObjectHandle colorant = second.getArrayItem(index); colorant.isName())
                    colorants.append(nameText(colorant));
            }
        }
        // Several colorants make one spot, such as "Gold/Varnish"; items that are not names have
        // been left out, and the kind's own name is used if none remain.
        return Spot{colorants.isEmpty() ? QStringLiteral("DeviceN") : colorants.join(u'/')};
    }
    // A Pattern space needs a base only for uncoloured patterns; without one there is no family to
    // tell.
    if (kind == u"Pattern")
        return hasSecond && !second.isNull() ? spaceFamily(second, depth + 1) : Family(Device::unknown);
    // What remains, such as [/DeviceRGB], is looked up just as the bare name would be.
    return DocumentColor::family(kind);
}

// The twelve colour operators of a page's own content stream; every other
// operator only clears the operands. The stream is read token by token:
// building QPDF's object for every operand (each glyph run of a page of
// text among them) took a layout's check longer than drawing its pages.
class ColorScanner {
public:
    ColorScanner(DocumentColor::PageColors& page, const QMap<QString, Family>& named) : page_(page), named_(named) {}

    void scan(const std::string& content)
    {
        static const std::string context = "content";
        const auto input = std::make_shared<BufferInputSource>(context, content);
        QPDFTokenizer tokenizer;
        // Makes the end of the content a token of its own, which is what ends the loop below.
        tokenizer.allowEOF();
        // Arrays and dictionaries are one operand each, whatever they hold
        // (the glyph runs of TJ, marked-content properties).
        qint64 depth = 0;
        for (;;) {
            // The last argument has a malformed token returned instead of thrown, so one bad spot
            // does not stop the scan.
            const QPDFTokenizer::Token token = tokenizer.readToken(input, context, true);
            const QPDFTokenizer::token_type_e type = token.getType();
            if (type == QPDFTokenizer::tt_eof)
                return;
            if (type == QPDFTokenizer::tt_array_open || type == QPDFTokenizer::tt_dict_open) {
                ++depth;
                continue;
            }
            if (depth > 0) {
                if (type == QPDFTokenizer::tt_array_close || type == QPDFTokenizer::tt_dict_close) {
                    // One empty operand is pushed when the outermost bracket closes: "[ << /A 1 >>
                    // ]" takes depth through 1, 2, 1, 0 and leaves a single entry.
                    if (--depth == 0)
                        operands_.push_back({});
                }
                continue;
            }
            if (type == QPDFTokenizer::tt_word) {
                handleOperator(token.getValue());
                // An inline picture's data follows its ID and the one
                // character after it, up to its EI.
                if (token.getValue() == "ID") {
                    // The byte after ID must be consumed before expectInlineImage(), which looks
                    // for EI from the current position. The token read next is the picture's raw
                    // data and is dropped; otherwise its bytes would be taken for operators.
                    char after = 0;
                    input->read(&after, 1);
                    tokenizer.expectInlineImage(input);
                    tokenizer.readToken(input, context, true);
                }
            } else if (type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real) {
                operands_.push_back({Operand::number, QByteArray::fromStdString(token.getValue()).toDouble(), {}});
            } else if (type == QPDFTokenizer::tt_name) {
                operands_.push_back({Operand::named, 0, nameText(token.getValue())});
            } else {
                // Strings, booleans, null, a stray closing bracket or a bad
                // token: an operand that is neither a number nor a name.
                operands_.push_back({});
            }
        }
    }

private:
    // A default operand is of kind `other`, so push_back({}) marks a place that counts as neither
    // number nor name.
    struct Operand {
        enum Kind { other, number, named } kind = other;
        double value = 0;
        QString name;
    };

    // Lower-case operators set the fill and upper-case ones the stroke. The family chosen stays in
    // page_ for the later sc, scn, SC and SCN, which name no space themselves.
    void handleOperator(const std::string& op)
    {
        if (op == "k" || op == "K") {
            page_.record(Device::cmyk, components());
            (op == "k" ? page_.fill : page_.stroke) = Device::cmyk;
        } else if (op == "rg" || op == "RG") {
            page_.record(Device::rgb, components());
            (op == "rg" ? page_.fill : page_.stroke) = Device::rgb;
        } else if (op == "g" || op == "G") {
            page_.gray = true;
            (op == "g" ? page_.fill : page_.stroke) = Device::gray;
        } else if (op == "cs" || op == "CS") {
            // Without a name on top, the current space stays as it was.
            if (!operands_.empty() && operands_.back().kind == Operand::named) {
                const QString& name = operands_.back().name;
                // The page's own resources come before the general lookup, so a name defined there
                // takes the meaning given there.
                const Family family = !named_.isEmpty() && named_.contains(name) ? named_.value(name)
                                                                                 : DocumentColor::family(name);
                page_.mark(family);
                (op == "cs" ? page_.fill : page_.stroke) = family;
            }
        } else if (op == "sc" || op == "scn") {
            page_.record(page_.fill, components());
        } else if (op == "SC" || op == "SCN") {
            page_.record(page_.stroke, components());
        }
        // Operands belong to one operator only, known or not; left in place, they would be counted
        // among the next one's components.
        operands_.clear();
    }

    // The numbers on top of the operands, in operand order; a pattern name
    // on top hides the numbers below it.
    QList<double> components() const
    {
        // Walks down from the top and prepends, so "0.1 0.2 0.3 rg" gives 0.1, 0.2, 0.3, while
        // "0.5 /P1 scn" gives an empty list.
        QList<double> numbers;
        for (auto operand = operands_.rbegin(); operand != operands_.rend() && operand->kind == Operand::number;
             ++operand)
            numbers.prepend(operand->value);
        return numbers;
    }

    DocumentColor::PageColors& page_;
    const QMap<QString, Family>& named_;
    std::vector<Operand> operands_;
};

DocumentColor scanned(QPDFPageObjectHelper& page)
{
    DocumentColor::PageColors colors;
    QMap<QString, Family> named;
    // Resources may be inherited from a parent in the page tree; false asks for them without
    // making a copy for this page.
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    if (resources.isDictionary()) {
        QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
        if (spaces.isDictionary()) {
            for (const std::string& key : spaces.getKeys())
                named.insert(QString::fromUtf8(key.substr(1)), spaceFamily(spaces.getKey(key)));
        }
    }

    PdfContent::BoundedContent content;
    try {
        page.getObjectHandle().pipePageContents(&content);
    } catch (const std::exception&) {
        // If reading breaks off, whatever content arrived is still scanned. Content over the bound
        // gives an empty result instead, here and when nothing was thrown.
        if (content.tooLong())
            return {};
    }
    if (content.tooLong())
        return {};
    ColorScanner(colors, named).scan(content.content());

    if (resources.isDictionary()) {
        QPDFObjectHandle objects = resources.getKey("/XObject");
        if (objects.isDictionary()) {
            for (const std::string& key : objects.getKeys()) {
                QPDFObjectHandle object = objects.getKey(key);
                if (!object.isStream())
                    continue;
                QPDFObjectHandle dictionary = object.getDict();
                QPDFObjectHandle mask = dictionary.getKey("/ImageMask");
                // An image mask has no colours of its own, being painted in the current fill
                // colour. Images count by being listed in the resources, whether or not the
                // content draws them; other XObjects are passed over.
                if (dictionary.getKey("/Subtype").isNameAndEquals("/Image") && !(mask.isBool() && mask.getBoolValue())
                    && dictionary.hasKey("/ColorSpace"))
                    colors.mark(spaceFamily(dictionary.getKey("/ColorSpace")));
            }
        }
    }
    DocumentColor color;
    color.add(colors);
    return color;
}

} // namespace

// Gives nothing when the document cannot be opened, has no pages or its page tree cannot be read.
// Otherwise the array holds at most `limit` entries: 10 pages with a limit of 3 give 3.
std::optional<QJsonObject> pdfColors(const QByteArray& path, int limit)
{
    QPDF pdf;
    if (!PdfContent::open(pdf, path))
        return std::nullopt;
    try {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.empty())
            return std::nullopt;
        QJsonArray colors;
        for (size_t index = 0; index < pages.size() && index < size_t(limit); ++index) {
            // Caught page by page, so that one failure does not lose the others and an entry's
            // index stays its page's index.
            try {
                colors.append(scanned(pages[index]).toJson());
            } catch (const std::exception&) {
                // A page QPDF cannot read still takes its place.
                colors.append(DocumentColor().toJson());
            }
        }
        return QJsonObject{{"pages", colors}};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tarnwick::pdfcolors
