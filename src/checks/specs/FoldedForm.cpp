#include "checks/specs/FoldedForm.h"

#include "platform/text/TextFolding.h"

#include <QHash>

#include <algorithm>

namespace tarnwick::SpecSheet {

QString foldedForm(QStringView text)
{
    // ASCII folds by lowering alone. Beyond it folding takes ICU's
    // normalizer, while the cells of a column repeat down a sheet and every
    // reader folds them: each thread remembers the forms it made lately.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return foldedForMatching(text).trimmed();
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
