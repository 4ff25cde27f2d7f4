/*
 * Saves or removes one secret in the keyring, offering a password field while none is kept and a
 * Saved mark with Remove once one is. The coroutines readSaved() and store() set the flags when
 * the keyring answers, and render() turns the flags into what is visible and enabled. busy_ starts
 * true, so Save and Remove stay disabled until the first answer.
 */
#include "ui/settings/ClientSecretField.h"

#include "platform/text/Localization.h"
#include "remote/google/GoogleSessionStore.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/StatusLabel.h"

#include <QHBoxLayout>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {

ClientSecretField::ClientSecretField(QWidget* parent) : QWidget(parent)
{
    field_ = new SheetTextField(u"GOCSPX-…"_s, false);
    field_->setEchoMode(QLineEdit::Password);
    field_->setFixedWidth(200);
    // Typing must re-render, because Save is enabled only for text that is not blank.
    connect(field_, &QLineEdit::textEdited, this, [this] { render(); });
    save_ = SettingsControls::button("Save", SheetButtonStyle::Weight::normal,
                                     [this] { store(field_->text()); });
    savedLabel_ = StatusLabel::accented(u"checkmark.circle.fill"_s, localized(u"Saved"_s));
    remove_ = SettingsControls::button("Remove", SheetButtonStyle::Weight::normal, [this] { store(QString()); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (QWidget* part : {static_cast<QWidget*>(savedLabel_), static_cast<QWidget*>(remove_),
                          static_cast<QWidget*>(field_), static_cast<QWidget*>(save_)})
        row->addWidget(part, 0, Qt::AlignVCenter);
    render();
    readSaved();
}

QString ClientSecretField::note() const
{
    if (refused_)
        return localized(u"The keyring did not take the secret — it is still in the field; try Save again."_s);
    return localized(u"Only when Google asks for one: the Credentials page shows it beside a Desktop app's client ID. "
                     "It is kept in the keyring, not in settings files."_s);
}

QCoro::Task<> ClientSecretField::readSaved()
{
    // The widget may be destroyed during the wait, so the pointer is tested before any member is
    // touched.
    const QPointer<ClientSecretField> self(this);
    const std::optional<QString> kept = co_await GoogleSessionStore::clientSecret();
    if (!self)
        co_return;
    saved_ = kept.has_value();
    busy_ = false;
    render();
}

// An empty secret is how Remove clears the stored one. A call made while another is running is
// dropped.
QCoro::Task<> ClientSecretField::store(QString secret)
{
    if (busy_)
        co_return;
    const QPointer<ClientSecretField> self(this);
    busy_ = true;
    render();
    // Worked out before the string is moved away below.
    const bool blank = secret.trimmed().isEmpty();
    const bool done = co_await GoogleSessionStore::setClientSecret(std::move(secret));
    if (!self)
        co_return;
    busy_ = false;
    refused_ = !done;
    // After a refusal the typed text and saved_ stay as they were, so the user can try again.
    if (done) {
        saved_ = !blank;
        field_->clear();
    }
    render();
}

void ClientSecretField::render()
{
    savedLabel_->setVisible(saved_);
    remove_->setVisible(saved_);
    remove_->setEnabled(!busy_);
    field_->setVisible(!saved_);
    save_->setVisible(!saved_);
    save_->setEnabled(!busy_ && !field_->text().trimmed().isEmpty());
    Q_EMIT changed();
}

} // namespace tarnwick
