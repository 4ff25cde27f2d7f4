#pragma once

#include <QLineEdit>

namespace tarnwick {

// The one-line text field of sheets and settings: no bezel of the system,
// content font 13 (monospaced 12 for paths, commands and keys), padded 8
// left and right and 5 above and below, on the raised surface in a rounded
// rectangle of the control radius with a 1-point stroke. While it is empty
// it shows its prompt at its leading edge: content font 13 even in a
// monospaced field, tracked, in the dim text colour at 70 %; the prompt is
// shown as given (callers localize) and takes no clicks of its own.
// Colours,
// fonts and radius are the current theme's. Main thread.
class SheetTextField : public QLineEdit {
    Q_OBJECT
public:
    // The prompt's distance from either side.
    static constexpr int kPromptInset = 8;

    SheetTextField(const QString& prompt, bool monospaced, QWidget* parent = nullptr);

    const QString& prompt() const { return prompt_; }
    void setPrompt(const QString& prompt)
    {
        prompt_ = prompt;
        update();
    }
    bool isMonospaced() const { return monospaced_; }
    // Whether the prompt shows now, and in which font and colour.
    bool showsPrompt() const { return text().isEmpty(); }
    static QFont promptFont();
    // The width that shows the whole prompt between its margins.
    int promptWidth() const;
    static QColor promptInk();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QString prompt_;
    bool monospaced_;
};

} // namespace tarnwick
