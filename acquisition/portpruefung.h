#pragma once

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace pv {

// Why a serial port did not open. The port's own error cannot tell a
// missing permission from a port in use, so after a failed open the path
// itself is looked at. Nothing here opens the path: a FIFO or a dead device
// cannot make the connect hang.
enum class PortUrsache {
  Fehlt,            // nothing at the path
  KeinGeraet,       // a file, a folder, a FIFO ... instead of a device
  KeinZugriff,      // this user may not read and write the device
  VerwaisteSperre,  // a lock file left by an ended program, which this user cannot remove
  FremdeSperre,     // no lock where the port's lock file goes: no file, or one far too large
  Belegt,           // another program holds the port, by its lock file when named
  Anderes,          // the device refused for another reason
};

struct Portbefund {
  Portbefund() = default;
  explicit Portbefund(PortUrsache u, QString a = {}, QString g = {}, QString s = {}, QString p = {}, QString b = {})
      : ursache(u),
        art(std::move(a)),
        gruppe(std::move(g)),
        sperrdatei(std::move(s)),
        prozess(std::move(p)),
        benutzer(std::move(b)) {}

  PortUrsache ursache = PortUrsache::Anderes;
  QString art;         // KeinGeraet, FremdeSperre: what lies there ("eine Datei", "ein Ordner")
  QString gruppe;      // KeinZugriff: the group whose members may use the device;
                       // empty where joining a group would not help
  bool schonInGruppe = false;  // KeinZugriff: the user's account is in that group, the
                               // running session not yet (it began before the user joined)
  QString sperrdatei;  // VerwaisteSperre, FremdeSperre, Belegt: the lock file
  QString prozess;     // Belegt: the running process the lock file names ("1234 (minicom)")
  QString benutzer;    // FremdeSperre, and Belegt by a lock whose owner cannot be known
                       // (sperrbesitzer.h): the user who owns what lies at the lock's place
  QStringList vorhanden;  // Fehlt: the ports there are, as the COM-port menu names them
};

// The cause of a failed open of `pfad`; `fehler` is what the port reported,
// which decides between "in use" and any other refusal once the path shows
// nothing wrong.
Portbefund portUntersuchen(const QString& pfad, QSerialPort::SerialPortError fehler);

// Looks at the place of the port's lock file before the port is opened,
// without opening anything there but a regular file of a lock's size. What
// is no lock (sperrbesitzer.h: no regular file, or far too large) is
// refused, named with what it is: the lock folder is open to every user,
// and a FIFO put there would make the open wait for a writer. A lock file
// whose owner runs (sperrbesitzerLaeuft) means the port is in use, and so
// does one whose owner cannot be known (unreadable), which the open is
// never let read. Nothing when the place is
// free or holds a lock of an ended process, or of an id that another
// program has now (or none that can be read), which the open may then
// replace.
std::optional<Portbefund> sperrstelleUntersuchen(const QString& pfad);

// The lock file the serial port takes for `pfad` (LCK..name in the first
// usable lock folder, as Qt chooses it); empty when no folder is usable.
QString sperrdateiPfad(const QString& pfad);

// The message for the user: names COM n and the path, says what is wrong
// and what helps.
QString portfehlerText(int comPort, const QString& pfad, const Portbefund& befund);

}  // namespace pv
