#include "comports.h"

#include <algorithm>
#include <array>

#include "common/parameter.h"
#include "common/textdatei.h"

namespace pv {

namespace {

const QString kKopf = QStringLiteral("[COM-Ports]");

QString umgebungsname(int nummer) { return QStringLiteral("PELVARON_COM%1").arg(nummer); }

QString ausUmgebung(int nummer, const QProcessEnvironment& umgebung) {
  return umgebung.value(umgebungsname(nummer)).trimmed();
}

QString schluessel(int nummer) { return QStringLiteral("COM%1").arg(nummer); }

QString hex4(quint16 wert) { return QStringLiteral("%1").arg(wert, 4, 16, QLatin1Char('0')); }

// The number a fixed port stands for; 0 for any other.
int festeNummer(const QString& pfad, Plattform plattform) {
  for (int n = 1; n <= kComPortAnzahl; ++n) {
    if (pfad == festerPortPfad(n, {}, plattform)) return n;
  }
  return 0;
}

const SystemPort* portMitPfad(const std::vector<SystemPort>& system, const QString& pfad) {
  const auto p = std::find_if(system.begin(), system.end(), [&](const SystemPort& s) { return s.pfad == pfad; });
  return p == system.end() ? nullptr : &*p;
}

// The lowest number that `frei` allows; 0 when none.
template <typename Bedingung>
int niedrigsteNummer(Bedingung frei) {
  for (int n = 1; n <= kComPortAnzahl; ++n) {
    if (frei(n)) return n;
  }
  return 0;
}

// A USB port's identity by the socket it is plugged into.
QString ortsKennung(const SystemPort& port) {
  return hex4(port.vendorId) + u':' + hex4(port.productId) + u'@' + port.usbPfad;
}

}  // namespace

Plattform eigenePlattform() {
#ifdef Q_OS_WIN
  return Plattform::Windows;
#else
  return Plattform::Unix;
#endif
}

QString festerPortPfad(int nummer, const QProcessEnvironment& umgebung, Plattform plattform) {
  if (nummer < 1 || nummer > kComPortAnzahl) return {};
  const QString gesetzt = ausUmgebung(nummer, umgebung);
  if (!gesetzt.isEmpty()) return gesetzt;
  if (plattform == Plattform::Windows) return QStringLiteral("COM%1").arg(nummer);
  return QStringLiteral("/dev/ttyS%1").arg(nummer - 1);
}

QString portKennung(const SystemPort& port, Plattform plattform) {
  if (!port.usb) return festeNummer(port.pfad, plattform) ? QString() : port.pfad;
  if (port.seriennummer.isEmpty()) return ortsKennung(port);
  const QString geraet = hex4(port.vendorId) + u':' + hex4(port.productId);
  // Kept in ASCII and free of the separators, whatever the adapter reports.
  const QString nummer = QString::fromLatin1(port.seriennummer.toUtf8().toPercentEncoding());
  return geraet + u':' + nummer + u':' + port.usbPfad.section(u':', 1);
}

Comzuordnung comPortsZuordnen(const std::vector<SystemPort>& system, const Adapternummern& bekannt,
                              const QProcessEnvironment& umgebung, Plattform plattform) {
  std::array<bool, kComPortAnzahl + 1> fest{};
  std::array<QString, kComPortAnzahl + 1> inhaber;  // the adapter holding each number
  std::map<QString, const SystemPort*> angeschlossen;
  for (const SystemPort& s : system) {
    QString kennung = portKennung(s, plattform);
    // Adapters of one make may share a serial number: the second is told
    // by its socket.
    if (angeschlossen.contains(kennung)) kennung = ortsKennung(s);
    if (kennung.isEmpty()) {
      fest[static_cast<size_t>(festeNummer(s.pfad, plattform))] = true;
    } else {
      angeschlossen.emplace(kennung, &s);
    }
  }
  Comzuordnung z;
  for (const auto& [kennung, n] : bekannt) {
    if (n < 1 || n > kComPortAnzahl || fest[n] || !inhaber[n].isEmpty()) continue;
    inhaber[n] = kennung;
    z.adapter[kennung] = n;
  }
  for (const auto& [kennung, port] : angeschlossen) {
    if (z.adapter.contains(kennung)) continue;
    const auto verfuegbar = [&](int n) { return !fest[n] && ausUmgebung(n, umgebung).isEmpty(); };
    int n = niedrigsteNummer([&](int k) { return verfuegbar(k) && inhaber[k].isEmpty(); });
    if (n == 0) n = niedrigsteNummer([&](int k) { return verfuegbar(k) && !angeschlossen.contains(inhaber[k]); });
    if (n == 0) continue;
    z.adapter.erase(inhaber[n]);
    inhaber[n] = kennung;
    z.adapter[kennung] = n;
  }

  for (int n = 1; n <= kComPortAnzahl; ++n) {
    ComPortZuordnung p;
    p.nummer = n;
    p.ausUmgebung = !ausUmgebung(n, umgebung).isEmpty();
    p.kennung = inhaber[n];
    const auto adapter = angeschlossen.find(inhaber[n]);
    p.pfad = !p.ausUmgebung && adapter != angeschlossen.end() ? adapter->second->pfad
                                                              : festerPortPfad(n, umgebung, plattform);
    if (const SystemPort* s = portMitPfad(system, p.pfad)) {
      p.vorhanden = true;
      p.hersteller = s->hersteller;
      p.beschreibung = s->beschreibung;
    }
    z.ports.push_back(p);
  }
  return z;
}

QString comPortBeschriftung(const ComPortZuordnung& port) {
  const QString com = QStringLiteral("COM %1").arg(port.nummer);
  if (port.ausUmgebung) return QStringLiteral("%1: %2 (%3)").arg(com, port.pfad, umgebungsname(port.nummer));
  if (port.vorhanden) {
    QStringList angaben;
    for (const QString& a : {port.hersteller.trimmed(), port.beschreibung.trimmed()}) {
      if (!a.isEmpty() && !angaben.contains(a)) angaben << a;
    }
    return angaben.isEmpty() ? QStringLiteral("%1: %2").arg(com, port.pfad)
                             : QStringLiteral("%1: %2 (%3)").arg(com, port.pfad, angaben.join(u' '));
  }
  if (!port.kennung.isEmpty()) return QStringLiteral("%1: nicht angeschlossen (%2)").arg(com, port.kennung);
  return com;
}

QByteArray adapternummernText(const Adapternummern& adapter) {
  std::map<int, QString> nachNummer;
  for (const auto& [kennung, n] : adapter) nachNummer[n] = kennung;
  CrLfText text;
  text.zeile(kKopf);
  for (const auto& [n, kennung] : nachNummer) text.zeile(schluessel(n) + u'=' + kennung);
  return text.bytes();
}

Adapternummern adapternummernLesen(const QString& text) {
  Adapternummern adapter;
  for (int n = 1; n <= kComPortAnzahl; ++n) {
    const QString kennung = Tolvek::ParameterFinden(text, schluessel(n)).value_or(QString());
    if (!kennung.isEmpty()) adapter.emplace(kennung, n);
  }
  return adapter;
}

}  // namespace pv
