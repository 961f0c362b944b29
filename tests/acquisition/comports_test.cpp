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

std::vector<QString> beschriftungen(const pv::Comzuordnung& z) {
  std::vector<QString> texte;
  for (const auto& p : z.ports) texte.push_back(pv::comPortBeschriftung(p));
  return texte;
}

TEST(ComPorts, NewAdaptersTakeTheLowestNumberNoBoardPortNorEnvironmentHolds) {
  const auto u = umgebung({{"PELVARON_COM3", "/dev/pts/7"}});
  const auto z = pv::comPortsZuordnen(
      {brett(0), brett(1), adapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("A6008isP"), "1-1.2:1.0"),
       adapter(QStringLiteral("/dev/ttyUSB1"), {}, QStringLiteral("1-1.3:1.0")),
       // a clone with the same serial number
       adapter(QStringLiteral("/dev/ttyUSB2"), QStringLiteral("A6008isP"), "1-1.4:1.0")},
      {}, u, Plattform::Unix);
  EXPECT_EQ(z.adapter, (pv::Adapternummern{{QStringLiteral("0403:6001:A6008isP:1.0"), 4},
                                           {QStringLiteral("0403:6001@1-1.3:1.0"), 5},
                                           {QStringLiteral("0403:6001@1-1.4:1.0"), 6}}));
  const auto texte = beschriftungen(z);
  ASSERT_EQ(texte.size(), 10u);
  EXPECT_EQ(texte[0], QStringLiteral("COM 1: /dev/ttyS0"));
  EXPECT_EQ(texte[2], QStringLiteral("COM 3: /dev/pts/7 (PELVARON_COM3)"));
  EXPECT_EQ(texte[3], QStringLiteral("COM 4: /dev/ttyUSB0 (FTDI FT232R USB UART)"));
  EXPECT_EQ(texte[4], QStringLiteral("COM 5: /dev/ttyUSB1 (FTDI FT232R USB UART)"));
  EXPECT_EQ(texte[5], QStringLiteral("COM 6: /dev/ttyUSB2 (FTDI FT232R USB UART)"));
  EXPECT_EQ(texte[6], QStringLiteral("COM 7"));
  EXPECT_EQ(z.ports[6].pfad, QStringLiteral("/dev/ttyS6"));
}

TEST(ComPorts, AnAdapterKeepsItsNumberByItsIdentity) {
  const pv::Adapternummern bekannt{{QStringLiteral("0403:6001:A6008isP:1.0"), 2},
                                   {QStringLiteral("0403:6001@1-1.3:1.0"), 1},
                                   {QStringLiteral("0403:6001@1-1.4:1.0"), 3}};
  // Plugged into another socket, found as another device: the serial number
  // decides. Without one the socket does: a second such adapter is another.
  const auto z = pv::comPortsZuordnen(
      {adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A6008isP"), "2-4:1.0"),
       adapter(QStringLiteral("/dev/ttyUSB2"), {}, QStringLiteral("2-5:1.0")),
       adapter(QStringLiteral("/dev/ttyUSB0"), {}, QStringLiteral("1-1.3:1.0"))},
      bekannt, {}, Plattform::Unix);
  EXPECT_EQ(z.ports[0].pfad, QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(z.ports[1].pfad, QStringLiteral("/dev/ttyUSB1"));
  // The one not plugged in keeps its number free for it.
  EXPECT_EQ(z.ports[2].pfad, QStringLiteral("/dev/ttyS2"));
  EXPECT_EQ(pv::comPortBeschriftung(z.ports[2]), QStringLiteral("COM 3: nicht angeschlossen (0403:6001@1-1.4:1.0)"));
  EXPECT_EQ(z.ports[3].pfad, QStringLiteral("/dev/ttyUSB2"));
  EXPECT_EQ(z.adapter.size(), 4u);
  // The environment still decides for its number.
  const auto mitUmgebung = pv::comPortsZuordnen(
      {adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("A6008isP"), "2-4:1.0")}, bekannt,
      umgebung({{"PELVARON_COM2", "/dev/ttyACM0"}}), Plattform::Unix);
  EXPECT_EQ(mitUmgebung.ports[1].pfad, QStringLiteral("/dev/ttyACM0"));
}

TEST(ComPorts, BoardPortsKeepTheirNumbersAndAbsentAdaptersGiveWayWhenAllAreTaken) {
  pv::Adapternummern bekannt;
  for (int n = 1; n <= 10; ++n) bekannt[QStringLiteral("0403:6001:N%1:1.0").arg(n)] = n;
  // A UART now answers at ttyS0, and a new adapter comes: all numbers are
  // held, by adapters not plugged in.
  const auto z = pv::comPortsZuordnen(
      {brett(0), adapter(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("N1"), "1-1:1.0"),
       adapter(QStringLiteral("/dev/ttyUSB1"), QStringLiteral("NEU"), "1-2:1.0")},
      bekannt, {}, Plattform::Unix);
  EXPECT_EQ(z.ports[0].pfad, QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(z.adapter.at(QStringLiteral("0403:6001:N1:1.0")), 2);
  EXPECT_EQ(z.adapter.at(QStringLiteral("0403:6001:NEU:1.0")), 3);
  EXPECT_FALSE(z.adapter.contains(QStringLiteral("0403:6001:N2:1.0")));
  EXPECT_FALSE(z.adapter.contains(QStringLiteral("0403:6001:N3:1.0")));
  EXPECT_EQ(z.adapter.size(), 9u);  // COM 2 to COM 10
}

TEST(ComPorts, AdapterNumbersFileRoundTrip) {
  // Every character a serial number may hold comes back; the file is ASCII.
  const pv::Adapternummern adapter{{pv::portKennung(::adapter(QStringLiteral("/dev/ttyUSB0"),
                                                               QStringLiteral("A=1:ä\r"), "1-1:1.1"),
                                                     Plattform::Unix),
                                    10},
                                   {QStringLiteral("2341:0043@3-1:1.0"), 1}};
  const QByteArray text = pv::adapternummernText(adapter);
  EXPECT_EQ(text, "[COM-Ports]\r\nCOM1=2341:0043@3-1:1.0\r\nCOM10=0403:6001:A%3D1%3A%C3%A4%0D:1.1\r\n");
  EXPECT_EQ(pv::adapternummernLesen(QString::fromLatin1(text)), adapter);
  EXPECT_EQ(pv::adapternummernLesen(QStringLiteral("[COM-Ports]\r\nCOM0=a\r\nCOM11=b\r\nCOM2=\r\nCOM3=c\r\nCOM4=c\r\n")),
            (pv::Adapternummern{{QStringLiteral("c"), 3}}));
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
    const pv::Comzuordnung z = pv::comPortsErmitteln({});
    EXPECT_NE(z.adapter.at(QStringLiteral("0403:6001:A6008isP:1.0")), 7);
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
  EXPECT_NE(pv::comPortsErmitteln({}).adapter.at(QStringLiteral("0403:6001:A6008isP:1.0")), 7);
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
    const pv::Comzuordnung z = pv::comPortsErmitteln({});
    testing::internal::GetCapturedStderr();
    EXPECT_NE(z.adapter.at(QStringLiteral("0403:6001:A6008isP:1.0")), 7);
    EXPECT_EQ(u.lies(QStringLiteral("opfer")), opferDa ? ihre : QByteArray());
    EXPECT_EQ(QFileInfo::exists(u.pfad(QStringLiteral("opfer"))), opferDa);
    if (art == Zweitname::Verweis) {
      EXPECT_EQ(u.lies(QStringLiteral("ComPorts-0-2.ini")), pv::adapternummernText(z.adapter));
    }
  }
  pv::portlisteSetzen(vorher);
}

}  // namespace
