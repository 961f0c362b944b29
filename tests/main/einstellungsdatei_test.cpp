// The settings file: layout, reading statuses, factory defaults and the
// conversion of the old settings file.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "common/textdatei.h"
#include "main/einstellungsdatei.h"
#include "main/werkseinstellungen.h"
#include "support/alsniemand.h"
#include "support/fremdeablage.h"
#include "support/speicherdeckel.h"
#include "support/testhilfe.h"

namespace {

using pv::Antwort;
using pv::Einstellungen;

// Reads the reference settings file from the test data. A failed read only records a non-fatal
// failure naming the path, and the caller gets whatever the buffer holds, so the byte-for-byte
// test asserts the result is not empty before comparing.
QByteArray golden() {
  const QString name = QStringLiteral("pelvaron_werkseinstellungen.ini");
  const QString pfad = pvtest::testdatei(name);
  QByteArray b;
  EXPECT_TRUE(pv::dateiLesen(pfad, b)) << pfad.toStdString();
  return b;
}

// Builds the factory defaults for the program folder C:\Pelvaron. The first test proves that these
// defaults, written out, give the golden file byte for byte, so every other test can compare
// against it or edit it.
Einstellungen werkseinstellungen() {
  Einstellungen e;
  pv::Standardparameter(e, QStringLiteral("C:\\Pelvaron"));
  return e;
}

// The golden text with the line of `schluessel` replaced by `ersatz`, or
// removed when `ersatz` is empty.
QByteArray mitZeile(const QString& schluessel, const QString& ersatz) {
  // Searches for CRLF plus key plus '=' so that only a key at the start of a line matches, never
  // the same text inside a value or a longer key ending in it; for the same reason the header line
  // cannot be targeted. For "\r\nAnzahl=4\r\n…" at p = 0, ende is 10, and replacing 10 characters
  // from 2 takes out "Anzahl=4" and its own CRLF while keeping the CRLF before it.
  QString text = pv::vonCp1252(golden());
  const qsizetype p = text.indexOf(QStringLiteral("\r\n") + schluessel + u'=');
  EXPECT_GE(p, 0) << schluessel.toStdString();
  const qsizetype ende = text.indexOf(QStringLiteral("\r\n"), p + 2);
  text.replace(p + 2, ende - p, ersatz.isEmpty() ? QString() : ersatz + QStringLiteral("\r\n"));
  return pv::zuCp1252(text);
}

// The defaults must serialise to exactly the golden bytes under either decimal mark, and saving
// them must write those same bytes to Pelvaron.ini without raising any message box.
TEST(Einstellungsdatei, FactoryDefaultsWriteTheGoldenFileByteForByte) {
  const Einstellungen e = werkseinstellungen();
  const QByteArray erwartet = golden();
  ASSERT_FALSE(erwartet.isEmpty());
  EXPECT_EQ(pv::iniText(e, u','), erwartet);
  EXPECT_EQ(pv::iniText(e, u'.'), erwartet);  // the defaults hold no fractions

  // A fresh environment per test: its folder takes the saved file and its recorded boxes are
  // checked afterwards.
  pvtest::Programmumgebung u;
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', e));
  EXPECT_EQ(u.lies(QStringLiteral("Pelvaron.ini")), erwartet);
  EXPECT_TRUE(u.meldungen.boxen.empty());
}

// Checks Messbereich 6 on both paths: in the factory defaults and after converting an old
// Pelvar.ini.
TEST(Einstellungsdatei, DefaultsAndConversionPressTheStandardRangeButton) {
  Einstellungen e = werkseinstellungen();
  EXPECT_EQ(e.Messbereich, 6);

  pvtest::Programmumgebung u;
  // A minimal old-format file: one line of comma-separated values, followed by four lines that
  // hold only empty quotes.
  u.schreibe(QStringLiteral("Pelvar.ini"), "1,\"x\",\"C:\\M\",3\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  Einstellungen k;
  // Set to 0 first, so a 6 afterwards can only have come from the conversion.
  k.Messbereich = 0;
  // For this input the conversion must return 0 and fill the record in place.
  EXPECT_EQ(pv::iniKonvertierenZuVer3(u.pfad(), QStringLiteral("Pelvar.ini"), k), 0);
  EXPECT_EQ(k.Messbereich, 6);
}

// A record where every stored value differs from the start values.
Einstellungen vollerDatensatz() {
  Einstellungen e;
  e.AktuellesMessgeraet = QStringLiteral("Waage PT 210");
  e.ComPortNummer = 7;
  // A comma and non-ASCII letters inside a value check that neither the value separators nor the
  // code page conversion damages a path.
  e.OrdnerMessungen = QStringLiteral("D:\\Messungen, Größen");
  e.LetzteDateienAnzahl = 6;
  // Only two entries while the count is 6; the round-trip test checks that the four empty slots do
  // not come back as empty strings.
  e.LetzteDateien = {QStringLiteral("&1 C:\\a.mes"), QStringLiteral("&2 C:\\ä b.mes")};
  e.DruckerName = QStringLiteral("Drucker 2");
  e.Computerbild = 2;
  e.DatenlinieAnimation = true;
  e.Animationsart = 5;
  e.BarGraphAktiviert = 2;
  // Colour schemes 1 to 5 each get values distinct from one another. For n = 2 they are 2, 3, 4, 5
  // and the colours 0xFFFFFD, 0xE0E0E2, 0x2468AC and 0x3FC, so a scheme written under the wrong
  // index fails the comparison.
  for (int n = 1; n <= 5; ++n) {
    e.Schemata[n] = {int16_t(n), int16_t(n + 1), int16_t(n + 2), int16_t(n + 3),
                     0xFFFFFFu - n, 0x00E0E0E0u + n, 0x00123456u * n, 0x000000FFu << n};
  }
  e.SchemaDrucker = 1;
  e.AktuellesSchema = 4;
  e.MesswerteVerbunden = 1;
  e.MesspunkteAnzeigen = 1;
  e.GitterX = true;
  e.MinMaxAutoX = false;
  // Negative, fractional, very small and very large floats check number writing and reading under
  // both decimal marks.
  e.XMin = -12.5f;
  e.XMax = 3600;
  e.GitterabstandAutoX = false;
  e.GitterabstandX = 0.25f;
  e.GitterY = true;
  e.MinMaxAutoY = false;
  e.GitterabstandAutoY = false;
  e.GitterabstandY = 1.5e-5f;
  e.YMin = -1.234568e+07f;
  e.YMax = 0.001f;
  e.Schriftart = QStringLiteral("Courier New");
  e.SchriftbildFett = true;
  e.SchriftgroesseTitel = 14;
  e.SchriftgroesseAchsen = 9;
  e.MessendeAutomatisch = true;
  e.Messdauer = 1.5f;
  e.ZwischenspeichernAutomatisch = true;
  e.ZwischenspeichernZeit = 90.75f;
  e.ZwischenspeichernDatei = QStringLiteral("zs.mes");
  e.TimeOutON = 1;
  e.TimeOutTime = 2.5f;
  e.CheckMinON = 1;
  e.CheckMin = -0.5f;
  e.CheckMaxON = 1;
  e.CheckMax = 99.9f;
  e.XZahlenformatnummer = 15;
  e.XNachkommastellen = 3;
  e.XBezeichnung = QStringLiteral("Zeit (h)");
  e.XBeschriftungManuell = 1;
  e.YZahlenformatnummer = 4;
  e.YNachkommastellen = 0;
  e.YBezeichnung = QStringLiteral("Strom (µA)");
  e.Wartezeit = 0.2f;
  e.Messbereich = 3;
  e.Messwertverarbeitung = 3;
  // A decimal comma inside a text value must come back as text, untouched by the decimal mark in
  // use.
  e.TextM = QStringLiteral("2,5");
  e.TextT = QStringLiteral("-1");
  e.Sensordatei = QStringLiteral("C:\\PT100.kfl");
  e.Sensorname = QStringLiteral("PT100");
  // A value containing '=' must come back whole, so the reader cannot split the line at every '='.
  e.TextMessBezeichnung = QStringLiteral("Temperatur = Heizung");
  e.TextPhysGr = QStringLiteral("Temperatur");
  e.TextZeichen = QStringLiteral("ϑ");  // not in the code page: becomes "?"
  e.TextEinheit = QStringLiteral("°C");
  e.OptionalerFrame = 1;
  e.DisplayanzeigeAuswahl = 0;
  e.Tooltipps = true;
  e.OptionMesswert = true;
  e.LEDLCD = 1;
  e.DisplaySchriftFett = 1;
  e.DisplaySchriftDigital = 1;
  e.DisplaySchriftDigitalfont = QStringLiteral("LCD");
  e.DisplayHell = true;
  return e;
}

// Writes with each decimal mark and reads with each, giving four combinations. Every key must
// survive in all of them, apart from the one deliberately lossy character.
TEST(Einstellungsdatei, EveryKeyRoundTripsUnderEitherSeparator) {
  const QChar marken[] = {u',', u'.'};
  for (QChar schreiben : marken) {
    for (QChar lesen : marken) {
      SCOPED_TRACE(QStringLiteral("written with %1, read with %2").arg(schreiben, lesen).toStdString());
      pvtest::Programmumgebung u;
      const Einstellungen vorher = vollerDatensatz();
      ASSERT_TRUE(pv::iniSichern(u.pfad(), schreiben, vorher));

      Einstellungen nachher;
      // Reads into a default-constructed record, so any value not read shows up as a start value.
      ASSERT_EQ(pv::iniLesen(u.pfad(), lesen, nachher), pv::kIniGelesen);
      Einstellungen erwartet = vorher;
      // The character outside the code page is saved as "?", and that is what comes back.
      erwartet.TextZeichen = QStringLiteral("?");
      // Reading with tool tips switched on sets this flag, which the written record never had set.
      erwartet.ToolTippsSetzen = true;
      EXPECT_EQ(nachher, erwartet);
      // The lost character is reported, naming its key.
      ASSERT_FALSE(u.meldungen.boxen.empty());
      // The box is raised while saving, and it names the key that lost the character.
      EXPECT_TRUE(u.meldungen.boxen.front().text.contains(QStringLiteral("Zeichen nicht speicherbar bei: Zeichen")));
      // Six slots with two files: only the two filled ones come back.
      EXPECT_EQ(nachher.LetzteDateien.size(), 2);
    }
  }
}

// CR and LF are stripped from text values before writing, so a value can never open a new line.
// The smuggled "Messbereich=0" stays part of the Bezeichnung value, and the key read back keeps
// its default of 6.
TEST(Einstellungsdatei, TextValuesLoseLineBreaksBeforeWriting) {
  Einstellungen e = werkseinstellungen();
  e.TextMessBezeichnung = QStringLiteral("Teil 1\r\nMessbereich=0");
  e.Sensorname = QStringLiteral("A\nB\rC");
  const QString text = pv::vonCp1252(pv::iniText(e, u','));
  // The measurement label is written under the key Bezeichnung, with the line break simply
  // removed.
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nBezeichnung=Teil 1Messbereich=0\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nSensorname=ABC\r\n")));
  // The same number of LFs as the golden file shows that no line was added.
  EXPECT_EQ(text.count(u'\n'), pv::vonCp1252(golden()).count(u'\n'));

  pvtest::Programmumgebung u;
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', e));
  Einstellungen gelesen;
  ASSERT_EQ(pv::iniLesen(u.pfad(), u',', gelesen), pv::kIniGelesen);
  EXPECT_EQ(gelesen.Messbereich, 6);
}

// One read case: the golden file with a single line replaced or removed, read back with the given
// decimal mark.
struct LeseFall {
  const char* name;
  const char* schluessel;
  const char* ersatz;  // "" removes the line
  QChar dezimal;
  // The expected return of iniLesen: 1 in the read-error cases, 0 in the others.
  int16_t status;
  // Left null where only the status is checked.
  std::function<bool(const Einstellungen&)> pruefen;
};

// Each case differs from the golden file in one line and pins down how that key's kind reacts to a
// missing, malformed or out-of-range value. Some kinds report a read error, some fall back to a
// value; clamped keys follow fixed rules, for example Anzahl=0 becomes 1 slot and Anzahl=40
// becomes 16.
TEST(Einstellungsdatei, ReaderTakesEachKeyByItsKind) {
  const LeseFall faelle[] = {
      {"missing I key is a read error, later keys still applied", "Gitter x", "", u',', 1,
       [](const Einstellungen& e) { return e.TextEinheit == QStringLiteral("V") && e.DisplayHell; }},
      {"missing colour is a read error", "3:  Farbe Messkurve", "", u',', 1, nullptr},
      {"non-numeric single is a read error", "Messdauer", "Messdauer=abc", u',', 1, nullptr},
      {"integer too large for 16 bits is a read error", "Computerbild", "Computerbild=40000", u',', 1, nullptr},
      {"missing TimeOutTime gives 1 s", "TimeOutTime", "", u',', 0,
       [](const Einstellungen& e) { return e.TimeOutTime == 1.0f; }},
      {"missing CheckMin gives 0", "CheckMin", "", u',', 0,
       [](const Einstellungen& e) { return e.CheckMin == 0.0f; }},
      {"non-numeric SN key keeps the start value", "xmin", "xmin=abc", u',', 0,
       [](const Einstellungen& e) { return e.XMin == -7.0f; }},
      {"missing V key gives 0", "Animationsart", "", u',', 0,
       [](const Einstellungen& e) { return e.Animationsart == 0; }},
      {"V key too large for its variable gives 0 and no error", "Animationsart", "Animationsart=99999", u',', 0,
       [](const Einstellungen& e) { return e.Animationsart == 0; }},
      {"V key takes the leading number", "TimeOutON", "TimeOutON=1 (an)", u',', 0,
       [](const Einstellungen& e) { return e.TimeOutON == 1; }},
      {"Animation=2 is False", "Animation", "Animation=2", u',', 0,
       [](const Einstellungen& e) { return !e.DatenlinieAnimation; }},
      {"Messwertverarbeitung=7 is the device value", "Messwertverarbeitung", "Messwertverarbeitung=7", u',', 0,
       [](const Einstellungen& e) { return e.Messwertverarbeitung == 1; }},
      {"Messwertverarbeitung=2 is linear", "Messwertverarbeitung", "Messwertverarbeitung=2", u',', 0,
       [](const Einstellungen& e) { return e.Messwertverarbeitung == 2; }},
      {"Displayanzeige Auswahl=5 is OptionWert2", "Displayanzeige Auswahl", "Displayanzeige Auswahl=5", u',', 0,
       [](const Einstellungen& e) { return e.DisplayanzeigeAuswahl == 0; }},
      {"Anzahl=0 gives one slot", "Anzahl", "Anzahl=0", u',', 0,
       [](const Einstellungen& e) { return e.LetzteDateienAnzahl == 1; }},
      {"Anzahl=40 gives sixteen slots", "Anzahl", "Anzahl=40", u',', 0,
       [](const Einstellungen& e) { return e.LetzteDateienAnzahl == 16; }},
      {"point read under comma", "Messdauer", "Messdauer=1.5", u',', 0,
       [](const Einstellungen& e) { return e.Messdauer == 1.5f; }},
      {"comma read under point", "Messdauer", "Messdauer=1,5", u'.', 0,
       [](const Einstellungen& e) { return e.Messdauer == 1.5f; }},
      {"empty slots are skipped", "Datei 2", "Datei 2=&2 b.mes", u',', 0,
       [](const Einstellungen& e) { return e.LetzteDateien == QStringList{QStringLiteral("&2 b.mes")}; }},
      {"tool tips off: no texts set", "Tooltipps", "Tooltipps=0", u',', 0,
       [](const Einstellungen& e) { return !e.ToolTippsSetzen; }},
  };
  // Each case gets a fresh environment, so neither files nor recorded boxes leak between cases.
  for (const LeseFall& f : faelle) {
    SCOPED_TRACE(f.name);
    pvtest::Programmumgebung u;
    u.schreibe(QStringLiteral("Pelvaron.ini"),
               mitZeile(QString::fromUtf8(f.schluessel), QString::fromUtf8(f.ersatz)));
    Einstellungen e;
    // Set before reading so the non-numeric xmin case can tell a kept start value (-7) from a
    // value the reader wrote; no other case checks XMin.
    e.XMin = -7;
    EXPECT_EQ(pv::iniLesen(u.pfad(), f.dezimal, e), f.status);
    if (f.pruefen) {
      EXPECT_TRUE(f.pruefen(e));
    }
    // No case raises a box: read errors and fallbacks show only in the status and the values.
    EXPECT_TRUE(u.meldungen.boxen.empty());
  }
}

// Anzahl is written as at least 4 even though the record holds 2. The slot lines still follow the
// record's 2: Datei 1 with the one file, Datei 2 empty, and then Drucker follows directly.
TEST(Einstellungsdatei, AnzahlNeverFallsBelowFourWhenWritten) {
  Einstellungen e = werkseinstellungen();
  e.LetzteDateienAnzahl = 2;
  e.LetzteDateien = {QStringLiteral("a.mes")};
  const QString text = pv::vonCp1252(pv::iniText(e, u','));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nAnzahl=4\r\nDatei 1=a.mes\r\nDatei 2=\r\nDrucker=\r\n")));
}

// A recent file whose path the code page or the line cannot hold (a line
// end would leave another file's path) is left out without a message, and
// the entries after it move up; any other text key still loses the
// characters and is reported.
TEST(Einstellungsdatei, RecentFilesTheCodePageCannotHoldAreLeftOut) {
  // Entries 2 to 6 cannot be stored: Ω and the CJK characters are outside the code page, and
  // entries 4, 5 and 6 hold LF, CR and tab. Entry 1's ä and ö are in the code page and are kept.
  Einstellungen e = werkseinstellungen();
  e.LetzteDateien = {QStringLiteral("&1 /m/mess ä ö/a.MES"), QStringLiteral("&2 /m/Widerstand_Ω.MES"),
                     QStringLiteral("&3 /m/测量.MES"),       QStringLiteral("&4 /m/Mess\nung.MES"),
                     QStringLiteral("&5 /m/Mess\rung.MES"),  QStringLiteral("&6 /m/Mess\tung.MES"),
                     QStringLiteral("&7 /m/b.MES")};
  // A printer name with Ω is written with "?" and reported, unlike the recent-file entries.
  e.DruckerName = QStringLiteral("Drucker Ω");
  pvtest::Programmumgebung u;
  ASSERT_TRUE(pv::iniSichern(u.pfad(), u',', e));
  const QString text = pv::vonCp1252(u.lies(pv::kIniDatei));
  // Entry 7 moves up to Datei 2, and its "&7" prefix is rewritten as "&2" to match its new slot;
  // Datei 3 and 4 stay empty.
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nDatei 1=&1 /m/mess ä ö/a.MES\r\nDatei 2=&2 /m/b.MES\r\n"
                                           "Datei 3=\r\nDatei 4=\r\nDrucker=Drucker ?\r\n")))
      << text.toStdString();
  // Exactly one box, the printer's: dropped recent files are silent.
  ASSERT_EQ(u.meldungen.boxen.size(), 1u);
  EXPECT_TRUE(u.meldungen.boxen[0].text.endsWith(QStringLiteral("Zeichen nicht speicherbar bei: Drucker")));
}

// One case of a settings file that is missing, unreadable or invalid. The queued answer goes to
// the Yes/No question, and the status and question text are what the read must produce.
struct FrageFall {
  const char* name;
  // Whether the content is written as Pelvaron.ini; when false, the name stays free or is filled
  // by the Statt object.
  bool vorhanden;
  QByteArray inhalt;
  Antwort antwort;
  int16_t status;
  const char* text;
  // Something there that is not read: a folder, a FIFO, a huge sparse file.
  enum class Statt { Nichts, Ordner, Fifo, Riesig } statt = Statt::Nichts;
  const char* grund = nullptr;  // the reason named first
};

// In every case the user is asked whether to load defaults, the answer decides the status, and the
// record stays untouched. Cases that name a reason show an extra box first.
TEST(Einstellungsdatei, MissingOrInvalidFilesOfferTheDefaults) {
  const char* fehlt =
      "Die Pelvaron-Initialisierungsdatei konnte nicht gefunden werden.\n"
      "Soll eine Standardkonfiguration geladen werden?";
  const char* unlesbar =
      "Die Pelvaron-Initialisierungsdatei konnte nicht gelesen werden.\n"
      "Soll eine Standardkonfiguration geladen werden?";
  const char* ungueltig = "Die Datei 'Pelvaron.ini' ist ungültig!\r\nMöchten Sie eine Standardkonfiguration laden?";
  // Everything of the golden file from the first CRLF on, so a case can replace just the header
  // line.
  const QByteArray rest = golden().mid(golden().indexOf("\r\n"));
  const FrageFall faelle[] = {
      {"missing file, Yes", false, {}, Antwort::Ja, pv::kIniStandard, fehlt},
      {"missing file, No", false, {}, Antwort::Nein, pv::kIniBeenden, fehlt},
      {"a folder, No", false, {}, Antwort::Nein, pv::kIniBeenden, unlesbar, FrageFall::Statt::Ordner,
       "keine gewöhnliche Datei"},
      {"a FIFO, Yes", false, {}, Antwort::Ja, pv::kIniStandard, unlesbar, FrageFall::Statt::Fifo,
       "keine gewöhnliche Datei"},
      {"a huge file, Yes", false, {}, Antwort::Ja, pv::kIniStandard, unlesbar, FrageFall::Statt::Riesig, "zu groß"},
      {"other version, Yes", true, "[Pelvaron-Initialisierungsdatei Version 3.0.1]" + rest, Antwort::Ja,
       pv::kIniStandard, ungueltig},
      {"header in other case, No", true, "[pelvaron-initialisierungsdatei version 3.0.2]" + rest,
       Antwort::Nein, pv::kIniBeenden, ungueltig},
      {"empty file, Yes", true, QByteArray(), Antwort::Ja, pv::kIniStandard, ungueltig},
  };
  for (const FrageFall& f : faelle) {
    SCOPED_TRACE(f.name);
    pvtest::Programmumgebung u;
    if (f.vorhanden) u.schreibe(QStringLiteral("Pelvaron.ini"), f.inhalt);
    const QString ini = u.pfad(QStringLiteral("Pelvaron.ini"));
    if (f.statt == FrageFall::Statt::Ordner) {
      // A folder where the file should be: it exists but is not an ordinary file.
      ASSERT_TRUE(QDir(u.pfad()).mkdir(QStringLiteral("Pelvaron.ini")));
    }
    if (f.statt == FrageFall::Statt::Fifo) {
      // A FIFO: opening it for reading would wait for a writer, so the read must come back without
      // waiting.
      ASSERT_EQ(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    }
    if (f.statt == FrageFall::Statt::Riesig) {
      // The golden file grown to 8 GiB (8 << 30 bytes); the read must refuse it as too large
      // instead of loading it.
      u.schreibe(QStringLiteral("Pelvaron.ini"), golden());
      ASSERT_TRUE(QFile::resize(ini, qint64(8) << 30));
    }
    // Answers are consumed in box order, so the reason box takes an Ok before the question takes
    // its answer.
    if (f.grund) u.meldungen.antworten.push_back(Antwort::Ok);
    u.meldungen.antworten.push_back(f.antwort);
    Einstellungen e;
    // Starts at -1, a value no case expects, so a read that never assigned the status fails.
    int16_t status = -1;
    {
      const pvtest::Speicherdeckel deckel;  // a read past the bound fails, and takes no more
      // The read must return even for the FIFO, where a blocking open would hang the test.
      EXPECT_TRUE(pvtest::kehrtZurueck([&] { status = pv::iniLesen(u.pfad(), u',', e); }, ini));
    }
    EXPECT_EQ(status, f.status);
    // Two boxes when a reason is named (reason, then question), otherwise only the question.
    ASSERT_EQ(u.meldungen.boxen.size(), f.grund ? 2u : 1u);
    if (f.grund) {
      EXPECT_EQ(u.meldungen.boxen[0].text,
                QStringLiteral("Die Datei\r\n%1\r\nkann nicht gelesen werden (%2).").arg(ini, QString::fromUtf8(f.grund)));
    }
    const pvtest::FakeMeldungen::Box& frage = u.meldungen.boxen.back();
    EXPECT_EQ(frage.text, QString::fromUtf8(f.text));
    EXPECT_EQ(frage.knoepfe, pv::Knoepfe::JaNein);
    // An existing file that is invalid gets the application title; a missing or unreadable one
    // gets the load-error title. The folder, FIFO and huge cases therefore count as not present.
    EXPECT_EQ(frage.titel, f.vorhanden ? pv::kAnwendungstitel
                                       : QStringLiteral("Fehler beim Laden der Initialisierungsdatei"));
    EXPECT_EQ(e, Einstellungen{});  // nothing taken over
  }
}

}  // namespace

namespace {

// In a folder that users share, another user's settings file or link is
// not read, as though there were none, and is left as it is: the user's
// own settings go beside it, and are read from there at the next start.
TEST(Einstellungsdatei, AnotherUsersSettingsFileIsNeitherReadNorTouched) {
  // Both this test and the following ones need root to give a file to the user nobody, and skip
  // otherwise.
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  // The other user's file differs from the golden file only in the measurement folder, so a read
  // of it would show in the result.
  const QByteArray ihre = mitZeile(QStringLiteral("Ordner Messungen"), QStringLiteral("Ordner Messungen=/ihr/Ordner"));
  Einstellungen meine = werkseinstellungen();
  meine.OrdnerMessungen = QStringLiteral("/mein/Ordner");
  for (const bool verweis : {false, true}) {
    SCOPED_TRACE(verweis ? "a link" : "a file");
    pvtest::Programmumgebung u;
    // Mode 01777 makes the folder writable by everyone and sticky, like a shared folder.
    ASSERT_EQ(chmod(QFile::encodeName(u.pfad()).constData(), 01777), 0);
    const QByteArray ini = QFile::encodeName(u.pfad(QStringLiteral("Pelvaron.ini")));
    // In the link case their settings sit in ihre.ini, and Pelvaron.ini becomes a symbolic link to
    // it.
    u.schreibe(verweis ? QStringLiteral("ihre.ini") : QStringLiteral("Pelvaron.ini"), ihre);
    if (verweis) {
      ASSERT_EQ(symlink("ihre.ini", ini.constData()), 0);
    }
    // lchown gives the name itself, not what a link points to, to nobody, so the link case tests
    // the link's own owner.
    ASSERT_EQ(lchown(ini.constData(), niemand->pw_uid, gid_t(-1)), 0);
    u.meldungen.antworten.push_back(Antwort::Ja);
    Einstellungen e;
    // The foreign file is treated as missing: the "not found" question is asked and, after Yes,
    // defaults are chosen without taking any of its values.
    EXPECT_EQ(pv::iniLesen(u.pfad(), u',', e), pv::kIniStandard);
    ASSERT_EQ(u.meldungen.boxen.size(), 1u);
    EXPECT_TRUE(u.meldungen.boxen[0].text.contains(QStringLiteral("nicht gefunden")));
    EXPECT_EQ(e, Einstellungen{});

    // The save succeeds, yet the foreign file or link stays exactly as it was, with the same kind
    // and the same bytes.
    EXPECT_TRUE(pv::iniSichern(u.pfad(), u',', meine));
    EXPECT_EQ(QFileInfo(u.pfad(QStringLiteral("Pelvaron.ini"))).isSymLink(), verweis);
    EXPECT_EQ(u.lies(QStringLiteral("Pelvaron.ini")), ihre);
    // The user's settings now go to the next name, Pelvaron-0.ini, and the next start reads them
    // from there.
    EXPECT_EQ(pv::iniDatei(u.pfad()), u.pfad(QStringLiteral("Pelvaron-0.ini")));
    Einstellungen wieder;
    EXPECT_EQ(pv::iniLesen(u.pfad(), u',', wieder), pv::kIniGelesen);
    EXPECT_EQ(wieder.OrdnerMessungen, QStringLiteral("/mein/Ordner"));
  }
}

// Another user's FIFO at the user's own name beside their settings file
// takes that name for good: the start says whose entries they are and
// where the settings go, the end writes them there, and the next start
// reads them from there without a question.
TEST(Einstellungsdatei, WhereTheUsersOwnNameIsTakenTheSettingsGoToTheNextFreeOne) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  pvtest::Programmumgebung u;
  ASSERT_EQ(chmod(QFile::encodeName(u.pfad()).constData(), 01777), 0);
  u.schreibe(QStringLiteral("Pelvaron.ini"), golden());
  // A FIFO owned by nobody also takes the second-choice name, so the settings must move on to a
  // third name.
  const QByteArray fifo = QFile::encodeName(u.pfad(QStringLiteral("Pelvaron-0.ini")));
  ASSERT_EQ(mkfifo(fifo.constData(), 0666), 0);
  for (const QString& ihre : {u.pfad(QStringLiteral("Pelvaron.ini")), QFile::decodeName(fifo)})
    ASSERT_EQ(chown(QFile::encodeName(ihre).constData(), niemand->pw_uid, gid_t(-1)), 0);
  u.meldungen.antworten.push_back(Antwort::Ja);
  Einstellungen e;
  EXPECT_EQ(pv::iniLesen(u.pfad(), u',', e), pv::kIniStandard);
  ASSERT_EQ(u.meldungen.boxen.size(), 1u);
  // The question names each taken name with its kind and owner, and the path the settings will be
  // saved to, Pelvaron-0-2.ini.
  EXPECT_EQ(u.meldungen.boxen[0].text,
            QStringLiteral("Die Pelvaron-Initialisierungsdatei konnte nicht gefunden werden.\n"
                           "Pelvaron.ini ist eine Datei des Benutzers nobody, Pelvaron-0.ini eine benannte Pipe "
                           "(FIFO) des Benutzers nobody. Ihre Einstellungen werden in\n%1\ngespeichert.\n"
                           "Soll eine Standardkonfiguration geladen werden?")
                .arg(u.pfad(QStringLiteral("Pelvaron-0-2.ini"))));
  Einstellungen meine = werkseinstellungen();
  meine.OrdnerMessungen = QStringLiteral("/mein/Ordner");
  EXPECT_TRUE(pv::iniSichern(u.pfad(), u',', meine));
  Einstellungen wieder;
  // The next start reads the user's file from Pelvaron-0-2.ini; the unchanged box count shows that
  // no further question was asked.
  EXPECT_EQ(pv::iniLesen(u.pfad(), u',', wieder), pv::kIniGelesen);
  EXPECT_EQ(wieder.OrdnerMessungen, QStringLiteral("/mein/Ordner"));
  EXPECT_EQ(u.meldungen.boxen.size(), 1u);
  // Their Pelvaron.ini keeps its bytes through the read and the save.
  EXPECT_EQ(u.lies(QStringLiteral("Pelvaron.ini")), golden());
}

// At the second-choice name, the user's own link that leads on through
// another user's to their settings is neither read from (the reason is
// named) nor written through.
TEST(Einstellungsdatei, TheSettingsAreReadAndWrittenOnlyAsTheUsersOwnFile) {
  pvtest::Programmumgebung u;
  // Sets up the foreign second-choice name with Zweitname::Kette, and skips when the setup cannot
  // be made.
  if (!pvtest::fremdAblegen(u.pfad(), QStringLiteral("Pelvaron.ini"), QStringLiteral("Pelvaron-0.ini"),
                            pvtest::Zweitname::Kette))
    GTEST_SKIP() << "needs root and a user nobody to own a file";
  const QByteArray ihre = mitZeile(QStringLiteral("Ordner Messungen"), QStringLiteral("Ordner Messungen=/ihr/Ordner"));
  // The contents of opfer are compared after the save, which must not have written through to it.
  u.schreibe(QStringLiteral("opfer"), ihre);
  // Ok for the box naming the reason, then Yes for the question.
  u.meldungen.antworten = {Antwort::Ok, Antwort::Ja};
  Einstellungen e;
  EXPECT_EQ(pv::iniLesen(u.pfad(), u',', e), pv::kIniStandard);
  EXPECT_EQ(e, Einstellungen{});
  ASSERT_EQ(u.meldungen.boxen.size(), 2u);
  EXPECT_EQ(u.meldungen.boxen[0].text, QStringLiteral("Die Datei\r\n%1\r\nkann nicht gelesen werden (gehört einem "
                                                      "anderen Benutzer).")
                                           .arg(u.pfad(QStringLiteral("Pelvaron-0.ini"))));
  // Captures stderr so the failing save's output stays out of the test log; the output is not
  // checked.
  testing::internal::CaptureStderr();
  // The save must fail rather than write through the chain.
  EXPECT_FALSE(pv::iniSichern(u.pfad(), u',', werkseinstellungen()));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(u.lies(QStringLiteral("opfer")), ihre);
}

// A settings file of the user's own that the user cannot read is named
// with the reason before the question, and the settings written at the end
// can be read again.
TEST(Einstellungsdatei, ASettingsFileTheUserCannotReadIsNamedAndWrittenReadable) {
  const passwd* niemand = getpwnam("nobody");
  // Root is needed to act as nobody, and nobody cannot read a file of mode 000 it owns.
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root to become nobody, who cannot read a file of mode 000";
  QTemporaryDir ordner;
  const QString ini = QDir(ordner.path()).filePath(QStringLiteral("Pelvaron.ini"));
  const QByteArray name = QFile::encodeName(ini);
  ASSERT_TRUE(pv::dateiErsetzen(ini, golden()));
  // The folder and the file both belong to nobody, so nobody can replace the file but not read it.
  for (const QByteArray& pfad : {QFile::encodeName(ordner.path()), name})
    ASSERT_EQ(chown(pfad.constData(), niemand->pw_uid, niemand->pw_gid), 0);
  ASSERT_EQ(chmod(name.constData(), 0), 0);
  // Runs the read and the save as nobody and returns one string: the status, 1 or 0 for the save,
  // and each box text after '|'. The result is empty when switching user failed.
  const auto ergebnis = pvtest::alsNiemand([&] {
    pvtest::Programmumgebung u;
    u.meldungen.antworten = {Antwort::Ok, Antwort::Ja};
    Einstellungen e;
    const int16_t status = pv::iniLesen(ordner.path(), u',', e);
    const bool geschrieben = pv::iniSichern(ordner.path(), u',', werkseinstellungen());
    QString text = QString::number(status) + QString::number(geschrieben);
    for (const auto& box : u.meldungen.boxen) text += u'|' + box.text;
    return text;
  });
  ASSERT_TRUE(ergebnis.has_value()) << "could not become nobody";
  // "21" is status 2 from the read, after Ok and Yes, followed by 1 for a successful save. The
  // reason box names "Zugriff verweigert" before the question.
  EXPECT_EQ(*ergebnis, QStringLiteral("21|Die Datei\r\n%1\r\nkann nicht gelesen werden (Zugriff verweigert).|"
                                      "Die Pelvaron-Initialisierungsdatei konnte nicht gelesen werden.\n"
                                      "Soll eine Standardkonfiguration geladen werden?")
                            .arg(ini));
  struct stat st {};
  ASSERT_EQ(stat(name.constData(), &st), 0);
  EXPECT_EQ(st.st_uid, niemand->pw_uid);
  // The rewritten file still belongs to nobody and now has mode 0600, so its owner can read it at
  // the next start.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
