#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

namespace pv {

// More than any picture of a device or of the computer takes, a photo
// included: a larger file is no such picture.
inline constexpr qint64 kBildHoechstens = qint64(64) << 20;

// The picture in the file at `pfad` (GIF, JPEG, BMP, ...), read as every
// file the program reads (dateiLesen: a FIFO or a device at its name never
// holds the program, and no more than kBildHoechstens bytes are read) and
// decoded from memory, turned as the picture itself says. A null image
// where the file cannot be read or holds no picture.
QImage bildLesen(const QString& pfad);

}  // namespace pv
