#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace tarnwick {

class ThemeText;

// One titled card of the info panel: a header line (chevron and the title in
// capitals) that opens and closes it, and a column of content under it,
// shown while open. Drawn on the elevated colour with the style's corner
// radius. Main thread.
class InfoModule : public QWidget {
    Q_OBJECT
public:
    InfoModule(const QString& title, bool expanded, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QAbstractButton& header() const { return *header_; }
    // The content column; what is added here hides with the card.
    QVBoxLayout& content() const { return *contentLayout_; }
    QWidget& contentArea() const { return *contentArea_; }

    // A key–value line: the key in a column 82 points wide, the value
    // selectable, at most three lines. Returns the value's label.
    ThemeText* addRow(const QString& key, const QString& value);
    // Shows `text` in a value of addRow: on one line when it fits the
    // narrowest column, else wrapping.
    static void setValue(ThemeText& value, const QString& text);

Q_SIGNALS:
    void toggled(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool expanded_;
    QAbstractButton* header_;
    QWidget* contentArea_;
    QVBoxLayout* contentLayout_;
};

} // namespace tarnwick
