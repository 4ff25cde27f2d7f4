#pragma once

#include <QWidget>

class QLineEdit;

namespace tarnwick {

class SettingsWindow;

// The search field over the settings window's section list: a magnifying
// glass and a plain field with the placeholder "Search", on the raised
// surface in a rounded rectangle of the control radius with a 1-point
// stroke. Typing changes the model's query at once; there is no clear
// button and Return does nothing. A query set elsewhere shows in it.
// Main thread.
class SettingsSearchField : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSearchField(SettingsWindow& model, QWidget* parent = nullptr);

    QLineEdit& field() const { return *field_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    SettingsWindow& model_;
    QLineEdit* field_;
};

} // namespace tarnwick
