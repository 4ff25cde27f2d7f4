#pragma once

#include <QString>
#include <QWidget>

namespace tarnwick {

class ThemeText;

// A captioned block of a sheet's form: the caption (the localized title in
// capitals, content font 10 semibold, tracked, dim), then 10 points below
// it the content, leading-aligned. The section takes the content. Main
// thread.
class SheetSection : public QWidget {
    Q_OBJECT
public:
    SheetSection(const QString& title, QWidget* content, QWidget* parent = nullptr);

    ThemeText& caption() const { return *caption_; }
    QWidget* content() const { return content_; }

private:
    ThemeText* caption_;
    QWidget* content_;
};

} // namespace tarnwick
