#pragma once

#include "core/fileops/FileOpsCopyMove.h"

#include <QString>

#include <optional>

// The text of the "Kept both" notice a transfer posts when items arrived under
// a new name because theirs was taken.
namespace tarnwick::FileOps {

// One pair names both names; several give their count and the first three new
// names, with "…" when there are more. None when nothing was renamed.
std::optional<QString> keptBothSummary(const Renames& renames);

} // namespace tarnwick::FileOps
