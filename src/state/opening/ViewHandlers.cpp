/*
 * Constructs the holder with its handlers empty; each stays so until its setter is called.
 */
#include "state/opening/ViewHandlers.h"

namespace tarnwick {

ViewHandlers::ViewHandlers(QObject* parent) : QObject(parent) {}

} // namespace tarnwick
