#pragma once

#include <QString>
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>
#include <QTime>

#include "common/programmordner.h"

namespace pv {

// This copy's saves of a running recording: the intermediate save and the
// safety file written when a recording ends by itself or is aborted, or at
// the session's checkpoint. They go to the program folder, or, for a
// further copy started on a program folder that a running copy holds, to a
// folder of its own (Ordnersperre). The safety file is never a rescue: the
// next such save replaces it.
inline const QString kSicherheitsdatei = QStringLiteral("pvsave.tmp");

// The folder of this copy's saves, and a file of the program's own in it,
// under this user's name there (eigenerDateiname).
QString sicherungsordner();
QString sicherungsdatei(const QString& name);

// The file the current values were read from, while they are the ones read
// and that file still holds them: where nothing takes a rescue, they are
// not lost. Remembered when a measurement is read (herkunftMerken); empty
// where the values changed since, came from no file, or the file changed.
QString unveraendertIn();
void herkunftMerken(const QString& datei);
// The rescue (rettungsnummer) the current values were read from, where it
// holds them still as the safety file's content `inhalt` does, texts
// included: they need no new rescue. Empty where there is none, and where
// it lies in a shared folder (Programmordner::rettungsbasen), which any
// user may fill and the system may empty: the values go to a new rescue.
QString gerettetIn(const QByteArray& inhalt);

// What the main window keeps showing after an intermediate save failed at
// `zeit`, until one succeeds.
QString zwischenspeicherFehlerText(const QTime& zeit);

// Says that `was` ("Die Sicherheitsdatei konnte", ...) could not be written
// into `ordner` and how the user keeps the measurement all the same.
QString nichtGeschriebenText(const QString& was, const QString& ordner);

// The message of an automatic end: "Die Messung ist beendet!", and which of
// the two saves made at the end could not be written into `ordner`.
QString messungBeendetText(bool zwischenGespeichert, bool sicherheitGespeichert, const QString& ordner);

// The file that this copy's last rescue made in a fallback folder, held
// open: while it is, no other file gets its inode, so the name still holds
// this copy's file exactly when it names that inode.
struct Ersatzdatei {
  QString pfad;
  std::shared_ptr<const int> offen;
};

// Where a rescue goes, tried in this order, and where this user's rescues
// lie:
struct Ersatzorte {
  // The folder of this copy's saves.
  QString sicherungsordner;
  // The user's application data folder, made when missing; passed over
  // where it is the folder of the saves.
  QString anwendungsdaten;
  // Folders that every user may write, tried in order (Programmordner::
  // rettungsbasen): the rescue goes to a folder of this user's own in one,
  // "Pelvaron-<user id>", made when missing. One of that name that is no
  // real folder of this user's or that others may write is never used; a
  // new one of unique name beside it is.
  QStringList gemeinsam;
  // Further folders that may hold rescues of this user's, which this copy
  // writes into only where one is the folder of its saves: the program
  // folder and the further copies' folders of this user's
  // (eigeneKopieOrdner).
  QStringList weitere;
};

// Those of this copy and user now. File work only: no widget is read.
Ersatzorte ersatzorte();

// Every folder that may hold this user's rescues now: the folder of the
// saves, the further ones, the application data folder and this user's own
// folders in the shared ones (Programmordner::eigeneRettungsordnerIn), each
// once (echterPfad).
QStringList rettungsordner(const Ersatzorte& orte);

// Rescue names from the one after the highest number of this user's
// rescues in `ordner` on, for dateiUnterFreiemNamen (n = 1, 2, ...): a new
// rescue sorts before every rescue there, whatever the clock said then.
// The number of this user's per-user safety file (rettungsnummer) is
// passed over.
std::function<QString(qint64)> neueRettungsnamen(const QStringList& ordner);

struct Rettung {
  QString datei;       // the file written; empty when no folder took it
  QStringList ordner;  // the folders tried in order, the last one that of `datei`
  // Written into the folder of this copy's saves, the first tried.
  bool imSicherungsordner() const { return !datei.isEmpty() && ordner.size() == 1; }
};

// The rescue at an end without a box (a signal, the session's end, the
// display gone), and at the session's checkpoint where the safety file
// cannot be written: `inhalt` written once under a new rescue name
// (neueRettungsnamen, never replacing a file) into the folder of this
// copy's saves, and where that folder does not take it (read-only, full,
// failed or gone) into the fallback folders of `orte`, in order; into one
// folder only. It replaces only `vorige`, the rescue this copy wrote before
// in this run, while the name still holds that file; one in another folder
// goes once the new one is written. A folder of the user's own made in a
// shared folder for it is removed again where the file did not go into it,
// or where it holds nothing once `vorige` is gone. File work only, with no
// widget and no box: callable from any thread.
Rettung sicherheitsdateiAblegen(const QByteArray& inhalt, const Ersatzorte& orte, Ersatzdatei& vorige);

// The line on standard error and in the error log when the rescue did not
// go into the folder of this copy's saves: the folders that did not take
// it, and the file it went to instead, or that it went nowhere, where the
// values are kept unchanged in the file `unveraendert` they came from or
// are lost.
QString sicherheitsdateiAusweichText(const Rettung& rettung, const QString& unveraendert = {});

}  // namespace pv
