/*
 * Bounds the text of each page by tokenizing its decoded content and counting string bytes, with
 * no fonts read. Bounds::of handles one stream; when that stream draws something, it goes through
 * largestForm and formBound into the forms and back into itself one level deeper. One Bounds
 * serves all pages of a call, so a form they share is decoded once. What cannot be measured
 * becomes kUnbounded, and sums are cut to that value.
 */
#include "media/documents/pdf/PdfShownText.h"

#include "media/documents/pdf/PdfContent.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <memory>

namespace tarnwick::PdfContent {
namespace {

// A quarter of the range leaves room to add a stream's own bytes to a product of up to kUnbounded
// before capped cuts the sum.
constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max() / 4;
constexpr int kFormDepth = 3;

qint64 capped(qint64 value)
{
    return std::min(value, kUnbounded);
}

struct Shown {
    qint64 bytes = 0;
    qint64 drawn = 0;  // "Do" operators
};

Shown shownIn(const std::string& content)
{
    Shown shown;
    const auto input = std::make_shared<BufferInputSource>("content", content);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    for (;;) {
        // The last argument lets a malformed token come back as a bad one, which is passed over,
        // instead of throwing.
        const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
        const QPDFTokenizer::token_type_e type = token.getType();
        if (type == QPDFTokenizer::tt_eof)
            break;
        if (type == QPDFTokenizer::tt_string) {
            // The value is the decoded string: <0041> counts 2 bytes. A glyph takes at least one
            // byte, so fonts with longer codes only make the bound looser.
            shown.bytes += qint64(token.getValue().size());
        } else if (type == QPDFTokenizer::tt_word && token.getValue() == "Do") {
            ++shown.drawn;
        } else if (type == QPDFTokenizer::tt_word && token.getValue() == "ID") {
            // An inline picture's bytes are no text.
            char separator = 0;
            // One whitespace byte parts "ID" from the data. After expectInlineImage the next token
            // is the whole picture up to its "EI", so brackets in its bytes are not read as
            // strings.
            input->read(&separator, 1);
            tokenizer.expectInlineImage(input);
        }
    }
    return shown;
}

// The bounds of a page and its forms; each form is read once however often
// it is drawn or named.
class Bounds {
public:
    qint64 of(const std::optional<std::string>& content, QPDFObjectHandle resources, int depth)
    {
        if (!content)
            return kUnbounded;
        const Shown shown = shownIn(*content);
        if (shown.drawn == 0)
            return capped(shown.bytes);
        // Which object a "Do" names is not tracked, so each is charged as the largest form: 100
        // bytes of strings, 3 draws and a largest form of 40 give 100 + 3 * 40 = 220.
        const qint64 form = largestForm(resources, depth);
        // Checked by division because the product itself could overflow; a form of 0 must not
        // reach the division.
        if (form > 0 && shown.drawn > kUnbounded / form)
            return kUnbounded;
        return capped(shown.bytes + shown.drawn * form);
    }

private:
    std::map<QPDFObjGen, qint64> forms_;

    // The most any one form of the resources shows.
    qint64 largestForm(QPDFObjectHandle resources, int depth)
    {
        if (!resources.isDictionary() || !resources.getKey("/XObject").isDictionary())
            return 0;
        QPDFObjectHandle objects = resources.getKey("/XObject");
        qint64 largest = 0;
        for (const std::string& key : objects.getKeys()) {
            QPDFObjectHandle form = objects.getKey(key);
            if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
                continue;
            largest = std::max(largest, formBound(form, resources, depth + 1));
        }
        return largest;
    }

    qint64 formBound(QPDFObjectHandle form, QPDFObjectHandle outer, int depth)
    {
        const QPDFObjGen id = form.getObjGen();
        // The first answer for a form stands for the rest of the document, an unbounded one too.
        if (const auto known = forms_.find(id); known != forms_.end())
            return known->second;
        // Deeper nesting, or a form that draws itself, is taken as no bound.
        forms_[id] = kUnbounded;
        // A page starts at depth 0 and its forms at 1, so the fourth level is the first not read.
        if (depth > kFormDepth)
            return kUnbounded;
        QPDFObjectHandle inner = form.getDict().getKey("/Resources");
        // A form without a resource dictionary of its own looks its names up in those of the
        // content around it.
        const qint64 bound = of(streamContent(form), inner.isDictionary() ? inner : outer, depth);
        forms_[id] = bound;
        return bound;
    }
};

} // namespace

std::optional<QList<qint64>> shownGlyphBounds(const QByteArray& path, int pages)
{
    try {
        QPDF pdf;
        if (!open(pdf, path))
            return std::nullopt;
        // Resources a page takes from the page tree above it.
        pdf.pushInheritedAttributesToPage();
        const std::vector<QPDFObjectHandle>& all = pdf.getAllPages();
        Bounds counted;
        QList<qint64> bounds;
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge number and take every page.
        for (size_t index = 0; index < std::min(all.size(), size_t(std::max(pages, 0))); ++index) {
            QPDFObjectHandle page = all[index];
            bounds.append(counted.of(pageContent(page), page.getKey("/Resources"), 0));
        }
        return bounds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tarnwick::PdfContent
