#include "core/files/FieldValues.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/files/NativePath.h"
#include "platform/files/PlistAttributes.h"

#include <QVariantMap>

namespace tarnwick {

QHash<QString, QString> fieldValues(const QString& path)
{
    QHash<QString, QString> values;
    const std::optional<QVariant> stored = readPlistXattr(path, QLatin1StringView(kFieldValuesAttribute));
    if (!stored || stored->typeId() != QMetaType::QVariantMap)
        return values;
    const QVariantMap map = stored->toMap();
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        if (entry.value().typeId() == QMetaType::QString)
            values.insert(entry.key(), entry.value().toString());
    }
    return values;
}

std::optional<QString> fieldValue(const QString& fieldID, const QUrl& file)
{
    const QHash<QString, QString> values = fieldValues(localPath(file));
    const auto found = values.constFind(fieldID);
    return found == values.cend() ? std::nullopt : std::optional(*found);
}

bool setFieldValue(const QString& value, const QString& fieldID, const QUrl& file)
{
    const QString path = localPath(file);
    const QHash<QString, QString> values = fieldValues(path);
    QVariantMap stored;
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
        stored.insert(entry.key(), entry.value());
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        stored.remove(fieldID);
    else
        stored.insert(fieldID, trimmed);
    if (stored.isEmpty())
        return removeXattr(QLatin1StringView(kFieldValuesAttribute), path);
    return writePlistXattr(stored, QLatin1StringView(kFieldValuesAttribute), path);
}

} // namespace tarnwick
