/*
 * Turns an error number into text through Qt's platform lookup.
 */
#include "platform/PosixError.h"

#include <QtGlobal>

namespace tarnwick {

QString errorReason(int code)
{
    return qt_error_string(code);
}

} // namespace tarnwick
