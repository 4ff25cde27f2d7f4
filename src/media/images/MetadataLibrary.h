#pragma once

// libexiv2, through which pictures' Exif, GPS, IPTC and colour profiles are
// read and written.
namespace tarnwick::MetadataLibrary {

// Sets the library up once per process before its first use: its XMP
// parser is not thread-safe until then, and its warnings would only reach
// the terminal. Any thread; cheap after the first call.
void prepare();

} // namespace tarnwick::MetadataLibrary
