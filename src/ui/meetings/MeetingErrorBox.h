#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class GlyphImage;
class ThemeText;

// The meetings popover's last error: a warning triangle in the danger
// colour beside the sentence (content font 11, wrapping onto as many lines
// as it needs), 10 points of padding, on the danger colour at 14% in the
// style's corner radius. Main thread.
class MeetingErrorBox : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFillOpacity = 0.14;

    explicit MeetingErrorBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    ThemeText& text() const { return *text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlyphImage* symbol_;
    ThemeText* text_;
};

} // namespace tarnwick
