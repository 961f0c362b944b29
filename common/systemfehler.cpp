/*
 * Turns errno values into German messages for the user, and builds the text of a failed access
 * from a path and an optional errno.
 */
#include "systemfehler.h"

#include <QDir>
#include <cerrno>

namespace pv {

QString systemfehlerText(int fehler) {
  switch (fehler) {
    case ENOSPC:
      return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
    case EDQUOT:
      return QStringLiteral("Der zugewiesene Speicherplatz (Quota) ist erschöpft");
    case EROFS:
      return QStringLiteral("Schreibgeschütztes Dateisystem");
    case EACCES:
      return QStringLiteral("Zugriff verweigert");
    case EPERM:
      return QStringLiteral("Vorgang nicht zulässig");
    case EIO:
      return QStringLiteral("Ein-/Ausgabefehler");
    case ENOENT:
      return QStringLiteral("Datei oder Ordner nicht gefunden");
    case ENOTDIR:
      return QStringLiteral("Ein Teil des Pfads ist kein Ordner");
    case EISDIR:
      return QStringLiteral("Ist ein Ordner");
    case ENAMETOOLONG:
      return QStringLiteral("Der Dateiname ist zu lang");
    case ELOOP:
      return QStringLiteral("Zu viele Ebenen symbolischer Verknüpfungen");
    // Running out of descriptors, per process or system-wide, reads the same to the user.
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Zu viele offene Dateien");
    case EFBIG:
      return QStringLiteral("Die Datei ist zu groß");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("Die Datei oder das Gerät ist belegt");
    case ENOMEM:
      return QStringLiteral("Nicht genügend Speicher");
    case ENODEV:
    case ENXIO:
      return QStringLiteral("Das Gerät ist nicht vorhanden");
    // Stale handles, lost connections and timeouts are all reported as a broken network link of
    // the file system.
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
      return QStringLiteral("Die Netzwerkverbindung des Dateisystems ist unterbrochen");
    default:
      // Any other number shows as itself: an unlisted 999 gives "Systemfehler 999".
      return QStringLiteral("Systemfehler %1").arg(fehler);
  }
}

}  // namespace pv

namespace pv {

QString zugriffsfehlerText(const QString& datei, int fehler) {
  QString text = QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + QDir::toNativeSeparators(datei);
  // A 0 adds no reason and leaves only the fixed prefix and the path in the platform's separators.
  if (fehler != 0) text += QStringLiteral(" (%1)").arg(systemfehlerText(fehler));
  return text;
}

}  // namespace pv
