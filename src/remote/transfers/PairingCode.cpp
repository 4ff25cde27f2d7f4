/*
 * Makes pairing codes, reads typed ones back and derives two values from them. The digests take
 * the code exactly as given, so a written or typed code must pass through `normalizedPairingCode`
 * first, or the two sides get different values.
 */
#include "remote/transfers/PairingCode.h"

#include "remote/transfers/TransferLabels.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>

namespace tarnwick::DirectTransfer {

namespace {

// Built from a C string, the view leaves out the closing NUL, so its size is the 31 symbols.
constexpr std::string_view kAlphabet(pairingAlphabet);
constexpr int kGroup = 4;
// The largest multiple of the alphabet's size below 256: bytes at or above
// it are drawn again, so that every symbol is equally likely.
constexpr unsigned kUsableBytes = 256 - 256 % kAlphabet.size();

// 256 % 31 is 8, so bytes 0 to 247 are used, 8 for each symbol, and 248 to 255 are drawn again.
int randomSymbol()
{
    for (;;) {
        unsigned char byte = 0;
        if (RAND_bytes(&byte, 1) != 1)
            throw std::runtime_error("the secure random source failed");
        if (byte < kUsableBytes)
            return int(byte % kAlphabet.size());
    }
}

// The label in front makes the room id and the secret differ for one code.
QByteArray digest(const char* label, const QString& code)
{
    return QCryptographicHash::hash(QByteArray(label) + code.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

QString makePairingCode()
{
    QString code;
    for (int index = 0; index < kPairingSymbols; ++index) {
        // Dashes go before symbols 4, 8 and 12, counted from 0, giving 19 characters.
        if (index > 0 && index % kGroup == 0)
            code += u'-';
        code += QLatin1Char(kAlphabet[randomSymbol()]);
    }
    return code;
}

std::optional<QString> normalizedPairingCode(const QString& text)
{
    const QString upper = text.toUpper();
    QString symbols;
    for (const QChar character : upper) {
        // The range check must come before the cast to `char`, which could cut U+0141 down to 0x41
        // and take it for "A".
        if (character.unicode() < 128 && kAlphabet.find(char(character.unicode())) != std::string_view::npos)
            symbols += character;
        else if (character != u'-' && !character.isSpace())
            return std::nullopt;
    }
    if (symbols.size() != kPairingSymbols)
        return std::nullopt;
    return symbols;
}

QString relayRoomID(const QString& code)
{
    return QString::fromLatin1(digest(Labels::kRoom, code).first(16).toHex());
}

QByteArray codeSecret(const QString& code)
{
    return digest(Labels::kCodeSecret, code);
}

} // namespace tarnwick::DirectTransfer
