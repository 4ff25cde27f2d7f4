#pragma once

// The desktop's clipboard as the file views use it.
namespace tarnwick::Clipboard {

// Whether the clipboard holds something that can be pasted into a folder:
// local files (a URI list with a file URL), plain text, or a TIFF or PNG
// picture, tested in that order. Only the formats offered are looked at,
// and of a URI list its URLs, never the other contents. False when there
// is no clipboard. Main thread, whenever a menu or the shelf is built.
bool canPaste();

} // namespace tarnwick::Clipboard
