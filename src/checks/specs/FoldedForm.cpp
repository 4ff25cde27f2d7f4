#include "checks/specs/FoldedForm.h"

#include "platform/text/TextFolding.h"

#include <QHash>

#include <algorithm>

namespace tarnwick::SpecSheet {

QString foldedForm(const QString& text)
{
    // A cell is folded to learn whether it states anything and again by
    // the reader of its column: each thread keeps the last text it folded
    // (sharing it, not copying it) and that text's form.
    thread_local QString lastText;
    thread_local QString lastForm;
    if (text.size() == lastText.size() && text == lastText)
        return lastForm;
    // ASCII folds by lowering alone. Beyond it folding takes ICU's
    // normalizer, while the cells of a column repeat down a sheet and every
    // reader folds them: each thread remembers the forms it made lately.
    QString form;
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        form = foldedForMatching(text).trimmed();
    } else {
        constexpr qsizetype kRemembered = 4096;
        thread_local QHash<QString, QString> remembered;
        if (const auto found = remembered.constFind(text); found != remembered.cend()) {
            form = *found;
        } else {
            if (remembered.size() >= kRemembered)
                remembered.clear();
            form = foldedForMatching(text).toLower().trimmed();
            remembered.insert(text, form);
        }
    }
    // A text over memory it does not own (fromRawData) is copied, as that
    // memory may go before the next call.
    lastText = text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
    lastForm = form;
    return form;
}

} // namespace tarnwick::SpecSheet
