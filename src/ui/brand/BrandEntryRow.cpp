#include "ui/brand/BrandEntryRow.h"

#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/ReturnInField.h"
#include "ui/kit/SheetTextField.h"

#include <QAbstractButton>

namespace tarnwick {

void followEntry(SheetTextField& field, QAbstractButton& add, BrandGuardianState& state,
                 const QString& (BrandGuardianState::*text)() const,
                 void (BrandGuardianState::*setText)(const QString&), void (BrandGuardianState::*changed)(),
                 std::function<void()> action)
{
    field.setText((state.*text)());
    QObject::connect(&field, &QLineEdit::textEdited, &state,
                     [&state, setText](const QString& typed) { (state.*setText)(typed); });
    // Only a change from elsewhere is written back: setting the text the
    // field already holds would move its cursor to the end.
    QObject::connect(&state, changed, &field, [&field, &state, text] {
        if (field.text() != (state.*text)())
            field.setText((state.*text)());
    });
    onReturnInField(field, action);
    QObject::connect(&add, &QAbstractButton::clicked, &field, [&field, action] {
        action();
        field.setFocus();
    });
}

} // namespace tarnwick
