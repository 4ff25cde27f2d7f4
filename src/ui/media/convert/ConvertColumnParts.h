#pragma once

#include <QWidget>

#include <functional>

namespace tarnwick {

class ConvertSheetModel;

// The pieces of the convert view that other widgets supply, each made from
// the view's model and its layout flags: the output block's format controls
// with the current group's options, the destination card, and the footer's
// result line of a finished run. Each part follows the model by itself; the
// column makes it again when the flags change. An empty part leaves its
// place out.
struct ConvertColumnParts {
    using Part = std::function<QWidget*(ConvertSheetModel& model, bool compact, bool narrow)>;

    Part outputControls;
    Part destinationCard;
    Part runStatus;

    // The parts the program's convert view is made with.
    static ConvertColumnParts standard();
};

} // namespace tarnwick
