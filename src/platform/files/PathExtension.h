#pragma once

#include <QStringView>

namespace tarnwick {

// pathExtension as a view into the name, for tests of a name that make no
// string.
QStringView pathExtensionView(QStringView fileName);

} // namespace tarnwick
