#pragma once

#include "core/files/FieldSchema.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

namespace tarnwick {

// What a choice field's popover holds: one pill per choice of the field,
// in the schema's order and in the choice's colour, then, only while the
// file has a value, a divider and "Clear". A click hands the choice's name
// to `pick`, "Clear" an empty text; nothing asks for confirmation.
// Main thread.
class FieldChoicePicker : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(const QString&)>;

    FieldChoicePicker(const FieldDefinition& field, const QString& value, Pick pick, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& choiceButtons() const { return choices_; }
    // None while the file has no value.
    QAbstractButton* clearButton() const { return clear_; }

private:
    QList<QAbstractButton*> choices_;
    QAbstractButton* clear_ = nullptr;
};

} // namespace tarnwick
