#pragma once

#include "media/images/ImageFormat.h"
#include "platform/RawValues.h"
#include "platform/files/PlaceholderTest.h"

#include <QHashFunctions>
#include <QList>
#include <QUrl>

#include <array>
#include <optional>

// The vocabulary of document conversion: the formats a document can be
// turned into, the kinds of source documents, and which targets a source
// offers. Decided by extension; only an "ai" file is read, to see whether it
// holds PDF data. Any thread.
namespace tarnwick::DocumentConvert {

class Format : public RawValueMembers<Format> {
public:
    enum Value { pdf, docx, doc, rtf, txt, html, odt, pptx, ppsx, png, jpeg, tiff, xlsx, csv, tsv };

    static constexpr std::array<Value, 15> allCases{
        pdf, docx, doc, rtf, txt, html, odt, pptx, ppsx, png, jpeg, tiff, xlsx, csv, tsv,
    };

    constexpr Format(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The extension of files written in this format: the raw value, but
    // "jpg" for jpeg and "tif" for tiff.
    QString fileExtension() const;
    // The label shown for the format ("PDF", "PPTX PowerPoint", "PNG pages").
    QString title() const;
    // The picture format of a page-picture target (png, jpeg, tiff); none
    // for a document target.
    std::optional<ImageFormat> imageFormat() const;

private:
    Value value_;
};

inline size_t qHash(Format value, size_t seed = 0)
{
    return ::qHash(int(Format::Value(value)), seed);
}

enum class Kind { text, presentation, spreadsheet, pages, pdf };

// The kind of a source document by its lower-cased extension; an "ai" file
// is pdf when it is a placeholder (not read) or its first 1024 bytes hold
// "%PDF", and has no kind otherwise.
std::optional<Kind> kind(const QUrl& url, const PlaceholderTest& isPlaceholder = {});
// The same with the file's lower-cased extension read by the caller, who
// tries it against several kinds of file.
std::optional<Kind> kind(const QUrl& url, const QString& lowerExtension, const PlaceholderTest& isPlaceholder = {});

// The formats the file can be converted to, in the order they are offered,
// without the source's own format; empty for a file without a kind.
QList<Format> targets(const QUrl& url, const PlaceholderTest& isPlaceholder = {});

} // namespace tarnwick::DocumentConvert

namespace tarnwick {

template <>
struct RawValueTable<DocumentConvert::Format> {
    using Format = DocumentConvert::Format;
    static constexpr std::array<RawValue<Format>, 15> entries{{
        {Format::pdf, "pdf"},
        {Format::docx, "docx"},
        {Format::doc, "doc"},
        {Format::rtf, "rtf"},
        {Format::txt, "txt"},
        {Format::html, "html"},
        {Format::odt, "odt"},
        {Format::pptx, "pptx"},
        {Format::ppsx, "ppsx"},
        {Format::png, "png"},
        {Format::jpeg, "jpeg"},
        {Format::tiff, "tiff"},
        {Format::xlsx, "xlsx"},
        {Format::csv, "csv"},
        {Format::tsv, "tsv"},
    }};
};

} // namespace tarnwick
