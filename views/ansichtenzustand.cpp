/*
 * Keeps the views' single shared state and works on it. The state object is made on first use. The
 * export file prompt remembers a folder for each kind of export. The graph parameters are copied
 * from the settings and back. The copy from the settings takes more than the copy back returns:
 * the axes' number formats and decimals, and the scheme's look, go one way only.
 */
#include "ansichtenzustand.h"

#include <QFileInfo>

#include "common/dateiauswahl.h"
#include "main/hauptzustand.h"
#include "views/grafiklogik.h"

namespace pv {

Ansichtenzustand& ansichtenzustand() {
  // A function-local static: made on the first call, thread-safe by the language, alive until the
  // program ends.
  static Ansichtenzustand zustand;
  return zustand;
}

QString exportDatei(Dateiauswahl& auswahl, QWidget* eltern, Exportart art, const QString& titel,
                    const QString& vorschlag, const QString& filter, const QString& endung) {
  // A reference, so that the assignment below changes the remembered folder; the enum's four
  // values index the four slots.
  QString& gemerkt = ansichtenzustand().Exportordner[static_cast<std::size_t>(art)];
  QString ordner = gemerkt.isEmpty() ? hauptmodul().einstellungen.OrdnerMessungen : gemerkt;
  const QString datei = auswahl.dateiZumSchreiben(eltern, titel, ordner, vorschlag, filter, endung);
  // Not the program folder, which the dialogs never remember.
  if (!datei.isEmpty() && ordner == QFileInfo(datei).absolutePath()) gemerkt = ordner;
  return datei;
}

void grafikParameterAusEinstellungen(const Einstellungen& e) {
  GrafikEinstellungen& p = grafikParameter();
  p.MesswerteVerbunden = e.MesswerteVerbunden;
  p.MesspunkteAnzeigen = e.MesspunkteAnzeigen;
  p.GitterX = e.GitterX;
  p.MinMaxAutoX = e.MinMaxAutoX;
  p.XMin = e.XMin;
  p.XMax = e.XMax;
  p.GitterabstandAutoX = e.GitterabstandAutoX;
  p.GitterabstandX = e.GitterabstandX;
  p.GitterY = e.GitterY;
  p.MinMaxAutoY = e.MinMaxAutoY;
  p.GitterabstandAutoY = e.GitterabstandAutoY;
  p.GitterabstandY = e.GitterabstandY;
  p.YMin = e.YMin;
  p.YMax = e.YMax;
  p.Schriftart = e.Schriftart;
  p.SchriftbildFett = e.SchriftbildFett;
  p.SchriftgroesseTitel = e.SchriftgroesseTitel;
  p.SchriftgroesseAchsen = e.SchriftgroesseAchsen;
  p.XZahlenformat = e.XZahlenformatnummer;
  p.XNachkommastellen = e.XNachkommastellen;
  p.YZahlenformat = e.YZahlenformatnummer;
  p.YNachkommastellen = e.YNachkommastellen;
  p.SchrittweiteAutomatisch = e.SchrittweiteAutomatisch;
  p.Schrittweite = e.Schrittweite;
  // Applied after the copy, so the scheme's look overrides the fields it shares with it; numbers
  // outside 1 to 5 leave the copied values as they are.
  if (e.AktuellesSchema >= 1 && e.AktuellesSchema <= 5) schemaAnwenden(p, e.Schemata[e.AktuellesSchema]);
}

// The axes' number formats, their decimals and the scheme's look are not written back.
void grafikParameterInEinstellungen(Einstellungen& e) {
  const GrafikEinstellungen& p = grafikParameter();
  e.MesswerteVerbunden = p.MesswerteVerbunden;
  e.MesspunkteAnzeigen = p.MesspunkteAnzeigen;
  e.GitterX = p.GitterX;
  e.MinMaxAutoX = p.MinMaxAutoX;
  e.XMin = p.XMin;
  e.XMax = p.XMax;
  e.GitterabstandAutoX = p.GitterabstandAutoX;
  e.GitterabstandX = p.GitterabstandX;
  e.GitterY = p.GitterY;
  e.MinMaxAutoY = p.MinMaxAutoY;
  e.GitterabstandAutoY = p.GitterabstandAutoY;
  e.GitterabstandY = p.GitterabstandY;
  e.YMin = p.YMin;
  e.YMax = p.YMax;
  e.Schriftart = p.Schriftart;
  e.SchriftbildFett = p.SchriftbildFett;
  e.SchriftgroesseTitel = p.SchriftgroesseTitel;
  e.SchriftgroesseAchsen = p.SchriftgroesseAchsen;
  e.SchrittweiteAutomatisch = p.SchrittweiteAutomatisch;
  e.Schrittweite = p.Schrittweite;
}

}  // namespace pv
