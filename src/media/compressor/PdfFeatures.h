#pragma once

namespace Poppler {
class Document;
}

namespace tarnwick::Compressor {

// What of a PDF's navigation and forms a re-saved copy may lose: its
// bookmarks, link annotations and form fields, counted.
struct PDFFeatures {
    int bookmarks = 0;
    int links = 0;
    int formFields = 0;

    friend bool operator==(const PDFFeatures&, const PDFFeatures&) = default;
};

// The counts of `document`; pages that cannot be fetched are passed over.
PDFFeatures pdfFeatures(const Poppler::Document& document);

// Whether `copy` lacks any of what `original` has of a kind.
bool lostFeatures(const PDFFeatures& original, const PDFFeatures& copy);

} // namespace tarnwick::Compressor
