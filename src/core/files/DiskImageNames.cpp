/*
 * Looks up the lower-cased extension in a set built on the first call, so its entries must be
 * lower case and without a dot.
 */
#include "core/files/DiskImageNames.h"

#include "platform/files/LowerName.h"

#include <QSet>
#include <QString>

using namespace Qt::StringLiterals;

namespace tarnwick::DiskImageNames {

bool isDiskImageName(QStringView fileName)
{
    static const QSet<QString> extensions{u"dmg"_s, u"iso"_s,  u"sparseimage"_s, u"sparsebundle"_s,
                                          u"img"_s, u"cdr"_s, u"toast"_s};
    return extensions.contains(LowerName(fileName).extension());
}

} // namespace tarnwick::DiskImageNames
