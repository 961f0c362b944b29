// Which system port each COM number names, and the numbers USB adapters
// keep.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "acquisition/comports.h"
#include "acquisition/systemports.h"
#include "support/fremdeablage.h"
#include "support/testhilfe.h"
#include "support/usbadapter.h"

namespace {

using pv::Plattform;
using pv::SystemPort;

QProcessEnvironment umgebung(std::initializer_list<std::pair<const char*, const char*>> werte) {
  QProcessEnvironment u;
  for (const auto& [name, wert] : werte) u.insert(QString::fromUtf8(name), QString::fromUtf8(wert));
  return u;
}

TEST(ComPorts, DefaultsAreFixedPerPlatform) {
  const QProcessEnvironment leer;
  EXPECT_EQ(pv::festerPortPfad(1, leer, Plattform::Unix), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(pv::festerPortPfad(10, leer, Plattform::Unix), QStringLiteral("/dev/ttyS9"));
  EXPECT_EQ(pv::festerPortPfad(1, leer, Plattform::Windows), QStringLiteral("COM1"));
  EXPECT_EQ(pv::festerPortPfad(10, leer, Plattform::Windows), QStringLiteral("COM10"));
}

TEST(ComPorts, EnvironmentOverridesOnlyItsOwnNumber) {
  const auto u = umgebung({{"PELVARON_COM3", "/dev/ttyUSB0"},
                           {"PELVARON_COM1", "  "},  // blank: not set
                           {"PELVARON_COM4", " /dev/ttyACM0 "}});
  EXPECT_EQ(pv::festerPortPfad(3, u, Plattform::Unix), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(pv::festerPortPfad(3, u, Plattform::Windows), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(pv::festerPortPfad(4, u, Plattform::Unix), QStringLiteral("/dev/ttyACM0"));
  EXPECT_EQ(pv::festerPortPfad(1, u, Plattform::Unix), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(pv::festerPortPfad(2, u, Plattform::Unix), QStringLiteral("/dev/ttyS1"));
  // COM30 is not COM3.
  EXPECT_EQ(pv::festerPortPfad(30, umgebung({{"PELVARON_COM30", "/dev/x"}}), Plattform::Unix),
            QString());
}

TEST(ComPorts, NumbersOutsideTheMenuHaveNoPort) {
  const auto u = umgebung({{"PELVARON_COM0", "/dev/x"}, {"PELVARON_COM11", "/dev/y"}});
  for (int n : {0, -1, 11, 255}) EXPECT_TRUE(pv::festerPortPfad(n, u, Plattform::Unix).isEmpty()) << n;
}

SystemPort brett(int n) {
  SystemPort p;
  p.pfad = QStringLiteral("/dev/ttyS%1").arg(n);
  return p;
}

SystemPort adapter(const QString& pfad, const QString& seriennummer, const QString& usbPfad) {
  return pvtest::ftdiAdapter(pfad, seriennummer, usbPfad);
}

const QDateTime kMontag(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);

pv::Nummernvorgaben vorgaben(const QProcessEnvironment& u = {}, int gewaehlt = 0, const QDateTime& jetzt = kMontag) {
  return {u, gewaehlt, jetzt, Plattform::Unix};
}

// An adapter as a file of an earlier version kept it: its identity alone.
pv::BekannterAdapter nurKennung(const char* kennung) {
  pv::BekannterAdapter a;
  a.kennung = QString::fromLatin1(kennung);
  return a;
}

// The COM number that opens `pfad`; 0 for none.
int nummer(const pv::Comzuordnung& z, const QString& pfad) {
  for (const auto& p : z.ports) {
    if (p.pfad == pfad) return p.nummer;
  }
  return 0;
}

std::vector<QString> beschriftungen(const pv::Comzuordnung& z) {
  std::vector<QString> texte;
  for (const auto& p : z.ports) texte.push_back(pv::comPortBeschriftung(p));
  return texte;
}

// Twins, one serial number in two adapters, come new: each is numbered by
// its device path, kept by serial number and socket, and shows its serial
// number beside the other of its make.
TEST(ComPorts, NewAdaptersTakeTheLowestNumberNoBoardPortNorEnvironmentHolds) {
  const auto u = umgebung({{"PELVARON_COM3", "/dev/pts/7"}});
  const auto z = pv::comPortsZuordnen(
      {brett(0), brett(1), adapter(QStringLiteral("/dev/ttyUSB10"), QStringLiteral("0001"), "1-1.4:1.0"),
       adapter(QStringLiteral("/dev/ttyUSB1"), {}, QStringLiteral("1-1.3:1.0")),
       adapter(QStringLiteral("/dev/ttyUSB2"), QStringLiteral("0001"), "1-1.2:1.0")},
      {}, vorgaben(u));
  ASSERT_EQ(z.adapter.size(), 3u);
  EXPECT_EQ(z.adapter.at(4).kennung, QStringLiteral("0403:6001@1-1.3:1.0"));
  EXPECT_EQ(z.adapter.at(5).kennung, QStringLiteral("0403:6001:0001:1.0"));
  EXPECT_EQ(z.adapter.at(5).anschluss, QStringLiteral("1-1.2:1.0"));
  EXPECT_EQ(z.adapter.at(6).kennung, QStringLiteral("0403:6001:0001:1.0"));
  EXPECT_EQ(z.adapter.at(6).anschluss, QStringLiteral("1-1.4:1.0"));
  EXPECT_EQ(z.adapter.at(6).hersteller, QStringLiteral("FTDI"));
  EXPECT_EQ(z.adapter.at(6).gesehen, kMontag);
  const auto texte = beschriftungen(z);
  ASSERT_EQ(texte.size(), 10u);
  EXPECT_EQ(texte[0], QStringLiteral("COM 1: /dev/ttyS0"));
  EXPECT_EQ(texte[2], QStringLiteral("COM 3: /dev/pts/7 (PELVARON_COM3)"));
  EXPECT_EQ(texte[3], QStringLiteral("COM 4: /dev/ttyUSB1 (FTDI FT232R USB UART)"));
  EXPECT_EQ(texte[4], QStringLiteral("COM 5: /dev/ttyUSB2 (FTDI FT232R USB UART, Seriennummer 0001)"));
  EXPECT_EQ(texte[5], QStringLiteral("COM 6: /dev/ttyUSB10 (FTDI FT232R USB UART, Seriennummer 0001)"));
  EXPECT_EQ(texte[6], QStringLiteral("COM 7"));
  EXPECT_EQ(z.ports[6].pfad, QStringLiteral("/dev/ttyS6"));
  EXPECT_TRUE(z.ohneNummer.empty());
}

TEST(ComPorts, AnAdapterKeepsItsNumberByItsIdentity) {
  const pv::Adapternummern bekannt{{2, nurKennung("0403:6001:A6008isP:1.0")},
                                   {1, nurKennung("0403:6001@1-1.3:1.0")},
                                   {3, nurKennung("0403:6001@1-1.4:1.0")}};
  // Plugged into another socket, found as another device: the serial number
  // decides. Without one the socket does: a second such adapter is another.
  const auto z = pv::comPortsZuordnen({adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A6008isP"), "2-4:1.0"),
                                       adapter(QStringLiteral("/dev/ttyUSB2"), {}, QStringLiteral("2-5:1.0")),
                                       adapter(QStringLiteral("/dev/ttyUSB0"), {}, QStringLiteral("1-1.3:1.0"))},
                                      bekannt, vorgaben());
  EXPECT_EQ(z.ports[0].pfad, QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(z.ports[1].pfad, QStringLiteral("/dev/ttyUSB1"));
  EXPECT_EQ(z.adapter.at(2).anschluss, QStringLiteral("2-4:1.0"));
  // Another one without serial number in a new socket may be the one not
  // plugged in: that is forgotten.
  EXPECT_EQ(z.ports[2].pfad, QStringLiteral("/dev/ttyUSB2"));
  EXPECT_EQ(z.adapter.size(), 3u);
  // The environment still decides for its number.
  const auto mitUmgebung =
      pv::comPortsZuordnen({adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A6008isP"), "2-4:1.0")}, bekannt,
                           vorgaben(umgebung({{"PELVARON_COM2", "/dev/ttyACM0"}})));
  EXPECT_EQ(mitUmgebung.ports[1].pfad, QStringLiteral("/dev/ttyACM0"));
  ASSERT_EQ(mitUmgebung.ohneNummer.size(), 1u);
  EXPECT_EQ(pv::comPortBeschriftung(mitUmgebung.ohneNummer[0]),
            QStringLiteral(
                "/dev/ttyUSB1 (FTDI FT232R USB UART, Seriennummer A6008isP) – COM 2 ist über PELVARON_COM2 vergeben"));
}

// Not plugged in, an adapter is named as it was seen; its socket where no
// serial number tells it apart.
TEST(ComPorts, AnAdapterNotPluggedInIsNamedAsItWasSeen) {
  pv::Adapternummern bekannt{
      {1, nurKennung("0403:6001:ZZ9988:1.0")}, {2, nurKennung("1a86:7523@3-2:1.0")}, {3, nurKennung("/dev/ttyAMA0")}};
  bekannt[4] = {QStringLiteral("0403:6001:A1B2C3:1.0"), QStringLiteral("1-2:1.0"), kMontag, QStringLiteral("FTDI"),
                QStringLiteral("FT232R USB UART")};
  bekannt[5] = bekannt[6] = bekannt[4];
  bekannt[5].kennung = bekannt[6].kennung = QStringLiteral("0403:6001:0001:1.0");
  bekannt[6].anschluss = QStringLiteral("1-3:1.0");
  const auto texte = beschriftungen(pv::comPortsZuordnen({}, bekannt, vorgaben()));
  EXPECT_EQ(texte[0], QStringLiteral("COM 1: nicht angeschlossen (USB-Gerät 0403:6001, Seriennummer ZZ9988)"));
  EXPECT_EQ(texte[1], QStringLiteral("COM 2: nicht angeschlossen (USB-Gerät 1a86:7523, USB-Anschluss 3-2:1.0)"));
  EXPECT_EQ(texte[2], QStringLiteral("COM 3: nicht angeschlossen (/dev/ttyAMA0)"));
  EXPECT_EQ(texte[3], QStringLiteral("COM 4: nicht angeschlossen (FTDI FT232R USB UART, Seriennummer A1B2C3)"));
  EXPECT_EQ(
      texte[4],
      QStringLiteral("COM 5: nicht angeschlossen (FTDI FT232R USB UART, Seriennummer 0001, USB-Anschluss 1-2:1.0)"));
  EXPECT_EQ(
      texte[5],
      QStringLiteral("COM 6: nicht angeschlossen (FTDI FT232R USB UART, Seriennummer 0001, USB-Anschluss 1-3:1.0)"));
}

// Two adapters with one serial number: the system lists them the other way
// round, under each other's paths, and each keeps its number by its socket;
// a third is new; one of them in another socket is known again only once
// the other is in its own.
TEST(ComPorts, TwinsAreToldApartByTheirSockets) {
  const QString zwilling = QStringLiteral("0001");
  const auto a = [&](const char* pfad, const char* anschluss) {
    return adapter(QString::fromLatin1(pfad), zwilling, QString::fromLatin1(anschluss));
  };
  const auto erst = pv::comPortsZuordnen({a("/dev/ttyUSB0", "1-1:1.0"), a("/dev/ttyUSB1", "1-2:1.0")}, {}, vorgaben());
  ASSERT_EQ(nummer(erst, QStringLiteral("/dev/ttyUSB0")), 1);
  const auto z =
      pv::comPortsZuordnen({a("/dev/ttyUSB0", "1-2:1.0"), a("/dev/ttyUSB1", "1-1:1.0"), a("/dev/ttyUSB2", "1-4:1.0")},
                           erst.adapter, vorgaben());
  EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB1")), 1);
  EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB0")), 2);
  EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB2")), 3);
  // Both in new sockets: neither is known.
  const auto beideWoanders =
      pv::comPortsZuordnen({a("/dev/ttyUSB0", "2-1:1.0"), a("/dev/ttyUSB1", "2-2:1.0")}, erst.adapter, vorgaben());
  EXPECT_EQ(nummer(beideWoanders, QStringLiteral("/dev/ttyUSB0")), 3);
  EXPECT_EQ(nummer(beideWoanders, QStringLiteral("/dev/ttyUSB1")), 4);
  // Each alone in a new socket: the serial number is that of two known.
  EXPECT_EQ(nummer(pv::comPortsZuordnen({a("/dev/ttyUSB0", "2-1:1.0")}, erst.adapter, vorgaben()),
                   QStringLiteral("/dev/ttyUSB0")),
            3);
  // A file of an earlier version: the first in list order took the serial
  // number, the other its socket.
  const pv::Adapternummern frueher{{5, nurKennung("0403:6001:0001:1.0")}, {6, nurKennung("0403:6001@1-2:1.0")}};
  const auto danach =
      pv::comPortsZuordnen({a("/dev/ttyUSB0", "1-2:1.0"), a("/dev/ttyUSB1", "1-1:1.0")}, frueher, vorgaben());
  EXPECT_EQ(nummer(danach, QStringLiteral("/dev/ttyUSB0")), 6);
  EXPECT_EQ(nummer(danach, QStringLiteral("/dev/ttyUSB1")), 5);
  EXPECT_EQ(danach.adapter.at(6).kennung, QStringLiteral("0403:6001:0001:1.0"));
  // The one known by its socket plugged in alone first: each keeps its own.
  const auto allein = pv::comPortsZuordnen({a("/dev/ttyUSB0", "1-2:1.0")}, frueher, vorgaben());
  EXPECT_EQ(nummer(allein, QStringLiteral("/dev/ttyUSB0")), 6);
  EXPECT_EQ(nummer(pv::comPortsZuordnen({a("/dev/ttyUSB0", "1-1:1.0")}, allein.adapter, vorgaben()),
                   QStringLiteral("/dev/ttyUSB0")),
            5);
  // The socket an earlier version kept for an adapter without serial number
  // is no twin's: another one with a serial number there is new.
  const auto ohne = pv::comPortsZuordnen({adapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A"), "1-2:1.0")},
                                         {{6, nurKennung("0403:6001@1-2:1.0")}}, vorgaben());
  EXPECT_EQ(nummer(ohne, QStringLiteral("/dev/ttyUSB0")), 1);
}

// When all ten are taken, the number of the adapter seen longest ago goes
// first, never the chosen one's; with none left, the new one is listed
// without a number.
TEST(ComPorts, BoardPortsKeepTheirNumbersAndAbsentAdaptersGiveWayWhenAllAreTaken) {
  pv::Adapternummern bekannt;
  for (int n = 1; n <= 10; ++n) {
    bekannt[n] = nurKennung("");
    bekannt[n].kennung = QStringLiteral("0403:6001:N%1:1.0").arg(n);
    bekannt[n].gesehen = kMontag.addDays(-n);
  }
  bekannt[7].gesehen = {};  // from an earlier version: not known when
  // A UART now answers at ttyS0, and new adapters come.
  const auto neu = [](int i) {
    return adapter(QStringLiteral("/dev/ttyUSB%1").arg(i), QStringLiteral("NEU%1").arg(i),
                   QStringLiteral("1-%1:1.0").arg(i));
  };
  const auto z = pv::comPortsZuordnen({brett(0), neu(1), neu(2), neu(3)}, bekannt, vorgaben({}, 10));
  EXPECT_EQ(z.ports[0].pfad, QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB1")), 7);
  EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB2")), 9);
  EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB3")), 8);
  EXPECT_EQ(z.adapter.at(10).kennung, QStringLiteral("0403:6001:N10:1.0"));
  EXPECT_EQ(z.adapter.size(), 9u);  // COM 2 to COM 10
  // Taken by adapters plugged in, by the environment and by the chosen one.
  std::vector<SystemPort> system{brett(0)};
  for (int i = 1; i <= 9; ++i) system.push_back(neu(i));
  const auto voll = pv::comPortsZuordnen(system, z.adapter, vorgaben(umgebung({{"PELVARON_COM2", "/dev/pts/1"}}), 10));
  ASSERT_EQ(voll.ohneNummer.size(), 2u);
  EXPECT_EQ(pv::comPortBeschriftung(voll.ohneNummer[1]),
            QStringLiteral("/dev/ttyUSB9 (FTDI FT232R USB UART, Seriennummer NEU9) – alle COM-Nummern vergeben"));
  EXPECT_EQ(voll.adapter.at(10).kennung, QStringLiteral("0403:6001:N10:1.0"));
}

// The order of the adapters not plugged in by when they were seen last is
// kept without writing the file at every look.
TEST(ComPorts, WhenAnAdapterWasSeenLastIsKept) {
  const auto a = adapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A"), QStringLiteral("1-1:1.0"));
  const auto b = adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("B"), QStringLiteral("1-2:1.0"));
  const auto beide = pv::comPortsZuordnen({a, b}, {}, vorgaben()).adapter;
  EXPECT_EQ(pv::comPortsZuordnen({a, b}, beide, vorgaben({}, 0, kMontag.addSecs(3600))).adapter, beide);
  const auto ohneB = pv::comPortsZuordnen({a}, beide, vorgaben({}, 0, kMontag.addSecs(7200))).adapter;
  EXPECT_EQ(ohneB.at(1).gesehen, kMontag.addSecs(7200));
  EXPECT_EQ(ohneB.at(2).gesehen, kMontag);
  // A clock set back keeps the order; the next day stamps anew.
  EXPECT_EQ(pv::comPortsZuordnen({b}, ohneB, vorgaben({}, 0, kMontag.addDays(-9))).adapter.at(2).gesehen,
            kMontag.addSecs(7201));
  EXPECT_EQ(pv::comPortsZuordnen({a}, ohneB, vorgaben({}, 0, kMontag.addDays(1))).adapter.at(1).gesehen,
            kMontag.addDays(1));
}

// One without a serial number keeps its number in its socket; plugged into
// another, the numbers of those of its make not plugged in are forgotten,
// but the chosen one's.
TEST(ComPorts, AnAdapterWithoutSerialNumberKeepsItsNumberInItsSocket) {
  const auto ohne = [](const char* anschluss) {
    return adapter(QStringLiteral("/dev/ttyUSB0"), {}, QString::fromLatin1(anschluss));
  };
  const auto erst =
      pv::comPortsZuordnen({adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A"), "1-9:1.0"), ohne("1-1:1.0")},
                           {}, vorgaben())
          .adapter;
  ASSERT_EQ(erst.at(1).kennung, QStringLiteral("0403:6001@1-1:1.0"));
  EXPECT_EQ(nummer(pv::comPortsZuordnen({ohne("1-1:1.0")}, erst, vorgaben()), QStringLiteral("/dev/ttyUSB0")), 1);
  const auto woanders = pv::comPortsZuordnen({ohne("1-2:1.0")}, erst, vorgaben());
  EXPECT_EQ(woanders.adapter.size(), 2u);
  EXPECT_EQ(woanders.adapter.at(1).kennung, QStringLiteral("0403:6001@1-2:1.0"));
  const auto gewaehlt = pv::comPortsZuordnen({ohne("1-2:1.0")}, erst, vorgaben({}, 1));
  EXPECT_EQ(gewaehlt.adapter.at(1).kennung, QStringLiteral("0403:6001@1-1:1.0"));
  EXPECT_EQ(nummer(gewaehlt, QStringLiteral("/dev/ttyUSB0")), 3);
}

TEST(ComPorts, AdapterNumbersFileRoundTrip) {
  // Every character a serial number and a name may hold comes back; the
  // file is ASCII.
  const auto mitZeichen =
      ::adapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A=1:ä\r"), QStringLiteral("1-1:1.1"));
  pv::Adapternummern adapter{{1, nurKennung("2341:0043@3-1:1.0")}};
  adapter[10] = {pv::portKennung(mitZeichen, Plattform::Unix), QStringLiteral("1-1:1.1"), kMontag,
                 QStringLiteral("Müller & Co 100%"), QStringLiteral("Kabel\n2")};
  const QByteArray text = pv::adapternummernText(adapter);
  EXPECT_EQ(text,
            "[COM-Ports]\r\nCOM1=2341:0043@3-1:1.0\r\n"
            "COM10=0403:6001:A%3D1%3A%C3%A4%0D:1.1\r\nCOM10 Anschluss=1-1:1.1\r\nCOM10 gesehen=2025-03-03T09:00:00Z\r\n"
            "COM10 Hersteller=M%C3%BCller & Co 100%25\r\nCOM10 Produkt=Kabel%0A2\r\n");
  EXPECT_EQ(pv::adapternummernLesen(QString::fromLatin1(text)), adapter);
  EXPECT_EQ(pv::kennungZerlegen(adapter[10].kennung).seriennummer, QStringLiteral("A=1:ä\r"));
  // A file of an earlier version: identities alone.
  EXPECT_EQ(
      pv::adapternummernLesen(QStringLiteral("[COM-Ports]\r\nCOM0=a\r\nCOM11=b\r\nCOM2=\r\nCOM3=c\r\nCOM4=c\r\n")),
      (pv::Adapternummern{{3, nurKennung("c")}}));
}

// The kernel's folder of terminals, as it looks with one UART answering.
TEST(ComPorts, OnlyTtySPortsWithARealUartAreListed) {
  QTemporaryDir tty;
  ASSERT_TRUE(tty.isValid());
  const auto eintrag = [&](const QString& name, const char* typ, bool geraet) {
    ASSERT_TRUE(QDir(tty.path()).mkpath(name));
    if (geraet) {
      ASSERT_TRUE(QFile::link(tty.path(), tty.filePath(name + QStringLiteral("/device"))));
    }
    QFile f(tty.filePath(name + QStringLiteral("/type")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(typ);
  };
  eintrag(QStringLiteral("ttyS4"), "4\n", true);   // a 16550A
  eintrag(QStringLiteral("ttyS5"), "0\n", true);   // a place for a UART, none there
  eintrag(QStringLiteral("ttyS6"), "4\n", false);  // no device
  eintrag(QStringLiteral("tty7"), "4\n", true);    // a console
  EXPECT_TRUE(pv::echteUart(tty.filePath(QStringLiteral("ttyS4"))));
  QStringList ttyS;
  for (const SystemPort& p : pv::systemPortsLesen(tty.path())) {
    if (p.pfad.startsWith(QStringLiteral("/dev/ttyS")) || p.pfad.startsWith(QStringLiteral("/dev/tty7"))) ttyS << p.pfad;
  }
  EXPECT_EQ(ttyS, QStringList{QStringLiteral("/dev/ttyS4")});
  // A type that is no file is read as none, and not waited on.
  ASSERT_TRUE(QDir(tty.path()).mkpath(QStringLiteral("ttyS8")));
  ASSERT_TRUE(QFile::link(tty.path(), tty.filePath(QStringLiteral("ttyS8/device"))));
  const QString fifo = tty.filePath(QStringLiteral("ttyS8/type"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  bool echt = false;
  EXPECT_TRUE(pvtest::kehrtZurueck([&] { echt = pv::echteUart(tty.filePath(QStringLiteral("ttyS8"))); }, fifo));
  EXPECT_TRUE(echt);
}

// Another user's file or link at the name of the numbers' file is neither
// read nor in the way: the numbers go beside it, into the user's own file,
// and theirs stays as it was.
TEST(ComPorts, AnotherUsersFileAtTheNumbersNameIsNeitherReadNorInTheWay) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  pvtest::Programmumgebung u;
  const QByteArray ihre = "[COM-Ports]\r\nCOM7=0403:6001:A6008isP:1.0\r\n";
  u.schreibe(QStringLiteral("ziel.ini"), ihre);
  const pv::Portliste vorher = pv::portlisteSetzen([] {
    return std::vector{pvtest::ftdiAdapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A6008isP"), QStringLiteral("1-1:1.0"))};
  });
  const QByteArray name = QFile::encodeName(u.pfad(pv::kComPortDatei));
  for (const bool verweis : {false, true}) {
    SCOPED_TRACE(verweis ? "a link" : "a file");
    QFile::remove(u.pfad(QStringLiteral("ComPorts-0.ini")));
    QFile::remove(QFile::decodeName(name));
    if (verweis) {
      ASSERT_EQ(symlink("ziel.ini", name.constData()), 0);
    } else {
      u.schreibe(pv::kComPortDatei, ihre);
    }
    ASSERT_EQ(lchown(name.constData(), niemand->pw_uid, gid_t(-1)), 0);
    const pv::Comzuordnung z = pv::comPortsErmitteln({}, 1);
    EXPECT_EQ(nummer(z, QStringLiteral("/dev/ttyUSB0")), 1);
    EXPECT_EQ(u.lies(QStringLiteral("ComPorts-0.ini")), pv::adapternummernText(z.adapter));
    EXPECT_EQ(u.lies(pv::kComPortDatei), ihre);
    EXPECT_EQ(QFileInfo(QFile::decodeName(name)).isSymLink(), verweis);
  }
  // The user's own link that leads on through another user's: not read.
  ASSERT_TRUE(QFile::remove(QFile::decodeName(name)) && QFile::remove(u.pfad(QStringLiteral("ComPorts-0.ini"))));
  const QByteArray fremd = QFile::encodeName(u.pfad(QStringLiteral("fremd")));
  ASSERT_EQ(symlink("ziel.ini", fremd.constData()), 0);
  ASSERT_EQ(lchown(fremd.constData(), niemand->pw_uid, gid_t(-1)), 0);
  ASSERT_EQ(symlink("fremd", name.constData()), 0);
  EXPECT_EQ(nummer(pv::comPortsErmitteln({}, 1), QStringLiteral("/dev/ttyUSB0")), 1);
  EXPECT_EQ(u.lies(QStringLiteral("ziel.ini")), ihre);
  pv::portlisteSetzen(vorher);
}

// The numbers' file at its second-choice name: another user's link there is
// passed over for the next free name, the user's own link there that leads
// on through theirs is neither read (their numbers are not taken) nor
// written through (where it leads to no file yet, none is made there).
TEST(ComPorts, TheNumbersFollowNoOtherUsersLinkAtTheirSecondChoiceName) {
  const pv::Portliste vorher = pv::portlisteSetzen([] {
    return std::vector{pvtest::ftdiAdapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A6008isP"), QStringLiteral("1-1:1.0"))};
  });
  const QByteArray ihre = "[COM-Ports]\r\nCOM7=0403:6001:A6008isP:1.0\r\n";
  using pvtest::Zweitname;
  for (const auto& [art, opferDa] : {std::pair(Zweitname::Verweis, true), std::pair(Zweitname::Kette, true),
                                     std::pair(Zweitname::Kette, false)}) {
    SCOPED_TRACE(testing::Message() << int(art) << opferDa);
    pvtest::Programmumgebung u;
    if (!pvtest::fremdAblegen(u.pfad(), pv::kComPortDatei, QStringLiteral("ComPorts-0.ini"), art)) {
      pv::portlisteSetzen(vorher);
      GTEST_SKIP() << "needs root and a user nobody to own a file";
    }
    if (opferDa) u.schreibe(QStringLiteral("opfer"), ihre);
    else ASSERT_TRUE(QFile::remove(u.pfad(QStringLiteral("opfer"))));
    testing::internal::CaptureStderr();
    const pv::Comzuordnung z = pv::comPortsErmitteln({}, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(nummer(z, QStringLiteral("/dev/ttyUSB0")), 7);
    EXPECT_EQ(u.lies(QStringLiteral("opfer")), opferDa ? ihre : QByteArray());
    EXPECT_EQ(QFileInfo::exists(u.pfad(QStringLiteral("opfer"))), opferDa);
    if (art == Zweitname::Verweis) {
      EXPECT_EQ(u.lies(QStringLiteral("ComPorts-0-2.ini")), pv::adapternummernText(z.adapter));
    }
  }
  pv::portlisteSetzen(vorher);
}

}  // namespace
