#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <map>
#include <vector>

namespace pv {

// The "COM-Port" menu offers COM 1 to COM 10. Each number names one system
// serial port, decided the same way every time so that a number always
// means the same device:
//
//  1. the environment variable PELVARON_COMn, when set and not blank, names
//     the port for COM n (PELVARON_COM3=/dev/ttyUSB0);
//  2. else a USB serial adapter (/dev/ttyUSB*, /dev/ttyACM*) or another
//     port of no fixed number that was given COM n, while it is plugged in;
//  3. else COM n is /dev/ttyS(n-1) on Linux and other Unix systems (COM 1 =
//     /dev/ttyS0, like the first serial port under DOS and Windows), and
//     COMn itself on Windows.
//
// An adapter keeps its number by its identity (portKennung), wherever and
// whenever it is plugged in, as Windows keeps it; one without a serial
// number, and one whose serial number another adapter shares, keeps it in
// its socket. A new one gets the lowest number that no serial port of the
// computer itself (a ttyS port with a real UART behind it), no adapter
// known before and no environment variable holds (comPortsZuordnen).

inline constexpr int kComPortAnzahl = 10;

enum class Plattform { Unix, Windows };

// The platform the program was built for.
Plattform eigenePlattform();

// The fixed port of COM `nummer` (1..10), rules 1 and 3 above; empty for
// other numbers.
QString festerPortPfad(int nummer, const QProcessEnvironment& umgebung, Plattform plattform = eigenePlattform());

// A serial port the system has, as its port list gives it.
struct SystemPort {
  QString pfad;  // "/dev/ttyUSB0"
  // What the system knows of it; either may be empty.
  QString hersteller;    // "FTDI"
  QString beschreibung;  // "FT232R USB UART"
  bool usb = false;      // on a USB adapter or an instrument's own USB cable
  quint16 vendorId = 0;
  quint16 productId = 0;
  QString seriennummer;  // the adapter's own; empty when it has none
  QString usbPfad;       // where it is plugged in, with its interface: "1-1.2:1.0"
};

// The identity a port keeps its COM number by. A USB port: vendor and
// product id with the serial number and the interface of a many-port
// adapter ("0403:6001:A6008isP:1.0"), where the adapter has a serial number;
// else with the USB path ("0403:6001@1-1.2:1.0"), so that such an adapter
// keeps its number in the same socket. Another port: its path. Empty for a
// port of fixed number (/dev/ttyS0 to /dev/ttyS9).
QString portKennung(const SystemPort& port, Plattform plattform = eigenePlattform());

// A USB port's identity by its socket ("0403:6001@1-1.2:1.0").
QString ortsKennung(const SystemPort& port);

// What an identity tells. Empty parts for the path of a port on no USB.
struct Kennungsteile {
  QString geraet;        // vendor and product id: "0403:6001"
  QString seriennummer;  // as the adapter reports it
  QString anschluss;     // the socket, for an identity by socket
};
Kennungsteile kennungZerlegen(const QString& kennung);

// The environment variable that points COM `nummer` at a port.
QString umgebungsname(int nummer);

// An adapter that holds a COM number, as kept from when it was last seen.
struct BekannterAdapter {
  QString kennung;     // portKennung
  QString anschluss;   // the USB socket it was last seen in ("1-1.2:1.0"); empty where it is
                       // on no USB, or where a file of an earlier version kept only the identity
  QDateTime gesehen;   // when it was seen last (UTC; to the day while it stays plugged in, and
                       // later than every adapter missing then); invalid where not known
  QString hersteller;  // what the system told of it then
  QString beschreibung;

  bool operator==(const BekannterAdapter&) const = default;
};

// The COM numbers given to adapters.
using Adapternummern = std::map<int, BekannterAdapter>;

// One line of the COM-port menu.
struct ComPortZuordnung {
  int nummer = 0;            // 0: a port plugged in that no number reaches
  QString pfad;              // the port that COM n opens
  bool ausUmgebung = false;  // PELVARON_COMn chose it
  bool vorhanden = false;    // the system lists it now
  QString kennung;           // the adapter holding the number, plugged in or not
  QString hersteller;        // what the system knows of the port, or knew of the adapter
  QString beschreibung;
  QString seriennummer;  // shown for an adapter not plugged in, and where two of one make are listed
  QString anschluss;     // shown for an adapter not plugged in that no serial number tells apart
  QString grund;         // why a port has no number

  bool operator==(const ComPortZuordnung&) const = default;
};

struct Comzuordnung {
  Adapternummern adapter;                    // to be kept for the next time
  std::vector<ComPortZuordnung> ports;       // COM 1 to COM 10
  std::vector<ComPortZuordnung> ohneNummer;  // ports plugged in that no number reaches
};

// What the numbering goes by besides the ports and the numbers kept.
struct Nummernvorgaben {
  QProcessEnvironment umgebung;
  int gewaehlt = 0;  // the COM number the settings choose: its adapter is never forgotten
  QDateTime jetzt = QDateTime::currentDateTimeUtc();
  Plattform plattform = eigenePlattform();
};

// Numbers the adapters among `system` and tells each COM number's port.
//
// A known adapter keeps its number: one with the identity and the socket
// kept; else, where its serial number is that of no other adapter plugged
// in and of no other kept, one with its identity in another socket. Two
// adapters plugged in with one serial number are thus told apart by their
// sockets alone. Twins kept by a file of an earlier version (one by its
// socket, the other by its serial number without a socket) keep their
// numbers, plugged in together or alone. A number that a fixed port of the
// system now holds is given up.
//
// New adapters are numbered in the order of their device paths, each with
// the lowest number that neither a fixed port, nor a known adapter, nor the
// environment holds. Where none is left, the number of the adapter not
// plugged in that was seen longest ago goes to it (not the chosen one's);
// where none of those is left either, the port is listed without a number.
//
// An adapter without a serial number plugged into a new socket is maybe one
// of its make that was in another: the known ones of its make without
// serial number that are not plugged in are forgotten (not the chosen one).
Comzuordnung comPortsZuordnen(const std::vector<SystemPort>& system, const Adapternummern& bekannt,
                              const Nummernvorgaben& vorgaben);

// The menu item: "COM 3: /dev/ttyUSB0 (FTDI FT232R USB UART)", "COM 2: nicht
// angeschlossen (FTDI FT232R USB UART, Seriennummer A6008isP)", and for a
// port without a number "/dev/ttyUSB9 (FTDI FT232R USB UART) – alle
// COM-Nummern vergeben".
QString comPortBeschriftung(const ComPortZuordnung& port);

// The adapters' numbers as the program keeps them in its folder, and back.
// Lines "COMn=<identity>" under a header, each followed by what is kept of
// that adapter ("COMn Anschluss=", "COMn gesehen=", "COMn Hersteller=",
// "COMn Produkt="; a file of an earlier version has none of them). Lines of
// other numbers, empty identities and a second number of one identity in
// one socket are passed over.
QByteArray adapternummernText(const Adapternummern& adapter);
Adapternummern adapternummernLesen(const QString& text);

}  // namespace pv
