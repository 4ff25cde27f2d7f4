#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;

namespace tarnwick {

class ThemedMenu;
class ThemedPicker;

// One value picked from a short list of options, shown in the first of
// three forms that fits the width it is given: every option at once (a
// row of segment buttons, or radio buttons one under another), else a
// themed picker at its natural width, else that picker stretched to the
// whole width.
//
// Contract:
// - The form is chosen at every layout by the candidates' ideal widths
//   (sizeHint) against the width given, in the order above; heights play
//   no part. Only the chosen form is shown and takes input; the others are
//   hidden.
// - The choice asks for the first form's ideal width and can be laid out
//   as narrow as the stretched picker's least width; it is as tall as the
//   form shown.
// - Every form reads the value through `selection` and writes the picked
//   option's value through it, so a change of form keeps the choice. The
//   binding tells nothing back: an owner that changes the value itself
//   calls `refresh`.
// - Titles are passed in English; the segment and radio titles are looked
//   up again each time the choice is shown, the pickers localise theirs as
//   they draw.
// - The segment and radio buttons take the theme's text, raised and accent
//   colours.
// Main thread.
class AdaptiveChoice : public QWidget {
    Q_OBJECT
public:
    enum class Wide { segmented, radio };
    enum class Form { allOptions, picker, stretchedPicker };
    struct Option {
        QVariant value;
        QString title;
    };
    struct Binding {
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
    };

    AdaptiveChoice(Binding selection, QList<Option> options, Wide wide, QWidget* parent = nullptr);
    AdaptiveChoice(Binding selection, QList<Option> options, Wide wide, ThemedMenu& menu, QWidget* parent = nullptr);

    Form form() const { return form_; }
    Wide wide() const { return wide_; }
    // The segment or radio buttons, one per option in order.
    QList<QAbstractButton*> buttons() const;
    ThemedPicker& picker() const { return *picker_; }
    ThemedPicker& stretchedPicker() const { return *stretched_; }
    // The form that shows every option.
    QWidget& allOptions() const { return *allOptions_; }

    // Shows the value the binding holds now.
    void refresh();
    // A new title for the option at `index` (a label that names a setting
    // shown elsewhere); the values and their order stay.
    void setTitle(int index, const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void pick(const QVariant& value);
    void restyle();
    void relocalize();
    void choose();
    QWidget& shown() const;

    Binding selection_;
    QList<Option> options_;
    Wide wide_;
    QWidget* allOptions_;
    QButtonGroup* group_;
    ThemedPicker* picker_;
    ThemedPicker* stretched_;
    Form form_ = Form::allOptions;
};

} // namespace tarnwick
