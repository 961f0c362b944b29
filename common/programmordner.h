#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <sys/stat.h>

namespace pv {

// The program folder: where the settings, the device and sensor files, the
// logs and the saves live.
//
// Chosen once at start-up: the folder named by the environment variable
// PELVARON_HOME (a relative name is taken from the folder the program was
// started from, as a path on the command line is), else the user's
// application data folder. It is created when missing, and the shipped
// device files, sensor files and pictures beside the executable that it
// lacks are copied into it; a file already there is never replaced, so a
// rebuild or reinstall keeps what the user changed, and one copied in
// before is not copied again, so a shipped device the user deleted stays
// deleted (".mitgeliefert" lists them).
// The executable's folder itself is never the program folder: it belongs to
// the build or the installation, which may replace or delete it.
// Tests set the folder directly with setzen().
// The names a rescue takes: "pvsave-1.tmp", "pvsave-2.tmp", ..., never the
// safety file's nor an intermediate save's (which refuses them), so that no
// copy's own saves replace a rescue.
QString rettungsname(qint64 nummer);
bool istRettungsname(const QString& name);
// The number of a rescue's name, which tells the newer of two rescues; none
// for any other name, and for "pvsave-<user id>.tmp", the name this user's
// safety file takes beside another user's (eigenerDateiname).
std::optional<qint64> rettungsnummer(const QString& name);
// The rescues in `ordner`: plain files of this user's of a rescue name
// (eigeneDatei, rettungsnummer), as paths in file-name order.
QStringList rettungenIn(const QString& ordner);

// The status of the file at `pfad` where it is one of the program's own:
// a plain file of this user's, as dateiOeffnen(..., Herkunft::Eigene)
// opens it (without waiting); none where it is not.
std::optional<struct stat> eigeneDatei(const QString& pfad);

// A short list that the program keeps for itself, one entry a line: read
// as the list of shipped files is, only from a plain file of the user's own
// of bounded size; anything else holds no entries. Written with
// dateiErsetzen(..., Verweise::NurEigene).
QStringList eigeneListeLesen(const QString& pfad);

class Programmordner {
 public:
  // Decides and sets the folder for this run; returns it. `exeOrdner` holds
  // the shipped files; `umgebung` is PELVARON_HOME, empty when unset.
  static QString bestimmen(const QString& exeOrdner, const QString& umgebung,
                           const QString& anwendungsdaten);
  // Decides from the running executable and the environment.
  static QString ausUmgebungBestimmen();
  // The user's application data folder, which may not exist yet: "Pelvaron"
  // in $XDG_DATA_HOME, or in ~/.local/share where that is unset or relative.
  // The home folder is $HOME, or the one the password database gives the
  // user where that is unset or relative, or "/nonexistent" (which never
  // exists) where neither gives one. Always absolute, whatever the current
  // folder.
  static QString anwendungsdaten();

  // Whether files can be put into `ordner` now: it is a folder, and it
  // takes a new file with contents (ordnerSchreibbar): a full one does not.
  // `fehler` as there.
  static bool beschreibbar(const QString& ordner, int* fehler = nullptr);
  // What the start says about a program folder that cannot be written,
  // with the system's reason; empty where it can.
  static QString schreibwarnung(const QString& ordner);

  // The shared folders that rescued values go to when no folder of the
  // user's takes them, in the order tried: /var/tmp, which keeps its files
  // across a logout and a reboot, then /tmp, the last way out when any
  // user has filled /var/tmp (tests set others). This user's folder in one,
  // "Pelvaron-<user id>", may not exist; where another user holds that
  // name, the rescue goes to a new "Pelvaron-<user id>-XXXXXX" beside it.
  static QStringList rettungsbasen();
  static void rettungsbasenSetzen(const QStringList& ordner);
  static QString rettungsordner(const QString& basis);
  // This user's own folders in the shared folder `basis` (eigenerOrdner):
  // rettungsordner and the ones of unique name beside it, in name order.
  static QStringList eigeneRettungsordnerIn(const QString& basis);
  // The folders that hold this user's rescued values now: the application
  // data folder where it is not the program folder, then this user's own
  // folders in the shared folders, each only where it holds a rescue
  // (rettungenIn).
  static QStringList rettungsorte();
  // Whether `ordner` is one of the folders where rescues go (held or not):
  // the application data folder where it is not the program folder, or one
  // of this user's own folders in a shared folder. Paths are compared as
  // echterPfad resolves them.
  static bool istRettungsort(const QString& ordner);

  static void setzen(const QString& ordner);
  static QString pfad();
  // The path of a file in the program folder.
  static QString datei(const QString& name);

 private:
  static QString& ordner_();
  static QStringList& rettungsbasen_();
};

}  // namespace pv
