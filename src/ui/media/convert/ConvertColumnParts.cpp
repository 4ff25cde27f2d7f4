/*
 * Supplies the standard set of part factories, each of which makes a new widget from the model and
 * the layout flags it is given.
 */
#include "ui/media/convert/ConvertColumnParts.h"

#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertDestinationCard.h"
#include "ui/media/convert/ConvertOutputControls.h"
#include "ui/media/convert/ConvertRunStatus.h"

namespace tarnwick {

ConvertColumnParts ConvertColumnParts::standard()
{
    // The run status is built from the model's job alone and ignores both flags.
    return {
        .outputControls = [](ConvertSheetModel& model, bool compact, bool narrow) -> QWidget* {
            return new ConvertOutputControls(model, compact, narrow);
        },
        .destinationCard = [](ConvertSheetModel& model, bool compact, bool narrow) -> QWidget* {
            return new ConvertDestinationCard(model, compact, narrow);
        },
        .runStatus = [](ConvertSheetModel& model, bool, bool) -> QWidget* { return new ConvertRunStatus(model.job()); },
    };
}

} // namespace tarnwick
