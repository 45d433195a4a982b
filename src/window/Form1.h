// The main window: one button, three text boxes with a chooser each, and the
// host services a run needs. It opens at the size its layout was drawn for,
// or the screen's free area where that is smaller, and scrolls what does not
// fit; its boxes and button grow with its width.
#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageBoxes.h"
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

  // Starts the viewer that the viewer box asks for (see ViewerCommands) on
  // MyOutputFileName, bytes that name a file in the program folder, without
  // waiting; a blank box opens nothing. When no program can start, says so
  // and ends the program.
  void OpenOutputFile(const std::string& MyOutputFileName);

  // Shows the window and handles its events until the program ends. Returns
  // the program's exit status: 1 when the last run failed, or the output
  // could not be opened; else 0.
  int Exec();

  // Puts chooser in place of the desktop's folder and file choosers.
  void SetPathChooser(std::unique_ptr<PathChooser> chooser);

  // Puts boxes in place of the real message boxes.
  void SetMessageBoxes(std::unique_ptr<MessageBoxes> boxes);

  // How OpenOutputFile starts a program (see StartDetached): true when it started.
  using ProgramStarter =
      std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;
  // Puts start in place of StartDetached.
  void SetProgramStarter(ProgramStarter start);

  // Host services for the run.
  bool ReadAndSetRanOnce() override;
  void ClearRanOnce() override;
  void SetCaption(const std::string& caption) override;
  // Shows CoverageQuestion(missing) in a box with Yes (the default),
  // Yes to All, No and Add Missing to File (Alt+M). Yes to All answers Yes to
  // this and every later question without showing them; Add Missing to File
  // asks for every missing constraint to be added to the annotation file.
  MissingAnswer AskAboutMissing(const tessary::MissingConstraint& missing) override;
  void EndProgram() override;
  // Shows message, and advice on a line of its own under it, as a failure;
  // the window stays as the user left it, for another press of the button.
  void ReportFailure(const std::string& message, const std::string& advice) override;
  // Shows message in a box with OK: the run goes on once the user has read
  // it, and perhaps done what it asks.
  void Warn(const std::string& message) override;

 signals:
  // The program is to end: the window has closed and the event loop should be left.
  void programEnded();

 protected:
  // The first time: keeps the window, frame and all, within the screen's free area.
  void showEvent(QShowEvent* event) override;

 private slots:
  void GoClicked();
  void ChooseLearnerFolder();
  void ChooseAnnotationFile();
  void ChooseViewer();
  // Puts path's name in the annotation file box when the file is in the program folder;
  // otherwise says where the annotation file must be.
  void TakeAnnotationFile(const QString& path);

 private:
  // A label; with box, the label that names it, to the eye and to a screen reader.
  QLabel* AddLabel(const char* name, const QString& text, PathBox* box = nullptr);
  PathBox* AddTextBox(const char* name, const QString& text, PathBox::Takes takes);
  QToolButton* AddChooser(const char* name, PathBox* box, const QString& what,
                          void (Form1::*choose)());
  void LayOut();
  void FitToScreen();
  void ShowMessage(QMessageBox::Icon icon, const QString& text);

  std::string programFolder_;     // holds the annotation file, the outputs and the records
  std::string decimalSeparator_;  // what the weights are written with
  std::unique_ptr<PathChooser> chooser_;
  std::unique_ptr<MessageBoxes> boxes_;
  ProgramStarter start_;
  bool ranOnce_ = false;   // a run is under way or has completed; the next press ends the program
  bool failed_ = false;    // the last run failed, or its output could not be opened: status 1
  bool yesToAll_ = false;  // Yes to All was answered: no further question is shown
  bool fitted_ = false;    // the window has been kept within the screen once

  QScrollArea* scrollArea;  // holds the controls; scrolls where the window is too small

  // The controls, top to bottom; each comment gives its object name, by
  // which tests and screen readers find it.
  // The one button: starts the run, shows its progress and its end, then ends the program.
  WrappingButton* goButton;           // Command1
  QLabel* purposeLabel;               // Label1: what the program does
  QLabel* learnerFolderLabel;         // Label4: asks for the learner folder
  PathBox* learnerFolderBox;          // txtDorranProgramFolder: grammar, trace, parameters
  QLabel* annotationFileLabel;        // Label2: the annotation file must be in the program folder
  PathBox* annotationFileBox;         // Text1: the annotation file's name, in the program folder
  QLabel* outputLabel;                // Label3: where the output appears, what it is called
  QLabel* viewerLabel;                // Label5: asks for the program that opens the output
  PathBox* viewerBox;                 // textExcelLocation: that program, with any options
  QToolButton* chooseLearnerFolder;   // opens the folder chooser for learnerFolderBox
  QToolButton* chooseAnnotationFile;  // opens the annotation file chooser for annotationFileBox
  QToolButton* chooseViewer;          // opens the file chooser for viewerBox
};
