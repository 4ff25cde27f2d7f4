#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace tarnwick {

class GlyphImage;
class ThemeText;

// Where files are dropped to be sent: the arrow-up document, "Drop files
// to add them" and "or [browse] this computer", centred on a rounded
// rectangle (radius 20) of the elevated colour, or the glass white (6 %
// dark, 45 % light) on glass themes, edged with a dashed 1-point stroke
// line. While a drag of URLs hovers over it, the symbol and a 2-point edge
// turn the signal orange. A drop hands the URLs over; the link browses.
// Main thread.
class TransferDropZone : public QWidget {
    Q_OBJECT
public:
    TransferDropZone(std::function<void(const QList<QUrl>&)> dropped, std::function<void()> browse,
                     QWidget* parent = nullptr);

    bool dropping() const { return dropping_; }
    ThemeText& browseLink() const { return *link_; }
    GlyphImage& symbol() const { return *symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDropping(bool dropping);

    std::function<void(const QList<QUrl>&)> dropped_;
    std::function<void()> browse_;
    bool dropping_ = false;
    GlyphImage* symbol_;
    ThemeText* link_;
};

} // namespace tarnwick
