#include "core/files/DiskImageNames.h"

#include "platform/files/FileResources.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick::DiskImageNames {

bool isDiskImageName(const QString& fileName)
{
    static const QSet<QString> extensions{u"dmg"_s, u"iso"_s,  u"sparseimage"_s, u"sparsebundle"_s,
                                          u"img"_s, u"cdr"_s, u"toast"_s};
    return extensions.contains(pathExtension(fileName).toLower());
}

} // namespace tarnwick::DiskImageNames
