/*
 * Shows the installable search models with their state and lets the user pick one and name a
 * download mirror. The models' card is a snapshot: build() makes a new one from the installers and
 * swaps it for the old one whenever an installer reports a change or the mirror address is edited.
 * The mirror's card is created once and stays. The chosen model is kept in the settings store, but
 * selection() weighs it against what is installed, so the stored id and the model in use can
 * differ. Buttons act on the installers, whose change signals lead back to build().
 */
#include "ui/settings/SemanticSearchGroup.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticInstaller.h"
#include "search/semantic/SemanticMirror.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/StatusLabel.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/theme/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

// The layout makes the holder the parent of the parts, so the caller has just one widget to place
// and own.
QWidget* sideBySide(std::initializer_list<QWidget*> parts)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget* part : parts)
        row->addWidget(part, 0, Qt::AlignVCenter);
    return holder;
}

// Picks the controls for the installer's present state, and the order of the tests matters: a
// running install comes first, so that installing a damaged model again shows progress and not the
// old warning. The buttons keep a reference to the installer, which must outlive them.
QWidget* controls(SemanticInstaller& installer)
{
    const SemanticModel::Manifest& manifest = installer.manifest();
    if (installer.running()) {
        auto* track = new ProgressTrack;
        track->setFixedWidth(120);
        // The fraction and the status text are read once. They move on only because the next
        // change signal builds the whole card anew.
        track->setFraction(installer.progress());
        auto* status = new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                     installer.status());
        return sideBySide({track, status,
                           SettingsControls::button("Stop", SheetButtonStyle::Weight::danger,
                                                    [&installer] { installer.cancel(); })});
    }
    // Has to come before the plain installed case, which would also match a damaged model and
    // offer only "Remove".
    if (installer.installed() && installer.damaged())
        return sideBySide(
            {new StatusLabel(QStringLiteral("exclamationmark.triangle.fill"),
                             pseudoMarked(localized(QStringLiteral("Changed since it was installed"))),
                             [] { return Theme::warningInk().resolve(); }),
             SettingsControls::button("Install Again", SheetButtonStyle::Weight::primary,
                                      [&installer] { installer.install(); })});
    if (installer.installed())
        return sideBySide(
            {StatusLabel::accented(QStringLiteral("checkmark.circle.fill"),
                                   pseudoMarked(localized(QStringLiteral("Installed · %1"))
                                                    .arg(formatBytes(installer.installedBytes())))),
             SettingsControls::button("Remove", SheetButtonStyle::Weight::normal, [&installer] { installer.remove(); })});
    if (installer.published()) {
        // Built directly and not with SettingsControls::button(), because the title contains the
        // download size and is already localized.
        auto* download = new SheetButton(
            pseudoMarked(localized(QStringLiteral("Download %1")).arg(formatBytes(manifest.downloadBytes()))),
            SheetButtonStyle::Weight::primary);
        // The button is also the context object, so the connection ends when a rebuild deletes it.
        QObject::connect(download, &QAbstractButton::clicked, download, [&installer] { installer.install(); });
        return download;
    }
    // Neither installed nor published: there is nothing to press, only a status.
    return StatusLabel::dimmed(QStringLiteral("clock"), localized(QStringLiteral("Not available yet")));
}

} // namespace

// The group keeps plain pointers to the installers and does not delete them. Their order matters:
// it is the order of the rows and segments, and it decides which model selection() falls back to.
SemanticSearchGroup::SemanticSearchGroup(Defaults& settings, QList<SemanticInstaller*> installers, QWidget* parent)
    : QWidget(parent), settings_(settings), installers_(std::move(installers))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    for (SemanticInstaller* installer : std::as_const(installers_))
        connect(installer, &SemanticInstaller::changed, this, &SemanticSearchGroup::build);
    // A new choice alters neither the rows nor the installed state, so repainting the picker is
    // enough; its getter asks selection() again. The pointer is tested because it is null until
    // build() has run.
    connect(&settings_, &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1StringView(kChoiceKey) && picker_)
            picker_->update();
    });
    // The models' card goes in first and so stands above the mirror's; later rebuilds replace it
    // in place and keep that order.
    build();
    column_->addSpacing(10);
    column_->addWidget(mirrorCard());
}

QWidget* SemanticSearchGroup::mirrorCard()
{
    // A card of its own, never made anew: the models' card is rebuilt at
    // every step of a download, which would take the field from under the
    // user's typing.
    auto* card = new SettingsGroup(std::nullopt);
    mirrorField_ = new SheetTextField(QStringLiteral("https://files.example.org"), true);
    // At least 240 wide, more if the prompt needs it: a prompt of 200 gives 240, one of 300 gives
    // 300.
    mirrorField_->setFixedWidth(std::max(240, mirrorField_->promptWidth()));
    mirrorField_->setText(settings_.text(QString::fromLatin1(SemanticModel::kMirrorKey)).value_or(QString()));
    // textEdited comes only from the user's editing, not from setText(), so loading the stored
    // address does not write it back.
    connect(mirrorField_, &QLineEdit::textEdited, this, [this](const QString& text) { setMirror(text); });
    // The row is kept because setMirror() replaces its note as the user types.
    mirrorRow_ = card->addRow(SettingsControls::builtRow("Download mirror", mirrorNote(mirrorField_->text()), mirrorField_));
    return card;
}

// With a problem the note is the reason followed by "It is not used."; otherwise it explains what
// a mirror is for.
QString SemanticSearchGroup::mirrorNote(const QString& text)
{
    if (const std::optional<QString> problem = SemanticModel::mirrorProblem(text))
        return pseudoMarked(*problem + u' ' + localized(QStringLiteral("It is not used.")));
    // The base model's id fills the placeholder, as an example of the path the mirror has to
    // serve.
    return pseudoMarked(localized(QStringLiteral("A server of your organisation holding the model files, asked "
                                                 "first as …/%1/model.safetensors. Every file is still checked "
                                                 "against its published SHA-256."))
                            .arg(SemanticModel::base().id));
}

// Runs on each edit, so the setting is removed while the address is malformed and comes back once
// it is usable.
void SemanticSearchGroup::setMirror(const QString& text)
{
    const QString key = QString::fromLatin1(SemanticModel::kMirrorKey);
    // Spaces around a pasted address are left out of the check and the stored value; the field
    // keeps the text as typed.
    const QString trimmed = text.trimmed();
    // A malformed address is never stored, so nothing half-typed is used.
    if (trimmed.isEmpty() || SemanticModel::mirrorProblem(trimmed))
        settings_.remove(key);
    else
        settings_.set(key, trimmed);
    mirrorRow_->setNote(mirrorNote(trimmed));
    // Whether a model can be had may have changed with it.
    build();
}

QString SemanticSearchGroup::selection() const
{
    const QString stored = settings_.text(QString::fromLatin1(kChoiceKey)).value_or(QString());
    // A stored id counts only while its model is installed. Removing the model does not clear the
    // setting, so the choice holds again once the model is back.
    for (const SemanticInstaller* installer : installers_) {
        if (installer->manifest().id == stored && installer->installed())
            return stored;
    }
    // Searched from the end: with Base and So400m both installed, in that order, and no usable
    // stored id, So400m is in use.
    for (auto each = installers_.crbegin(); each != installers_.crend(); ++each) {
        if ((*each)->installed())
            return (*each)->manifest().id;
    }
    // With nothing installed this is only a nominal answer; the model it names still has to be
    // downloaded.
    return SemanticModel::base().id;
}

void SemanticSearchGroup::choose(const QString& id)
{
    const auto chosen = std::ranges::find_if(SemanticModel::catalog(), [&](const auto& m) { return m.id == id; });
    // An id already in use is not written, even if it is in use only as the fallback; the setting
    // then stays as it was.
    if (chosen == SemanticModel::catalog().end() || id == selection())
        return;
    settings_.set(QString::fromLatin1(kChoiceKey), id);
}

QString SemanticSearchGroup::note(const SemanticInstaller& installer)
{
    const SemanticModel::Manifest& manifest = installer.manifest();
    const QString size = formatBytes(manifest.downloadBytes());
    // So400m has a text of its own, and any other model gets the Base text below. Another
    // catalogue entry would therefore need its own branch here and its own label in build().
    if (manifest.id == SemanticModel::so400m().id)
        return pseudoMarked(localized(QStringLiteral("So400m — about three times larger: better with small objects, "
                                                     "text in pictures and unusual scenes; describing a file takes "
                                                     "longer. %1, converted for Tarnwick from Google's weights."))
                                .arg(size))
            + (installer.published() ? QString() : localized(QStringLiteral(" Not published for download yet.")));
    return pseudoMarked(localized(QStringLiteral("Base — quick and small: %1, downloaded once from Hugging Face and "
                                                 "checked against its SHA-256."))
                            .arg(size));
}

void SemanticSearchGroup::build()
{
    auto* fresh = new SettingsGroup(QStringLiteral("Semantic search"));
    QStringList labels;
    // One label for each installer, in list order, so a segment's index is also the index into
    // installers_.
    for (const SemanticInstaller* installer : std::as_const(installers_))
        labels << (installer->manifest().id == SemanticModel::so400m().id ? localized(QStringLiteral("So400m"))
                                                                          : localized(QStringLiteral("Base")));
    // Reads the model in use at each call, so the picker need not be told of changes. The getter
    // gives -1 if no installer has that id, as with an empty list, where selection() still names
    // the base model.
    picker_ = new SegmentedChoice(labels, {[this] {
                                               const QString id = selection();
                                               for (qsizetype i = 0; i < installers_.size(); ++i) {
                                                   if (installers_[i]->manifest().id == id)
                                                       return int(i);
                                               }
                                               return -1;
                                           },
                                           [this](int index) {
                                               if (index >= 0 && index < installers_.size())
                                                   choose(installers_[index]->manifest().id);
                                           }});
    picker_->setFixedWidth(160);
    // Switching needs two installed models; with none or one the picker only shows the state.
    picker_->setEnabled(std::ranges::count_if(installers_, [](auto* each) { return each->installed(); }) >= 2);
    fresh->addRow(new SettingsRow(QStringLiteral("Model in use"),
                                  QStringLiteral("Google's SigLIP 2 (Apache 2.0): understands queries in many languages "
                                                 "and runs on this computer only. After a switch, visual search uses "
                                                 "the new model."),
                                  picker_));
    for (SemanticInstaller* installer : std::as_const(installers_)) {
        fresh->addRow(new SettingsRow(installer->manifest().title, note(*installer), controls(*installer),
                                      false));
        // The error gets a row of its own right under its model, and the model's controls remain
        // usable for another try.
        if (installer->error())
            fresh->addRow(SettingsControls::builtRow("Last error", *installer->error(), nullptr));
    }
    // Null only on the first call, from the constructor; later calls put the new card in the old
    // one's place, above the mirror's.
    if (group_) {
        column_->replaceWidget(group_, fresh);
        // replaceWidget() takes the old card out of the layout but does not delete it. Deletion is
        // deferred because the rebuild may have been started by a click on one of that card's own
        // buttons, which is still handling it.
        group_->deleteLater();
    } else {
        column_->addWidget(fresh);
    }
    group_ = fresh;
}

} // namespace tarnwick
