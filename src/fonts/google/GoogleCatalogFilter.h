#pragma once

#include "fonts/google/GoogleFamily.h"

#include <QList>
#include <QString>

namespace tarnwick {

// The catalogue families the Google section shows, in catalogue order: the
// category must match exactly (empty: every category), and the search text,
// trimmed of spaces and tabs, must stand in the family name, case ignored.
// Designers, variants and popularity are not searched.
QList<GoogleFamily> visibleGoogleFamilies(const QList<GoogleFamily>& catalog, const QString& query,
                                          const QString& category);

} // namespace tarnwick
