#include "files/text/RtfText.h"

#include <QByteArray>
#include <QSet>

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace tarnwick {
namespace {

// Destinations whose text is no part of what the document shows.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names{
        "fonttbl",  "colortbl", "stylesheet",  "info",         "pict",      "object",     "themedata",
        "colorschememapping",   "datastore",   "latentstyles", "listtable", "listoverridetable",
        "rsidtbl",  "generator", "xmlnstbl",   "filetbl",      "revtbl",    "fldinst",    "pntext",
        "pntxta",   "pntxtb",   "header",      "headerl",      "headerr",   "headerf",    "footer",
        "footerl",  "footerr",  "footerf",     "bkmkstart",    "bkmkend",   "xe",         "tc",
    };
    return names;
}

// Control words that stand for one character.
QStringView characterOf(QByteArrayView word)
{
    static const std::pair<QByteArrayView, QStringView> table[] = {
        {"par", u"\n"},      {"line", u"\n"},      {"sect", u"\n"},      {"page", u"\n"},
        {"row", u"\n"},      {"tab", u"\t"},       {"cell", u"\t"},      {"emdash", u"\u2014"},
        {"endash", u"\u2013"}, {"lquote", u"\u2018"}, {"rquote", u"\u2019"}, {"ldblquote", u"\u201C"},
        {"rdblquote", u"\u201D"}, {"bullet", u"\u2022"}, {"emspace", u" "},  {"enspace", u" "},
        {"qmspace", u" "},
    };
    for (const auto& [name, character] : table) {
        if (name == word)
            return character;
    }
    return {};
}

struct Group {
    bool skipped = false;
    int fallbackCount = 1; // "\ucN": stand-in characters after each "\uN"
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The digit's value, or -1 for a character that is no hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text being built: bytes of the document's code page wait in a run
// that is decoded when anything else comes.
class Text {
public:
    // The waiting bytes belong to the old page, so they are decoded before it changes.
    void setCodePage(int codePage) { flush(), codePage_ = codePage; }
    void byte(char c) { bytes_.append(c); }
    void characters(QStringView text) { flush(), text_ += text; }
    // Decodes the last run, then moves the text out; call it once, at the end.
    QString take() { return flush(), std::move(text_); }

private:
    void flush()
    {
        if (bytes_.isEmpty())
            return;
        text_ += decoded(bytes_);
        bytes_.clear();
    }

    QString decoded(const QByteArray& bytes) const
    {
        const QByteArray name = codePage_ == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(codePage_);
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name.constData(), &status),
                                                                           ucnv_close);
        // A page ICU has no converter for falls back to Latin-1, one character a byte, rather than
        // losing the text.
        if (U_FAILURE(status))
            return QString::fromLatin1(bytes);
        // Two UTF-16 units a byte and one spare; the real length is set below.
        QString result(bytes.size() * 2 + 1, Qt::Uninitialized);
        const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(result.data()),
                                             int32_t(result.size()), bytes.constData(), int32_t(bytes.size()), &status);
        if (U_FAILURE(status))
            return QString::fromLatin1(bytes);
        result.truncate(length);
        return result;
    }

    int codePage_ = 1252;
    QByteArray bytes_;
    QString text_;
};

} // namespace

QString rtfText(QByteArrayView rtf)
{
    Text text;
    // The bottom group stands for the text outside braces and is not popped, so back() is valid
    // even after surplus "}".
    std::vector<Group> groups{Group{}};
    int fallbackLeft = 0; // stand-ins of the last "\uN" still to skip
    const qsizetype size = rtf.size();
    qsizetype i = 0;
    const auto shown = [&] { return !groups.back().skipped; };
    // A byte of text, unless it is a stand-in for the "\uN" before it.
    const auto textByte = [&](char c) {
        if (fallbackLeft > 0)
            --fallbackLeft;
        else if (shown())
            text.byte(c);
    };
    while (i < size) {
        const char c = rtf[i++];
        if (c == '{') {
            // The copy makes a nested group inherit both settings; popping it undoes its own
            // changes.
            groups.push_back(groups.back());
            fallbackLeft = 0;
        } else if (c == '}') {
            if (groups.size() > 1)
                groups.pop_back();
            fallbackLeft = 0;
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source only wrap it.
        } else if (c != '\\') {
            textByte(c);
        } else if (i < size && isLetter(rtf[i])) {
            const qsizetype start = i;
            while (i < size && isLetter(rtf[i]))
                ++i;
            const QByteArrayView word = rtf.sliced(start, i - start);
            bool hasNumber = false;
            long long number = 0;
            const bool negative = i < size && rtf[i] == '-';
            if (negative)
                ++i;
            while (i < size && rtf[i] >= '0' && rtf[i] <= '9') {
                hasNumber = true;
                // Capped at 2^40, so a long run of digits cannot overflow the next multiplication.
                number = std::min<long long>(number * 10 + (rtf[i++] - '0'), 1LL << 40);
            }
            if (negative)
                number = -number;
            // One space after a control word belongs to it; a second is text, so "\tab  x" gives a
            // tab, a space and "x".
            if (i < size && rtf[i] == ' ')
                ++i;
            if (word == "bin" && hasNumber && number > 0) {
                // Raw data may hold braces and backslashes, so it is jumped over unread, at most
                // to the end of the input.
                i += std::min<qsizetype>(qsizetype(number), size - i);
            } else if (word == "u" && hasNumber) {
                if (shown())
                    text.characters(QString(QChar(char16_t(number < 0 ? number + 65536 : number))));
                fallbackLeft = groups.back().fallbackCount;
            } else if (word == "uc" && hasNumber) {
                groups.back().fallbackCount = int(std::max<long long>(0, std::min<long long>(number, 16)));
            } else if (word == "ansicpg" && hasNumber) {
                text.setCodePage(int(number));
            } else if (skippedDestinations().contains(word.toByteArray())) {
                // Hides the rest of this group and the groups opened in it, until its "}".
                groups.back().skipped = true;
            } else if (const QStringView character = characterOf(word); !character.isEmpty()) {
                fallbackLeft = 0;
                if (shown())
                    text.characters(character);
            }
        } else if (i < size) {
            const char symbol = rtf[i++];
            if (symbol == '\'' && i + 2 <= size) {
                const int high = hexValue(rtf[i]);
                const int low = hexValue(rtf[i + 1]);
                i += 2;
                if (high >= 0 && low >= 0)
                    textByte(char(high * 16 + low));
            } else if (symbol == '*') {
                groups.back().skipped = true;
            } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
                textByte(symbol);
            } else if (symbol == '~') {
                if (shown())
                    text.characters(u"\u00A0");
            } else if (symbol == '_') {
                if (shown())
                    text.characters(u"\u2011");
            } else if (symbol == '\r' || symbol == '\n') {
                // A backslash before a line break is a paragraph break. Of "\r\n" only the "\r" is
                // taken here; the main loop drops the "\n", so one line feed results.
                if (shown())
                    text.characters(u"\n");
            }
        }
    }
    return text.take();
}

} // namespace tarnwick
