#pragma once

#include <QString>

namespace tarnwick {

// `relative` below the remote folder `base` ("/home/ann/" and "x" give
// "/home/ann/x", "/" and "x" give "/x", "" and "x" give "x"); "." and ".."
// are kept as they are.
QString remotePath(const QString& base, const QString& relative);

} // namespace tarnwick
