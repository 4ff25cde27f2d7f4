#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tarnwick {

// What the path bar shows in place of crumbs while a tab lists search or
// tag results: a dot in the tag's colour, the listing's title, how many
// items it found and a "Back to Folder" button. Main thread.
class VirtualListingRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDot = 11;

    explicit VirtualListingRow(std::function<void()> back, QWidget* parent = nullptr);

    // The listing's title as the tab holds it, and the number of its items.
    void setListing(const QString& title, qsizetype found);
    const QString& title() const { return title_; }
    // The texts as drawn: the translated title and "· N found".
    QString shownTitle() const;
    QString foundText() const;
    // The colour of the dot: the tag's, "Tag: " taken out of the title.
    QColor dotColor() const;

    QAbstractButton& backButton() const { return *back_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeButton();

    QString title_;
    qsizetype found_ = 0;
    QAbstractButton* back_;
};

} // namespace tarnwick
