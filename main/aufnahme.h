#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "acquisition/speichern.h"
#include "main/messdatei.h"
#include "main/startlogik.h"

namespace pv {

class Form1;
class Verbindung;

// The recording: start, pause, continue and stop with the main window's
// three buttons, the abort after a failure, the intermediate save and the
// safety file. The storing step of the acquisition calls back into it.
class Aufnahme : public QObject, public Aufzeichnungsziel {
  Q_OBJECT

 public:
  Aufnahme(Form1& form, Verbindung& verbindung);

  void StartButton_Click();
  void PauseButton_Click();
  void StopButton_Click() override;
  bool ZwischenSpeichern() override;
  bool Sicherheitsdatei() override;
  void MessungBeendetMelden(bool zwischenGespeichert, bool sicherheitGespeichert) override;
  void MessungAbbrechen(const QString& grund, int nummer, const QString& text) override;
  // The abort's steps without its message: stop, the safety file, the
  // recording marked as ended. Each step is tried even when one fails.
  // False when the safety file could not be written.
  bool AbbrechenOhneMeldung();
  // The stop of an end without a box, the safety file left to the caller.
  void anhaltenOhneMeldung();
  // The stop in the recording's data alone, for an end in which no widget
  // may be touched: no value is stored any more, the end time is set, the
  // recording is marked as ended.
  void anhaltenOhneFenster();
  // The safety file's content, for the saves the user does not ask for (a
  // checkpoint of the session, an end without a box, the rescue of an end
  // the main thread does not come to), which leave the measurement's name
  // and the path label as they are. Made from the recording's own state on
  // any thread, no widget read (on the main thread the copy of the fields
  // is brought up to date first): the values and times under the
  // measurement's lock, waited for at most `warten`; the texts and the
  // processing from the copy that the main window's fields keep; a running
  // recording's end time from its start and the running clock. Nothing
  // when the lock was not had in time or the measurement cannot be written.
  std::optional<QByteArray> sicherheitsdateiInhalt(std::chrono::milliseconds warten = kLesefrist);
  // What an end asks of the recording, read as above on any thread.
  std::optional<Beendenlage> beendenlage(std::chrono::milliseconds warten = kLesefrist) const;
  static constexpr std::chrono::milliseconds kLesefrist{1000};
  void AnzahlSetzen(const QString& text) override;
  QString EndeText() const override;
  void EndeTextSetzen(const QString& text) override;

  // Writes the current measurement to `datei`; on success the measurement
  // is named after the file and the path label shows it.
  bool MessungSpeichern(const QString& datei, Verweise verweise = Verweise::Folgen);

  // The measurement's texts as the main window's boxes hold them, and back.
  Messtexte messtexte() const;
  void messtexteSetzen(const Messtexte& texte);
  // What the file records of the processing choice.
  QString messInfo() const;

  // Resets the open table window to its header row; set by the program
  // when the table window exists.
  std::function<void()> tabelleLeeren;

 private:
  void farben(uint32_t start, uint32_t pause, std::optional<uint32_t> stop);
  // The end time of a running recording: its start on the wall clock plus
  // the running time since, so that start, end and the values' times agree
  // though the wall clock was set meanwhile. Without a running recording
  // the end time stays as it is. True when it was set.
  bool endzeitSetzen();

  // The copy of what the safety file takes from the main window's fields
  // and from the running recording, for a reader on another thread:
  // changed under the measurement's lock (Messdaten::sperre).
  struct Spiegel {
    Messtexte texte;
    QString info;          // messInfo()
    QDateTime beginn;      // the running recording's start on the wall clock
    int64_t startMs = 0;   // and on the running clock
  };
  // Takes the texts and the processing from the fields.
  void spiegeln();
  // The running recording's end time now.
  QString endzeit() const;

  Form1& f_;
  Verbindung& verbindung_;
  Spiegel spiegel_;
};

}  // namespace pv
