#include "platform/files/NativePath.h"

#include <algorithm>
#include <optional>

namespace tarnwick {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of `bytes`; 0 when
// none starts there (a stray byte, an overlong form, a surrogate, a value
// past U+10FFFF, or a sequence cut short).
qsizetype validSequence(QByteArrayView bytes)
{
    const auto byte = [&](qsizetype index) { return uchar(bytes[index]); };
    const uchar lead = byte(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (qsizetype index = 2; index < length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF)
            return 0;
    }
    return length;
}

bool isEscape(char16_t unit) { return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF; }

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; });
}

bool isValidUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return true;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = validSequence(bytes.sliced(at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// The path of a local file URL as the URL keeps it (decoded where that is
// lossless), when it is also its path text: nothing in it stays
// percent-encoded (a byte that is not UTF-8, a "%" of the name), it holds
// no surrogate that text made of bytes could not hold, and no host stands
// before it. Most paths are such, and then need neither encoding nor
// decoding.
std::optional<QString> plainPath(const QUrl& url)
{
    QString path = url.path(QUrl::PrettyDecoded);
    const bool plain = std::none_of(path.cbegin(), path.cend(),
                                    [](QChar unit) { return unit == u'%' || unit.isSurrogate(); });
    if (!plain || !url.host().isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

QByteArray nativePath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    if (const std::optional<QString> plain = plainPath(url))
        return plain->toUtf8();
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A URL with a host stands for a network share, as in QUrl::toLocalFile.
    if (const QString host = url.host(); !host.isEmpty())
        path.prepend("//" + host.toUtf8());
    return path;
}

QByteArray nativePath(const QString& pathText)
{
    // Text without surrogates holds no escaped byte: it is its UTF-8.
    if (std::none_of(pathText.cbegin(), pathText.cend(), [](QChar unit) { return unit.isSurrogate(); }))
        return pathText.toUtf8();
    QByteArray bytes;
    bytes.reserve(pathText.size());
    qsizetype start = 0;
    for (qsizetype at = 0; at < pathText.size(); ++at) {
        const QChar unit = pathText[at];
        if (unit.isHighSurrogate() && at + 1 < pathText.size() && pathText[at + 1].isLowSurrogate()) {
            ++at;
            continue;
        }
        if (!isEscape(unit.unicode()))
            continue;
        bytes += QStringView(pathText).sliced(start, at - start).toUtf8();
        bytes += char(unit.unicode() - kEscapeBase);
        start = at + 1;
    }
    bytes += QStringView(pathText).sliced(start).toUtf8();
    return bytes;
}

QString pathText(QByteArrayView path)
{
    if (isAscii(path))
        return QString::fromLatin1(path);
    QString text;
    text.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype at = 0; at < path.size();) {
        if (const qsizetype length = validSequence(path.sliced(at))) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(path.sliced(start, at - start));
        text += QChar(char16_t(kEscapeBase + uchar(path[at])));
        start = ++at;
    }
    text += QString::fromUtf8(path.sliced(start));
    return text;
}

QString localPath(const QUrl& url)
{
    if (url.isLocalFile()) {
        if (std::optional<QString> plain = plainPath(url))
            return *std::move(plain);
    }
    return pathText(nativePath(url));
}

QUrl fileURL(const QByteArray& path)
{
    if (isValidUtf8(path))
        return QUrl::fromLocalFile(QString::fromUtf8(path));
    // These characters are the ones QUrl::fromLocalFile leaves as they are,
    // so a URL made here equals one Qt makes of the same spelling.
    const QByteArray encoded = path.toPercentEncoding("/!$&'()*+,;=:@[]~");
    return QUrl::fromEncoded((path.startsWith('/') ? "file://" : "file:") + encoded);
}

QUrl fileURL(const QString& pathText)
{
    return fileURL(nativePath(pathText));
}

QUrl fileURL(const QByteArray& path, const QString& pathText)
{
    // An absolute path of UTF-8 with no host is the scheme and the path
    // text, which is what QUrl::fromLocalFile makes of it, less its checks
    // for the separators and drives of other systems.
    if (!path.startsWith('/') || path.startsWith("//") || !isValidUtf8(path))
        return fileURL(path);
    // Made afresh, not copied from a shared template: every worker of a
    // listing would count references on the template's one cache line.
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // Decoded text has its "%" (and brackets) escaped first; text without
    // them is taken as it stands, without that pass.
    const bool plain = std::none_of(pathText.cbegin(), pathText.cend(), [](QChar unit) {
        return unit == u'%' || unit == u'[' || unit == u']';
    });
    url.setPath(pathText, plain ? QUrl::TolerantMode : QUrl::DecodedMode);
    return url;
}

QString displayText(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

QString displayText(QByteArrayView bytes, const QString& pathText)
{
    // Path text escapes exactly the bytes that are not UTF-8, into units no
    // UTF-8 text decodes to.
    const bool escaped = std::any_of(pathText.cbegin(), pathText.cend(),
                                     [](QChar unit) { return isEscape(unit.unicode()); });
    return escaped ? displayText(bytes) : pathText;
}

} // namespace tarnwick
