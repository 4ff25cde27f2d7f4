/*
 * Finds no subject in any bitmap, so callers get none.
 */
#include "media/photo/SubjectMasker.h"

namespace tarnwick {

std::optional<QImage> SubjectMasker::mask(const QImage&) const
{
    return std::nullopt;
}

} // namespace tarnwick
