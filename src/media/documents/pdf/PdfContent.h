#pragma once

#include <QByteArray>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <optional>
#include <string>

// Content streams of PDF pages and forms read into memory with QPDF, each
// within one cap, so a stream that unpacks to gigabytes (a few kilobytes of
// deflated zeros do) costs no more than the cap. Any thread; each call
// works on the caller's own QPDF.
namespace tarnwick::PdfContent {

inline constexpr size_t kPageContentLimit = size_t(64) << 20;

// Gathers what is piped into it up to kPageContentLimit; past it the
// content is given up, nothing more is kept and the write throws, which
// stops the decoding where QPDF lets it.
class BoundedContent : public Pipeline {
public:
    BoundedContent() : Pipeline("page content", nullptr) {}

    void write(unsigned char const* data, size_t length) override;
    void finish() override {}

    bool tooLong() const { return tooLong_; }
    const std::string& content() const { return content_; }

private:
    std::string content_;
    bool tooLong_ = false;
};

// Reads the structure of the PDF at native `path` into `pdf` (new, not
// read yet), quietly; only a regular file is read. False when there is no
// such file or it is no PDF QPDF reads.
bool open(QPDF& pdf, const QByteArray& path);

// The decoded content of a page (all its streams in order) or of a form's
// stream; none when it is longer than the cap or QPDF cannot decode it.
std::optional<std::string> pageContent(QPDFObjectHandle page);
std::optional<std::string> streamContent(QPDFObjectHandle stream);

} // namespace tarnwick::PdfContent
