/*
 * Turns a measurement into the bytes of a text export file: a header block, then one line per
 * chosen value, encoded as Windows-1252 with CR LF. TextExportLauf builds the file one value at a
 * time on its own copy of the data. It clamps the range to that copy and encodes the separator
 * once; exportText just runs it to the end. The remaining functions serve the export dialog: they
 * check its range and separator, and propose its starting values from the table window's fields.
 */
#include "textexport.h"

#include <cmath>

#include "common/cp1252.h"
#include "common/textdatei.h"
#include "common/zahlenformat.h"
#include "views/einstellungslogik.h"

namespace pv {

QString trennzeichen(Trennzeichenwahl wahl, const QString& anderes) {
  switch (wahl) {
    case Trennzeichenwahl::Tabstop: return QStringLiteral("\t");
    case Trennzeichenwahl::Semikolon: return QStringLiteral(";");
    case Trennzeichenwahl::Komma: return QStringLiteral(",");
    case Trennzeichenwahl::Leerzeichen: return QStringLiteral(" ");
    case Trennzeichenwahl::Anderes: return anderes;
  }
  // A value outside the enum's five choices falls back to the tab.
  return QStringLiteral("\t");
}

// Only the first occurrence is replaced, so ("3,25", ",", ".") gives "3.25", and a text without
// the old sign comes back unchanged.
QString DezimalzeichenErsetzen(const QString& text, const QString& alt, const QString& neu) {
  if (alt.isEmpty()) return text;
  const qsizetype p = text.indexOf(alt);
  if (p < 0) return text;
  return text.left(p) + neu + text.mid(p + alt.size());
}

namespace {

// Appends a text as Windows-1252; the usual all-ASCII number text without a
// detour through the code page table.
void textAnhaengen(QByteArray& ziel, const QString& text) {
  char puffer[64];
  const qsizetype n = text.size();
  // A text of at most 64 characters that are all below 0x80 is copied byte by byte, because those
  // characters have the same codes in Windows-1252. Anything longer, or holding any other
  // character, goes through zuCp1252.
  if (n <= qsizetype(sizeof puffer)) {
    const ushort* zeichen = text.utf16();
    qsizetype i = 0;
    for (; i < n && zeichen[i] < 0x80; ++i) puffer[i] = static_cast<char>(zeichen[i]);
    // i reaching n means every character was below 0x80.
    if (i == n) {
      ziel.append(puffer, n);
      return;
    }
  }
  ziel += zuCp1252(text);
}

// One data line with the separator already encoded.
void zeileAnhaengen(QByteArray& ziel, const Messdaten& d, int32_t i, const ExportOptionen& o,
                    const QByteArray& trenner) {
  // The value number i is used both as the index into x and y and as the line's first field.
  const auto k = static_cast<std::size_t>(i);
  QString zeit =
      Tolvek::zahlFormatieren(d.x[k], o.xCode, o.xNachkommastellen, o.systemDezimalzeichen, o.messStart).text;
  QString wert =
      Tolvek::zahlFormatieren(d.y[k], o.yCode, o.yNachkommastellen, o.systemDezimalzeichen, o.messStart).text;
  // The numbers come out with the system's decimal sign; only when the file uses another sign is
  // its first occurrence swapped, e.g. "3,25" becomes "3.25".
  if (o.dezimalzeichen != o.systemDezimalzeichen) {
    // DezimalzeichenErsetzen for one character, in place.
    const auto ersetzen = [&o](QString& text) {
      const qsizetype p = text.indexOf(o.systemDezimalzeichen);
      if (p >= 0) text[p] = o.dezimalzeichen;
    };
    ersetzen(wert);
    // Clock and date texts (codes 13 to 16) hold no decimal sign.
    if (o.xCode < 13) ersetzen(zeit);
  }
  // Line layout: number, separator, time, separator, value, CR LF.
  ziel += QByteArray::number(i);
  ziel += trenner;
  textAnhaengen(ziel, zeit);
  ziel += trenner;
  textAnhaengen(ziel, wert);
  ziel += "\r\n";
}

}  // namespace

QByteArray exportKopf(const Messdaten& daten, const Messbeschreibung& b, int16_t yCode) {
  // Eleven lines, each encoded and followed by CR LF, so the block ends with "Daten:" and its line
  // break.
  const QString zeilen[] = {
      kExportKennung,
      QString(),
      QStringLiteral("Messung gestartet: ") + daten.MesBeg,
      QStringLiteral("Messung beendet: ") + daten.MesEnd,
      QStringLiteral("Titel: ") + b.Titel,
      QStringLiteral("gemessen: ") + b.PhysGr + u' ' + b.Zeichen + u'(' + yVorsatz(yCode) + b.Einheit + u')',
      QString(),
      QStringLiteral("Kommentar:"),
      u'"' + crLfZeilenenden(b.Kommentar) + u'"',
      QString(),
      QStringLiteral("Daten:"),
  };
  QByteArray bytes;
  for (const QString& z : zeilen) {
    bytes += zuCp1252(z);
    bytes += "\r\n";
  }
  return bytes;
}

void exportZeileAnhaengen(QByteArray& ziel, const Messdaten& daten, int32_t i, const ExportOptionen& optionen) {
  // Encodes the separator for this one line; TextExportLauf encodes it once for all of its lines.
  zeileAnhaengen(ziel, daten, i, optionen, zuCp1252(optionen.trennzeichen));
}

QByteArray exportText(const Messdaten& daten, const Messbeschreibung& beschreibung, const ExportOptionen& optionen) {
  // Runs the stepwise export to its end in one go, so the result matches what a full dialog run
  // writes.
  TextExportLauf lauf(daten, beschreibung, optionen);
  while (!lauf.fertig()) lauf.weiter();
  return lauf.bytes();
}

int32_t exportFortschritt(int32_t k, const Bereich& b) {
  // k counts from 1, and the steps from von to bis make up 100 %. With von 1, bis 101 and step 10
  // there are 10 steps, so k = 6 shows floor(5 / 10 × 100) = 50. When von equals bis, the early
  // return avoids dividing by zero.
  if (b.von == b.bis) return 0;
  const double werte = (static_cast<double>(b.bis) - b.von) / b.schritt;
  return static_cast<int32_t>(std::floor((k - 1) / werte * 100.0));
}

// The header is written at once, so bytes() already holds the start of the file before the first
// weiter.
TextExportLauf::TextExportLauf(Messdaten daten, const Messbeschreibung& beschreibung, ExportOptionen optionen)
    : daten_(std::move(daten)), optionen_(std::move(optionen)) {
  // Never beyond the values the copy holds.
  optionen_.bereich = optionen_.bereich.begrenzt(daten_.m);
  // With von 3, bis 10 and step 3 the values 3, 6 and 9 are listed: (10 − 3) / 3 + 1 = 3.
  anzahl_ = optionen_.bereich.anzahl();
  trenner_ = zuCp1252(optionen_.trennzeichen);
  bytes_ = exportKopf(daten_, beschreibung, optionen_.yCode);
  // About 32 bytes a line; a guess that saves most re-allocations.
  bytes_.reserve(bytes_.size() + static_cast<qsizetype>(anzahl_) * 32);
}

// k_ runs from 1 to anzahl_, and line k holds value nummer(k − 1). With von 3 and step 3, the
// second line is value 6. Calls after the end do nothing.
void TextExportLauf::weiter() {
  if (fertig()) return;
  zeileAnhaengen(bytes_, daten_, optionen_.bereich.nummer(k_ - 1), optionen_, trenner_);
  ++k_;
}

// ---- The export dialog's range ---------------------------------------------

Bereichspruefung exportbereichPruefen(const QString& von, const QString& bis, const QString& schritt, int32_t m,
                                      QChar dezimaltrennzeichen) {
  // The first failing check returns its refusal. The step is read only after the range has passed,
  // and a step below 1 becomes 1.
  const std::optional<int32_t> v = ganzzahlLesen(von, dezimaltrennzeichen);
  if (!v) return bereichAbgelehnt(QStringLiteral("Fehlerhafte Eingabe beim 'Von'-Wert"));
  const std::optional<int32_t> b = ganzzahlLesen(bis, dezimaltrennzeichen);
  if (!b) return bereichAbgelehnt(QStringLiteral("Fehlerhafte Eingabe beim 'Bis'-Wert"));
  // This refusal alone uses the critical symbol and an empty title; the others keep the defaults.
  if (*v < 1)
    return bereichAbgelehnt(QStringLiteral("Sie können nur Meßwerte aus dem Bereich 1 bis %1 exportieren!").arg(m),
                     Eingabefeld::Keins, Symbol::Kritisch, QString());
  if (*b > m)
    return bereichAbgelehnt(QStringLiteral("Der 'Bis'-Wert muss zwischen 2 und %1 liegen").arg(m), Eingabefeld::Bis);
  if (*v >= *b) return bereichAbgelehnt(QStringLiteral("Der Wert 'Von' muss kleiner sein als der Wert 'Bis'"));
  const std::optional<int32_t> s = ganzzahlLesen(schritt, dezimaltrennzeichen);
  if (!s) return bereichAbgelehnt(QStringLiteral("Fehlerhafte Eingabe bei der Schrittweite"));
  Bereichspruefung p;
  p.bereich = Bereich{*v, *b, std::max<int32_t>(*s, 1)};
  return p;
}

Ablehnung keineMesswerteZumExport() {
  return {QStringLiteral("Es liegen keine Meßwerte vor!"), Eingabefeld::Keins, Symbol::Kritisch, QString()};
}

// The checks run in order and the first match gives the reason. For example, "," when "," is the
// decimal sign is explained as the decimal sign before any clock or date rule is tried. The
// example texts use the file's decimal sign.
QString zeichenInWerten(QChar c, const Exportformat& f) {
  const QChar d = f.dezimalzeichen;
  // The clock codes 13 to 16 and the date code 16, in either column.
  const auto zeitformat = [&f](int16_t von) {
    return (f.xCode >= von && f.xCode <= 16) || (f.yCode >= von && f.yCode <= 16);
  };
  const QString exponent = u'1' + QString(d) + QStringLiteral("50E+03");
  const QString datum = QStringLiteral("24.12.2026 18:30:00");
  if (c == d) return QStringLiteral("'%1' ist das Dezimalzeichen der Zahlen").arg(c);
  if (c >= u'0' && c <= u'9') return QStringLiteral("'%1' ist eine Ziffer").arg(c);
  if (c == u'-') return QStringLiteral("'-' ist das Vorzeichen negativer Werte");
  if (c == u'+') return QStringLiteral("'+' ist ein Vorzeichen, wie im Exponenten von %1").arg(exponent);
  if (c == u'E')
    return QStringLiteral("'E' steht im Exponenten, wie in %1, und in 'ERR' für einen Wert, der sich nicht "
                          "darstellen lässt")
        .arg(exponent);
  if (c == u'e') return QStringLiteral("'e' liest sich wie 'E' als Exponent, wie in %1").arg(exponent);
  if (c == u'R') return QStringLiteral("'R' steht in 'ERR' für einen Wert, der sich nicht darstellen lässt");
  if (c == u':' && zeitformat(13))
    return QStringLiteral("':' steht in der Uhrzeit, wie in %1").arg(zeitformat(16) ? datum : QStringLiteral("01:30:00"));
  if (c == u'.' && zeitformat(16)) return QStringLiteral("'.' steht im Datum, wie in %1").arg(datum);
  if (c == u' ' && zeitformat(16))
    return QStringLiteral("das Leerzeichen steht zwischen Datum und Uhrzeit, wie in %1").arg(datum);
  return {};
}

std::optional<Ablehnung> trennzeichenPruefen(const Exportformat& f, const QString& trennzeichen) {
  // A separator equal to the decimal sign is refused first. Otherwise each of its characters is
  // tried, and the first one a value could hold refuses the whole separator.
  if (trennzeichen == QString(f.dezimalzeichen))
    return Ablehnung{QStringLiteral("Dezimalzeichen und Trennzeichen dürfen nicht gleich sein: Mit '%1' als beidem "
                                    "ließen sich die Zahlen in der Datei nicht mehr auseinanderhalten.\r\n"
                                    "Bitte wählen Sie ein anderes Dezimalzeichen oder Trennzeichen.")
                         .arg(f.dezimalzeichen),
                     Eingabefeld::Dezimalzeichen, Symbol::Ausruf};
  for (const QChar c : trennzeichen) {
    const QString grund = zeichenInWerten(c, f);
    if (grund.isEmpty()) continue;
    return Ablehnung{QStringLiteral("Das Trennzeichen '%1' kann auch in den exportierten Werten stehen: %2. "
                                    "So ließen sich die Werte in der Datei nicht mehr auseinanderhalten.\r\n"
                                    "Bitte wählen Sie ein anderes Trennzeichen.")
                         .arg(trennzeichen, grund),
                     Eingabefeld::Trennzeichen, Symbol::Ausruf};
  }
  return std::nullopt;
}

ExportVorgaben exportVorgaben(int32_t m, const std::optional<TabellenFelder>& tabelle, QChar dezimaltrennzeichen) {
  ExportVorgaben v;
  // Without the table the step is m / 65536 + 1. For example, m = 200000 gives 4, so at most 50000
  // lines are written.
  if (!tabelle) {
    v.alle = true;
    v.von = QStringLiteral("1");
    v.bis = QString::number(m);
    v.schritt = QString::number(m / 65536 + 1);
    return v;
  }
  const std::optional<int32_t> von = ganzzahlLesen(tabelle->von, dezimaltrennzeichen);
  const std::optional<int32_t> bis = ganzzahlLesen(tabelle->bis, dezimaltrennzeichen);
  // "alle" is set only when both fields read as exactly 1 and m; a field that cannot be read
  // compares unequal. The texts are then rewritten as "1" and m; otherwise the table's own texts
  // pass on unchanged, as the step always does.
  v.alle = von == 1 && bis == m;
  if (v.alle) {
    v.von = QStringLiteral("1");
    v.bis = QString::number(m);
  } else {
    v.von = tabelle->von;
    v.bis = tabelle->bis;
  }
  v.schritt = tabelle->schritt;
  return v;
}

}  // namespace pv
