#pragma once

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Agent {

class StepBranches;

// The run's branches of share and copy_link. Neither changes a file.
//
// - share hands every input, in order, to the tools' sharer with the
//   step's destination as the planner gave it (absent: the share shelf's
//   own), awaited once. An accepted share's sentence is the line, and the
//   inputs become the result and are handed on; a refusal's sentence, or
//   "Sharing isn't available here." without a sharer, is a failure, the
//   result stays and an empty list is handed on.
// - copy_link reuses the preview's link lines when none of them is a bare
//   path and they cover exactly the inputs (by path key); otherwise it asks
//   the tools' LucidLink lookup once and chooses the lines again. Every
//   line goes to the clipboard, one a line; the report gets "Copied to the
//   clipboard — nothing was uploaded:", the first ten lines and "…and N
//   more". The inputs are handed on, and become the result when there
//   were lines to copy.
void addShareBranches(StepBranches& table);

// Where the LucidLink filespace holding a file is mounted, for the
// copy_link step's choice of lines; the real volumes by default.
struct LucidMounts {
    std::function<std::optional<QUrl>(const QUrl&)> mountPoint;

    static LucidMounts standard();
};

} // namespace tarnwick::Agent
