// The COM numbers of the adapters plugged in (comPortsZuordnen).
#include <algorithm>
#include <array>

#include "comports.h"

namespace pv {

namespace {

const QString kAlleVergeben = QStringLiteral("alle COM-Nummern vergeben");

// A port plugged in that is no fixed one, and the number it gets.
struct Anwesend {
  const SystemPort* port;
  QString kennung;
  int nummer = 0;
};

// One without a serial number is known by its socket, as is a port on no
// USB by its path: the identity holds the place.
bool ortsgebunden(const SystemPort& p) { return !p.usb || p.seriennummer.isEmpty(); }

QString geraet(const SystemPort& p) { return kennungZerlegen(ortsKennung(p)).geraet; }

// The order of device paths: "/dev/ttyUSB2" before "/dev/ttyUSB10".
QString geraeteordnung(const QString& pfad) {
  QString ordnung;
  for (qsizetype i = 0; i < pfad.size();) {
    qsizetype j = i;
    while (j < pfad.size() && pfad[j].isDigit()) ++j;
    if (j > i) {
      ordnung += pfad.mid(i, j - i).rightJustified(12, u'0');
      i = j;
    } else {
      ordnung += pfad[i++];
    }
  }
  return ordnung;
}

class Nummernvergabe {
 public:
  Nummernvergabe(const std::vector<SystemPort>& system, const Adapternummern& bekannt, const Nummernvorgaben& v)
      : system_(system), v_(v) {
    ansehen();
    for (const auto& [n, a] : bekannt) {
      if (n >= 1 && n <= kComPortAnzahl && !fest_[n]) adapter_[n] = a;
    }
  }

  Comzuordnung ergebnis() {
    wiedererkennen();
    vergessen();
    for (Anwesend& a : anwesend_) {
      if (a.nummer == 0) a.nummer = neueNummer();
    }
    auffrischen();
    return aufstellen();
  }

 private:
  // The fixed ports by their numbers, the others in the order of their paths.
  void ansehen() {
    for (const SystemPort& s : system_) {
      const QString kennung = portKennung(s, v_.plattform);
      if (!kennung.isEmpty()) {
        anwesend_.push_back({&s, kennung});
        continue;
      }
      for (int n = 1; n <= kComPortAnzahl; ++n) {
        if (s.pfad == festerPortPfad(n, {}, v_.plattform)) fest_[n] = true;
      }
    }
    std::stable_sort(anwesend_.begin(), anwesend_.end(), [](const Anwesend& a, const Anwesend& b) {
      return geraeteordnung(a.port->pfad) < geraeteordnung(b.port->pfad);
    });
  }

  bool erkannt(int n) const {
    return std::any_of(anwesend_.begin(), anwesend_.end(), [&](const Anwesend& a) { return a.nummer == n; });
  }

  template <typename Bedingung>
  qsizetype zaehlen(Bedingung b) const {
    return std::count_if(anwesend_.begin(), anwesend_.end(), b);
  }

  template <typename Bedingung>
  qsizetype bekannteZaehlen(Bedingung passt) const {
    return std::count_if(adapter_.begin(), adapter_.end(), [&](const auto& k) { return passt(k.second); });
  }

  // The first known number not taken yet whose adapter `passt`; 0 for none.
  template <typename Bedingung>
  int bekannteNummer(Bedingung passt) const {
    for (const auto& [n, a] : adapter_) {
      if (!erkannt(n) && passt(a)) return n;
    }
    return 0;
  }

  void wiedererkennen() {
    // By identity and socket.
    for (Anwesend& a : anwesend_) {
      a.nummer = bekannteNummer([&](const BekannterAdapter& k) {
        return k.kennung == a.kennung && (ortsgebunden(*a.port) || k.anschluss == a.port->usbPfad);
      });
    }
    for (Anwesend& a : anwesend_) {
      if (a.nummer || ortsgebunden(*a.port)) continue;
      const auto gleich = [&](const BekannterAdapter& k) { return k.kennung == a.kennung; };
      // Twins that an earlier version told apart by the socket of the one
      // it saw second, keeping the other by its serial number: that one is
      // known by its socket also where its twin is not plugged in.
      if (bekannteZaehlen(gleich) > 0) {
        a.nummer = bekannteNummer(
            [&](const BekannterAdapter& k) { return k.anschluss.isEmpty() && k.kennung == ortsKennung(*a.port); });
      }
    }
    // By a serial number that no other adapter has, in another socket; or,
    // of twins, the one an earlier version knew by its serial number alone
    // (kept without a socket), where that is the only one left of them.
    for (Anwesend& a : anwesend_) {
      if (a.nummer || ortsgebunden(*a.port)) continue;
      const auto gleich = [&](const BekannterAdapter& k) { return k.kennung == a.kennung; };
      const auto ohneOrt = [&](const BekannterAdapter& k) { return gleich(k) && k.anschluss.isEmpty(); };
      if (zaehlen([&](const Anwesend& b) { return !b.nummer && b.kennung == a.kennung; }) != 1) continue;
      if (bekannteZaehlen(gleich) == 1) a.nummer = bekannteNummer(gleich);
      else if (bekannteZaehlen(ohneOrt) == 1) a.nummer = bekannteNummer(ohneOrt);
    }
  }

  // The known ones of a make without serial number that a new one of that
  // make in another socket may be; not the chosen one.
  void vergessen() {
    for (const Anwesend& a : anwesend_) {
      if (a.nummer || !a.port->usb || !a.port->seriennummer.isEmpty()) continue;
      std::erase_if(adapter_, [&](const auto& k) {
        const Kennungsteile t = kennungZerlegen(k.second.kennung);
        return k.first != v_.gewaehlt && !erkannt(k.first) && t.geraet == geraet(*a.port) && !t.anschluss.isEmpty();
      });
    }
  }

  bool ausUmgebung(int n) const { return !v_.umgebung.value(umgebungsname(n)).trimmed().isEmpty(); }
  bool verfuegbar(int n) const { return !fest_[n] && !ausUmgebung(n); }

  // The lowest free number, else that of the adapter not plugged in seen
  // longest ago; 0 where none is left. It is the new one's from now on.
  int neueNummer() {
    int n = 1;
    while (n <= kComPortAnzahl && !(verfuegbar(n) && !adapter_.contains(n))) ++n;
    if (n > kComPortAnzahl) n = aeltesteNummer();
    if (n) adapter_[n] = {};
    return n;
  }

  int aeltesteNummer() const {
    // Not known when: before any time known.
    const auto alter = [&](int n) {
      const QDateTime& g = adapter_.at(n).gesehen;
      return std::pair(g.isValid(), g.isValid() ? g.toMSecsSinceEpoch() : 0);
    };
    int aeltester = 0;
    for (const auto& [n, a] : adapter_) {
      if (verfuegbar(n) && !erkannt(n) && n != v_.gewaehlt && (!aeltester || alter(n) < alter(aeltester)))
        aeltester = n;
    }
    return aeltester;
  }

  // What is kept of the adapters plugged in. They are stamped anew when an
  // adapter missing now was seen as late as they were, so that the ones
  // missing are ever ordered by when they were seen last, and once a day.
  void auffrischen() {
    QDateTime zuletzt;
    for (const auto& [n, a] : adapter_) {
      if (a.gesehen.isValid() && !(a.gesehen <= zuletzt)) zuletzt = a.gesehen;
    }
    const QDateTime jetzt = QDateTime::fromSecsSinceEpoch(v_.jetzt.toSecsSinceEpoch(), Qt::UTC);
    bool stempeln = !zuletzt.isValid() || jetzt.date() > zuletzt.date();
    for (const auto& [n, a] : adapter_)
      stempeln = stempeln || (erkannt(n) ? a.gesehen != zuletzt : a.gesehen == zuletzt);
    for (const Anwesend& a : anwesend_) {
      if (a.nummer == 0) continue;
      BekannterAdapter& k = adapter_.at(a.nummer);
      k.kennung = a.kennung;
      k.anschluss = a.port->usbPfad;
      k.hersteller = a.port->hersteller;
      k.beschreibung = a.port->beschreibung;
      // A clock set back keeps the order.
      if (stempeln) k.gesehen = zuletzt.isValid() ? std::max(jetzt, zuletzt.addSecs(1)) : jetzt;
    }
  }

  const Anwesend* anwesendMit(int n) const {
    const auto a = std::find_if(anwesend_.begin(), anwesend_.end(), [&](const Anwesend& b) { return b.nummer == n; });
    return a == anwesend_.end() ? nullptr : &*a;
  }

  Comzuordnung aufstellen() const {
    Comzuordnung z;
    z.adapter = adapter_;
    for (int n = 1; n <= kComPortAnzahl; ++n) z.ports.push_back(comPort(n));
    for (const Anwesend& a : anwesend_) {
      if (a.nummer && z.ports[static_cast<size_t>(a.nummer - 1)].pfad == a.port->pfad) continue;
      ComPortZuordnung p = beschrieben(*a.port);
      p.grund = a.nummer ? QStringLiteral("COM %1 ist über %2 vergeben").arg(a.nummer).arg(umgebungsname(a.nummer))
                         : kAlleVergeben;
      z.ohneNummer.push_back(p);
    }
    seriennummernZeigen(z);
    return z;
  }

  ComPortZuordnung beschrieben(const SystemPort& s) const {
    ComPortZuordnung p;
    p.pfad = s.pfad;
    p.vorhanden = true;
    p.hersteller = s.hersteller;
    p.beschreibung = s.beschreibung;
    return p;
  }

  ComPortZuordnung comPort(int n) const {
    const Anwesend* a = anwesendMit(n);
    const QString pfad = a && !ausUmgebung(n) ? a->port->pfad : festerPortPfad(n, v_.umgebung, v_.plattform);
    const auto s = std::find_if(system_.begin(), system_.end(), [&](const SystemPort& p) { return p.pfad == pfad; });
    ComPortZuordnung p = s != system_.end() ? beschrieben(*s) : ComPortZuordnung();
    p.nummer = n;
    p.ausUmgebung = ausUmgebung(n);
    p.pfad = pfad;
    const auto kennt = adapter_.find(n);
    if (kennt == adapter_.end()) return p;
    p.kennung = kennt->second.kennung;
    if (!p.vorhanden) {
      const Kennungsteile t = kennungZerlegen(p.kennung);
      p.hersteller = kennt->second.hersteller;
      p.beschreibung = kennt->second.beschreibung;
      if (p.hersteller.isEmpty() && p.beschreibung.isEmpty()) {
        p.beschreibung = t.geraet.isEmpty() ? p.kennung : QStringLiteral("USB-Gerät %1").arg(t.geraet);
      }
      p.seriennummer = t.seriennummer;
      p.anschluss = t.anschluss;
    }
    return p;
  }

  // Adapters of one make listed tell their serial numbers; one not plugged
  // in whose serial number another one listed has tells its socket too.
  void seriennummernZeigen(Comzuordnung& z) const {
    std::vector<ComPortZuordnung*> gelistet;
    for (auto* liste : {&z.ports, &z.ohneNummer}) {
      for (ComPortZuordnung& p : *liste) {
        if (!p.kennung.isEmpty() || p.nummer == 0) gelistet.push_back(&p);
      }
    }
    const auto art = [&](const ComPortZuordnung* p) { return kennungZerlegen(kennungVon(*p)).geraet; };
    for (ComPortZuordnung* p : gelistet) {
      const QString kennung = kennungVon(*p);
      const Kennungsteile t = kennungZerlegen(kennung);
      const auto andere = [&](auto gleich) {
        return std::count_if(gelistet.begin(), gelistet.end(),
                             [&](const ComPortZuordnung* q) { return q != p && gleich(q); }) > 0;
      };
      if (p->vorhanden && !t.geraet.isEmpty() &&
          andere([&](const ComPortZuordnung* q) { return art(q) == t.geraet; })) {
        p->seriennummer = t.seriennummer;
      }
      if (!p->vorhanden && p->anschluss.isEmpty() &&
          andere([&](const ComPortZuordnung* q) { return kennungVon(*q) == kennung; })) {
        p->anschluss = adapter_.at(p->nummer).anschluss;
      }
    }
  }

  // The identity of the adapter a line lists, plugged in or not.
  QString kennungVon(const ComPortZuordnung& p) const {
    if (p.vorhanden) {
      for (const Anwesend& a : anwesend_) {
        if (a.port->pfad == p.pfad) return a.kennung;
      }
      return {};
    }
    return p.kennung;
  }

  const std::vector<SystemPort>& system_;
  const Nummernvorgaben& v_;
  std::array<bool, kComPortAnzahl + 1> fest_{};
  std::vector<Anwesend> anwesend_;
  Adapternummern adapter_;
};

}  // namespace

Comzuordnung comPortsZuordnen(const std::vector<SystemPort>& system, const Adapternummern& bekannt,
                              const Nummernvorgaben& vorgaben) {
  return Nummernvergabe(system, bekannt, vorgaben).ergebnis();
}

}  // namespace pv
