#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarnwick {

// The description an ICC colour profile carries ("sRGB IEC61966-2.1",
// "Display P3", "U.S. Web Coated (SWOP) v2"), read with lcms2 for profiles
// of every colour space; none for data that is no profile and for a profile
// without a description. Any thread.
std::optional<QString> iccProfileName(QByteArrayView profile);

} // namespace tarnwick
