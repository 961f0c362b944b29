#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <vector>

#include "acquisition/comports.h"

namespace pv {

// The COM numbers on this computer: its serial ports and the adapters'
// numbers kept in the program folder (comports.h for the rules).

// The file in the program folder that keeps the adapters' numbers.
inline const QString kComPortDatei = QStringLiteral("ComPorts.ini");

// The serial ports the system has now: the ttyS ports with a real UART
// behind them, the USB ports (ttyUSB*, ttyACM*) and the others the serial
// port module lists, with what the system knows of each. `ttyOrdner` is
// the system's folder of terminals.
std::vector<SystemPort> systemPortsLesen(const QString& ttyOrdner = QStringLiteral("/sys/class/tty"));

// Whether the terminal `eintrag` of that folder ("/sys/class/tty/ttyS1")
// has a real UART behind it. The kernel makes ttyS ports for UARTs that
// may be there; one where none answered has the type 0 (unknown).
bool echteUart(const QString& eintrag);

// Where the ports come from; tests give their own list. Returns the one
// before; an empty one is the system's (systemPortsLesen).
using Portliste = std::function<std::vector<SystemPort>()>;
Portliste portlisteSetzen(Portliste liste);

// COM 1 to COM 10 now, `gewaehlt` the COM number the settings choose
// (comPortsZuordnen). What changed of the adapters' numbers is kept in the
// program folder's file (none while no program folder is set), a file of
// the user's own (eigenerDateiname: beside another user's file or link at
// the name); one that is there but cannot be read is left as it is.
Comzuordnung comPortsErmitteln(const QProcessEnvironment& umgebung, int gewaehlt);

}  // namespace pv
