/*
 * Turns texts into the bytes of form bodies and name headers, both through one encoder that
 * differs only in the characters it is told to keep.
 */
#include "remote/uschovna/ReduvadaForm.h"

#include <unicode/uchar.h>

namespace tarnwick::Reduvada {

QByteArray percentEncoded(const QString& text, QByteArrayView kept)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char32_t point : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&point, 1).toUtf8();
        // A letter such as "é" goes out as its two raw UTF-8 bytes, while "€", a symbol, becomes
        // "%E2%82%AC".
        const bool plain = (U_GET_GC_MASK(UChar32(point)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0
                           || (point < 0x80 && kept.contains(char(point)));
        if (plain) {
            encoded += bytes;
            continue;
        }
        for (const char byte : bytes) {
            encoded += '%';
            encoded += kHex[(uchar(byte) >> 4) & 0xF];
            encoded += kHex[uchar(byte) & 0xF];
        }
    }
    return encoded;
}

QByteArray formBody(const Fields& fields)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : fields) {
        QByteArray pair = percentEncoded(name, "-_.*") + '=' + percentEncoded(value, "-_.*");
        // By now a typed "+" is "%2B" and a typed "%" is "%25", so this swap can only meet encoded
        // spaces.
        pairs.append(pair.replace("%20", "+"));
    }
    return pairs.join('&');
}

QByteArray nameHeader(const QString& name) { return percentEncoded(name, "-_.!~*'()"); }

} // namespace tarnwick::Reduvada
