#pragma once

#include <QString>

// Recognisers of the tools a language model easily confuses: a link or an
// upload, a zip or a disk image, compress or resize, convert or storyboard.
// Each takes the lower-cased command with its quoted names blanked
// (intentText) and searches fixed Russian, English and Czech patterns,
// compiled once per process. Pure; any thread.
namespace tarnwick::Agent {

// The command with every refusing clause ("не отправляй…", "don't upload…",
// "nic neposílej…") blanked out.
QString withoutNegations(const QString& command);

// A link to files is wanted: not a symbolic link, not links to check or open.
bool asksForLink(const QString& command);
// Files are to be uploaded or sent out.
bool asksToUpload(const QString& command);
// Only a link is wanted: no mail, a link, nothing to upload.
bool asksForLinkOnly(const QString& command);
// Files are to go to the client or customer, not by mail.
bool asksToSendToClient(const QString& command);
// Files are to be sent or put onto a named service, not moved or copied.
bool asksToPutOnDestination(const QString& command);
// Sharing through a named service is asked for, refusals honoured.
bool asksToShareViaService(const QString& command);
// A share step is wanted.
bool asksToShare(const QString& command);

bool asksForDiskImage(const QString& command);
bool asksForArchive(const QString& command);
// Smaller files, not an archive and not a resize to a pixel size.
bool asksToCompress(const QString& command);
// Another file format, not a storyboard, an archive, a compression or an
// upscale.
bool asksToConvert(const QString& command);
bool asksToActivateFonts(const QString& command);
// The command speaks of a custom field or column.
bool mentionsField(const QString& command);
// The command speaks of the selected items.
bool mentionsSelection(const QString& command);
// Frames or a storyboard from a video.
bool asksForStoryboard(const QString& command);
// The command contains a mail phrase or an e-mail address (not a size
// such as "2x").
bool mentionsMail(const QString& command);

} // namespace tarnwick::Agent
