// The settings dialog: its checks, what OK stores, and an open graph
// window that follows a new number format.
#include "views/einstellungsfenster.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ansichten_testhilfe.h"
#include "views/ansichtenzustand.h"
#include "views/grafikfenster.h"

namespace {

// Loads the field texts from settings whose five schemes all hold in-range widths, so each case
// below starts from input that passes the checks and changes only one field.
pv::Einstellungsfelder gueltig() {
  pv::Einstellungen e;
  for (size_t n = 1; n <= 5; ++n) e.Schemata[n] = {1, 3, 1, 1, 0xFFFFFF, 0xF0F0F0, 0, 0xFF};
  return pv::einstellungsfelderLaden(e, pv::GrafikEinstellungen{});
}

TEST(Einstellungslogik, TheFirstFailingFieldIsNamed) {
  struct Fall {
    const char* name;
    std::function<void(pv::Einstellungsfelder&)> aendern;
    const char* meldung;  // empty: accepted
  };
  // Each case edits a fresh copy of the valid fields; the check returns the message for the first
  // field that fails, or nothing, which value_or turns into the empty string that an accepted case
  // expects.
  const Fall faelle[] = {
      {"valid", [](auto&) {}, ""},
      {"half rounds to even", [](auto& f) { f.schemata[2].liniendicke = QStringLiteral("10,5"); }, ""},
      {"zero width", [](auto& f) { f.schemata[1].liniendicke = QStringLiteral("0"); },
       "Für die Liniendicke sind nur Werte von 1 bis 10 erlaubt"},
      {"empty width", [](auto& f) { f.schemata[1].liniendicke.clear(); },
       "Fehlende oder unzulässige Eingabe bei Liniendicke Schema 1"},
      {"grid of scheme 4", [](auto& f) { f.schemata[4].liniendickeGitter = QStringLiteral("11"); },
       "Für die Gitterliniendicke sind nur Werte von 1 bis 10 erlaubt"},
      {"decimals", [](auto& f) { f.nachkommastellenY = QStringLiteral("11"); },
       "Für die Nachkommastellen sind nur Werte von 0 bis 10 erlaubt"},
      {"title size typed", [](auto& f) {
         // With the automatic title size switched off, the typed "2" is what gets checked, and it
         // is refused.
         f.titelGroesseAuto = false;
         f.titelGroesse = QStringLiteral("2");
       },
       "Fehlende oder unzulässige Eingabe bei Schriftgröße Titel"},
  };
  for (const Fall& fall : faelle) {
    pv::Einstellungsfelder f = gueltig();
    fall.aendern(f);
    // u',' is the decimal separator the field texts are read with, so "10,5" is 10.5. Rounding
    // half to even gives 10, which lies within 1 to 10 and is accepted; rounding up would give 11
    // and be refused.
    const std::optional<QString> m = pv::einstellungsfelderPruefen(f, u',');
    EXPECT_EQ(m.value_or(QString()), QString::fromUtf8(fall.meldung)) << fall.name;
  }
}

// Worked codes: x format 3 loads as option 0 with the x title "Zeit (s)", y format 42 loads as
// option 7, and bar-graph code 3 checks "aktiviert" and "x %" but not "Wert / Max".
TEST(Einstellungslogik, StoredCodesOutOfRangeChooseTheNearestOption) {
  pv::Einstellungen e;
  e.XZahlenformatnummer = 3;
  e.YZahlenformatnummer = 42;
  e.BarGraphAktiviert = 3;
  const pv::Einstellungsfelder f = pv::einstellungsfelderLaden(e, pv::GrafikEinstellungen{});
  EXPECT_EQ(f.xFormat, 0);
  EXPECT_EQ(f.yFormat, 7);
  EXPECT_EQ(f.xBeschriftung, QStringLiteral("Zeit (s)"));
  EXPECT_TRUE(f.bargraphAktiviert && f.bargraphProzent && !f.bargraphWertMax);
}

// Gives every scheme the same in-range values as gueltig() and derives the graph parameters from
// them. The destructor resets the shared view state so the next test does not inherit it.
class Einstellungsfenster : public ::testing::Test {
 protected:
  Einstellungsfenster() {
    pv::Einstellungen& e = pv::hauptmodul().einstellungen;
    for (size_t n = 1; n <= 5; ++n) e.Schemata[n] = {1, 3, 1, 1, 0xFFFFFF, 0xF0F0F0, 0, 0xFF};
    e.AktuellesSchema = 1;
    pv::grafikParameterAusEinstellungen(e);
  }
  ~Einstellungsfenster() override { pv::ansichtenzustand() = pv::Ansichtenzustand{}; }
  pvtest::Ansichtenumgebung umgebung;
};

// The frames keep the dialog's margin, as the buttons below them do: the
// part that scrolls on a small screen adds none of its own.
TEST_F(Einstellungsfenster, TheFramesLineUpWithTheButtons) {
  pv::FormEinstellungen f;
  f.show();
  QRect rahmen;
  // Unites the rectangles of all the group boxes in dialog coordinates. Its right edge must match
  // the Cancel button's last pixel column, and its left edge the layout's own margin.
  for (const QGroupBox* g : f.findChildren<QGroupBox*>()) rahmen |= QRect(g->mapTo(&f, QPoint()), g->size());
  EXPECT_EQ(rahmen.right(), f.CommandAbbrechen->mapTo(&f, QPoint(f.CommandAbbrechen->width() - 1, 0)).x());
  EXPECT_EQ(rahmen.left(), f.layout()->contentsMargins().left());
}

TEST_F(Einstellungsfenster, MilliReformatsTheOpenGraphAndItsTitle) {
  // Five values from 10 to 50 V, so the y maximum shows as 50,000 before the format changes and as
  // 50000,000 after y option 4 rescales it.
  pvtest::Ansichtenumgebung::messungMit(5);  // 10..50 V
  pv::FormGRAFIK grafik;
  grafik.Zeigen();
  grafik.NeuButton_Click();
  ASSERT_EQ(grafik.TextMaximumY->text(), QStringLiteral("50,000"));

  pv::FormEinstellungen dialog;
  dialog.laden();
  dialog.OptionZahlenformatY[4]->setChecked(true);
  dialog.OptionZahlenformatX[1]->setChecked(true);
  EXPECT_EQ(dialog.txtXBeschriftung->text(), QStringLiteral("Zeit (min)"));
  // The text is expected to stay "Zeit (min)", so the field refuses this character rather than
  // storing it.
  dialog.txtXBeschriftung->insert(QStringLiteral("Ω"));  // the settings file cannot hold it
  EXPECT_EQ(dialog.txtXBeschriftung->text(), QStringLiteral("Zeit (min)"));
  dialog.CommandOK_Click();
  const pv::Einstellungen& e = pv::hauptmodul().einstellungen;
  EXPECT_EQ(e.YZahlenformatnummer, 4);
  EXPECT_EQ(e.XZahlenformatnummer, 11);
  EXPECT_EQ(e.YBezeichnung, QStringLiteral("m"));
  EXPECT_EQ(pv::grafikParameter().YTitel, QStringLiteral("Spannung U (mV)"));
  EXPECT_EQ(grafik.TextMaximumY->text(), QStringLiteral("50000,000"));
  EXPECT_TRUE(umgebung.programm.meldungen.boxen.empty());

  // A typed x title is a manual one: the next opening keeps it.
  dialog.txtXBeschriftung->setText(QStringLiteral("Dauer"));
  // setText does not emit textEdited, so the signal is sent by hand, as a user's typing would send
  // it; only then does the title count as typed.
  dialog.txtXBeschriftung->textEdited(QStringLiteral("Dauer"));
  dialog.CommandOK_Click();
  pv::FormEinstellungen wieder;
  wieder.laden();
  EXPECT_EQ(wieder.txtXBeschriftung->text(), QStringLiteral("Dauer"));
}

TEST_F(Einstellungsfenster, ACancelledEditIsNotStoredByALaterOk) {
  pv::FormEinstellungen dialog;
  dialog.show();
  dialog.TextLD[3]->setText(QStringLiteral("7"));
  // After reject the edit to 7 is dropped, and showing the dialog again reloads the stored width
  // 1. The later OK therefore stores 1, and a width of 0 is refused with a single box while 1
  // stays stored.
  dialog.reject();
  dialog.show();
  EXPECT_EQ(dialog.TextLD[3]->text(), QStringLiteral("1"));
  dialog.CommandOK_Click();
  EXPECT_EQ(pv::hauptmodul().einstellungen.Schemata[3].Liniendicke, 1);

  dialog.laden();
  dialog.TextLD[3]->setText(QStringLiteral("0"));
  dialog.CommandOK_Click();
  ASSERT_EQ(umgebung.programm.meldungen.boxen.size(), 1u);
  EXPECT_EQ(pv::hauptmodul().einstellungen.Schemata[3].Liniendicke, 1);
}

// The bar-graph boxes and the stored level-bar mode, both ways: 0 off, 1 the
// bar alone, 2 with "Wert / Max", 3 with "x %".
TEST_F(Einstellungsfenster, BarGraphBoxesMapToTheirStoredCodes) {
  struct Fall {
    int16_t code;
    bool aktiviert, wertMax, prozent;
  };
  const Fall faelle[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false}, {3, true, false, true}};
  pv::FormEinstellungen dialog;
  EXPECT_EQ(dialog.chkBargraphWertMax->text(), QStringLiteral("mit 'Wert / Max'"));
  EXPECT_EQ(dialog.chkBargraphProzent->text(), QStringLiteral("mit 'x %'"));
  int16_t& gespeichert = pv::hauptmodul().einstellungen.BarGraphAktiviert;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.code);
    gespeichert = f.code;
    dialog.laden();
    EXPECT_EQ(dialog.chkBargraphAktiviert->isChecked(), f.aktiviert);
    EXPECT_EQ(dialog.chkBargraphWertMax->isChecked(), f.wertMax);
    EXPECT_EQ(dialog.chkBargraphProzent->isChecked(), f.prozent);
    // Setting the stored code to -1 before OK shows that OK writes back the code the boxes map to,
    // rather than leaving the old value in place.
    gespeichert = -1;
    dialog.CommandOK_Click();
    EXPECT_EQ(gespeichert, f.code);
  }
}

}  // namespace
