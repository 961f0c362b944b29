#pragma once

#include <QByteArray>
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
// whenever it is plugged in, as Windows keeps it: a new one gets the lowest
// number that no serial port of the computer itself (a ttyS port with a
// real UART behind it) and no adapter known before holds.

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

// The COM numbers given to adapters, by identity.
using Adapternummern = std::map<QString, int>;

// One line of the COM-port menu.
struct ComPortZuordnung {
  int nummer = 0;
  QString pfad;              // the port that COM n opens
  bool ausUmgebung = false;  // PELVARON_COMn chose it
  bool vorhanden = false;    // the system lists it now
  QString kennung;           // the adapter holding the number, plugged in or not
  QString hersteller;        // what the system knows of the port
  QString beschreibung;

  bool operator==(const ComPortZuordnung&) const = default;
};

struct Comzuordnung {
  Adapternummern adapter;               // to be kept for the next time
  std::vector<ComPortZuordnung> ports;  // COM 1 to COM 10
};

// Numbers the adapters among `system` and tells each COM number's port.
// Adapters in `bekannt` keep their numbers, except one that a fixed port
// of the system now holds; a new one takes the lowest number that neither
// a fixed port, nor an adapter known, nor the environment holds, and where
// none is left, that of the first adapter not plugged in now (which is
// forgotten).
Comzuordnung comPortsZuordnen(const std::vector<SystemPort>& system, const Adapternummern& bekannt,
                              const QProcessEnvironment& umgebung, Plattform plattform = eigenePlattform());

// The menu item: "COM 3: /dev/ttyUSB0 (FTDI FT232R USB UART)".
QString comPortBeschriftung(const ComPortZuordnung& port);

// The adapters' numbers as the program keeps them in its folder, and back.
// Lines "COMn=<identity>" under a header; lines of other numbers, empty
// identities and a second number of one identity are passed over.
QByteArray adapternummernText(const Adapternummern& adapter);
Adapternummern adapternummernLesen(const QString& text);

}  // namespace pv
