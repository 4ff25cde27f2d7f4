#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

namespace tarnwick {

class SheetButton;
class SheetTextField;
class StatusLabel;

// The Meetings page's optional OAuth client secret: Google's desktop
// clients want one at the token endpoint. It lives only in the Secret
// Service (GoogleSessionStore's "client-secret" item): the field offers
// Save while none is kept, "Saved" and Remove once one is. The text typed
// is never shown back, and stays in the field when the keyring refuses it.
//
// Contract: asks the keyring whether a secret is kept as it is made; each
// keyring answer emits `changed`. Main thread.
class ClientSecretField : public QWidget {
    Q_OBJECT
public:
    explicit ClientSecretField(QWidget* parent = nullptr);

    bool isSaved() const { return saved_; }
    bool isBusy() const { return busy_; }
    // The row's note: what the secret is for, or that the keyring refused it.
    QString note() const;

    SheetTextField& field() const { return *field_; }
    SheetButton& saveButton() const { return *save_; }
    SheetButton& removeButton() const { return *remove_; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> readSaved();
    QCoro::Task<> store(QString secret);
    void render();

    SheetTextField* field_ = nullptr;
    SheetButton* save_ = nullptr;
    StatusLabel* savedLabel_ = nullptr;
    SheetButton* remove_ = nullptr;
    bool saved_ = false;
    bool busy_ = true;
    bool refused_ = false;
};

} // namespace tarnwick
