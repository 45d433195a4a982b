// The main window: three text boxes, one button, and the host services a run needs.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "WrappingButton.h"
#include "run/RunHost.h"

class Form1 : public QWidget, public tessary::RunHost {
  Q_OBJECT

 public:
  // programFolder holds the annotation file, the output and the last-file
  // record; weights are written with decimalSeparator.
  Form1(const std::string& programFolder, const std::string& decimalSeparator,
        QWidget* parent = nullptr);

  // The number of TABs in MyString, by the same rule as the run's.
  int NumberOfTabs(const QString& MyString) const;

  // Starts the program named in textExcelLocation on MyOutputFileName in the
  // program folder, without waiting. When it cannot start, says so and ends the program.
  void OpenOutputFile(const QString& MyOutputFileName);

  // Host services for the run.
  bool ReadAndSetRanOnce() override;
  void SetCaption(const std::string& caption) override;
  bool AskYesNo(const std::string& question) override;
  void EndProgram() override;
  void ReportFailure(const std::string& message) override;

 signals:
  // The program is to end: the window has closed and the event loop should be left.
  void programEnded();

 private slots:
  void Command1_Click();

 private:
  QLabel* AddLabel(const char* name, const QString& text, int top, int width, int height);
  QLineEdit* AddTextBox(const char* name, const QString& text, int top);
  void FitFontToLabels();
  void ShowMessage(const QString& text);

  std::string programFolder_;
  std::string decimalSeparator_;
  bool ranOnce_ = false;
  bool ended_ = false;

  WrappingButton* Command1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLineEdit* txtDorranProgramFolder;
  QLineEdit* Text1;
  QLineEdit* textExcelLocation;
};
