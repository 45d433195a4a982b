// The main window: one button, three text boxes with a chooser each, and the
// host services a run needs.
#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>

#include "PathBox.h"
#include "PathChooser.h"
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

  // Starts the viewer that textExcelLocation asks for (see ViewerCommands) on
  // MyOutputFileName, bytes that name a file in the program folder, without
  // waiting; a blank box opens nothing. When no program can start, says so
  // and ends the program.
  void OpenOutputFile(const std::string& MyOutputFileName);

  // Shows the window and handles its events until the program ends. Returns
  // the program's exit status: 1 after a failure message, else 0.
  int Exec();

  // Puts chooser in place of the desktop's folder and file choosers.
  void SetPathChooser(std::unique_ptr<PathChooser> chooser);

  // Host services for the run.
  bool ReadAndSetRanOnce() override;
  void SetCaption(const std::string& caption) override;
  // The question offers Yes (the default), Yes to All and No. Yes to All
  // answers Yes to this and every later question without showing them.
  bool AskYesNo(const std::string& question) override;
  void EndProgram() override;
  void ReportFailure(const std::string& message) override;

 signals:
  // The program is to end: the window has closed and the event loop should be left.
  void programEnded();

 private slots:
  void Command1_Click();
  void ChooseLearnerFolder();
  void ChooseAnnotationFile();
  void ChooseViewer();
  // Puts path's name in Text1 when the file is in the program folder;
  // otherwise says where the annotation file must be.
  void TakeAnnotationFile(const QString& path);

 private:
  QLabel* AddLabel(const char* name, const QString& text, int top, int width, int height);
  PathBox* AddTextBox(const char* name, const QString& text, int top, PathBox::Takes takes);
  QToolButton* AddChooser(const char* name, PathBox* box, const QString& what,
                          void (Form1::*choose)());
  void FitFontToLabels();
  void ShowMessage(const QString& text);

  std::string programFolder_;
  std::string decimalSeparator_;
  std::unique_ptr<PathChooser> chooser_;
  bool ranOnce_ = false;
  bool ended_ = false;
  bool failed_ = false;
  bool yesToAll_ = false;

  WrappingButton* Command1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  PathBox* txtDorranProgramFolder;
  PathBox* Text1;
  PathBox* textExcelLocation;
  QToolButton* chooseLearnerFolder;
  QToolButton* chooseAnnotationFile;
  QToolButton* chooseViewer;
};
