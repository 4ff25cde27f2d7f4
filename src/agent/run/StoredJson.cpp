#include "agent/run/StoredJson.h"

namespace tarnwick::Agent {

QString storedDate(const QDateTime& date) { return date.toUTC().toString(Qt::ISODate); }

std::optional<QDateTime> readStoredDate(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // The file keeps whole seconds; a fraction written by another writer
    // goes the same way.
    date = date.toUTC();
    date.setTime(QTime(date.time().hour(), date.time().minute(), date.time().second()));
    return date;
}

QByteArray storedJson(const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    // Outside strings JSON has no "/", so every one of them is inside one.
    return document.toJson(format).replace("/", "\\/");
}

} // namespace tarnwick::Agent
