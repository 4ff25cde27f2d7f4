/*
 * Builds the icon from a resource path anew at each call.
 */
#include "app/ProgramIcon.h"

namespace tarnwick {

QIcon programIcon() { return QIcon(QStringLiteral(":/icons/tarnwick.svg")); }

} // namespace tarnwick
