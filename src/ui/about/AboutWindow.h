#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

namespace tarnwick {

// The About window: the program's icon, name and version, a line of what
// it is, the author credit, the acknowledgements and the rights line, on
// the theme's pane colour under a header in its chrome colour. The names
// and wordings the owner supplies (the author, four acknowledgements, the
// rights line) come from one text resource, AboutOwner.json.
//
// Contract:
// - One per process: show() builds it the first time, centred on the
//   screen, and later brings the same window to the front where it was
//   left. Closing it (its close button or Escape) only hides it.
// - 360 × 520 points, never resized; dragging its background moves it.
// - The version line reads "Version " and the application's version, or
//   "Version —" when the application has none; it and the credit are not
//   translated, every other text is.
// - Colours and fonts follow the current theme and its changes.
// - Main thread.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{360, 520};

    static void show();
    // The one window, once show() has built it.
    static AboutWindow* shown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    AboutWindow();
    // Fonts and colours of every line from the current theme.
    void applyTheme();

    struct Line {
        QLabel* label;
        bool content;     // the content face, else the interface face
        double size;
        int weight;       // QFont::Weight
        bool tracked;
        bool dim;
    };
    QList<Line> lines_;
    QWidget* header_;
};

} // namespace tarnwick
