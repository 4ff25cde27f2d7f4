#include "remote/lucidlink/LucidLinkRecords.h"

#include "core/files/ResolvedPath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tarnwick::LucidLink {
namespace {

std::optional<int> decimal(const QString& field)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(field).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<Instance> Instance::fromLine(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
    if (fields.size() < 3 || !decimal(fields[0]))
        return std::nullopt;
    const std::optional<int> port = decimal(fields[2]);
    if (!port)
        return std::nullopt;
    return Instance{fields[0], fields[1], *port};
}

std::optional<Entry> Entry::fromJson(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QString id = object.value(QStringLiteral("id")).toString();
    if (!object.value(QStringLiteral("id")).isString() || id.isEmpty())
        return std::nullopt;
    return Entry{id, object.value(QStringLiteral("path")).toString(),
                 object.value(QStringLiteral("type")).toString() == QStringLiteral("directory")};
}

QList<Instance> instancesFromListing(const QString& output)
{
    QList<Instance> instances;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (std::optional<Instance> instance = Instance::fromLine(line))
            instances.append(*instance);
    }
    return instances;
}

QString link(const QString& filespace, const QString& id, const QString& name)
{
    static const QByteArray kept = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString encoded;
    for (const char byte : name.toUtf8()) {
        if (kept.contains(byte))
            encoded += QLatin1Char(byte);
        else
            encoded += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("lucid://") + filespace + QStringLiteral("/file/") + id + u'/' + encoded;
}

std::optional<LinkParts> parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^lucid://([^/\s]+)/file/([0-9]+:[0-9]+)(?:/\S*)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return LinkParts{match.captured(1), match.captured(2)};
}

QString relativePath(const QUrl& file, const QUrl& mountPoint)
{
    QString path = standardizedPath(file);
    const QString mount = standardizedPath(mountPoint);
    if (mount != QStringLiteral("/") && (path == mount || path.startsWith(mount + u'/')))
        path = path.sliced(mount.size());
    return path.startsWith(u'/') ? path : u'/' + path;
}

QList<Instance> candidates(const QUrl& mountPoint, const QList<Instance>& instances,
                           const QHash<QString, QString>& mountPoints)
{
    if (instances.size() < 2)
        return instances;
    const QString mount = standardizedPath(mountPoint);
    QList<Instance> matching;
    for (const Instance& instance : instances) {
        if (mountPoints.value(instance.id) == mount)
            matching.append(instance);
    }
    if (!matching.isEmpty() || !mountPoints.isEmpty())
        return matching;
    return instances;
}

QString queryValue(const QString& value)
{
    // The URL-query characters, less the five that would end or split one.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!$'()*,;:@/"));
}

} // namespace tarnwick::LucidLink
