// Reading and appending: only regular files, never waiting for a FIFO, a
// bound on what is read, and the user's own files where only those count.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <utility>
#include <tuple>
#include <gtest/gtest.h>

#include "common/cp1252.h"
#include "common/textdatei.h"
#include "common/dateizugriff.h"
#include "common/fehlerbehandlung.h"
#include "common/programmordner.h"
#include "support/fremdeablage.h"
#include "support/kleinesdateisystem.h"
#include "support/speicherdeckel.h"
#include "support/testhilfe.h"

namespace {

using pv::Dateifehler;
using pv::Herkunft;

TEST(Dateizugriff, AFifoOrAFolderIsNeitherReadNorAppendedToAndNeverWaitedFor) {
  QTemporaryDir ordner;
  const QString fifo = QDir(ordner.path()).filePath(QStringLiteral("fifo"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const Herkunft herkunft : {Herkunft::Benannt, Herkunft::Eigene, Herkunft::Fremde}) {
    for (const QString& pfad : {fifo, ordner.path()}) {
      SCOPED_TRACE(pfad.toStdString());
      Dateifehler gelesen = Dateifehler::Keiner, roh = Dateifehler::Keiner, angehaengt = Dateifehler::Keiner;
      QByteArray inhalt;
      char puffer[16];
      ssize_t n = 0;
      EXPECT_TRUE(pvtest::kehrtZurueck(
          [&] {
            pv::dateiLesen(pfad, inhalt, pv::kDateiHoechstens, herkunft, &gelesen);
            n = pv::dateiLesen(QFile::encodeName(pfad).constData(), puffer, sizeof puffer, herkunft, roh);
            angehaengt = pv::anhaengen(pfad, "x", herkunft);
          },
          fifo));
      EXPECT_EQ(gelesen, Dateifehler::KeineDatei);
      EXPECT_EQ(roh, Dateifehler::KeineDatei);
      EXPECT_EQ(n, -1);
      EXPECT_EQ(angehaengt, Dateifehler::KeineDatei);
    }
  }
  // Not even while a reader holds the FIFO open.
  const int leser = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leser, 0);
  EXPECT_EQ(pv::anhaengen(fifo, "x", Herkunft::Benannt), Dateifehler::KeineDatei);
  char zeichen;
  EXPECT_LE(::read(leser, &zeichen, 1), 0);
  ::close(leser);
}

// The error log at a FIFO loses its line and holds nothing up.
TEST(Dateizugriff, AFifoAtTheErrorLogDoesNotHoldTheLogging) {
  pvtest::Programmumgebung u;
  const QString log = u.pfad(QStringLiteral("ErrLog.txt"));
  ASSERT_EQ(mkfifo(QFile::encodeName(log).constData(), 0600), 0);
  EXPECT_TRUE(pvtest::kehrtZurueck([] { Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("x")); }, log));
}

// A file is read up to its bound and no further: one byte more is too
// large, also where the file is a huge sparse one; the system's files
// that tell no size are read whole.
TEST(Dateizugriff, AFileIsReadOnlyUpToItsBound) {
  QTemporaryDir ordner;
  const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("datei"));
  const QByteArray name = QFile::encodeName(pfad);
  QFile datei(pfad);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("0123456789") == 10);
  datei.close();
  QByteArray inhalt;
  Dateifehler fehler = Dateifehler::Keiner;
  EXPECT_TRUE(pv::dateiLesen(pfad, inhalt, 10, Herkunft::Benannt, &fehler));
  EXPECT_EQ(inhalt, "0123456789");
  EXPECT_FALSE(pv::dateiLesen(pfad, inhalt, 9, Herkunft::Benannt, &fehler));
  EXPECT_EQ(fehler, Dateifehler::ZuGross);
  EXPECT_TRUE(inhalt.isEmpty());
  char puffer[10];
  EXPECT_EQ(pv::dateiLesen(name.constData(), puffer, 10, Herkunft::Benannt, fehler), 10);
  EXPECT_EQ(fehler, Dateifehler::Keiner);
  EXPECT_EQ(pv::dateiLesen(name.constData(), puffer, 9, Herkunft::Benannt, fehler), 9);
  EXPECT_EQ(fehler, Dateifehler::ZuGross);

  ASSERT_TRUE(QFile::resize(pfad, qint64(8) << 30));
  const pvtest::Speicherdeckel deckel;  // a read past the bound fails, and takes no more
  EXPECT_FALSE(pv::dateiLesen(pfad, inhalt));
  EXPECT_EQ(pv::dateiLesen(name.constData(), puffer, sizeof puffer, Herkunft::Fremde, fehler), 10);
  EXPECT_EQ(fehler, Dateifehler::ZuGross);

  EXPECT_TRUE(pv::dateiLesen(QStringLiteral("/proc/self/status"), inhalt));
  EXPECT_TRUE(inhalt.contains("\nPid:\t"));
}

// Where only the user's own files count, another user's file or link is
// neither read nor appended to, and is left as it was; the user's own
// file goes beside it.
TEST(Dateizugriff, OnlyTheUsersOwnFilesCountWhereTheyMust) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  QTemporaryDir ordner;
  const QDir d(ordner.path());
  ASSERT_EQ(chmod(QFile::encodeName(d.path()).constData(), 01777), 0);
  const QString fremd = d.filePath(QStringLiteral("ErrLog.txt")), verweis = d.filePath(QStringLiteral("verweis"));
  QFile datei(fremd);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("ihres") == 5);
  datei.close();
  ASSERT_EQ(chmod(QFile::encodeName(fremd).constData(), 0666), 0);
  ASSERT_EQ(chown(QFile::encodeName(fremd).constData(), niemand->pw_uid, gid_t(-1)), 0);
  ASSERT_EQ(symlink("ErrLog.txt", QFile::encodeName(verweis).constData()), 0);
  ASSERT_EQ(lchown(QFile::encodeName(verweis).constData(), niemand->pw_uid, gid_t(-1)), 0);

  QByteArray inhalt;
  Dateifehler fehler = Dateifehler::Keiner;
  for (const QString& pfad : {fremd, verweis}) {
    SCOPED_TRACE(pfad.toStdString());
    EXPECT_FALSE(pv::dateiLesen(pfad, inhalt, pv::kDateiHoechstens, Herkunft::Eigene, &fehler));
    EXPECT_EQ(fehler, Dateifehler::Fremd);
    EXPECT_EQ(pv::anhaengen(pfad, "meins", Herkunft::Eigene), Dateifehler::Fremd);
    EXPECT_TRUE(pv::dateiLesen(pfad, inhalt) && inhalt == "ihres");
  }
  EXPECT_EQ(pv::eigenerDateiname(fremd), d.filePath(QStringLiteral("ErrLog-0.txt")));

  // The user's own links alone are followed: not on through another user's
  // link, even to a file of the user's own.
  const QString meine = d.filePath(QStringLiteral("meine.txt"));
  const QByteArray fremdeKette = QFile::encodeName(d.filePath(QStringLiteral("fremde Kette")));
  const QString kette = d.filePath(QStringLiteral("Kette")), eigen = d.filePath(QStringLiteral("eigen"));
  QFile m(meine);
  ASSERT_TRUE(m.open(QIODevice::WriteOnly) && m.write("meins") == 5);
  m.close();
  ASSERT_EQ(symlink("meine.txt", fremdeKette.constData()), 0);
  ASSERT_EQ(lchown(fremdeKette.constData(), niemand->pw_uid, gid_t(-1)), 0);
  ASSERT_EQ(symlink("fremde Kette", QFile::encodeName(kette).constData()), 0);
  ASSERT_EQ(symlink("meine.txt", QFile::encodeName(eigen).constData()), 0);
  EXPECT_FALSE(pv::dateiLesen(kette, inhalt, pv::kDateiHoechstens, Herkunft::Eigene, &fehler));
  EXPECT_EQ(fehler, Dateifehler::Fremd);
  EXPECT_EQ(pv::anhaengen(kette, "+Kette", Herkunft::Eigene), Dateifehler::Fremd);
  EXPECT_EQ(pv::anhaengen(eigen, "+eigen", Herkunft::Eigene), Dateifehler::Keiner);
  EXPECT_TRUE(pv::dateiLesen(meine, inhalt) && inhalt == "meins+eigen") << inhalt.toStdString();

  // The error log goes beside theirs, and stays there once it is made.
  pvtest::Programmumgebung u;
  pv::Programmordner::setzen(d.path());
  Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("eins"));
  ASSERT_TRUE(QFile::remove(fremd));
  Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("zwei"));
  EXPECT_FALSE(QFile::exists(fremd));
  ASSERT_TRUE(pv::dateiLesen(d.filePath(QStringLiteral("ErrLog-0.txt")), inhalt));
  EXPECT_TRUE(inhalt.contains("Fehler 5: eins\r\n") && inhalt.contains("Fehler 5: zwei\r\n")) << inhalt.toStdString();
  EXPECT_EQ(Tolvek::FehlerLogDatei(), d.filePath(QStringLiteral("ErrLog-0.txt")));
}

// A full disk fails an append with the system's reason and leaves the file
// as it was, a file the append made removed again. The error log that
// cannot take its line gives it to standard error, with the reason.
TEST(Dateizugriff, AFullDiskFailsAnAppendWithItsReasonAndChangesNothing) {
  pvtest::KleinesDateisystem klein;
  if (!klein.bereit()) GTEST_SKIP() << klein.grund().toStdString();
  const QString alt = klein.pfad(QStringLiteral("alt.txt")), neu = klein.pfad(QStringLiteral("neu.txt"));
  QFile datei(alt);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("alt") == 3);
  datei.close();
  klein.fuellen();
  const QByteArray viel(64 * 1024, 'x');
  for (const QString& pfad : {alt, neu}) {
    SCOPED_TRACE(pfad.toStdString());
    int grund = 0;
    EXPECT_EQ(pv::anhaengen(pfad, viel, Herkunft::Eigene, &grund), Dateifehler::Lesefehler);
    EXPECT_EQ(grund, ENOSPC);
  }
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(alt, inhalt) && inhalt == "alt") << inhalt.size();
  EXPECT_FALSE(QFile::exists(neu));

  pvtest::Programmumgebung u;
  pv::Programmordner::setzen(klein.pfad());
  testing::internal::CaptureStderr();
  Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("voll ") + QString::fromLatin1(viel));
  const QString gesagt = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(gesagt.contains(QStringLiteral("Das Fehlerprotokoll %1 konnte nicht geschrieben werden "
                                             "(Kein Speicherplatz mehr auf dem Gerät): ")
                                  .arg(klein.pfad(QStringLiteral("ErrLog.txt")))))
      << gesagt.left(300).toStdString();
  EXPECT_TRUE(gesagt.contains(QStringLiteral("Fehler 5: voll xxx")));
}

// The error log at its second-choice name: another user's link there is
// passed over for the next free name, and the log says whose entries it
// passed over; the user's own link there that leads on through theirs is
// not followed. The file their links lead to stays as it was.
TEST(Dateizugriff, TheErrorLogFollowsNoOtherUsersLinkAtItsSecondChoiceName) {
  for (const pvtest::Zweitname art : {pvtest::Zweitname::Verweis, pvtest::Zweitname::Kette}) {
    SCOPED_TRACE(int(art));
    pvtest::Programmumgebung u;
    if (!pvtest::fremdAblegen(u.pfad(), QStringLiteral("ErrLog.txt"), QStringLiteral("ErrLog-0.txt"), art))
      GTEST_SKIP() << "needs root and a user nobody to own a file";
    testing::internal::CaptureStderr();
    Tolvek::FehlerProtokollieren(QStringLiteral("Test"), 5, QStringLiteral("eins"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(u.lies(QStringLiteral("opfer")), "ihres");
    EXPECT_EQ(u.lies(QStringLiteral("ErrLog.txt")), "ihres");
    if (art == pvtest::Zweitname::Kette) continue;
    const QString weiter = u.pfad(QStringLiteral("ErrLog-0-2.txt"));
    EXPECT_EQ(Tolvek::FehlerLogDatei(), weiter);
    const QString log = pv::vonCp1252(u.lies(QStringLiteral("ErrLog-0-2.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("ErrLog.txt ist eine Datei des Benutzers nobody, ErrLog-0.txt eine "
                                            "symbolische Verknüpfung des Benutzers nobody; Pelvaron legt seine "
                                            "Datei stattdessen als %1 an.\r\n")
                                 .arg(weiter)))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Fehler 5: eins\r\n"))) << log.toStdString();
  }
}

// The user's file of the program's own takes the first name that nothing of
// another user's bears, and stays under a further name once it is made
// there; where every name is taken, none is free.
TEST(Dateizugriff, AFileOfTheProgramsOwnTakesTheNextFreeNameAndKeepsIt) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to own a file";
  QTemporaryDir ordner;
  const QDir d(ordner.path());
  const auto ihre = [&](const QString& name) {
    const QByteArray pfad = QFile::encodeName(d.filePath(name));
    ASSERT_EQ(mkfifo(pfad.constData(), 0666), 0);
    ASSERT_EQ(chown(pfad.constData(), niemand->pw_uid, gid_t(-1)), 0);
  };
  const QString erste = d.filePath(QStringLiteral("a.ini"));
  ihre(QStringLiteral("a-0.ini"));
  EXPECT_EQ(pv::eigenerName(erste).pfad, erste);
  EXPECT_TRUE(pv::eigenerName(erste).uebergangen.isEmpty());  // none before it
  ihre(QStringLiteral("a.ini"));
  pv::Eigenname name = pv::eigenerName(erste);
  EXPECT_EQ(name.pfad, d.filePath(QStringLiteral("a-0-2.ini")));
  EXPECT_EQ(pv::uebergangenText(name), QStringLiteral("a.ini ist eine benannte Pipe (FIFO) des Benutzers nobody, "
                                                       "a-0.ini eine benannte Pipe (FIFO) des Benutzers nobody"));
  ihre(QStringLiteral("a-0-3.ini"));
  ASSERT_TRUE(pv::dateiErsetzen(d.filePath(QStringLiteral("a-0-4.ini")), "meins", pv::Verweise::NurEigene));
  ASSERT_TRUE(QFile::remove(d.filePath(QStringLiteral("a-0.ini"))));
  name = pv::eigenerName(erste);
  EXPECT_EQ(name.pfad, d.filePath(QStringLiteral("a-0-4.ini")));
  EXPECT_EQ(name.uebergangen.size(), 2);
  // Every name taken: none is free.
  ihre(QStringLiteral("a-0.ini"));
  for (int n = 2; n <= 30; ++n) {
    const QString weitere = QStringLiteral("a-0-%1.ini").arg(n);
    if (n == 3) continue;
    QFile::remove(d.filePath(weitere));
    ihre(weitere);
  }
  EXPECT_FALSE(pv::eigenerName(erste).frei);
}

// A failed append takes back what it wrote and no more: another copy's
// line appended between its open and its write stays, where the write
// fails part of the way and where only the close reports the failure. The
// reason is the system's.
const char* andereZeile = nullptr;  // appended before the first write
int schreibFehler = 0, schliessFehler = 0;
TEST(Dateizugriff, AFailedAppendTakesBackOnlyItsOwnBytes) {
  static QString pfad;
  pv::Dateisystemaufrufe aufrufe;
  aufrufe.schreiben = [](int fd, const void* daten, size_t laenge) -> ssize_t {
    if (const char* zeile = std::exchange(andereZeile, nullptr)) {
      const int andere = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_APPEND);
      if (andere < 0 || ::write(andere, zeile, std::strlen(zeile)) < 0 || ::close(andere) != 0) return -1;
    }
    if (schreibFehler == 0) return ::write(fd, daten, laenge);
    if (laenge == 1) return errno = std::exchange(schreibFehler, 0), -1;
    return ::write(fd, daten, laenge - 1);  // all but the last byte: then the disk is full
  };
  aufrufe.schliessen = [](int fd) { return ::close(fd) != 0 || schliessFehler == 0 ? 0 : (errno = schliessFehler, -1); };
  const pv::Dateisystemaufrufersatz ersatz(aufrufe);
  QTemporaryDir ordner;
  pfad = QDir(ordner.path()).filePath(QStringLiteral("DebugData.txt"));
  for (const auto& [schreiben, schliessen] : {std::pair(ENOSPC, 0), std::pair(0, EDQUOT)}) {
    SCOPED_TRACE(schreiben + schliessen);
    QFile::remove(pfad);
    ASSERT_EQ(pv::anhaengen(pfad, "alt\r\n", Herkunft::Eigene), Dateifehler::Keiner);
    std::tie(schreibFehler, schliessFehler) = std::pair(schreiben, schliessen);
    andereZeile = "ihre Zeile\r\n";
    int grund = 0;
    EXPECT_EQ(pv::anhaengen(pfad, "meine Zeile\r\n", Herkunft::Eigene, &grund), Dateifehler::Lesefehler);
    EXPECT_EQ(grund, schreiben + schliessen);
    QByteArray inhalt;
    EXPECT_TRUE(pv::dateiLesen(pfad, inhalt));
    EXPECT_EQ(inhalt, "alt\r\nihre Zeile\r\n");
  }
  schliessFehler = 0;
}

// Copies append one after the other: the file is held against the others'
// appends while this one writes, so that what it takes back is its own;
// another copy that holds it and never lets go holds the append up for a
// while only.
QByteArray gehaltenName;
int gehalten = -1;  // whether another open of the file found it held during the write
bool halten(int fd) {
  struct flock sperre {};
  sperre.l_type = F_WRLCK;
  sperre.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &sperre) == 0;
}
TEST(Dateizugriff, AnAppendHoldsTheFileAndWaitsForAnotherCopyOnlyAWhile) {
  QTemporaryDir ordner;
  const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("ErrLog.txt"));
  gehaltenName = QFile::encodeName(pfad);
  pv::Dateisystemaufrufe aufrufe;
  aufrufe.schreiben = [](int fd, const void* daten, size_t laenge) {
    const int andere = ::open(gehaltenName.constData(), O_WRONLY | O_CLOEXEC);
    gehalten = andere >= 0 && !halten(andere);
    ::close(andere);
    return ::write(fd, daten, laenge);
  };
  {
    const pv::Dateisystemaufrufersatz ersatz(aufrufe);
    ASSERT_EQ(pv::anhaengen(pfad, "eins\r\n", Herkunft::Eigene), Dateifehler::Keiner);
  }
  EXPECT_EQ(gehalten, 1);
  const int andere = ::open(gehaltenName.constData(), O_WRONLY | O_CLOEXEC);
  ASSERT_TRUE(andere >= 0 && halten(andere));
  auto lauf = std::async(std::launch::async, [&] { return pv::anhaengen(pfad, "zwei\r\n", Herkunft::Eigene); });
  const bool zurueck = lauf.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  ::close(andere);  // lets an append go that would wait for good
  EXPECT_TRUE(zurueck);
  EXPECT_EQ(lauf.get(), Dateifehler::Keiner);
  QByteArray inhalt;
  EXPECT_TRUE(pv::dateiLesen(pfad, inhalt));
  EXPECT_EQ(inhalt, "eins\r\nzwei\r\n");
}

// The system's reason reaches the words from the step that failed: a new
// file on a read-only file system is refused as such, appended to or put
// in place, and so is an existing one replaced through a link.
TEST(Dateizugriff, TheSystemsReasonReachesTheWords) {
  pvtest::KleinesDateisystem klein;
  if (!klein.bereit()) GTEST_SKIP() << klein.grund().toStdString();
  const QString alt = klein.pfad(QStringLiteral("alt.txt")), neu = klein.pfad(QStringLiteral("ErrLog.txt"));
  ASSERT_TRUE(pv::dateiErsetzen(alt, "alt"));
  QTemporaryDir ordner;
  const QString verweis = QDir(ordner.path()).filePath(QStringLiteral("verweis"));
  ASSERT_TRUE(QFile::link(alt, verweis));
  klein.nurLesen();
  int nummer = 0;
  EXPECT_EQ(pv::anhaengen(neu, "x", Herkunft::Eigene, &nummer), Dateifehler::KeinRecht);
  EXPECT_EQ(nummer, EROFS);
  QString grund;
  EXPECT_FALSE(pv::dateiAnhaengen(neu, "x", pv::Verweise::NurEigene, &grund));
  EXPECT_EQ(grund, QStringLiteral("Schreibgeschütztes Dateisystem"));
  for (const auto& [pfad, verweise] : {std::pair(neu, pv::Verweise::NurEigene), std::pair(verweis, pv::Verweise::Folgen)}) {
    nummer = 0;
    EXPECT_FALSE(pv::dateiErsetzen(pfad, "neu", verweise, &nummer));
    EXPECT_EQ(nummer, EROFS) << pfad.toStdString();
  }
}

}  // namespace
