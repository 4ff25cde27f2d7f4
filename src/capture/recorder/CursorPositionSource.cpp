/*
 * Reads the pointer's position from QCursor, in Qt's global desktop coordinates.
 */
#include "capture/recorder/CursorPositionSource.h"

#include <QCursor>

namespace tarnwick {

QPointF CursorPositionSource::position() { return QCursor::pos(); }

} // namespace tarnwick
