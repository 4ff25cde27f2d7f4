#pragma once

#include "capture/studio/StudioModel.h"
#include "core/fileops/FilesQuestion.h"
#include "core/panes/ToolTab.h"
#include "ui/studio/StudioBinding.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <concepts>
#include <functional>
#include <optional>

class QWidget;

namespace tarnwick {

// What the studio sheet holds for its whole life, in both hostings: the
// tool tab that hosts it (none as a sheet), its dismiss action, whether
// forms are narrow, the export-format setting, the one studio model and
// the pane's width; and the small operations its sections and cards share.
//
// Contract (main thread):
// - The model is made with the state and lives as long as it does.
// - `exportGIF` is the setting "studio.exportGIF" (false when absent),
//   shared by every studio sheet and kept across runs.
// - A binding reads the field from the model's current style; writing it
//   stores the field as one change of the style and restyles, also when
//   the value is the one already there.
// - `chooseMarkPicture` asks for one picture file, window-modal over
//   `window`, and answers its path; none when cancelled.
// - `chooseBackgroundPicture` asks the same way; a picture chosen becomes
//   the style's picture and then its background (two changes), then
//   restyles. Cancelled, nothing changes, whatever the background was.
class StudioSheetState : public QObject {
    Q_OBJECT
public:
    // Asks which files to take; the files chosen, none when cancelled.
    using Chooser = std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion question, QWidget* window)>;

    static constexpr double kPaneWidth = 800;

    explicit StudioSheetState(ToolTab* tool = nullptr, std::shared_ptr<Clock> clock = Clock::system(),
                              Chooser chooser = {}, QObject* parent = nullptr);

    ToolTab* tool() const { return tool_; }
    StudioModel& model() const { return *model_; }

    const std::function<void()>& dismiss() const { return dismiss_; }
    void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }
    bool narrow() const { return narrow_; }
    void setNarrow(bool narrow) { narrow_ = narrow; }
    double paneWidth() const { return paneWidth_; }
    void setPaneWidth(double width) { paneWidth_ = width; }

    bool exportGIF() const;
    // Stores the setting; exportGIFChanged when that changes it.
    void setExportGIF(bool gif);

    template <typename Value>
        requires(std::same_as<Value, double> || std::same_as<Value, bool> || std::same_as<Value, qint64> ||
                 std::same_as<Value, StudioStyle::Aspect>)
    StudioStyleBinding<Value> binding(Value StudioStyle::*field)
    {
        return StudioBinding::style(model(), field);
    }

    QCoro::Task<std::optional<QString>> chooseMarkPicture(QWidget* window);
    QCoro::Task<> chooseBackgroundPicture(QWidget* window);

    // Seconds as "m:ss" minutes and seconds, rounded to the nearest second
    // (halves away from zero); no hours ("60:00"); below 0 is "0:00".
    static QString clockText(double seconds);

Q_SIGNALS:
    void exportGIFChanged();

private:
    QCoro::Task<std::optional<QString>> choosePicture(const QString& message, QWidget* window);

    QPointer<ToolTab> tool_;
    std::function<void()> dismiss_ = [] {};
    bool narrow_ = false;
    double paneWidth_ = kPaneWidth;
    Chooser chooser_;
    StudioModel* model_;
};

} // namespace tarnwick
