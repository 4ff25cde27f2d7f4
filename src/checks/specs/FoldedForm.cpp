#include "checks/specs/FoldedForm.h"

#include "platform/text/TextFolding.h"

namespace tarnwick::SpecSheet {

QString foldedForm(QStringView text)
{
    return foldedForMatching(text).toLower().trimmed();
}

} // namespace tarnwick::SpecSheet
