// Why a port did not open, told on real paths: what lies at the path, and a
// pseudo-terminal that a user without rights, or with a stale lock or
// another program in the way, tries to open.
#include <gtest/gtest.h>

#if defined(__unix__)

#include <grp.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>

#include "acquisition/portpruefung.h"
#include "acquisition/seriellerport.h"
#include "acquisition/systemports.h"
#include "common/sperrbesitzer.h"
#include "support/alsniemand.h"
#include "support/pseudoterminal.h"

namespace {

using pv::Portbefund;
using pv::PortUrsache;

// Opens COM 3 pointed at `pfad`: the refusal's message.
QString oeffnen(const QString& pfad) {
  QProcessEnvironment umgebung;
  umgebung.insert(QStringLiteral("PELVARON_COM3"), pfad);
  pv::SeriellerPort port(umgebung);
  port.setCommPort(3);
  try {
    port.setPortOpen(true);
  } catch (const pv::Portfehler& f) {
    return f.text();
  }
  return QStringLiteral("(opened)");
}

struct Fall {
  const char* name;
  Portbefund befund;
  QString merkmal;  // a part of the message that says what helps
};

void pruefen(const Fall& fall, const QString& pfad, const QString& meldung) {
  SCOPED_TRACE(fall.name);
  EXPECT_EQ(meldung.toStdString(), pv::portfehlerText(3, pfad, fall.befund).toStdString());
  for (const QString& teil : {QStringLiteral("COM 3 (%1)").arg(pfad), fall.merkmal}) {
    EXPECT_TRUE(meldung.contains(teil)) << teil.toStdString();
  }
}

TEST(Portpruefung, PathsThatAreNoPort) {
  // No other port: the computer's own would be named.
  const pv::Portliste vorher = pv::portlisteSetzen([] { return std::vector<pv::SystemPort>{}; });
  const auto zurueck = qScopeGuard([&] { pv::portlisteSetzen(vorher); });
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  const QString datei = ordner.filePath(QStringLiteral("datei"));
  const QString fifo = ordner.filePath(QStringLiteral("fifo"));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);

  const std::pair<QString, Fall> faelle[] = {
      {ordner.filePath(QStringLiteral("fehlt")),
       {"missing", Portbefund(PortUrsache::Fehlt), QStringLiteral("gibt es nicht")}},
      {datei,
       {"regular file", Portbefund(PortUrsache::KeinGeraet, QStringLiteral("eine Datei")),
        QStringLiteral("sondern eine Datei")}},
      {ordner.path(),
       {"folder", Portbefund(PortUrsache::KeinGeraet, QStringLiteral("ein Ordner")),
        QStringLiteral("sondern ein Ordner")}},
      {fifo,
       {"FIFO, without waiting for a writer",
        Portbefund(PortUrsache::KeinGeraet, QStringLiteral("eine benannte Pipe (FIFO)")), QStringLiteral("FIFO")}},
  };
  for (const auto& [pfad, fall] : faelle) pruefen(fall, pfad, oeffnen(pfad));
}

// The lock folder is open to every user. What is put at a port's lock
// file's place and is no file is named before the open, which would wait on
// a FIFO, directly or behind a link, for a writer. (A writer comes after a
// while, so that an open that waits still ends.)
TEST(Portpruefung, ALockPlaceHoldingNoFileIsNamedNotWaitedOn) {
  pvtest::Pseudoterminal pty;
  ASSERT_TRUE(pty.ok());
  const QString sperre = pv::sperrdateiPfad(pty.slave());
  ASSERT_FALSE(sperre.isEmpty());
  const QByteArray stelle = QFile::encodeName(sperre);
  ASSERT_FALSE(QFileInfo::exists(sperre)) << "a lock of another program";
  QTemporaryDir ordner;
  const QByteArray fifo = QFile::encodeName(ordner.filePath(QStringLiteral("fifo")));
  ASSERT_EQ(mkfifo(fifo.constData(), 0666), 0);

  const QString ich = pv::benutzerName(geteuid());
  const struct {
    Fall fall;
    std::function<int()> anlegen;
    QByteArray wartet;  // the FIFO an open would wait on
  } zeilen[] = {
      {{"a FIFO", Portbefund(PortUrsache::FremdeSperre, QStringLiteral("eine benannte Pipe (FIFO)"), {}, sperre, {}, ich),
        QStringLiteral("sudo rm -r ") + sperre},
       [&] { return mkfifo(stelle.constData(), 0666); },
       stelle},
      {{"a link to a FIFO",
        Portbefund(PortUrsache::FremdeSperre, QStringLiteral("eine symbolische Verknüpfung"), {}, sperre, {}, ich),
        QStringLiteral("Es gehört dem Benutzer „%1“.").arg(ich)},
       [&] { return symlink(fifo.constData(), stelle.constData()); },
       fifo},
  };
  for (const auto& z : zeilen) {
    ASSERT_EQ(z.anlegen(), 0) << z.fall.name;
    std::atomic<bool> fertig = false;
    std::thread schreiber([&] {
      for (int i = 0; i < 100 && !fertig; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (fertig) return;
      const int fd = ::open(z.wartet.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    const QString meldung = oeffnen(pty.slave());
    fertig = true;
    schreiber.join();
    ::remove(stelle.constData());
    pruefen(z.fall, pty.slave(), meldung);
  }
}

// A process id that has just ended.
pid_t beendeterProzess() {
  const pid_t kind = fork();
  if (kind == 0) _exit(0);
  waitpid(kind, nullptr, 0);
  return kind;
}

// The process a lock file names, as the in-use box names it.
QString prozess(pid_t pid, const QString& name) { return QStringLiteral("%1 (%2)").arg(pid).arg(name); }

// A port, a pseudo-terminal, whose lock file's place is free; what a test
// puts there is removed afterwards.
class PortMitSperre : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    sperre = pv::sperrdateiPfad(pty.slave());
    ASSERT_FALSE(sperre.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(sperre)) << "a lock of another program";
  }
  void TearDown() override { QFile::remove(sperre); }

  pvtest::Pseudoterminal pty;
  QString sperre;
};

// Another program's lock file, in the formats programs write, held for a
// while: as long as its owner runs the port is in use, the box names the
// lock and its process, and the lock stays as it was. Once the process has
// ended, or Qt's lock names another program than the one its id runs now,
// the lock is stale and the port opens.
TEST_F(PortMitSperre, ALockWhoseOwnerRunsHoldsThePort) {
  QTemporaryDir ordner;
  const QString programm = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  const QString verweis = ordner.filePath(QStringLiteral("verweis"));
  ASSERT_TRUE(QFile::link(programm, verweis));
  const pid_t selbst = getpid();
  const pid_t fort = beendeterProzess();
  const auto qt = [](pid_t p, const QString& name) {
    return QByteArray::number(p) + '\n' + QFile::encodeName(name) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
  };
  const auto binaer = [](pid_t p) { const int32_t i = p; return QByteArray(reinterpret_cast<const char*>(&i), 4); };
  const struct {
    const char* name;
    QByteArray inhalt;
    bool haelt;
  } zeilen[] = {
      {"ten digits, blank padded", QByteArray::number(selbst).rightJustified(10, ' ') + '\n', true},
      {"ten digits, ended", QByteArray::number(fort).rightJustified(10, ' ') + '\n', false},
      {"zero padded", QByteArray::number(selbst).rightJustified(10, '0') + '\n', true},
      {"zero padded, ended", QByteArray::number(fort).rightJustified(10, '0') + '\n', false},
      {"binary", binaer(selbst), true},
      {"binary, ended", binaer(fort), false},
      {"Qt's, this program", qt(selbst, QFileInfo(programm).fileName()), true},
      {"Qt's, a link to this program", qt(selbst, verweis), true},
      {"Qt's, another program: an id given anew", qt(selbst, QStringLiteral("minicom")), false},
  };
  for (const auto& z : zeilen) {
    SCOPED_TRACE(z.name);
    QFile lock(sperre);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lock.write(z.inhalt) == z.inhalt.size() && lock.flush());
    lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    lock.close();
    const QString meldung = oeffnen(pty.slave());
    if (z.haelt) {
      pruefen({z.name, Portbefund(PortUrsache::Belegt, {}, {}, sperre, prozess(selbst, QFileInfo(programm).fileName())),
               QStringLiteral("Sperrdatei\r\n%1\r\n").arg(sperre)},
              pty.slave(), meldung);
      EXPECT_TRUE(lock.open(QIODevice::ReadOnly));
      EXPECT_EQ(lock.readAll(), z.inhalt);
      lock.close();
    } else {
      EXPECT_EQ(meldung.toStdString(), "(opened)");
    }
    QFile::remove(sperre);
  }
}

// A lock file far larger than any lock (another user's `truncate -s 4G`)
// is none a program wrote, as a FIFO or a link there is none: before the
// open and after a failed one alike, the port is kept from by what lies
// there, named with its size and the file's owner, and the open reads none
// of it (Qt's reader would read all four gigabytes) nor changes it. Closing
// a port whose lock someone removed meanwhile prints no English line of
// Qt's.
TEST_F(PortMitSperre, AHugeLockIsHeldByItsOwnerUnread) {
  constexpr qint64 kGross = qint64(4) << 30;  // sparse: takes no room
  QFile lock(sperre);
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly) && lock.resize(kGross));
  lock.close();
  const QString ich = pv::benutzerName(geteuid());
  const Portbefund befund(PortUrsache::FremdeSperre, QStringLiteral("eine Datei von 4,00 GiB"), {}, sperre, {}, ich);
  pruefen({"4 GiB", befund, QStringLiteral("Es gehört dem Benutzer „%1“.").arg(ich)}, pty.slave(),
          oeffnen(pty.slave()));
  EXPECT_EQ(pv::portUntersuchen(pty.slave(), QSerialPort::UnknownError).art, befund.art);
  EXPECT_EQ(QFileInfo(sperre).size(), kGross);

  ASSERT_TRUE(QFile::remove(sperre));
  static QStringList meldungen;
  const QtMessageHandler vorher = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { meldungen << text; });
  {
    QProcessEnvironment umgebung;
    umgebung.insert(QStringLiteral("PELVARON_COM3"), pty.slave());
    pv::SeriellerPort port(umgebung);
    port.setCommPort(3);
    port.setPortOpen(true);
    ASSERT_TRUE(QFile::remove(port.sperrdatei()));
    port.setPortOpen(false);
    port.setPortOpen(true);
    ASSERT_TRUE(QFile::remove(port.sperrdatei()));
  }
  qInstallMessageHandler(vorher);
  EXPECT_EQ(meldungen.join(u'\n').toStdString(), "");
}

// A link planted at the lock's place, leading to a file that names a
// running process: no owner is read through it; also when the port's open
// failed first, the place holds no lock file but the link, whose owner is
// named, while the same file itself would hold the port by its process.
TEST_F(PortMitSperre, ALockReadThroughALinkNamesNoOwner) {
  QTemporaryDir ordner;
  const QString besitzer = ordner.filePath(QStringLiteral("besitzer"));
  QFile datei(besitzer);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write(QByteArray::number(getpid()) + '\n') > 0);
  datei.close();
  ASSERT_TRUE(QFile::link(besitzer, sperre));
  const Portbefund befund = pv::portUntersuchen(pty.slave(), QSerialPort::UnknownError);
  EXPECT_EQ(befund.ursache, PortUrsache::FremdeSperre);
  EXPECT_EQ(befund.art, QStringLiteral("eine symbolische Verknüpfung"));
  EXPECT_EQ(befund.benutzer, pv::benutzerName(geteuid()));
  EXPECT_EQ(pv::sperrbesitzerLesen(QFile::encodeName(sperre).constData()).pid, 0);
  ASSERT_TRUE(QFile::remove(sperre) && QFile::copy(besitzer, sperre));
  EXPECT_EQ(pv::portUntersuchen(pty.slave(), QSerialPort::UnknownError).ursache, PortUrsache::Belegt);
}

// A running program whose file was replaced or removed meanwhile (its
// /proc/<pid>/exe ends in " (deleted)") still holds the lock that names it.
TEST_F(PortMitSperre, AProgramWhoseFileWasRemovedStillHoldsItsLock) {
  QTemporaryDir ordner;
  const QString programm = ordner.filePath(QStringLiteral("schlaefer"));
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), programm));
  ASSERT_TRUE(QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QProcess schlaefer;
  schlaefer.start(programm, {QStringLiteral("600")});
  ASSERT_TRUE(schlaefer.waitForStarted(60000)) << schlaefer.errorString().toStdString();
  const auto beenden = qScopeGuard([&] {
    schlaefer.kill();
    schlaefer.waitForFinished(60000);
  });
  ASSERT_TRUE(QFile::remove(programm));
  QFile lock(sperre);
  const QByteArray inhalt = QByteArray::number(schlaefer.processId()) + "\nschlaefer\n" +
                            QSysInfo::machineHostName().toUtf8() + '\n';
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly) && lock.write(inhalt) == inhalt.size() && lock.flush());
  lock.close();
  pruefen({"a program whose file was removed",
           Portbefund(PortUrsache::Belegt, {}, {}, sperre, prozess(schlaefer.processId(), QStringLiteral("schlaefer"))),
           QStringLiteral("Sperrdatei\r\n%1\r\n").arg(sperre)},
          pty.slave(), oeffnen(pty.slave()));
}

// Root opens every device and removes every stale lock, so these run as
// "nobody" in a child (CI runs as root).
TEST(Portpruefung, PortsThisUserMayNotTake) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  const group* dialout = getgrnam("dialout");
  ASSERT_NE(dialout, nullptr);
  pvtest::Pseudoterminal pty;
  ASSERT_TRUE(pty.ok());
  const QString pfad = pty.slave();
  const QByteArray geraet = QFile::encodeName(pfad);
  const QString sperre = pv::sperrdateiPfad(pfad);
  ASSERT_FALSE(sperre.isEmpty());
  QProcessEnvironment umgebung;
  umgebung.insert(QStringLiteral("PELVARON_COM1"), pfad);
  pv::SeriellerPort anderer(umgebung);  // another program holding the port
  anderer.setCommPort(1);
  QFile comm(QStringLiteral("/proc/self/comm"));
  ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
  const QString kurzname = QString::fromLocal8Bit(comm.readAll().trimmed());

  // nobody's own group, which a session begun as another group lacks.
  const passwd* niemand = getpwnam("nobody");
  ASSERT_NE(niemand, nullptr);
  const group* eigene = getgrgid(niemand->pw_gid);
  ASSERT_NE(eigene, nullptr);
  Portbefund neuAnmelden(PortUrsache::KeinZugriff, {}, QString::fromLocal8Bit(eigene->gr_name));
  neuAnmelden.schonInGruppe = true;

  const std::tuple<Fall, std::function<void()>, std::optional<gid_t>> zeilen[] = {
      {{"only root may use it", Portbefund(PortUrsache::KeinZugriff), QStringLiteral("Administrator")},
       [&] { ASSERT_EQ(chmod(geraet.constData(), 0600), 0); },
       {}},
      {{"its group may use it", Portbefund(PortUrsache::KeinZugriff, {}, QStringLiteral("dialout")),
        QStringLiteral("usermod -aG dialout")},
       [&] {
         ASSERT_EQ(chown(geraet.constData(), 0, dialout->gr_gid), 0);
         ASSERT_EQ(chmod(geraet.constData(), 0660), 0);
       },
       {}},
      {{"in its group since after the login", neuAnmelden, QStringLiteral("Melden Sie sich ab und wieder an")},
       [&] { ASSERT_EQ(chown(geraet.constData(), 0, niemand->pw_gid), 0); },
       dialout->gr_gid},
      {{"a stale lock of root's", Portbefund(PortUrsache::VerwaisteSperre, {}, {}, sperre),
        QStringLiteral("sudo rm %1").arg(sperre)},
       [&] {
         ASSERT_EQ(chmod(geraet.constData(), 0666), 0);
         QFile lock(sperre);  // in the UUCP text format other programs write
         ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
         lock.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
         lock.write(QByteArray::number(beendeterProzess()).rightJustified(10, ' ') + '\n');
       },
       {}},
      // Root's program cannot be read by another user: its lock holds the
      // port all the same, named by the process's short name.
      {{"in use", Portbefund(PortUrsache::Belegt, {}, {}, sperre, prozess(getpid(), kurzname)),
        QStringLiteral("bereits geöffnet oder durch ein anderes Gerät belegt")},
       [&] {
         QFile::remove(sperre);
         anderer.setPortOpen(true);
       },
       {}},
  };
  for (const auto& [fall, vorbereiten, gruppe] : zeilen) {
    vorbereiten();
    if (HasFatalFailure()) break;
    const auto meldung = pvtest::alsNiemand([&] { return oeffnen(pfad); }, gruppe);
    ASSERT_TRUE(meldung.has_value()) << "could not become nobody";
    pruefen(fall, pfad, *meldung);
  }
  anderer.setPortOpen(false);
  QFile::remove(sperre);
}

}  // namespace

#endif  // __unix__
