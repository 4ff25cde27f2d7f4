#include "fonts/library/FontLibraryState.h"

#include "platform/store/JsonFile.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QStringList paths(const QJsonValue& value)
{
    QStringList found;
    for (const QJsonValue& path : value.toArray())
        if (path.isString())
            found.append(path.toString());
    return found;
}

} // namespace

FontLibraryState FontLibraryState::read(const QString& path)
{
    const QJsonObject object = JsonFile(path, u".bad-"_s).load().document.object();
    return {paths(object.value(u"files"_s)), paths(object.value(u"folders"_s)),
            paths(object.value(u"activated"_s))};
}

void FontLibraryState::save(const QString& path) const
{
    JsonFile(path, u".bad-"_s)
        .save(QJsonDocument(QJsonObject{{u"files"_s, QJsonArray::fromStringList(files)},
                                        {u"folders"_s, QJsonArray::fromStringList(folders)},
                                        {u"activated"_s, QJsonArray::fromStringList(activated)}}));
}

} // namespace tarnwick
