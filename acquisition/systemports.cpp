#include "systemports.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <map>
#include <utility>

#include "common/fehlerbehandlung.h"
#include "common/laufzeitfehler.h"
#include "common/programmordner.h"
#include "common/textdatei.h"

namespace pv {

namespace {

// The kernel's port type: a number on a line.
constexpr qint64 kTypHoechstens = 32;
// The adapters' numbers: ten short lines, and what a user adds by hand.
constexpr qint64 kComPortsHoechstens = 64 * 1024;

Portliste& portliste() {
  static Portliste liste;
  return liste;
}

// The USB interface a terminal hangs on ("1-1.2:1.0": bus, hub ports,
// configuration and interface); empty for one on no USB.
QString usbPfad(const QString& eintrag) {
  QString ordner = QFileInfo(eintrag + QStringLiteral("/device")).canonicalFilePath();
  for (; ordner.count(u'/') > 2; ordner = QFileInfo(ordner).path()) {
    if (QFileInfo::exists(ordner + QStringLiteral("/bInterfaceNumber"))) return QFileInfo(ordner).fileName();
  }
  return {};
}

SystemPort ausInfo(const QSerialPortInfo& info, const QString& ttyOrdner) {
  SystemPort p;
  p.pfad = info.systemLocation();
  p.hersteller = info.manufacturer();
  p.beschreibung = info.description();
  p.usb = info.hasVendorIdentifier();
  if (p.usb) {
    p.vendorId = info.vendorIdentifier();
    p.productId = info.productIdentifier();
    p.seriennummer = info.serialNumber();
    p.usbPfad = usbPfad(QDir(ttyOrdner).filePath(info.portName()));
  }
  return p;
}

void schreibfehlerMelden(const QString& datei) {
  static bool gemeldet = false;  // once: the menu asks each time it opens
  if (std::exchange(gemeldet, true)) return;
  Tolvek::FehlerProtokollieren(
      QStringLiteral("COM-Ports"), Laufzeitfehler::kGeraetEA,
      QStringLiteral("Die COM-Nummern der USB-Adapter konnten nicht in %1 gespeichert werden; "
                     "nach einem Neustart können sie andere Nummern bekommen.")
          .arg(QDir::toNativeSeparators(datei)));
}

}  // namespace

bool echteUart(const QString& eintrag) {
  if (!QFileInfo::exists(eintrag + QStringLiteral("/device"))) return false;
  QByteArray typ;
  // A driver without the type: a device is there.
  if (!dateiLesen(eintrag + QStringLiteral("/type"), typ, kTypHoechstens)) return true;
  return typ.trimmed() != "0";
}

std::vector<SystemPort> systemPortsLesen(const QString& ttyOrdner) {
  const bool sysfs = QFileInfo(ttyOrdner).isDir();
  static const QRegularExpression kBoardPort(QStringLiteral("^ttyS[0-9]+$"));
  std::map<QString, QSerialPortInfo> gelistet;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) gelistet.emplace(info.portName(), info);

  std::vector<SystemPort> ports;
  // The serial port module's list depends on the user's rights to the ttyS
  // ports; the kernel's folder tells of every one.
  if (sysfs) {
    for (const QString& name : QDir(ttyOrdner).entryList({QStringLiteral("ttyS*")}, QDir::AllEntries | QDir::System)) {
      if (!kBoardPort.match(name).hasMatch() || !echteUart(QDir(ttyOrdner).filePath(name))) continue;
      const auto info = gelistet.find(name);
      SystemPort port = info != gelistet.end() ? ausInfo(info->second, ttyOrdner) : SystemPort();
      port.pfad = QStringLiteral("/dev/") + name;
      ports.push_back(port);
    }
  }
  for (const auto& [name, info] : gelistet) {
    if (!(sysfs && kBoardPort.match(name).hasMatch())) ports.push_back(ausInfo(info, ttyOrdner));
  }
  return ports;
}

Portliste portlisteSetzen(Portliste liste) { return std::exchange(portliste(), std::move(liste)); }

Comzuordnung comPortsErmitteln(const QProcessEnvironment& umgebung, int gewaehlt) {
  const std::vector<SystemPort> system = portliste() ? portliste()() : systemPortsLesen();
  // Another user's file or link at the name is neither read nor replaced:
  // the user's own goes beside it.
  const QString datei =
      Programmordner::pfad().isEmpty() ? QString() : eigenerDateiname(Programmordner::datei(kComPortDatei));
  QString text;
  const bool gelesen = !datei.isEmpty() && textdateiLesen(datei, text, kComPortsHoechstens, Herkunft::Eigene);
  const Adapternummern bekannt = gelesen ? adapternummernLesen(text) : Adapternummern{};
  Comzuordnung z = comPortsZuordnen(system, bekannt, {.umgebung = umgebung, .gewaehlt = gewaehlt});
  const bool schreibbar = gelesen || (!datei.isEmpty() && !QFileInfo::exists(datei));
  if (schreibbar && z.adapter != bekannt &&
      !dateiErsetzen(datei, adapternummernText(z.adapter), Verweise::NurEigene)) {
    schreibfehlerMelden(datei);
  }
  return z;
}

}  // namespace pv
