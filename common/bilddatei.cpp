/*
 * Loads a picture file into memory through dateiLesen, no more than kBildHoechstens bytes, then
 * decodes it from a buffer.
 */
#include "bilddatei.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "dateizugriff.h"

namespace pv {

QImage bildLesen(const QString& pfad) {
  QByteArray inhalt;
  // An empty path or a file dateiLesen cannot read gives a null image before any decoding.
  if (pfad.isEmpty() || !dateiLesen(pfad, inhalt, kBildHoechstens)) return {};
  QBuffer puffer(&inhalt);
  puffer.open(QIODevice::ReadOnly);
  QImageReader leser(&puffer);
  // Applies the orientation stored in the picture, such as a JPEG's EXIF rotation.
  leser.setAutoTransform(true);
  return leser.read();
}

}  // namespace pv
