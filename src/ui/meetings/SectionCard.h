#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class ThemeText;

// The meeting views' rounded card: a heading (the localised title in the
// locale's upper case, main font 11 in the dim text, 4 points in) over its
// content, 6 points apart, 8 points of padding, on the theme's pane colour
// with the style's corner radius (10 instrument, 4 teenage, else 6). The
// content fills the width. Main thread.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kSpacing = 6;

    // `title` is the key the localisation helper looks up.
    SectionCard(const QString& title, QWidget* content, QWidget* parent = nullptr);

    ThemeText& heading() const { return *heading_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* heading_;
    QWidget* content_;
};

} // namespace tarnwick
