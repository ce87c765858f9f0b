#pragma once
// Text encodings of the files the program reads and writes (UTF-8 XML,
// Windows-1252 CSV, ISO-8859-1 DATEV files, Mac Roman for old files), with
// tables of our own so the result never depends on the codecs installed.
//
// Characters an encoding cannot hold are written as '?', and bytes that are not
// valid in an encoding (a broken UTF-8 sequence, the five unassigned bytes of
// Windows-1252) are read as U+FFFD; in both cases *lossy becomes true, so the
// caller can tell the user that the text did not come through unchanged.
// *lossy is set false otherwise.
//
// Decoding keeps a leading byte-order mark as U+FEFF; encoding never writes one.
#include <QByteArray>
#include <QString>

namespace selvano {

enum class TextEncoding {
    Utf8,
    IsoLatin1,     // ISO-8859-1: bytes 0x00-0xFF are U+0000-U+00FF
    WindowsCp1252, // ISO-8859-1 with printable characters (€ at 0x80) in 0x80-0x9F
    MacRoman,      // the classic Mac OS character set (€ at 0xDB)
};

QByteArray encodeText(const QString& text, TextEncoding encoding, bool* lossy = nullptr);
QString decodeText(const QByteArray& bytes, TextEncoding encoding, bool* lossy = nullptr);

// Whether the code point counts as a gremlin: a Unicode non-character
// (U+FDD0-U+FDEF and the last two code points of every plane) or a code point
// that was not yet assigned in Unicode 3.2.
bool isGremlin(char32_t codePoint);

// The text with gremlins removed from its start and its end; gremlins inside
// the text stay.
QString zapGremlinsInString(const QString& text);

} // namespace selvano
