#pragma once

#include <QWidget>

namespace tarnwick {

// Content set under the controls of a tool form's rows, such as a hint or
// a secondary control: indented by the rows' label column and spacing (68
// points) so it starts where their controls start, and not at all where
// the form is compact and the rows are stacked. Follows FormCompactKey like
// FormRow. Takes the content. Main thread.
class FormIndent : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIndent = 68;

    explicit FormIndent(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    int indent() const;

private:
    void relayout();

    QWidget* content_;
};

} // namespace tarnwick
