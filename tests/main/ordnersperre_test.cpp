// Several copies of the program on one program folder.
#include "main/ordnersperre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "common/sperrbesitzer.h"
#include "common/textdatei.h"
#include "common/uhr.h"
#include "main/hauptzustand.h"
#include "main/sicherung.h"
#include "support/alsniemand.h"
#include "support/kleinesdateisystem.h"
#include "support/testhilfe.h"

namespace {

// Every copy but the first saves into a folder of its own, and a copy is
// told whenever another one runs on the folder, the first one or not.
TEST(Ordnersperre, FurtherCopiesSaveApartAndKnowOfTheOthers) {
  QTemporaryDir d;
  const QString ordner = d.path();
  const auto kopie = [&](int n) { return QDir(ordner).filePath(QStringLiteral("Kopie %1").arg(n)); };
  auto erste = std::make_unique<pv::Ordnersperre>(ordner);
  EXPECT_FALSE(erste->weitereKopie());
  EXPECT_EQ(erste->sicherungsordner(), ordner);

  pv::Ordnersperre zweite(ordner);
  EXPECT_TRUE(zweite.weitereKopie());
  EXPECT_EQ(zweite.sicherungsordner(), kopie(2));
  {
    pv::Ordnersperre dritte(ordner);
    EXPECT_EQ(dritte.sicherungsordner(), kopie(3));
  }
  EXPECT_FALSE(QFileInfo::exists(kopie(3))) << "an empty folder of its own goes with the copy";

  erste.reset();
  pv::Ordnersperre vierte(ordner);
  EXPECT_TRUE(vierte.weitereKopie()) << "the second copy still runs";
  EXPECT_EQ(vierte.sicherungsordner(), ordner);
}

// Leaves the lock file of a copy that is gone in `ordner`.
void verwaisteSperre(const QString& ordner) {
  QProcess beendet;
  beendet.start(QStringLiteral("true"), {});
  ASSERT_TRUE(beendet.waitForStarted());
  const qint64 pid = beendet.processId();
  ASSERT_TRUE(beendet.waitForFinished());
  QFile f(QDir(ordner).filePath(pv::kSperrdatei));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::number(pid) + "\npelvaron\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

// A copy that crashed leaves its lock file behind: the next start takes the
// folder without a question, also where it cannot take the lock over, on a
// folder that became read-only.
TEST(Ordnersperre, TheLockOfACopyThatIsGoneAsksNothing) {
  QTemporaryDir d;
  verwaisteSperre(d.path());
  {
    pv::Ordnersperre neu(d.path());
    EXPECT_FALSE(neu.weitereKopie());
    EXPECT_EQ(neu.sicherungsordner(), d.path());
  }

  pvtest::KleinesDateisystem platte;
  if (!platte.bereit()) GTEST_SKIP() << platte.grund().toStdString();
  verwaisteSperre(platte.pfad());
  platte.nurLesen();
  pv::Ordnersperre nurLesen(platte.pfad());
  EXPECT_FALSE(nurLesen.weitereKopie());
  EXPECT_EQ(nurLesen.sicherungsordner(), platte.pfad());
}

// A lock file whose owner cannot be read: one left empty by a power loss is
// taken over at once when it is a few seconds old, and the log says so; a
// young one is read again, as its copy may just be writing it. Two copies
// never both take one over, nor one remove the other's new lock. One that
// this user may not read is another user's copy, whose owner the question
// names.
TEST(Ordnersperre, ALockWhoseOwnerCannotBeRead) {
  struct Zeile {
    const char* fall;
    std::function<void(const QString& sperre)> anlegen;
    bool weitereKopie;
    bool protokolliert;
    bool alsNiemand = false;
    bool sofort = false;  // taken without waiting on the running clock
    // What another copy does just as the wait runs out.
    std::function<void(const QString& sperre)> unterdessen = {};
  };
  const auto leer = [](const QString& sperre, std::chrono::seconds alter) {
    QFile f(sperre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-alter.count()), QFileDevice::FileModificationTime);
  };
  // This process, running, as a copy writes itself into its lock.
  const QByteArray besitzer = QByteArray::number(getpid()) + "\n" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() +
                              "\n" + QSysInfo::machineHostName().toUtf8() + "\n";
  std::thread schreiber;
  std::unique_ptr<QLockFile> entfernen;  // another copy's, while it takes a lock over
  const Zeile zeilen[] = {
      {"empty, an hour old", [&](const QString& s) { leer(s, std::chrono::hours(1)); }, false, true, false, true},
      {"empty while a starting copy writes its owner",
       [&](const QString& s) {
         leer(s, std::chrono::seconds(0));
         schreiber = std::thread([s, besitzer] {
           std::this_thread::sleep_for(std::chrono::milliseconds(300));
           QFile f(s);
           if (f.open(QIODevice::WriteOnly)) f.write(besitzer);
         });
       },
       true, false},
      {"empty, an hour old, while another copy takes it over",
       [&](const QString& s) {
         leer(s, std::chrono::hours(1));
         entfernen = std::make_unique<QLockFile>(s + QStringLiteral(".rmlock"));
         ASSERT_TRUE(entfernen->tryLock(0));
       },
       true, false},
      {"empty for the whole wait, and another copy's new one in its place",
       [&](const QString& s) { leer(s, std::chrono::seconds(0)); }, true, false, false, false,
       [&](const QString& s) {
         QFile::remove(s);
         leer(s, std::chrono::seconds(0));
       }},
      {"another user's, this user may not read it nor change the folder",
       [&](const QString& s) {
         QFile f(s);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write(besitzer);
         f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
       },
       true, false, true},
  };
  for (const Zeile& z : zeilen) {
    SCOPED_TRACE(z.fall);
    if (z.alsNiemand && geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    pvtest::Programmumgebung u;
    const QString ordner = u.pfad();
    ASSERT_EQ(chmod(QFile::encodeName(ordner).constData(), z.alsNiemand ? 0755 : 0777), 0);
    z.anlegen(u.pfad(pv::kSperrdatei));
    if (HasFatalFailure()) return;
    bool weitere = false;
    if (z.alsNiemand) {
      const auto antwort = pvtest::alsNiemand([&] {
        pv::Ordnersperre sperre(ordner);
        return QString::number(sperre.weitereKopie()) + pv::weitereKopieFrage(ordner, sperre);
      });
      ASSERT_TRUE(antwort.has_value()) << "could not become nobody";
      weitere = antwort->startsWith(u'1');
      EXPECT_TRUE(antwort->contains(QStringLiteral("gehört dem Benutzer „root“"))) << antwort->toStdString();
    } else {
      // Each read of the running clock counts as a second of waiting.
      int64_t uhr = 0;
      auto unterdessen = z.unterdessen;
      if (z.sofort || unterdessen) {
        pv::uhren().laufzeitMs = [&] {
          if ((uhr += 1000) > 3000 && unterdessen) std::exchange(unterdessen, nullptr)(u.pfad(pv::kSperrdatei));
          return uhr;
        };
      }
      weitere = pv::Ordnersperre(ordner).weitereKopie();
      pv::uhren() = pv::Uhren{};
      entfernen.reset();
      if (z.sofort) {
        EXPECT_LT(uhr, 3000);
      }
    }
    if (schreiber.joinable()) schreiber.join();
    EXPECT_EQ(weitere, z.weitereKopie);
    EXPECT_EQ(u.lies(QStringLiteral("ErrLog.txt")).contains(QFile::encodeName(pv::kSperrdatei)), z.protokolliert);
  }
}

// A lock that this copy cannot take counts as held, whoever left it: the
// copy saves apart and asks, and the question says what the lock is. One
// of another user's whose copy is gone, in a shared folder with the sticky
// bit, where this user may not remove it; and one of a copy that is gone
// while another copy removes it, which is waited for until that copy
// holds the folder.
TEST(Ordnersperre, AStaleLockThatCannotBeRemovedIsHeld) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  QTemporaryDir geteilt;
  ASSERT_EQ(chmod(QFile::encodeName(geteilt.path()).constData(), 01777), 0);
  verwaisteSperre(geteilt.path());
  const QString sperre = QDir(geteilt.path()).filePath(pv::kSperrdatei);
  const auto antwort = pvtest::alsNiemand([&] {
    pv::Ordnersperre s(geteilt.path());
    const pv::Ordnersperre weitere(geteilt.path());  // knows of the first one, running
    return QStringLiteral("%1%2%3%4").arg(s.weitereKopie()).arg(s.andereLaeuft()).arg(weitere.andereLaeuft()).arg(
               s.sicherungsordner()) +
           pv::weitereKopieFrage(geteilt.path(), s);
  });
  ASSERT_TRUE(antwort.has_value()) << "could not become nobody";
  EXPECT_TRUE(antwort->startsWith(QStringLiteral("101") + QDir(geteilt.path()).filePath(QStringLiteral("Kopie 2"))))
      << antwort->toStdString();
  EXPECT_TRUE(antwort->contains(QStringLiteral("Pelvaron kann den Programmordner\r\n%1\r\nnicht für sich sperren.")
                                    .arg(geteilt.path())));
  EXPECT_TRUE(antwort->contains(
      QStringLiteral("Die Sperrdatei\r\n%1\r\ngehört dem Benutzer „root“. Sie ist verwaist").arg(sperre)))
      << antwort->toStdString();
  EXPECT_TRUE(QFileInfo::exists(sperre));

  for (const bool entfernt : {false, true}) {
    SCOPED_TRACE(entfernt ? "removed by the other copy meanwhile" : "the other copy's removal never ends");
    QTemporaryDir d;
    verwaisteSperre(d.path());
    const QString datei = QDir(d.path()).filePath(pv::kSperrdatei);
    auto entfernen = std::make_unique<QLockFile>(datei + QStringLiteral(".rmlock"));
    ASSERT_TRUE(entfernen->tryLock(0));
    // Each read of the running clock counts as a second of waiting; the
    // other copy takes the folder after two.
    int64_t uhr = 0;
    std::unique_ptr<pv::Ordnersperre> andere;
    pv::uhren().laufzeitMs = [&] {
      if ((uhr += 1000) > 2000 && entfernt && entfernen) {
        QFile::remove(datei);
        andere = std::make_unique<pv::Ordnersperre>(d.path());
        entfernen.reset();
      }
      return uhr;
    };
    const pv::Ordnersperre s(d.path());
    pv::uhren() = pv::Uhren{};
    EXPECT_TRUE(s.weitereKopie());
    EXPECT_EQ(s.andereLaeuft(), entfernt);
    EXPECT_EQ(s.sicherungsordner(), QDir(d.path()).filePath(QStringLiteral("Kopie 2")));
    EXPECT_TRUE(QFileInfo::exists(datei));
  }
}

// What lies at the lock's place and is no lock (another user's FIFO, link,
// folder or 8 GiB file in a shared program folder) keeps every copy from
// locking the folder, yet no copy runs: the start goes on at once, saves
// apart and asks as for any lock held, and the question says what is there,
// whose it is, and that it is no running program's lock.
TEST(Ordnersperre, SomethingThatIsNoLockAtTheLocksPlaceIsNamed) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to plant another user's files";
  const struct {
    const char* was;
    std::function<int(const QByteArray&)> anlegen;
  } zeilen[] = {
      {"eine benannte Pipe (FIFO)", [](const QByteArray& p) { return mkfifo(p.constData(), 0666); }},
      {"eine symbolische Verknüpfung", [](const QByteArray& p) { return symlink("/dev/zero", p.constData()); }},
      {"ein Ordner", [](const QByteArray& p) { return mkdir(p.constData(), 0777); }},
      {"eine Datei von 8,00 GiB", [](const QByteArray& p) { return truncate(p.constData(), qint64(8) << 30); }},
  };
  for (const auto& z : zeilen) {
    SCOPED_TRACE(z.was);
    QTemporaryDir d;
    const QByteArray stelle = QFile::encodeName(QDir(d.path()).filePath(pv::kSperrdatei));
    if (QByteArray(z.was).startsWith("eine Datei")) QFile(QFile::decodeName(stelle)).open(QIODevice::WriteOnly);
    ASSERT_EQ(z.anlegen(stelle), 0);
    ASSERT_EQ(lchown(stelle.constData(), niemand->pw_uid, niemand->pw_gid), 0);
    int64_t uhr = 0;
    pv::uhren().laufzeitMs = [&] { return uhr += 1000; };
    const pv::Ordnersperre s(d.path());
    pv::uhren() = pv::Uhren{};
    EXPECT_LT(uhr, 3000) << "waited for an owner to be written";
    EXPECT_TRUE(s.weitereKopie());
    EXPECT_FALSE(s.andereLaeuft());
    EXPECT_EQ(s.sicherungsordner(), QDir(d.path()).filePath(QStringLiteral("Kopie 2")));
    const QString frage = pv::weitereKopieFrage(d.path(), s);
    EXPECT_TRUE(frage.contains(QStringLiteral("An der Stelle der Sperrdatei\r\n%1\r\nliegt %2 statt einer Sperrdatei; "
                                              "das ist keine Sperre eines laufenden Programms. Es gehört dem "
                                              "Benutzer „nobody“.")
                                   .arg(QFile::decodeName(stelle), QString::fromUtf8(z.was))))
        << frage.toStdString();
    EXPECT_TRUE(frage.endsWith(QStringLiteral("Möchten Sie Pelvaron trotzdem starten?")));
    struct stat st {};
    EXPECT_TRUE(lstat(stelle.constData(), &st) == 0 && st.st_uid == niemand->pw_uid) << "left as it was";
  }
}

// The program folder's lock is this user's alone to write, whatever the
// umask: another user could otherwise write a dead process into it and take
// the folder from the running copy.
TEST(Ordnersperre, TheLockIsWritableByItsUserAlone) {
  QTemporaryDir d;
  const mode_t vorher = umask(0);
  const pv::Ordnersperre s(d.path());
  umask(vorher);
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(s.datei()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The first copy looks only at this user's own further copies' folders to
// learn whether further copies run: another user's "Kopie N" counts for
// nothing, whatever lock lies in it, and nothing is made or removed there
// (taking over a stale lock would make a removal lock and remove the lock).
TEST(Ordnersperre, TheFirstCopyLooksOnlyAtItsOwnFurtherCopiesFolders) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to plant another user's folders";
  QTemporaryDir d;
  const QDir ordner(d.path());
  const auto fremderOrdner = [&](const char* name) {
    const QString pfad = ordner.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(ordner.mkdir(QString::fromUtf8(name)));
    EXPECT_EQ(chown(QFile::encodeName(pfad).constData(), niemand->pw_uid, niemand->pw_gid), 0);
    return pfad;
  };
  // One left by a copy that is gone, and one whose lock names this running
  // process.
  const QString verwaist = fremderOrdner("Kopie 2");
  verwaisteSperre(verwaist);
  const QString laeuft = fremderOrdner("Kopie 3");
  QFile lock(QDir(laeuft).filePath(pv::kSperrdatei));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly) && lock.write(QByteArray::number(getpid()) + '\n') > 0);
  lock.close();
  const auto inhalt = [](const QString& o) {
    return QDir(o).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  const QStringList vorher = inhalt(laeuft) + inhalt(verwaist);

  const pv::Ordnersperre erste(d.path());
  EXPECT_EQ(erste.sicherungsordner(), d.path());
  EXPECT_FALSE(erste.weitereKopie());
  EXPECT_EQ(inhalt(laeuft) + inhalt(verwaist), vorher);
}

// Links that another user planted among the locks are neither read nor
// followed: a link to a pipe would hang the start, and a further copy's
// folder that links elsewhere would take this copy's lock and saves there.
// They count as held, and the question names who made them.
TEST(Ordnersperre, AnotherUsersLinksAreNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's links";
  const passwd* niemand = getpwnam("nobody");
  ASSERT_NE(niemand, nullptr);
  QTemporaryDir d, woanders;
  const QDir ordner(d.path());
  const QByteArray rohr = QFile::encodeName(woanders.filePath(QStringLiteral("rohr")));
  ASSERT_EQ(mkfifo(rohr.constData(), 0666), 0);
  const auto verknuepfen = [&](const QByteArray& ziel, const char* name) {
    const QByteArray pfad = QFile::encodeName(ordner.filePath(QString::fromUtf8(name)));
    ASSERT_EQ(symlink(ziel.constData(), pfad.constData()), 0);
    ASSERT_EQ(lchown(pfad.constData(), niemand->pw_uid, niemand->pw_gid), 0);
  };
  verknuepfen(rohr, "Pelvaron.lock");
  verknuepfen(QFile::encodeName(woanders.path()), "Kopie 2");
  // An empty, old lock, whose take-over would take the removal lock.
  ASSERT_TRUE(ordner.mkdir(QStringLiteral("Kopie 3")));
  QFile leer(ordner.filePath(QStringLiteral("Kopie 3/Pelvaron.lock")));
  ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
  leer.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
  verknuepfen(rohr, "Kopie 3/Pelvaron.lock.rmlock");

  std::atomic<bool> fertig = false;
  int gelesen = 0;
  std::thread gegenstelle([&] {  // lets every open of the pipe go on, and counts the reads
    for (; !fertig; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
      for (const int art : {O_WRONLY, O_RDONLY}) {
        const int fd = ::open(rohr.constData(), art | O_NONBLOCK);
        if (fd >= 0) gelesen += ::close(fd) == 0 && art == O_WRONLY;
      }
    }
  });
  pv::Ordnersperre sperre(d.path());
  fertig = true;
  gegenstelle.join();
  EXPECT_EQ(gelesen, 0);
  EXPECT_EQ(sperre.sicherungsordner(), ordner.filePath(QStringLiteral("Kopie 4")));
  EXPECT_TRUE(pv::weitereKopieFrage(d.path(), sperre).contains(QStringLiteral("gehört dem Benutzer „nobody“")));
  EXPECT_EQ(QDir(woanders.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("rohr")});

  // Nor does the first copy follow one to see whether further copies run:
  // the stale lock behind it would be taken over and removed.
  QTemporaryDir erste;
  verwaisteSperre(woanders.path());
  const QByteArray kopie = QFile::encodeName(QDir(erste.path()).filePath(QStringLiteral("Kopie 2")));
  ASSERT_EQ(symlink(QFile::encodeName(woanders.path()).constData(), kopie.constData()), 0);
  ASSERT_EQ(lchown(kopie.constData(), niemand->pw_uid, niemand->pw_gid), 0);
  EXPECT_FALSE(pv::Ordnersperre(erste.path()).weitereKopie());
  EXPECT_TRUE(QFileInfo::exists(QDir(woanders.path()).filePath(pv::kSperrdatei)));
}

// In a program folder that all users share, a further copy saves only into
// a folder of its own that no one else may write: another user's "Kopie 2"
// (open to all, a link at its lock) and one of this user's that all may
// write are passed over, the new one is made closed whatever the umask,
// and the question names the folder used, whose the one passed over is, and
// whose copy holds the program folder.
TEST(Ordnersperre, AFurtherCopySavesOnlyIntoAFolderOfItsOwn) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to plant another user's folder";
  QTemporaryDir d;
  const QDir ordner(d.path());
  ASSERT_EQ(chmod(QFile::encodeName(d.path()).constData(), 01777), 0);
  pv::Ordnersperre erste(d.path());
  // As if another user's copy held the program folder.
  const QByteArray gehalten = QFile::encodeName(ordner.filePath(pv::kSperrdatei));
  ASSERT_EQ(lchown(gehalten.constData(), niemand->pw_uid, niemand->pw_gid), 0);
  for (const char* name : {"Kopie 2", "Kopie 3"}) {
    const QByteArray pfad = QFile::encodeName(ordner.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(mkdir(pfad.constData(), 0) == 0 && chmod(pfad.constData(), 0777) == 0);
  }
  const QByteArray fremd = QFile::encodeName(ordner.filePath(QStringLiteral("Kopie 2")));
  const QByteArray verweis = fremd + "/Pelvaron.lock";
  ASSERT_EQ(symlink("/nonexistent", verweis.constData()), 0);
  ASSERT_EQ(lchown(verweis.constData(), niemand->pw_uid, niemand->pw_gid), 0);
  ASSERT_EQ(chown(fremd.constData(), niemand->pw_uid, niemand->pw_gid), 0);
  const mode_t umaskVorher = umask(0);
  const pv::Ordnersperre zweite(d.path());
  umask(umaskVorher);
  const QString kopie4 = ordner.filePath(QStringLiteral("Kopie 4"));
  EXPECT_EQ(zweite.sicherungsordner(), kopie4);
  EXPECT_TRUE(pv::eigenerOrdner(kopie4));
  const QString frage = pv::weitereKopieFrage(d.path(), zweite);
  EXPECT_TRUE(frage.contains(QStringLiteral("Der Ordner\r\n%1\r\ngehört dem Benutzer „nobody“ und wird nicht verwendet.")
                                 .arg(QFile::decodeName(fremd))))
      << frage.toStdString();
  EXPECT_TRUE(frage.contains(QStringLiteral("liegen im Ordner\r\n") + kopie4)) << frage.toStdString();
  EXPECT_TRUE(frage.contains(QStringLiteral("Die Sperrdatei\r\n%1\r\ngehört dem Benutzer „nobody“.")
                                 .arg(QFile::decodeName(gehalten))))
      << frage.toStdString();
}

// A further copy's folder is trusted only while it is the one checked: in
// a program folder that all may write without the sticky bit, another user
// renames it away and puts a folder of their own, open to all, in its
// place. The saves go on into the folder checked, given back a further
// copy's name where the next start looks; nothing of the other user's is
// written into or removed, also when the copy ends.
TEST(Ordnersperre, AFurtherCopysFolderRenamedAwayIsFollowed) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) GTEST_SKIP() << "needs root and a user nobody to plant another user's folder";
  QTemporaryDir d;
  QDir ordner(d.path());
  ASSERT_EQ(chmod(QFile::encodeName(d.path()).constData(), 0777), 0);
  const pv::Ordnersperre erste(d.path());
  auto zweite = std::make_unique<pv::Ordnersperre>(d.path());
  const QString kopie2 = ordner.filePath(QStringLiteral("Kopie 2"));
  ASSERT_EQ(zweite->sicherungsordner(), kopie2);
  pv::hauptmodul().Sicherungsordner = zweite->sicherungsordner();
  EXPECT_EQ(pv::sicherungsdatei(pv::kSicherheitsdatei), QDir(kopie2).filePath(pv::kSicherheitsdatei));

  // What the other user does: theirs in its place, open to all.
  ASSERT_TRUE(ordner.rename(QStringLiteral("Kopie 2"), QStringLiteral("weg")));
  ASSERT_TRUE(ordner.mkdir(QStringLiteral("Kopie 2")));
  const QByteArray fremd = QFile::encodeName(kopie2);
  ASSERT_TRUE(chmod(fremd.constData(), 0777) == 0 && chown(fremd.constData(), niemand->pw_uid, niemand->pw_gid) == 0);

  const QString kopie3 = ordner.filePath(QStringLiteral("Kopie 3"));
  EXPECT_EQ(pv::sicherungsdatei(pv::kSicherheitsdatei), QDir(kopie3).filePath(pv::kSicherheitsdatei));
  EXPECT_EQ(pv::sicherungsordner(), kopie3);
  EXPECT_TRUE(QFileInfo::exists(QDir(kopie3).filePath(pv::kSperrdatei))) << "this copy's lock went with it";
  pv::hauptmodul().Sicherungsordner.clear();
  zweite.reset();
  EXPECT_FALSE(QFileInfo::exists(kopie3)) << "an empty folder of its own goes with the copy";
  struct stat st {};
  EXPECT_TRUE(lstat(fremd.constData(), &st) == 0 && st.st_uid == niemand->pw_uid);
  EXPECT_EQ(QDir(kopie2).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

// Locks are Qt's: a copy built on Qt's lock file sees this copy's lock as
// held and reads this process from it, and this copy sees one of Qt's as
// held.
TEST(Ordnersperre, LocksAgreeWithQtsLockFile) {
  QTemporaryDir d;
  {
    pv::Ordnersperre eigene(d.path());
    QLockFile qt(eigene.datei());
    qt.setStaleLockTime(0);
    EXPECT_FALSE(qt.tryLock(0));
    qint64 pid = 0;
    QString rechner, programm;
    ASSERT_TRUE(qt.getLockInfo(&pid, &rechner, &programm));
    EXPECT_EQ(pid, getpid());
    EXPECT_EQ(rechner, QSysInfo::machineHostName());
  }
  QLockFile qt(QDir(d.path()).filePath(pv::kSperrdatei));
  ASSERT_TRUE(qt.tryLock(0));
  pv::Ordnersperre zweite(d.path());
  EXPECT_TRUE(zweite.weitereKopie());
  EXPECT_EQ(zweite.sicherungsordner(), QDir(d.path()).filePath(QStringLiteral("Kopie 2")));
}

// A lock file far larger than any lock (any user's `truncate -s 8G` in a
// shared program folder), or such a removal lock beside an old empty lock,
// is held by the file's owner and never read: the start goes on at once,
// and the question names the file and its owner.
TEST(Ordnersperre, AHugeLockIsHeldByItsOwnerUnread) {
  constexpr qint64 kGross = qint64(8) << 30;  // sparse: takes no room
  const auto riesig = [&](const QString& datei) {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(kGross));
  };
  const QString ich = pv::benutzerName(geteuid());
  for (const bool entfernen : {false, true}) {
    SCOPED_TRACE(entfernen ? "removal lock" : "lock");
    QTemporaryDir d;
    const QString sperre = QDir(d.path()).filePath(pv::kSperrdatei);
    const QString riese = entfernen ? sperre + QStringLiteral(".rmlock") : sperre;
    if (entfernen) {
      QFile leer(sperre);
      ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
      leer.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    riesig(riese);
    if (HasFatalFailure()) return;
    pv::Ordnersperre s(d.path());
    EXPECT_TRUE(s.weitereKopie());
    EXPECT_EQ(s.sicherungsordner(), QDir(d.path()).filePath(QStringLiteral("Kopie 2")));
    EXPECT_EQ(s.fremdeSperre().datei, riese);
    EXPECT_TRUE(pv::weitereKopieFrage(d.path(), s).contains(QStringLiteral("gehört dem Benutzer „%1“").arg(ich)));
    EXPECT_EQ(QFileInfo(riese).size(), kGross);
  }
}

// Standard error carries only the program's own lines: a lock that someone
// removed meanwhile leaves nothing to do at the end, without a line of
// Qt's; and a new lock put in its place (another copy's) stays.
TEST(Ordnersperre, ALockRemovedMeanwhileEndsSilently) {
  static QStringList meldungen;
  const QtMessageHandler vorher = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) { meldungen << text; });
  QTemporaryDir d;
  QString datei;
  {
    pv::Ordnersperre s(d.path());
    datei = s.datei();
    ASSERT_TRUE(QFile::remove(datei));
  }
  {
    pv::Ordnersperre s(d.path());
    ASSERT_TRUE(QFile::remove(datei));
    QFile neu(datei);
    ASSERT_TRUE(neu.open(QIODevice::WriteOnly) && neu.write("4711\n") == 5);
  }
  qInstallMessageHandler(vorher);
  EXPECT_EQ(meldungen.join(u'\n').toStdString(), "");
  EXPECT_TRUE(QFileInfo::exists(datei)) << "another copy's lock in its place";
}

}  // namespace
