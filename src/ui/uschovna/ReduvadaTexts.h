#pragma once

#include "remote/uschovna/Reduvada.h"

#include <QList>
#include <QString>
#include <QUrl>

// The texts both layouts of the Úschovna send show, localised. Pure; main
// thread (the translators).
namespace tarnwick::ReduvadaTexts {

// The "To" field's prompt: an address of a documentation domain and ", …".
QString toPrompt();
// The English key of the note under "To".
QString toNote();
// The one file's name, else "N items" (also for none).
QString filesTitle(const QList<QUrl>& files);
// "Email to 2 recipients", or "Link only" without any.
QString recipientLine(int recipients);
// "Also emailed to 2 recipients.", or "Share it any way you like.".
QString linkNote(int recipients);
// "1.5 MB of 3 MB".
QString amounts(const Reduvada::Progress& progress);
// "250 KB/s  ·  about 2 min left" for a rate above 0; empty otherwise.
QString rate(const Reduvada::Progress& progress);

} // namespace tarnwick::ReduvadaTexts
