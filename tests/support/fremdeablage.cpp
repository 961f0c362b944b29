/*
 * Plants, as root, files and links owned by nobody in a folder. ihreDatei creates a new file with
 * O_EXCL, writes "ihres", sets mode 0666 and gives it to nobody. fremdAblegen does this for the
 * first-choice name and for "opfer", opens the folder to everyone with the sticky bit, and then
 * lays the links. It stops at the first step that fails.
 */
#include "fremdeablage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace pvtest {

namespace {

QByteArray name(const QString& ordner, const QString& datei) { return QFile::encodeName(QDir(ordner).filePath(datei)); }

bool ihreDatei(const QByteArray& pfad, uid_t ihr) {
  const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  // fchmod follows the open because the umask can narrow the 0666 given to open.
  const bool da = fd >= 0 && ::write(fd, "ihres", 5) == 5 && fchmod(fd, 0666) == 0 && fchown(fd, ihr, gid_t(-1)) == 0;
  return fd >= 0 && ::close(fd) == 0 && da;
}

}  // namespace

QString opfer(const QString& ordner) { return QDir(ordner).filePath(QStringLiteral("opfer")); }

bool fremdAblegen(const QString& ordner, const QString& erster, const QString& zweiter, Zweitname art) {
  const passwd* niemand = getpwnam("nobody");
  if (geteuid() != 0 || !niemand) return false;
  const uid_t ihr = niemand->pw_uid;
  const QByteArray ihreErste = name(ordner, erster), eigener = name(ordner, zweiter);
  // For Verweis the second-choice name is itself nobody's link; for Kette it is the user's own
  // link that points on to nobody's "ihr Verweis".
  const QByteArray ihrVerweis = art == Zweitname::Verweis ? eigener : name(ordner, QStringLiteral("ihr Verweis"));
  // lchown gives nobody the link itself, not the "opfer" file it points to.
  return ihreDatei(ihreErste, ihr) && ihreDatei(QFile::encodeName(opfer(ordner)), ihr) &&
         chmod(QFile::encodeName(ordner).constData(), 01777) == 0 &&
         symlink("opfer", ihrVerweis.constData()) == 0 && lchown(ihrVerweis.constData(), ihr, gid_t(-1)) == 0 &&
         (art == Zweitname::Verweis || symlink("ihr Verweis", eigener.constData()) == 0);
}

}  // namespace pvtest
