/*
 * Turns the messages of the file phase into bytes and back: the answer as compact JSON, the binary
 * payloads through two helpers driven by field widths. Both readers return none rather than a
 * partial result. The packed bytes carry no widths, so writer and reader must name the same widths
 * in the same order.
 */
#include "remote/transfers/FilePayloads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <numeric>

namespace tarnwick::DirectTransfer {

QByteArray answerJson(const Answer& answer)
{
    QJsonArray have;
    for (qint64 bytes : answer.have)
        have.append(bytes);
    return QJsonDocument(QJsonObject{{"accept", answer.accept}, {"have", have}}).toJson(QJsonDocument::Compact);
}

std::optional<Answer> answerFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue accept = document.object().value("accept");
    const QJsonValue have = document.object().value("have");
    if (!accept.isBool() || !have.isArray())
        return std::nullopt;
    Answer answer{accept.toBool(), {}};
    // One bad element refuses the whole answer. `toInteger` gives 0 for a number with a fraction,
    // so 1.5 is compared with 0 and refused, while 3.0 equals 3 and is kept.
    for (const QJsonValue& value : have.toArray()) {
        // JSON numbers arrive as doubles; a byte count is a whole number.
        if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
            return std::nullopt;
        answer.have.append(value.toInteger());
    }
    return answer;
}

QByteArray packFields(const QList<std::pair<quint64, int>>& fields, QByteArrayView body)
{
    const qsizetype widths = std::accumulate(fields.begin(), fields.end(), qsizetype(0),
                                             [](qsizetype sum, const auto& field) { return sum + field.second; });
    QByteArray packed;
    packed.reserve(widths + body.size());
    // The value 258 in width 2 gives 0x01 at shift 8, then 0x02 at shift 0. Bytes above the width
    // are dropped without notice: in width 1 the same value becomes 2.
    for (const auto& [value, width] : fields)
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            packed.append(char((value >> shift) & 0xff));
    packed.append(body);
    return packed;
}

std::optional<QList<qint64>> readFields(QByteArrayView payload, const QList<int>& widths)
{
    // This one check covers all the fields; the loop below indexes the payload without looking at
    // its size again.
    if (payload.size() < std::accumulate(widths.begin(), widths.end(), qsizetype(0)))
        return std::nullopt;
    QList<qint64> values;
    values.reserve(widths.size());
    qsizetype at = 0;
    for (int width : widths) {
        quint64 value = 0;
        // The bytes 01 02 give 1, then 1 * 256 + 2 = 258. Without the `quint8` cast a byte such as
        // 0xff could be sign-extended where `char` is signed, and set all the higher bits.
        for (int index = 0; index < width; ++index)
            value = (value << 8) | quint8(payload[at++]);
        values.append(qint64(value));
    }
    return values;
}

} // namespace tarnwick::DirectTransfer
