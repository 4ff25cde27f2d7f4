/*
 * Shows the options for converting documents and tells the user when the chosen files share no
 * target format. refresh() derives everything visible from the model and from installed_, the last
 * answer about which programs are present. That answer comes from lookForPrograms(), which checks
 * on the work pool and calls refresh() again when done. The panel connects to no signal of the
 * model, so a change there shows once refresh() is called.
 */
#include "ui/media/convert/ConvertDocumentPanel.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertNotes.h"
#include "media/convert/ConvertSheetModel.h"
#include "ui/media/convert/ConvertNoteLine.h"
#include "media/documents/AppRoute.h"
#include "platform/desktop/InstallWatch.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/ThemeText.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnwick {
namespace {

// The values are stored as doubles, the same type the choice's getter and setter exchange with the
// model.
QList<AdaptiveChoice::Option> resolutions()
{
    QList<AdaptiveChoice::Option> list;
    for (const double dpi : ConvertDocumentPanel::kResolutions)
        list.append({QVariant(dpi), ConvertNotes::dpiTitle(dpi)});
    return list;
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references could dangle after the co_await. The checks run on the pool, so the main thread does
// not wait for them.
QCoro::Task<> look(QPointer<ConvertDocumentPanel> panel, QStringList programs,
                   std::function<void(QHash<QString, bool>)> found)
{
    auto looking = QtConcurrent::run(&workPool(), [programs] {
        QHash<QString, bool> installed;
        for (const QString& program : programs)
            installed.insert(program, DocumentConvert::isInstalled(program));
        return installed;
    });
    QHash<QString, bool> installed = co_await looking;
    // The panel may be destroyed during the wait, and found captures it as a plain pointer, so
    // found may run only while the QPointer is still set.
    if (panel)
        found(std::move(installed));
}

} // namespace

ConvertDocumentPanel::ConvertDocumentPanel(ConvertSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , message_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::danger(); }, .wraps = true},
                             localized(QStringLiteral(
                                 "The selected documents have no format in common — convert them separately."))))
    , note_(new ConvertNoteLine(this))
    , dpi_(new AdaptiveChoice({[this] { return QVariant(model_.documentDPI()); },
                               [this](const QVariant& value) { model_.setDocumentDPI(value.toDouble()); }},
                              resolutions(), AdaptiveChoice::Wide::segmented))
    , dpiRow_(new FormRow(QStringLiteral("DPI"), FormRow::Alignment::firstBaseline, dpi_, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(message_);
    column->addWidget(note_);
    column->addWidget(dpiRow_);
    connect(&InstallWatch::shared(), &InstallWatch::revisionChanged, this, [this] { lookForPrograms(); });
    lookForPrograms();
    refresh();
}

void ConvertDocumentPanel::lookForPrograms()
{
    // A count and not a flag, since a new look-up can start while an earlier one is out: two
    // running give 2, and lookingForPrograms() stays true until both have answered.
    ++looking_;
    look(this, ConvertNotes::documentPrograms(model_.items()), [this](QHash<QString, bool> installed) {
        --looking_;
        installed_ = std::move(installed);
        refresh();
    });
}

void ConvertDocumentPanel::refresh()
{
    const QList<QUrl> files = model_.items();
    const bool common = !model_.commonDocumentFormats().isEmpty();
    message_->setVisible(!common);
    const DocumentConvert::Format target = model_.documentFormat();
    // Without a common format the note is cleared, so it does not stand beside the error message.
    note_->setNote(common ? ConvertNotes::documentNote(target, files,
                                                       [this](const QString& program) {
                                                           // A program without an entry in installed_ counts as
                                                           // missing, which is why each answer has to be
                                                           // followed by a refresh().
                                                           return installed_.value(program, false);
                                                       })
                          : std::nullopt);
    dpiRow_->setVisible(common && target.imageFormat().has_value());
    dpi_->setEnabled(!model_.job().running());
    dpi_->refresh();
}

} // namespace tarnwick
