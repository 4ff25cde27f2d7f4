#include "checks/specs/FoldedForm.h"

#include "platform/text/TextFolding.h"

#include <QHash>

namespace tarnwick::SpecSheet {

QString foldedForm(QStringView text)
{
    // The cells of a column repeat down a sheet and every reader folds
    // them: each thread remembers the forms it made lately, as folding
    // beyond ASCII takes ICU's normalizer.
    constexpr qsizetype kRemembered = 4096;
    thread_local QHash<QString, QString> remembered;
    const QString key = text.toString();
    if (const auto found = remembered.constFind(key); found != remembered.cend())
        return *found;
    if (remembered.size() >= kRemembered)
        remembered.clear();
    QString form = foldedForMatching(text).toLower().trimmed();
    remembered.insert(key, form);
    return form;
}

} // namespace tarnwick::SpecSheet
