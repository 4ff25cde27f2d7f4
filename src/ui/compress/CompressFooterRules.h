#pragma once

#include "media/compress/CompressSheetModel.h"

#include <QString>

// What the "Reduce File Size" tool's footer says and allows, shared by its
// deck and its sheet. Main thread.
namespace tarnwick::CompressSheet {

// "Reduce image", "Reduce video", "Reduce PDF", "Reduce file" for one file;
// "Reduce 3 images" (… videos, PDFs, files) for any other count, 0 too.
// Localised.
QString footerTitle(Group group, qsizetype count);
// A run can start: no job running, files in the group, and a destination
// that takes them.
bool canRun(const CompressSheetModel& sheet);
// The button that leaves the tool: "Close" once a copy was made, else
// "Cancel". Localised.
QString dismissTitle(const CompressionJob& job);
// The line beside it before any result: "Original goes to the Trash" when
// replacing, else "Original stays untouched". Localised.
QString footerHint(Destination destination);

} // namespace tarnwick::CompressSheet
