#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace tarnwick {

// The words of a visual search: a plain text field in the content font
// that grows from `minLines` to `maxLines` lines as the text wraps (a
// single line when both are 1), with a placeholder drawn over its top
// leading corner only while it holds no text at all (a lone space hides
// it). Return runs `submit`; Shift+Return breaks the line where there is
// more than one. Main thread.
class WordsField : public QPlainTextEdit {
    Q_OBJECT
public:
    WordsField(double fontSize, int minLines, int maxLines, std::function<void()> submit, QWidget* parent = nullptr);

    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& text);
    // Whether the placeholder is drawn now.
    bool showsPlaceholder() const { return toPlainText().isEmpty(); }
    // Replaces the text unless it is the same, keeping the cursor at its end.
    void setWords(const QString& text);
    int lines() const;
    void setMinimumFieldHeight(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();
    int heightFor(int lines) const;

    std::function<void()> submit_;
    int minLines_;
    int maxLines_;
    int minimumHeight_ = 0;
    QString placeholder_;
};

} // namespace tarnwick
