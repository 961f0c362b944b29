#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

namespace pv {

// How every file the program reads or appends to is opened: without
// waiting (a FIFO or a device put at its name never holds the program),
// and used only when it is a regular file.

// Whose file, and through which links.
enum class Herkunft : uint8_t {
  Benannt,  // a file the user named: through any link, anyone's
  Eigene,   // the program's own file of fixed name: only a file of this
            // user's, through this user's links alone
  Fremde,   // another program's file (a lock): anyone's, through no link
};

// Why a file could not be used.
enum class Dateifehler : uint8_t {
  Keiner,
  Fehlt,        // nothing bears the name
  KeinRecht,    // this user may not read or write it
  KeineDatei,   // a folder, a FIFO, a device, or a link that is not followed
  Fremd,        // another user's file or link, where only the user's own counts
  ZuGross,      // more than the bound
  Lesefehler,   // the system failed reading or writing it
};

// The file at `pfad` opened with `flags` (O_RDONLY, or O_WRONLY | O_APPEND)
// and O_NONBLOCK, once it is a regular file by the rule of `herkunft`; its
// descriptor, or -1 with `fehler` set. `st` receives its status when given.
// System calls alone: safe in a signal handler and while exit() runs.
int dateiOeffnen(const char* pfad, int flags, Herkunft herkunft, Dateifehler& fehler,
                 struct stat* st = nullptr) noexcept;

// Reads at most `grenze` bytes of the file at `pfad` into `puffer`; the
// count read, or -1 with `fehler` set. A file longer than `grenze` gives
// its first `grenze` bytes and Dateifehler::ZuGross. System calls alone,
// no allocation: safe in a signal handler and while exit() runs.
ssize_t dateiLesen(const char* pfad, char* puffer, size_t grenze, Herkunft herkunft, Dateifehler& fehler) noexcept;

// More than any file the program reads whole holds (settings, devices,
// sensors): a larger one is no such file.
inline constexpr qint64 kDateiHoechstens = qint64(16) << 20;

// The whole file, read as dateiLesen above reads it; false when it cannot
// be used or holds more than `grenze` bytes (`inhalt` is left empty then).
bool dateiLesen(const QString& pfad, QByteArray& inhalt, qint64 grenze = kDateiHoechstens,
                Herkunft herkunft = Herkunft::Benannt, Dateifehler* fehler = nullptr);

// Writes all `laenge` bytes to `fd`; false when the system took fewer.
bool allesSchreiben(int fd, const char* daten, size_t laenge) noexcept;

// Appends to a file, creating it when missing; on failure the file stays as
// it was (a file it created is removed again). Dateifehler::Keiner on
// success: every byte written and the file closed without an error. Never
// waits for a FIFO's reader and never writes into one. Where `grund` is
// given, a failed write or close puts the system's error number there
// (ENOSPC: systemfehlerText says "Kein Speicherplatz mehr auf dem Gerät"),
// and 0 otherwise.
Dateifehler anhaengen(const QString& pfad, const QByteArray& inhalt, Herkunft herkunft, int* grund = nullptr);

// Why the file could not be used, in words for a box: "Zugriff verweigert".
QString dateifehlerText(Dateifehler fehler);

// The name under which this user keeps a file of the program's own in a
// folder that others share: `pfad` itself, unless another user has put
// something at that name, or the user already keeps the file under the
// other name there; then "Name-<uid>.ext" beside it ("ErrLog-0.txt").
// Nothing of the other user's is touched.
QString eigenerDateiname(const QString& pfad);

}  // namespace pv
