/*
 * Reads a server's certificate by running openssl twice and picking the results out of its text
 * output. The first run connects to the server and yields a PEM block; the second is fed that
 * block and prints the fields, the fingerprint and the public key. `parse` then gathers these with
 * `field` and `pinKeyIn`, and hands back either a complete certificate or none. Both runs are
 * timed from one common start.
 */
#include "remote/servers/ServerCertificate.h"

#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"
#include "remote/servers/RemoteError.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace tarnwick {
namespace {

// Splits at each kind of line break the pattern lists. Empty parts are dropped, so "\r\n" counts
// as one break and blank lines never reach the callers, which count lines or look at how they
// begin.
QStringList lines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

// Checks the characters and that at most two "=" stand at the end, not the length. An empty text
// passes; `pinKeyIn` turns that away after decoding.
bool standardBase64(const QString& text)
{
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    return alphabet.match(text).hasMatch();
}

} // namespace

QStringList ServerCertificate::clientArguments(const QString& host, int port, bool implicitTLS)
{
    // The colons of an IPv6 address would run into the one before the port: "::1" with port 990
    // becomes "[::1]:990".
    const QString address = host.contains(u':') ? u'[' + host + u']' : host;
    QStringList arguments{QStringLiteral("s_client"), QStringLiteral("-connect"),
                          address + u':' + QString::number(port)};
    if (!implicitTLS)
        arguments << QStringLiteral("-starttls") << QStringLiteral("ftp");
    if (!host.isEmpty() && host.front().isLetter())
        arguments << QStringLiteral("-servername") << host;
    return arguments;
}

std::optional<QString> ServerCertificate::pemBlock(const QString& text, const QString& label)
{
    const QString begin = QStringLiteral("-----BEGIN ") + label + QStringLiteral("-----");
    const QString end = QStringLiteral("-----END ") + label + QStringLiteral("-----");
    const qsizetype start = text.indexOf(begin);
    if (start < 0)
        return std::nullopt;
    // The search starts behind the BEGIN marker, so an END marker that stands earlier in the text
    // is not paired with it.
    const qsizetype stop = text.indexOf(end, start + begin.size());
    if (stop < 0)
        return std::nullopt;
    return text.mid(start, stop + end.size() - start);
}

std::optional<QString> ServerCertificate::pinKeyIn(const QString& text)
{
    const std::optional<QString> block = pemBlock(text, QStringLiteral("PUBLIC KEY"));
    if (!block)
        return std::nullopt;
    QStringList body = lines(*block);
    // A usable block has at least three lines: the BEGIN marker, one line of Base64 and the END
    // marker. The first and last are then removed, which this count makes possible without
    // emptying the list.
    if (body.size() < 3)
        return std::nullopt;
    body.removeFirst();
    body.removeLast();
    const QString joined = body.join(QString());
    if (!standardBase64(joined))
        return std::nullopt;
    // The key's text is decoded first, so the digest covers its bytes and does not depend on how
    // the lines were wrapped. A SHA-256 digest has 32 bytes, so the answer has 44 characters, the
    // last of them "=".
    const auto decoded = QByteArray::fromBase64Encoding(joined.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(QCryptographicHash::hash(decoded.decoded, QCryptographicHash::Sha256).toBase64());
}

std::optional<QString> ServerCertificate::field(const QString& prefix, const QString& text)
{
    const QString low = prefix.toLower();
    for (const QString& line : lines(text)) {
        const qsizetype equals = line.indexOf(u'=');
        // The prefixes `parse` passes end in "=" themselves, so the value begins right behind
        // them. Later equals signs stay in it: "subject=CN = example" gives "CN = example".
        // Ignoring case lets "SHA256 Fingerprint=" match as well as "sha256 Fingerprint=".
        if (equals >= 0 && line.toLower().startsWith(low))
            return trimmedOfSpacesAndTabs(line.mid(equals + 1));
    }
    return std::nullopt;
}

std::optional<ServerCertificate> ServerCertificate::parse(const QString& text)
{
    const auto subject = field(QStringLiteral("subject="), text);
    const auto issuer = field(QStringLiteral("issuer="), text);
    const auto notBefore = field(QStringLiteral("notBefore="), text);
    const auto notAfter = field(QStringLiteral("notAfter="), text);
    const auto fingerprint = field(QStringLiteral("sha256 Fingerprint="), text);
    // Subject, issuer and dates need only be present and may be empty; the fingerprint must also
    // have a value.
    if (!subject || !issuer || !notBefore || !notAfter || !fingerprint || fingerprint->isEmpty())
        return std::nullopt;
    const std::optional<QString> key = pinKeyIn(text);
    if (!key)
        return std::nullopt;
    return ServerCertificate{*subject, *issuer, *notBefore, *notAfter, fingerprint->toUpper(), *key};
}

ServerCertificate ServerCertificate::read(const QString& host, std::optional<int> port, bool implicitTLS,
                                          const QString& openssl, double timeout)
{
    const int connected = port.value_or(implicitTLS ? 990 : 21);
    QElapsedTimer started;
    started.start();
    // Makes a stop test that turns true once that many seconds have passed since `started`. It
    // refers to the local timer, so it must not outlive this call. With a timeout of 10, the
    // handshake is stopped after 10 seconds and the decoder at 15; a handshake done after 2 leaves
    // the decoder 13.
    const auto after = [&started](double seconds) {
        return [&started, seconds] { return double(started.elapsed()) / 1000.0 > seconds; };
    };
    ProcessRunner::Options client;
    client.shouldStop = after(timeout);
    // Whatever a server sends, a certificate never needs more.
    client.outputLimit = qsizetype(4) << 20;
    const ProcessRunner::Result handshake =
        ProcessRunner::run(openssl, clientArguments(host, connected, implicitTLS), client);
    // The output decides here, not the exit status: the first certificate block in it is the one
    // that gets decoded and shown.
    const std::optional<QString> certificate = pemBlock(handshake.outputText(), QStringLiteral("CERTIFICATE"));
    if (!certificate)
        throw RemoteError::unreachable(host);

    ProcessRunner::Options decoder;
    decoder.input = certificate->toUtf8();
    decoder.shouldStop = after(timeout + 5);
    decoder.outputLimit = qsizetype(1) << 20;
    const ProcessRunner::Result fields = ProcessRunner::run(
        openssl,
        {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-subject"), QStringLiteral("-issuer"),
         QStringLiteral("-startdate"), QStringLiteral("-enddate"), QStringLiteral("-fingerprint"),
         QStringLiteral("-sha256"), QStringLiteral("-pubkey")},
        decoder);
    std::optional<ServerCertificate> read = parse(fields.outputText());
    if (!read)
        throw RemoteError::failed(localized(QStringLiteral("Couldn’t read the certificate of %1.")).arg(host));
    return *read;
}

QString ServerCertificate::summary() const
{
    // All five values go into one `arg` call, which fills the places in a single pass. With
    // chained calls, a "%2" inside a subject chosen by the server would be taken for a place to
    // fill.
    return localized(QStringLiteral("Issued to: %1\nIssued by: %2\nValid: %3 – %4\nSHA-256 fingerprint:\n%5"))
        .arg(subject, issuer, notBefore, notAfter, fingerprint);
}

} // namespace tarnwick
