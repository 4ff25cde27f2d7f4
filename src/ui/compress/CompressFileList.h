#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class CompressSheetModel;

// The framed, scrolling list of the selected group's files: per file its
// name, and once the run reached it the sizes before and after or, under
// it, the reason it failed. As tall as the sheet's fileListHeight for the
// host's width (FormWideKey); a rounded frame of the style's corner radius
// filled with the glass card (glass themes) or the elevated colour, with a
// 1-point outline in the stroke colour. Main thread.
class CompressFileList : public QWidget {
    Q_OBJECT
public:
    explicit CompressFileList(const CompressSheetModel& sheet, QWidget* parent = nullptr);

    // Shows the files and results the sheet holds now.
    void follow();
    // Per file shown: its name and the line after it (sizes or reason).
    QList<std::pair<QString, QString>> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CompressSheetModel& sheet_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    QList<std::pair<QString, QString>> shown_;
};

} // namespace tarnwick
