/*
 * Maps the COM numbers 1 to 10 to the system's serial port paths and builds the identities that
 * adapters keep their numbers by. It also makes the menu labels and the text form of the kept
 * numbers. festerPortPfad gives a number's fixed port, from the environment or the platform's
 * default. portKennung builds an adapter identity that kennungZerlegen splits apart again.
 * adapternummernText writes the kept adapters under kKopf, and adapternummernLesen reads them back
 * by the same keys from schluessel, so both sides must agree on those keys.
 */
#include "comports.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "common/parameter.h"
#include "common/textdatei.h"

namespace pv {

namespace {

const QString kKopf = QStringLiteral("[COM-Ports]");

QString ausUmgebung(int nummer, const QProcessEnvironment& umgebung) {
  return umgebung.value(umgebungsname(nummer)).trimmed();
}

QString schluessel(int nummer) { return QStringLiteral("COM%1").arg(nummer); }
// Keys for the details kept of an adapter: schluessel(3, "gesehen") gives "COM3 gesehen".
QString schluessel(int nummer, const char* angabe) { return schluessel(nummer) + u' ' + QLatin1String(angabe); }

// Four lowercase hex digits with leading zeros (vendor 0x403 gives "0403"); the pattern in
// kennungZerlegen matches exactly this form.
QString hex4(quint16 wert) { return QStringLiteral("%1").arg(wert, 4, 16, QLatin1Char('0')); }

// The number a fixed port stands for; 0 for any other.
int festeNummer(const QString& pfad, Plattform plattform) {
  // The empty environment means only the platform's default paths count here: on Unix,
  // "/dev/ttyS2" gives 3.
  for (int n = 1; n <= kComPortAnzahl; ++n) {
    if (pfad == festerPortPfad(n, {}, plattform)) return n;
  }
  return 0;
}

// What an adapter reports, in the file: ASCII on one line, readable where
// it is printable ASCII already.
QString verschluesselt(const QString& text) {
  // '%' is not in this set, so it is itself encoded and the reader's fromPercentEncoding gives
  // back the exact text; line breaks and non-ASCII bytes are encoded too, so a value stays on its
  // one line.
  static const QByteArray kLesbar = " !\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~";
  return QString::fromLatin1(text.toUtf8().toPercentEncoding(kLesbar));
}

QString entschluesselt(const QString& text) {
  return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// "FTDI FT232R USB UART, Seriennummer A6008isP": what tells the port apart.
QString angaben(const ComPortZuordnung& port) {
  QStringList name;
  // A maker and description that are the same text are shown once: "FTDI" and "FTDI" give "FTDI".
  for (const QString& a : {port.hersteller.trimmed(), port.beschreibung.trimmed()}) {
    if (!a.isEmpty() && !name.contains(a)) name << a;
  }
  QStringList teile;
  if (!name.isEmpty()) teile << name.join(u' ');
  if (!port.seriennummer.isEmpty()) teile << QStringLiteral("Seriennummer %1").arg(port.seriennummer);
  if (!port.anschluss.isEmpty()) teile << QStringLiteral("USB-Anschluss %1").arg(port.anschluss);
  return teile.join(QStringLiteral(", "));
}

QString mitAngaben(const QString& text, const ComPortZuordnung& port) {
  const QString a = angaben(port);
  return a.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, a);
}

}  // namespace

Plattform eigenePlattform() {
#ifdef Q_OS_WIN
  return Plattform::Windows;
#else
  return Plattform::Unix;
#endif
}

QString umgebungsname(int nummer) { return QStringLiteral("PELVARON_COM%1").arg(nummer); }

QString festerPortPfad(int nummer, const QProcessEnvironment& umgebung, Plattform plattform) {
  if (nummer < 1 || nummer > kComPortAnzahl) return {};
  // A value that is only blanks trims to empty and counts as unset.
  const QString gesetzt = ausUmgebung(nummer, umgebung);
  if (!gesetzt.isEmpty()) return gesetzt;
  if (plattform == Plattform::Windows) return QStringLiteral("COM%1").arg(nummer);
  // COM 1 is /dev/ttyS0.
  return QStringLiteral("/dev/ttyS%1").arg(nummer - 1);
}

QString ortsKennung(const SystemPort& port) {
  return hex4(port.vendorId) + u':' + hex4(port.productId) + u'@' + port.usbPfad;
}

QString portKennung(const SystemPort& port, Plattform plattform) {
  // A port on no USB that is a platform default for some number gets an empty identity; any other
  // keeps its path.
  if (!port.usb) return festeNummer(port.pfad, plattform) ? QString() : port.pfad;
  if (port.seriennummer.isEmpty()) return ortsKennung(port);
  const QString geraet = hex4(port.vendorId) + u':' + hex4(port.productId);
  // Kept in ASCII and free of the separators, whatever the adapter reports.
  const QString nummer = QString::fromLatin1(port.seriennummer.toUtf8().toPercentEncoding());
  // Splitting "1-1.2:1.0" after its first ':' keeps the interface "1.0", giving
  // "0403:6001:A6008isP:1.0"; the serial number is fully encoded, so a ':' or '@' in it cannot
  // break the split.
  return geraet + u':' + nummer + u':' + port.usbPfad.section(u':', 1);
}

Kennungsteile kennungZerlegen(const QString& kennung) {
  // One branch takes "@socket" into group 2, the other takes ":serial:interface" with the serial
  // number in group 3. A plain path like "/dev/ttyUSB0" matches neither branch.
  static const QRegularExpression kUsb(QStringLiteral("^([0-9a-f]{4}:[0-9a-f]{4})(?:@(.*)|:([^:]*):.*)$"));
  const QRegularExpressionMatch m = kUsb.match(kennung);
  if (!m.hasMatch()) return {};
  return {m.captured(1), QString::fromUtf8(QByteArray::fromPercentEncoding(m.captured(3).toLatin1())), m.captured(2)};
}

QString comPortBeschriftung(const ComPortZuordnung& port) {
  // A port without a number: its path and details, then the reason it has no number.
  if (port.nummer == 0) return QStringLiteral("%1 – %2").arg(mitAngaben(port.pfad, port), port.grund);
  const QString com = QStringLiteral("COM %1").arg(port.nummer);
  // A port chosen by the environment is labelled with the variable's name instead of the adapter's
  // details.
  if (port.ausUmgebung) return QStringLiteral("%1: %2 (%3)").arg(com, port.pfad, umgebungsname(port.nummer));
  if (port.vorhanden) return mitAngaben(QStringLiteral("%1: %2").arg(com, port.pfad), port);
  if (!port.kennung.isEmpty()) return mitAngaben(QStringLiteral("%1: nicht angeschlossen").arg(com), port);
  return com;
}

QByteArray adapternummernText(const Adapternummern& adapter) {
  CrLfText text;
  text.zeile(kKopf);
  // The map is ordered by number, so the entries come out COM1 first.
  for (const auto& [n, a] : adapter) {
    text.zeile(schluessel(n) + u'=' + a.kennung);
    const auto angabe = [&](const char* name, const QString& wert) {
      if (!wert.isEmpty()) text.zeile(schluessel(n, name) + u'=' + wert);
    };
    angabe("Anschluss", verschluesselt(a.anschluss));
    // An unknown time is an invalid QDateTime, which formats as empty and so is left out.
    angabe("gesehen", a.gesehen.toUTC().toString(Qt::ISODate));
    angabe("Hersteller", verschluesselt(a.hersteller));
    angabe("Produkt", verschluesselt(a.beschreibung));
  }
  return text.bytes();
}

Adapternummern adapternummernLesen(const QString& text) {
  const auto angabe = [&](const QString& name) { return Tolvek::ParameterFinden(text, name).value_or(QString()); };
  Adapternummern adapter;
  for (int n = 1; n <= kComPortAnzahl; ++n) {
    BekannterAdapter a;
    a.kennung = angabe(schluessel(n));
    a.anschluss = entschluesselt(angabe(schluessel(n, "Anschluss")));
    // Only numbers already read are checked, so the lowest number of an identity and socket pair
    // wins.
    const bool doppelt = std::any_of(adapter.begin(), adapter.end(), [&](const auto& k) {
      return k.second.kennung == a.kennung && k.second.anschluss == a.anschluss;
    });
    if (a.kennung.isEmpty() || doppelt) continue;
    // A missing or unreadable time gives an invalid QDateTime.
    a.gesehen = QDateTime::fromString(angabe(schluessel(n, "gesehen")), Qt::ISODate).toUTC();
    a.hersteller = entschluesselt(angabe(schluessel(n, "Hersteller")));
    a.beschreibung = entschluesselt(angabe(schluessel(n, "Produkt")));
    adapter.emplace(n, a);
  }
  return adapter;
}

}  // namespace pv
