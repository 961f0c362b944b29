/*
 * Tests the text export end to end. Whole files are compared byte for byte with stored ones, and
 * every character a data field can hold is checked against the separator rule. Further tests cover
 * the unit prefix in the header, the decimal-sign swap, line choice by range and step, a run
 * stopped early, the progress percentage, and the export dialog's range check and presets. The
 * helpers build one fixed set of six values with its description and options, and cut the data
 * lines out of an export so that later tests compare lines only.
 */
#include <QSet>
#include <gtest/gtest.h>

#include <limits>

#include "common/textdatei.h"
#include "support/testhilfe.h"
#include "views/textexport.h"

namespace {

using pv::Trennzeichenwahl;

// Six values whose texts are exact in every format used below.
pv::Messdaten fixtur() {
  pv::Messdaten d;
  // The pairs are appended in array order, so export line n holds the n-th pair, as the range
  // tests below rely on.
  const std::pair<float, float> werte[] = {{0.0f, 1.25f}, {0.5f, -2.5f},    {1.0f, 12.0f},
                                           {1.5f, 0.0f},  {2.25f, 1234.5f}, {3.0f, -0.125f}};
  for (const auto& [x, y] : werte) d.anhaengen(x, y);
  d.MesBeg = QStringLiteral("08.12.2026 10:00:00");
  d.MesEnd = QStringLiteral("08.12.2026 10:05:00");
  d.Messung = QStringLiteral("Versuch");
  return d;
}

pv::Messbeschreibung beschreibung() {
  // The last text holds double quotes and a newline, so the byte-for-byte comparison also covers
  // how the header writes such characters.
  return {QStringLiteral("Prüfstand Ölkühler"), QStringLiteral("Spannung"), QStringLiteral("U"), QStringLiteral("V"),
          QStringLiteral("Erste Zeile \"zitiert\"\nzweite Zeile")};
}

pv::ExportOptionen optionen(const QString& trenner, QChar dezimal) {
  pv::ExportOptionen o;
  // From value 1 to value 6 with step 1: all six values of the fixture.
  o.bereich = {1, 6, 1};
  o.trennzeichen = trenner;
  o.dezimalzeichen = dezimal;
  // Differs from the ',' or '.' chosen per test, so a test with '.' only passes when the sign
  // really is replaced.
  o.systemDezimalzeichen = u',';
  // With code 10 and two decimals x = 0.5 is written "0,50"; with code 0 and three decimals y =
  // -2.5 is written "-2,500" (see the range test below).
  o.xCode = 10;
  o.xNachkommastellen = 2;
  o.yCode = 0;
  o.yNachkommastellen = 3;
  return o;
}

// A file that cannot be read fails here with its name and yields an empty array, so the comparison
// that follows fails as well instead of crashing.
QByteArray golden(const char* name) {
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(pvtest::testdatei(QString::fromUtf8(name)), inhalt)) << name;
  return inhalt;
}

// The data lines of an export, without the header block.
QList<QByteArray> datenzeilen(const QByteArray& datei) {
  // 8 is the length of "Daten:\r\n", so start is the first byte of the first data line.
  const qsizetype start = datei.indexOf("Daten:\r\n") + 8;
  // Example: "1\t0\r\n2\t1\r\n" splits into "1\t0\r", "2\t1\r" and an empty last piece; removing
  // that piece and chopping each '\r' leaves "1\t0" and "2\t1".
  QList<QByteArray> zeilen = datei.mid(start).split('\n');
  zeilen.removeLast();  // after the last CR LF
  for (QByteArray& z : zeilen) z.chop(1);
  return zeilen;
}

TEST(TextExport, FilesMatchTheStoredOnesByteForByte) {
  struct Fall {
    const char* datei;
    Trennzeichenwahl wahl;
    QString anderes;
    QChar dezimal;
  };
  // Only the Anderes case uses its own separator text; the other choices pass an empty one that
  // trennzeichen is not given any use for here.
  const Fall faelle[] = {
      {"export_tabstop_komma.txt", Trennzeichenwahl::Tabstop, {}, u','},
      {"export_semikolon_punkt.txt", Trennzeichenwahl::Semikolon, {}, u'.'},
      {"export_komma_punkt.txt", Trennzeichenwahl::Komma, {}, u'.'},
      {"export_leerzeichen_punkt.txt", Trennzeichenwahl::Leerzeichen, {}, u'.'},
      {"export_anderes_komma.txt", Trennzeichenwahl::Anderes, QStringLiteral(" § "), u','},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    // Fixture, description and options are built anew for each case, so no case sees changes made
    // by another.
    const QByteArray text =
        pv::exportText(fixtur(), beschreibung(), optionen(pv::trennzeichen(f.wahl, f.anderes), f.dezimal));
    EXPECT_EQ(text, golden(f.datei));
  }
}

// Every character a field of a data line holds, in every number and time
// format, is one the separator may not hold: the rule covers what the writer
// writes (negative times, exponents, "ERR", clock and date texts).
TEST(TextExport, NoCharacterAFieldHoldsCanBeTheSeparator) {
  pv::Messdaten d;
  // A negative time, a value that needs an exponent and a NaN, which the comment above expects to
  // come out as "ERR".
  const float x[] = {0.0f, -75.5f, 3723.5f, 1.0e12f};
  const float y[] = {1.25f, -2.5f, 1.5e-7f, 1.5e12f, std::numeric_limits<float>::quiet_NaN()};
  for (const float xi : x)
    for (const float yi : y) d.anhaengen(xi, yi);
  pv::ExportOptionen o = optionen(QStringLiteral("\t"), u',');
  o.bereich = {1, d.m, 1};
  // A start moment for the x formats that write clock times or dates.
  o.messStart = QDateTime(QDate(2026, 12, 24), QTime(18, 0));
  // Every combination: 2 decimal signs × 7 x codes × 9 y codes = 126 exports, each checked on its
  // own.
  for (const QChar dezimal : {u',', u'.'})
    for (int16_t xCode = 10; xCode <= 16; ++xCode)
      for (int16_t yCode = 0; yCode <= 8; ++yCode) {
        o.dezimalzeichen = dezimal;
        o.xCode = xCode;
        o.yCode = yCode;
        QSet<QChar> gesehen;
        for (const QByteArray& zeile : datenzeilen(pv::exportText(d, {}, o)))
          for (const char c : zeile) gesehen.insert(QChar(c));
        // The tab is the separator these exports were written with, not a field character.
        gesehen.remove(u'\t');
        for (const QChar c : gesehen) {
          // A filled optional is a refusal; ";" alone passes (see the next test), so any refusal
          // here comes from c.
          EXPECT_TRUE(pv::trennzeichenPruefen(o, QStringLiteral(";") + c))
              << "'" << QString(c).toStdString() << "' in code " << xCode << "/" << yCode;
        }
      }
}

// What the fields cannot hold passes; a refusal says why and where the
// focus goes.
TEST(TextExport, ASeparatorThatCanStandInsideAFieldIsRefusedWithTheReason) {
  pv::Exportformat f;
  f.xCode = 10;
  f.yCode = 0;
  // With x code 10 and y code 0, ':' and '.' pass, although they are refused below under codes 13
  // and 16; the empty text, which runs the fields together, passes too.
  for (const QString& erlaubt : {QStringLiteral("\t"), QStringLiteral(";"), QStringLiteral(" § "), QStringLiteral(":"),
                                QStringLiteral("."), QStringLiteral("|"), QStringLiteral("r"), QString()})
    EXPECT_FALSE(pv::trennzeichenPruefen(f, erlaubt)) << erlaubt.toStdString();

  struct Fall {
    int16_t xCode;
    QChar dezimal;
    QString trenner;
    pv::Eingabefeld fokus;
    const char* grund;
  };
  // A separator equal to the decimal sign puts the focus on the decimal field; one that only
  // contains an offending character, as ";," or "x7", puts it on the separator field.
  const Fall faelle[] = {
      {10, u',', QStringLiteral(","), pv::Eingabefeld::Dezimalzeichen, "Dezimalzeichen und Trennzeichen"},
      {10, u'.', QStringLiteral("."), pv::Eingabefeld::Dezimalzeichen, "Dezimalzeichen und Trennzeichen"},
      {10, u',', QStringLiteral(";,"), pv::Eingabefeld::Trennzeichen, "',' ist das Dezimalzeichen der Zahlen"},
      {10, u',', QStringLiteral("E"), pv::Eingabefeld::Trennzeichen, "'E' steht im Exponenten, wie in 1,50E+03, "},
      {10, u'.', QStringLiteral("e"), pv::Eingabefeld::Trennzeichen, "'e' liest sich wie 'E' als Exponent, wie in "
                                                                      "1.50E+03"},
      {10, u',', QStringLiteral("R"), pv::Eingabefeld::Trennzeichen, "'R' steht in 'ERR'"},
      {10, u',', QStringLiteral("x7"), pv::Eingabefeld::Trennzeichen, "'7' ist eine Ziffer"},
      {10, u',', QStringLiteral("+"), pv::Eingabefeld::Trennzeichen, "'+' ist ein Vorzeichen"},
      {10, u',', QStringLiteral("-"), pv::Eingabefeld::Trennzeichen, "'-' ist das Vorzeichen negativer Werte"},
      {13, u',', QStringLiteral(":"), pv::Eingabefeld::Trennzeichen, "':' steht in der Uhrzeit, wie in 01:30:00"},
      {16, u',', QStringLiteral("."), pv::Eingabefeld::Trennzeichen, "'.' steht im Datum, wie in 24.12.2026"},
      {16, u'.', QStringLiteral(" "), pv::Eingabefeld::Trennzeichen, "das Leerzeichen steht zwischen Datum und Uhrzeit"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.trenner.toStdString());
    // f carries over between cases: yCode stays 0, and only xCode and the decimal sign change.
    f.xCode = fall.xCode;
    f.dezimalzeichen = fall.dezimal;
    const std::optional<pv::Ablehnung> a = pv::trennzeichenPruefen(f, fall.trenner);
    ASSERT_TRUE(a);
    // contains, not equality: the refusal may say more than the reason checked.
    EXPECT_TRUE(a->text.contains(QString::fromUtf8(fall.grund))) << a->text.toStdString();
    EXPECT_EQ(a->fokus, fall.fokus);
    EXPECT_EQ(a->symbol, pv::Symbol::Ausruf);
  }
}

TEST(TextExport, HeaderNamesTheUnitWithThePrefixTheValuesAreWrittenIn) {
  const struct {
    int16_t code;
    const char* zeile;
  } faelle[] = {
      {0, "gemessen: Spannung U(V)"},   {1, "gemessen: Spannung U(V)"},      {2, "gemessen: Spannung U(MV)"},
      {4, "gemessen: Spannung U(mV)"},  {5, "gemessen: Spannung U(\xB5V)"},  {7, "gemessen: Spannung U(pV)"},
  };
  for (const auto& f : faelle) {
    // The prefix follows the y code passed here, not the options.
    const QByteArray kopf = pv::exportKopf(fixtur(), beschreibung(), f.code);
    EXPECT_TRUE(kopf.contains(QByteArray(f.zeile) + "\r\n")) << "code " << f.code << ":\n" << kopf.toStdString();
  }
}

TEST(TextExport, OnlyNumberTextsTakeTheChosenDecimalSign) {
  pv::Messdaten d;
  d.anhaengen(3723.5f, 12.0f);   // 1 h 2 min 3.5 s
  d.anhaengen(7200.0f, 12.5f);
  pv::ExportOptionen o = optionen(QStringLiteral(";"), u'.');
  o.bereich = {1, 2, 1};
  o.yNachkommastellen = 0;
  struct Fall {
    const char* name;
    int16_t xCode;
    int16_t yNachkommastellen;
    QList<QByteArray> zeilen;
  };
  const Fall faelle[] = {
      {"no decimals: unchanged", 10, 0, {"1;3723.50;12", "2;7200.00;13"}},
      {"two decimals: the sign replaced", 10, 2, {"1;3723.50;12.00", "2;7200.00;12.50"}},
      {"hours get the sign too", 12, 2, {"1;1.03;12.00", "2;2.00;12.50"}},
      {"clock time written as formatted", 15, 2, {"1;01:02:03;12.00", "2;02:00:00;12.50"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    o.xCode = f.xCode;
    o.yNachkommastellen = f.yNachkommastellen;
    EXPECT_EQ(datenzeilen(pv::exportText(d, {}, o)), f.zeilen);
  }
  // The same rule as a function of its own: the first occurrence only.
  EXPECT_EQ(pv::DezimalzeichenErsetzen(QStringLiteral("1,2,3"), QStringLiteral(","), QStringLiteral(".")),
            QStringLiteral("1.2,3"));
  EXPECT_EQ(pv::DezimalzeichenErsetzen(QStringLiteral("12"), QStringLiteral(","), QStringLiteral(".")),
            QStringLiteral("12"));
}

TEST(TextExport, RangeAndStepChooseTheLines) {
  pv::ExportOptionen o = optionen(QStringLiteral("\t"), u',');
  o.bereich = {2, 6, 2};
  EXPECT_EQ(datenzeilen(pv::exportText(fixtur(), {}, o)),
            (QList<QByteArray>{"2\t0,50\t-2,500", "4\t1,50\t0,000", "6\t3,00\t-0,125"}));
  // An empty "Anderes" separator runs the fields together.
  o.trennzeichen = pv::trennzeichen(Trennzeichenwahl::Anderes, QString());
  o.bereich = {5, 5, 1};
  EXPECT_EQ(datenzeilen(pv::exportText(fixtur(), {}, o)), QList<QByteArray>{"52,251234,500"});
  // A range reaching past the values, with no step, stays within them.
  o.bereich = {-3, 99, 0};
  // Clamped to values 1 to 6; the zero step still advances, so all six lines come out.
  EXPECT_EQ(datenzeilen(pv::exportText(fixtur(), {}, o)).size(), 6);
}

TEST(TextExport, ARunStoppedEarlyHoldsTheHeaderAndTheLinesDone) {
  pv::Messdaten d = fixtur();
  pv::TextExportLauf lauf(d, beschreibung(), optionen(QStringLiteral("\t"), u','));
  // The recording goes on meanwhile; the run keeps its own copy.
  pv::Messdaten& original = d;
  // original is d itself, not a copy, so this empties the data the run was built from.
  original.leeren();
  lauf.weiter();
  lauf.weiter();
  EXPECT_FALSE(lauf.fertig());
  const QByteArray ganz = golden("export_tabstop_komma.txt");
  const QByteArray erwartet = ganz.left(ganz.indexOf("3\t1,00"));
  EXPECT_EQ(lauf.bytes(), erwartet);
}

TEST(TextExport, ProgressCountsWholePercentOfTheSteps) {
  const pv::Bereich zehn{1, 11, 1};
  // The first argument counts steps from 1: the result is (n − 1) · 100 divided by the number of
  // steps, here (2 − 1) · 100 / 10 = 10.
  EXPECT_EQ(pv::exportFortschritt(1, zehn), 0);
  EXPECT_EQ(pv::exportFortschritt(2, zehn), 10);
  EXPECT_EQ(pv::exportFortschritt(11, zehn), 100);
  const pv::Bereich drei{1, 10, 3};  // 9 / 3 = 3 steps
  // (2 − 1) · 100 / 3 = 33.3, truncated to 33; (3 − 1) · 100 / 3 gives 66.
  EXPECT_EQ(pv::exportFortschritt(2, drei), 33);
  EXPECT_EQ(pv::exportFortschritt(3, drei), 66);
  // No steps at all give 0 rather than a division by zero.
  EXPECT_EQ(pv::exportFortschritt(1, pv::Bereich{4, 4, 1}), 0);
}

// ---- the dialog's range check and presets ----

TEST(ExportBereich, RefusalsComeInTheirOrder) {
  const QString bisZuGross = QStringLiteral("Der 'Bis'-Wert muss zwischen 2 und 5 liegen");
  const QString vonKlein = QStringLiteral("Sie können nur Meßwerte aus dem Bereich 1 bis 5 exportieren!");
  const struct {
    const char* name;
    const char* von;
    const char* bis;
    const char* schritt;
    QString meldung;
    pv::Symbol symbol;
    QString titel;
  } faelle[] = {
      {"blank Von (the field's initial text)", " ", "x", "x", QStringLiteral("Fehlerhafte Eingabe beim 'Von'-Wert"),
       pv::Symbol::Keins, pv::kAnwendungstitel},
      {"unreadable Bis", "0", "", "x", QStringLiteral("Fehlerhafte Eingabe beim 'Bis'-Wert"), pv::Symbol::Keins,
       pv::kAnwendungstitel},
      {"Von below 1 before Bis beyond m", "-2", "9", "x", vonKlein, pv::Symbol::Kritisch, QString()},
      {"Bis beyond m", "1", "9", "x", bisZuGross, pv::Symbol::Keins, pv::kAnwendungstitel},
      {"Von equal to Bis", "3", "3", "x", QStringLiteral("Der Wert 'Von' muss kleiner sein als der Wert 'Bis'"),
       pv::Symbol::Keins, pv::kAnwendungstitel},
      {"unreadable step", "1", "5", "x", QStringLiteral("Fehlerhafte Eingabe bei der Schrittweite"),
       pv::Symbol::Keins, pv::kAnwendungstitel},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // 5 values, decimal sign ','.
    const pv::Bereichspruefung p = pv::exportbereichPruefen(QString::fromUtf8(f.von), QString::fromUtf8(f.bis),
                                                            QString::fromUtf8(f.schritt), 5, u',');
    ASSERT_FALSE(p.gueltig());
    EXPECT_EQ(p.ablehnung.text, f.meldung);
    EXPECT_EQ(p.ablehnung.symbol, f.symbol);
    EXPECT_EQ(p.ablehnung.titel, f.titel);
  }
  // A negative step is accepted and made 1.
  const pv::Bereichspruefung p = pv::exportbereichPruefen(QStringLiteral("2"), QStringLiteral("5"),
                                                          QStringLiteral("-1"), 5, u',');
  ASSERT_TRUE(p.gueltig());
  EXPECT_EQ(p.bereich->schritt, 1);
}

TEST(ExportBereich, PresetsFollowTheOpenTable) {
  // Without the table: all values, a step that keeps below 65536 values.
  pv::ExportVorgaben v = pv::exportVorgaben(70000, std::nullopt, u',');
  EXPECT_TRUE(v.alle);
  EXPECT_EQ(v.von, QStringLiteral("1"));
  EXPECT_EQ(v.bis, QStringLiteral("70000"));
  EXPECT_EQ(v.schritt, QStringLiteral("2"));
  EXPECT_EQ(pv::exportVorgaben(65535, std::nullopt, u',').schritt, QStringLiteral("1"));

  // The table lists everything: "alle", with its step.
  v = pv::exportVorgaben(50, pv::TabellenFelder{QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("3")}, u',');
  EXPECT_TRUE(v.alle);
  EXPECT_EQ(v.schritt, QStringLiteral("3"));
  // A part of it: "Von" with the table's texts.
  v = pv::exportVorgaben(50, pv::TabellenFelder{QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("1")}, u',');
  EXPECT_FALSE(v.alle);
  EXPECT_EQ(v.von, QStringLiteral("5"));
  EXPECT_EQ(v.bis, QStringLiteral("50"));
}

}  // namespace
