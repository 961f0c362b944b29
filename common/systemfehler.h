#pragma once

#include <QString>

namespace pv {

// The system's reason for a failed file access, in words for the user
// ("Kein Speicherplatz mehr auf dem Gerät"), from its error number (errno).
// A number without words of its own is named by its number.
QString systemfehlerText(int fehler);

// Error 75's text for the file `datei` that could not be written:
// "Fehler beim Zugriff auf Pfad/Datei", then the file and, where `fehler`
// is not 0, the reason, on one line as the error log keeps it.
QString zugriffsfehlerText(const QString& datei, int fehler);

}  // namespace pv
