#pragma once

#include <array>

#include "common/plotten.h"
#include "main/einstellungen.h"

class QWidget;

namespace pv {

class Dateiauswahl;

// The shared state of the views for the whole run.
struct Ansichtenzustand {
  // How the graph window draws: ranges, spacings, grids, fonts, number
  // formats, the look of the current display scheme, the step. The settings
  // fill it at start-up and get it back at the end.
  GrafikEinstellungen GrafikParameter;
  // The print dialog's orientation: 2 across, anything else upright. Not
  // kept in the settings.
  int16_t Druckorientierung = 0;
  // The large display's value font before the digital font was chosen,
  // given back when it is cleared; kept while the display is closed.
  QString SchriftartAlt;
  // The folder chosen last in each kind of export (Exportart); empty until
  // then. Not kept in the settings.
  std::array<QString, 4> Exportordner;
};

Ansichtenzustand& ansichtenzustand();

// The exports that write a file of their own kind, each remembering the
// folder it wrote into last.
enum class Exportart { Text, Tabellenkalkulation, Bitmap, Pdf };

// Asks through `auswahl` for the file of an export of the kind `art` (see
// Dateiauswahl::dateiZumSchreiben). The dialog starts in the folder that
// kind of export chose last, else where the measurements are; the folder
// chosen is remembered for that kind only.
QString exportDatei(Dateiauswahl& auswahl, QWidget* eltern, Exportart art, const QString& titel,
                    const QString& vorschlag, const QString& filter, const QString& endung);
inline GrafikEinstellungen& grafikParameter() { return ansichtenzustand().GrafikParameter; }

// Fills GrafikParameter from the settings: the graph's stored fields, the
// number formats of both axes and the look of the current display scheme
// (when it names one of the five). Titles and margins are left alone.
void grafikParameterAusEinstellungen(const Einstellungen& e);
// Writes the fields of GrafikParameter that the settings file keeps back
// into the settings.
void grafikParameterInEinstellungen(Einstellungen& e);

}  // namespace pv
