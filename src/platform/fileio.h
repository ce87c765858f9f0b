#pragma once
// File helpers that never leave a half-written file behind.
#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace selvano {

// Writes the bytes to a temporary file in the same folder and renames it over
// the target, so a crash or a full disk never leaves half a file.
Status writeFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a whole file, with a message naming the file when it cannot.
Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes = qint64(1) << 31);

} // namespace selvano
