#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

class DirectTransferSheet;
class ThemeText;

// What the sender sees while the room of its code waits for the other
// side: "Share the code", the code's QR square (left out when none could
// be made), the waiting note, the code box with its copy button, and the
// summary of what goes (entries and total).
//
// Contract:
// - showCode puts the code on the clipboard the first time this process
//   shows that code, also from another sheet made later; a code shown
//   again (the view coming back, the sheet reopened) leaves whatever the
//   user copied since. The copy button always copies.
// - The QR picture holds the grouped code, drawn unsmoothed into 160
//   points (120 compact) inside a 10-point white margin.
// Main thread.
class ShareCodeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kQrPixels = 360;

    explicit ShareCodeView(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    void showCode(const QString& code);

    const QString& code() const { return code_; }
    ThemeText& codeLabel() const { return *codeLabel_; }
    QWidget& copyButton() const { return *copy_; }
    QWidget& qrSquare() const { return *qr_; }
    const std::optional<QImage>& qrPicture() const { return picture_; }
    ThemeText& filesLine() const { return *files_; }
    ThemeText& sizeLine() const { return *size_; }

private:
    void followFiles();

    DirectTransferSheet& sheet_;
    QString code_;
    std::optional<QImage> picture_;
    QWidget* qr_;
    ThemeText* codeLabel_;
    QWidget* copy_;
    ThemeText* files_;
    ThemeText* size_;
};

} // namespace tarnwick
