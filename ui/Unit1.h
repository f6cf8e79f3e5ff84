#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "DialogSeam.h"
#include "RunChoices.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QResizeEvent;
class QPushButton;
class QRadioButton;

namespace kestrane {
class ConverterCore;
}

namespace kestrane::ui {

class OperatorEdit;
class PathLabel;
class WindowRunObserver;

// The program's only window: the user picks the source log and the ADIF
// output, the date order and column layout of a .TXT log and types the
// operator's call sign; Start runs one conversion. The window holds the
// choices the conversion reads, the flags that decide when Start may be
// pressed, and the conversion core itself.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Shows every dialog through dialogs, which must outlive the window.
    explicit TForm1(DialogSeam& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's components. The child widgets belong to the window.
    QPushButton* Button1 = nullptr;
    FileDialogSettings OpenDialog1;
    FileDialogSettings SaveDialog1;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* btnStart = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelCount = nullptr;
    PathLabel* LabelSource = nullptr;
    PathLabel* LabelDest = nullptr;
    QComboBox* cmboDateFmt = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* RButtonV36 = nullptr;
    QRadioButton* rButtonO = nullptr;
    OperatorEdit* edtOp = nullptr;
    QLabel* Label5 = nullptr;

    // Event handlers. Each runs inside Guarded, which shows an error that
    // leaves it in an error box.
    void Button1Click();
    void btnStartClick();
    void FormCreate();
    void cmboDateFmtSelect();
    void RButtonV36Click();
    void edtOpKeyPress(QKeyEvent& typed);

protected:
    // The path labels take the window's width.
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateComponents();
    void ConnectHandlers();
    QLabel* NewLabel(const QString& text, int left, int top);
    PathLabel* NewPathLabel(int left, int top);
    void FitPathLabels();
    // The dialogs' start folders and the output proposed for source.
    void FollowSource(const QString& source);

    // The one place where errors that leave a handler are caught: they are
    // shown in an error box and the window stays open. Qt lets no exception
    // cross its event loop.
    void Guarded(const std::function<void()>& handler) noexcept;

    void UpdateStartEnabled();
    // Opens the lookup database of the start-up folder; true when both of
    // its tables hold rows. When the database cannot be opened at all, it
    // says why and asks the application to end.
    bool OpenLookup();
    RunChoices ChoicesFromControls() const;

    DialogSeam& dialogs_;
    std::unique_ptr<WindowRunObserver> observer_;
    std::unique_ptr<ConverterCore> core_;  // made by FormCreate

    std::string StartDir;  // the folder of lookup.mdb, States.txt and KSTR.ERR
    QString OutputPath;  // the output of the next run, as confirmed in SaveDialog1
    bool OutputChosen = false;
    bool DateFmtChosen = false;
    bool LayoutChosen = false;
    bool LookupOpen = false;
    bool EndRequested = false;  // the application is ending; say nothing more
};

}  // namespace kestrane::ui
