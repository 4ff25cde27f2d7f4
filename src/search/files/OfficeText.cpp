#include "search/files/OfficeText.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace tarnwick {
namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

constexpr qsizetype kChunk = 64 * 1024;

// Where a paragraph's text and its breaks are, by format.
struct Vocabulary {
    const char* member;
    QStringView paragraphs[2];  // elements that end a paragraph
    QStringView text;           // the element whose characters are the text; empty: every one
    QStringView tab;
    QStringView lineBreak;
    QStringView space;          // a run of spaces ("c" counts them); empty: none
};

const Vocabulary& vocabulary(OfficeFormat format)
{
    static const Vocabulary docx{"word/document.xml", {u"p", u"p"}, u"t", u"tab", u"br", {}};
    static const Vocabulary odt{"content.xml", {u"p", u"h"}, {}, u"tab", u"line-break", u"s"};
    return format == OfficeFormat::docx ? docx : odt;
}

// Reads the XML as it is unpacked, keeping the characters of text elements
// inside paragraphs.
class BodyText {
public:
    BodyText(const Vocabulary& words, qint64 mostText) : words_(words), mostText_(mostText) {}

    // False once the text is long enough or the XML is broken.
    bool feed(const QByteArray& chunk)
    {
        xml_.addData(chunk);
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                start();
            else if (token == QXmlStreamReader::EndElement)
                end();
            else if (token == QXmlStreamReader::Characters && depth_ > 0 && (words_.text.isEmpty() || inText_ > 0))
                append(xml_.text());
            if (text_.size() >= mostText_) {
                text_.truncate(mostText_);
                return false;
            }
        }
        return !failed();
    }

    // A body cut short (by the limit, or a damaged member) keeps the text
    // read so far; XML that is not well formed gives none.
    bool failed() const
    {
        return xml_.error() != QXmlStreamReader::NoError && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError
               && text_.size() < mostText_;
    }
    QString take() { return std::move(text_); }

private:
    bool isParagraph(QStringView name) const { return name == words_.paragraphs[0] || name == words_.paragraphs[1]; }

    void start()
    {
        const QStringView name = xml_.name();
        if (isParagraph(name)) {
            if (depth_ == 0 && paragraphs_ > 0)
                text_ += u'\n';
            ++depth_;
            ++paragraphs_;
        } else if (depth_ > 0 && name == words_.text) {
            ++inText_;
        } else if (depth_ > 0 && name == words_.tab) {
            append(u"\t");
        } else if (depth_ > 0 && name == words_.lineBreak) {
            append(u"\n");
        } else if (depth_ > 0 && !words_.space.isEmpty() && name == words_.space) {
            qint64 count = 1;
            for (const QXmlStreamAttribute& attribute : xml_.attributes()) {
                if (attribute.name() == u"c")
                    count = std::clamp<qint64>(attribute.value().toLongLong(), 1, mostText_);
            }
            append(QString(count, u' '));
        }
    }

    void end()
    {
        const QStringView name = xml_.name();
        if (isParagraph(name) && depth_ > 0)
            --depth_;
        else if (depth_ > 0 && name == words_.text && inText_ > 0)
            --inText_;
    }

    void append(QStringView text) { text_ += text.left(mostText_ - text_.size()); }

    const Vocabulary& words_;
    const qint64 mostText_;
    QXmlStreamReader xml_;
    QString text_;
    int depth_ = 0;       // paragraphs open (a note's paragraph sits inside another)
    int inText_ = 0;
    qint64 paragraphs_ = 0;
};

} // namespace

std::optional<QString> officeText(int descriptor, OfficeFormat format, qint64 mostXmlBytes, qint64 mostText)
{
    const Reader reader(archive_read_new(), archive_read_free);
    if (!reader)
        return std::nullopt;
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_fd(reader.get(), descriptor, kChunk) != ARCHIVE_OK)
        return std::nullopt;
    const Vocabulary& words = vocabulary(format);
    archive_entry* header = nullptr;
    for (;;) {
        const int read = archive_read_next_header(reader.get(), &header);
        if (read == ARCHIVE_EOF || read < ARCHIVE_WARN)
            return std::nullopt;
        const char* name = archive_entry_pathname(header);
        if (name && qstrcmp(name, words.member) == 0)
            break;
    }
    BodyText body(words, mostText);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 unpacked = 0;
    while (unpacked < mostXmlBytes) {
        const la_ssize_t got = archive_read_data(reader.get(), chunk.data(), size_t(std::min<qint64>(kChunk, mostXmlBytes - unpacked)));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        unpacked += got;
        // A copy: the reader may keep the chunk it was given, and the buffer
        // is read into again.
        if (!body.feed(QByteArray(chunk.constData(), got)))
            break;
    }
    if (body.failed())
        return std::nullopt;
    return body.take();
}

} // namespace tarnwick
