#pragma once

#include <QWidget>

namespace tarnwick {

class ConversionJob;
class ThemeText;

// The result of the last run, for the footer: "N files created" with a
// check in the accent colour and "N failed" with a cross in the danger
// colour, 6 apart, each only when its count is above zero. It follows the
// job's outputs and failures. Main thread.
class ConvertRunStatus : public QWidget {
    Q_OBJECT
public:
    explicit ConvertRunStatus(ConversionJob& job, QWidget* parent = nullptr);

    void refresh();

    ThemeText& created() const { return *created_; }
    ThemeText& failed() const { return *failed_; }
    bool showsCreated() const;
    bool showsFailed() const;

private:
    ConversionJob& job_;
    QWidget* createdPart_;
    QWidget* failedPart_;
    ThemeText* created_;
    ThemeText* failed_;
};

} // namespace tarnwick
