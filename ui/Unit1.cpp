#include "Unit1.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "AsciiLetters.h"
#include "ConversionError.h"
#include "ConverterCore.h"
#include "ErrorText.h"
#include "OperatorEdit.h"
#include "PathLabel.h"
#include "ProblemFileText.h"
#include "RunObserver.h"
#include "StartFolder.h"

namespace kestrane::ui {
namespace {

// The window's client area, in pixels at 96 pixels per inch: an outer size
// of 385 x 248 less a sizeable frame and a title bar.
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 214;
constexpr int kWindowLeft = 249;
constexpr int kWindowTop = 122;
constexpr int kFontPointSize = 8;
// Room between a path label and the window's right edge.
constexpr int kRightMargin = 8;

// Only the ASCII letters a to z change; digits, punctuation, control
// characters and accented letters pass as typed.
QString WithUpperCaseLetters(QString text) {
    for (QChar& character : text) {
        if (character.unicode() < 0x80) character = QChar(UpperAsciiByte(static_cast<char>(character.unicode())));
    }
    return text;
}

// The layout's positions and sizes were made for a narrow 8-point sans
// serif; with the wider default fonts of many desktops the captions would
// overflow their controls. A narrow family is preferred where one is
// installed, the desktop's own font otherwise.
QFont FormFont(QFont font) {
    QStringList families = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                            QStringLiteral("DejaVu Sans Condensed")};
    families.append(font.families());
    font.setFamilies(families);
    font.setPointSize(kFontPointSize);
    return font;
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

void ShowOnLabel(QLabel& label, const QString& text) {
    label.setText(text);
    label.adjustSize();  // labels size themselves to their text
}

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

QString DecodedPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

// How a run started from the window talks to the user: the count of records
// written and the end-of-run review offer. It also keeps what the run under
// way has left in its output, for the message when an error stops it.
//
// The count label always holds the exact count; the window is repainted at
// once only when a screen refresh (1/60 s) has passed since its last repaint,
// because repainting after every record would make a large log many times
// slower with nothing more for the eye to see. ShowCount repaints regardless,
// for the last record.
class WindowRunObserver : public RunObserver {
public:
    WindowRunObserver(QWidget& window, QLabel& countLabel, DialogSeam& dialogs)
        : window_(window), countLabel_(countLabel), dialogs_(dialogs) {
        // A count is never rich text, so the label need not look for markup.
        countLabel_.setTextFormat(Qt::PlainText);
        // A label without a name of its own tells assistive technology about
        // every new text; the count has a name, and changes too often for that.
        countLabel_.setAccessibleName(QStringLiteral("QSO's written"));
        FitLabelToText();
    }

    // Forgets what the previous run left; problemFile is where this run
    // writes its problems.
    void BeginRun(const QString& problemFile) {
        recordsInOutput_.reset();
        problemFile_ = problemFile;
    }

    void OutputCreated(const std::string&) override { recordsInOutput_ = 0; }

    void RecordWritten(std::int32_t count) override {
        // Records are written only to an output file already made.
        if (recordsInOutput_) recordsInOutput_ = count;
        countLabel_.setText(QString::number(count));
        if (Clock::now() - lastRepaint_ >= kRepaintInterval) ShowCount();
    }

    bool AskToReviewProblems(const std::string& question) override {
        // The final count belongs on screen before the question covers the run.
        ShowCount();
        // The question's own text names the file but not its folder, which
        // for a window started from the menu is a hidden one.
        return dialogs_.AskYesNo(QStringLiteral("Import errors"), QString::fromStdString(question),
                                 QStringLiteral("The file is %1").arg(problemFile_));
    }

    void OpenProblemFile(const std::string& path) override {
        const QString file = DecodedPath(path);
        if (dialogs_.OpenInViewer(file)) return;
        // A desktop without a viewer for it: the window shows the file itself.
        ShowProblemFile(file);
    }

    void ShowCount() {
        FitLabelToText();
        window_.repaint();
        lastRepaint_ = Clock::now();
    }

    // How many records the output file of the run under way holds; nothing
    // while the run has made no output file.
    std::optional<std::int32_t> RecordsInOutput() const { return recordsInOutput_; }

private:
    // Nothing thrown from here may reach the run, which has ended well.
    void ShowProblemFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            dialogs_.ShowMessage(QMessageBox::Critical, ApplicationTitle(),
                                 QStringLiteral("Cannot read \"%1\": %2.").arg(path, file.errorString()));
            return;
        }
        const QByteArray firstBytes = file.read(kShownProblemBytes);
        dialogs_.ShowFileText(path, ProblemFileText(firstBytes, file.size()));
    }

    // The label sizes itself to its text whenever it is shown, and keeps a
    // fixed size in between: a label whose size may change asks its window
    // for a new layout at every new text, which made each record of a run
    // measurably slower.
    void FitLabelToText() { countLabel_.setFixedSize(countLabel_.sizeHint()); }

    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kRepaintInterval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

    QWidget& window_;
    QLabel& countLabel_;
    DialogSeam& dialogs_;
    Clock::time_point lastRepaint_{};
    std::optional<std::int32_t> recordsInOutput_;
    QString problemFile_;
};

namespace {

// Shows the final count when a run ends, however it ends.
struct FinalCount {
    WindowRunObserver& observer;
    ~FinalCount() { observer.ShowCount(); }
};

}  // namespace

TForm1::TForm1(DialogSeam& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
    CreateComponents();
    observer_ = std::make_unique<WindowRunObserver>(*this, *LabelCount, dialogs_);
    ConnectHandlers();
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Tab visits the controls that take the focus in the order they are made
// here: Button1, btnStart, cmboDateFmt, the layout buttons, edtOp.
void TForm1::CreateComponents() {
    setWindowTitle(QStringLiteral("Kestrane to ADIF Converter"));
    setFont(FormFont(font()));
    move(kWindowLeft, kWindowTop);
    resize(kClientWidth, kClientHeight);

    Button1 = new QPushButton(QStringLiteral("Open log"), this);
    Button1->setGeometry(9, 11, 75, 25);
    OpenDialog1.filterName = QStringLiteral(".dat , .txt");
    OpenDialog1.filterPatterns = {QStringLiteral("*.dat"), QStringLiteral("*.txt")};
    OpenDialog1.defaultSuffix = QStringLiteral("dat");
    OpenDialog1.changesCurrentFolder = true;
    SaveDialog1.filterName = QStringLiteral("ADIF");
    SaveDialog1.filterPatterns = {QStringLiteral("*.adif")};
    SaveDialog1.defaultSuffix = QStringLiteral("adif");
    SaveDialog1.forSaving = true;
    SaveDialog1.confirmOverwrite = true;
    Label1 = NewLabel(QStringLiteral("Source"), 9, 95);
    Label2 = NewLabel(QStringLiteral("Destination"), 8, 116);
    btnStart = new QPushButton(QStringLiteral("Start"), this);
    btnStart->setGeometry(8, 134, 75, 25);
    btnStart->setEnabled(false);
    Label3 = NewLabel(QStringLiteral("QSO's written:"), 6, 169);
    LabelCount = NewLabel(QStringLiteral(".."), 83, 169);
    LabelSource = NewPathLabel(56, 95);
    LabelDest = NewPathLabel(68, 113);

    // The box shows "MMDDYY" before any item is selected, yet only picking
    // an item from the list chooses the date order. An editable field would
    // let Qt select the item that matches its text when the field loses
    // the focus; so the text is shown as the box's placeholder, in the
    // colour of ordinary text, and there is nothing to type into.
    cmboDateFmt = new QComboBox(this);
    cmboDateFmt->setGeometry(92, 11, 85, 21);
    cmboDateFmt->addItems({QStringLiteral("MMDDYY"), QStringLiteral("DDMMYY"), QStringLiteral("YYMMDD"),
                           QStringLiteral("YYDDMM")});
    cmboDateFmt->setCurrentIndex(-1);
    cmboDateFmt->setPlaceholderText(QStringLiteral("MMDDYY"));
    QPalette dateBoxColours = cmboDateFmt->palette();
    dateBoxColours.setColor(QPalette::PlaceholderText, dateBoxColours.color(QPalette::ButtonText));
    cmboDateFmt->setPalette(dateBoxColours);

    Label4 = NewLabel(QStringLiteral("Date format"), 95, 36);
    RButtonV36 = new QRadioButton(QStringLiteral("Ver 3.06"), this);
    RButtonV36->setGeometry(10, 49, 64, 17);
    rButtonO = new QRadioButton(QStringLiteral("Other"), this);
    rButtonO->setGeometry(10, 71, 48, 17);
    edtOp = new OperatorEdit(this);
    edtOp->setGeometry(232, 9, 112, 21);
    Label5 = NewLabel(QStringLiteral("Operator"), 231, 37);
    FitPathLabels();
}

QLabel* TForm1::NewLabel(const QString& text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->move(left, top);
    ShowOnLabel(*label, text);
    return label;
}

PathLabel* TForm1::NewPathLabel(int left, int top) {
    auto* label = new PathLabel(QStringLiteral(":"), this);
    label->move(left, top);
    return label;
}

// Each path label reaches to the window's right edge, as wide as the user
// makes the window.
void TForm1::FitPathLabels() {
    for (PathLabel* label : {LabelSource, LabelDest}) {
        label->resize(std::max(0, width() - label->x() - kRightMargin), label->sizeHint().height());
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitPathLabels();
}

void TForm1::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(btnStart, &QPushButton::clicked, this, [this] { Guarded([this] { btnStartClick(); }); });
    // activated: the user picked an item, by mouse or keyboard; a change of
    // the current index by program does not count.
    connect(cmboDateFmt, &QComboBox::activated, this, [this] { Guarded([this] { cmboDateFmtSelect(); }); });
    // Both buttons, whenever one becomes selected, by mouse or keyboard.
    for (QRadioButton* layoutButton : {RButtonV36, rButtonO}) {
        connect(layoutButton, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected) Guarded([this] { RButtonV36Click(); });
        });
    }
    edtOp->SetKeyPressHandler([this](QKeyEvent& typed) { Guarded([this, &typed] { edtOpKeyPress(typed); }); });
}

void TForm1::Guarded(const std::function<void()>& handler) noexcept {
    const auto showError = [this](const QString& text) {
        dialogs_.ShowMessage(QMessageBox::Critical, ApplicationTitle(), text);
    };
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // Its own text ("std::bad_alloc") tells the user nothing.
        showError(QStringLiteral("There is not enough memory to finish this step."));
    } catch (const std::exception& error) {
        showError(MessageWithFullStop(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        showError(QStringLiteral("An unknown error occurred."));
    }
}

void TForm1::FormCreate() {
    StartDir = std::filesystem::current_path().string();
    core_ = std::make_unique<ConverterCore>(StartDir, *observer_);
    // No log lies in the hidden per-user folder: the user's own do.
    if (IsUserDataFolder(StartDir)) OpenDialog1.initialFolder = QDir::homePath();

    core_->LoadStates();
}

void TForm1::Button1Click() {
    const std::optional<QString> source = dialogs_.ChooseFile(OpenDialog1);
    if (!source) return;
    OpenDialog1.fileName = *source;
    LabelSource->SetPath(*source);
    FollowSource(*source);

    const std::optional<QString> output = dialogs_.ChooseFile(SaveDialog1);
    OutputChosen = output.has_value();
    if (output) {
        OutputPath = *output;
        SaveDialog1.fileName = *output;
        LabelDest->SetPath(*output);
    }
    UpdateStartEnabled();

    LookupOpen = OpenLookup();
    // When the application is ending, this message would close at once.
    if (!LookupOpen && !EndRequested) {
        dialogs_.ShowMessage(QMessageBox::NoIcon, ApplicationTitle(),
                             QStringLiteral("Could not open lookup database.\r\nADIF number will be by-passed."));
    }
}

void TForm1::FollowSource(const QString& source) {
    const QFileInfo chosen(source);
    OpenDialog1.initialFolder = chosen.absolutePath();
    SaveDialog1.initialFolder = chosen.absolutePath();
    SaveDialog1.proposedFile = QDir(chosen.absolutePath()).filePath(chosen.completeBaseName() + ".adif");
}

bool TForm1::OpenLookup() {
    const lookup::LookupOpenResult opened = core_->OpenLookup();
    if (opened.status == lookup::LookupStatus::OpenFailed) {
        dialogs_.ShowMessage(QMessageBox::Information, QStringLiteral("Information"),
                             QStringLiteral("Error opening database.\r\n") +
                                 QString::fromLocal8Bit(opened.message.c_str()));
        // The application ends when control returns to its event loop.
        EndRequested = true;
        QCoreApplication::quit();
    }
    return opened.Available();
}

void TForm1::btnStartClick() {
    const RunChoices choices = ChoicesFromControls();
    // Input given during the run waits in the event queue until it ends.
    const FinalCount showLastCount{*observer_};
    observer_->BeginRun(DecodedPath(core_->ProblemFilePath()));
    try {
        core_->Run(choices);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // An error names its file and reason only; once the run has made
        // its output, the user must also learn that the run stopped and
        // that the output is unfinished.
        const std::optional<std::int32_t> records = observer_->RecordsInOutput();
        if (!records) throw;
        throw ConversionError(StoppedRunMessage(error.what(), choices.outputPath, *records));
    }
}

RunChoices TForm1::ChoicesFromControls() const {
    RunChoices choices;
    choices.sourcePath = PathBytes(OpenDialog1.fileName);
    choices.sourceKind = ClassifySource(choices.sourcePath);
    choices.outputPath = PathBytes(OutputPath);
    // The log is single-byte text: the call sign goes into it as Latin-1.
    choices.operatorCall = edtOp->text().toLatin1().toStdString();
    if (cmboDateFmt->currentIndex() >= 0) choices.dateOrder = static_cast<DateOrder>(cmboDateFmt->currentIndex());
    if (rButtonO->isChecked()) {
        choices.layout = Layout::Other;
    } else if (RButtonV36->isChecked()) {
        choices.layout = Layout::Ver306;
    }
    return choices;
}

void TForm1::cmboDateFmtSelect() {
    DateFmtChosen = cmboDateFmt->currentIndex() >= 0;
    UpdateStartEnabled();
}

void TForm1::RButtonV36Click() {
    // Which layout was chosen is read from the buttons when a run starts.
    LayoutChosen = true;
    UpdateStartEnabled();
}

void TForm1::edtOpKeyPress(QKeyEvent& typed) {
    QKeyEvent entered(typed.type(), typed.key(), typed.modifiers(), typed.nativeScanCode(),
                      typed.nativeVirtualKey(), typed.nativeModifiers(), WithUpperCaseLetters(typed.text()),
                      typed.isAutoRepeat(), typed.count());
    edtOp->EnterKey(entered);
    typed.setAccepted(entered.isAccepted());
    UpdateStartEnabled();
}

void TForm1::UpdateStartEnabled() {
    // A text of blanks counts as not empty.
    btnStart->setEnabled(OutputChosen && DateFmtChosen && LayoutChosen && !edtOp->text().isEmpty());
}

}  // namespace kestrane::ui
