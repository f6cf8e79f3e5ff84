#include "Unit1.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "AsciiLetters.h"
#include "ConversionError.h"
#include "ConverterCore.h"
#include "ErrorText.h"
#include "OperatorEdit.h"
#include "ProgressDisplay.h"
#include "WindowRunObserver.h"

namespace kestrane::ui {
namespace {

// The window's client area, in pixels at 96 pixels per inch: an outer size
// of 385 x 248 less a sizeable frame and a title bar.
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 214;
constexpr int kWindowLeft = 249;
constexpr int kWindowTop = 122;
constexpr int kFontPointSize = 8;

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

void SetGeometry(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(left, top, width, height);
}

}  // namespace

TForm1::TForm1(DialogSeam& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
    CreateComponents();
    PlaceComponents();
    SetTabOrder();
    progress_ = std::make_unique<ProgressDisplay>(*this, *LabelCount);
    observer_ = std::make_unique<WindowRunObserver>(*progress_, dialogs_);
    ConnectHandlers();
    Guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::CreateComponents() {
    setWindowTitle(QStringLiteral("Kestrane to ADIF Converter"));
    setFont(FormFont(font()));

    Button1 = new QPushButton(QStringLiteral("Open log"), this);
    OpenDialog1.filterName = QStringLiteral(".dat , .txt");
    OpenDialog1.filterPatterns = {QStringLiteral("*.dat"), QStringLiteral("*.txt")};
    OpenDialog1.defaultSuffix = QStringLiteral("dat");
    OpenDialog1.changesCurrentFolder = true;
    SaveDialog1.filterName = QStringLiteral("ADIF");
    SaveDialog1.filterPatterns = {QStringLiteral("*.adif")};
    SaveDialog1.defaultSuffix = QStringLiteral("adif");
    SaveDialog1.confirmOverwrite = true;
    Label1 = NewLabel(QStringLiteral("Source"), 9, 95);
    Label2 = NewLabel(QStringLiteral("Destination"), 8, 116);
    btnStart = new QPushButton(QStringLiteral("Start"), this);
    btnStart->setEnabled(false);
    Label3 = NewLabel(QStringLiteral("QSO's written:"), 6, 169);
    LabelCount = NewLabel(QStringLiteral(".."), 83, 169);
    LabelSource = NewLabel(QStringLiteral(":"), 56, 95);
    LabelDest = NewLabel(QStringLiteral(":"), 68, 113);

    // The box shows "MMDDYY" before any item is selected, yet only picking
    // an item from the list chooses the date order. An editable field would
    // let Qt select the item that matches its text when the field loses
    // the focus; so the text is shown as the box's placeholder, in the
    // colour of ordinary text, and there is nothing to type into.
    cmboDateFmt = new QComboBox(this);
    cmboDateFmt->addItems({QStringLiteral("MMDDYY"), QStringLiteral("DDMMYY"), QStringLiteral("YYMMDD"),
                           QStringLiteral("YYDDMM")});
    cmboDateFmt->setCurrentIndex(-1);
    cmboDateFmt->setPlaceholderText(QStringLiteral("MMDDYY"));
    QPalette dateBoxColours = cmboDateFmt->palette();
    dateBoxColours.setColor(QPalette::PlaceholderText, dateBoxColours.color(QPalette::ButtonText));
    cmboDateFmt->setPalette(dateBoxColours);

    Label4 = NewLabel(QStringLiteral("Date format"), 95, 36);
    RButtonV36 = new QRadioButton(QStringLiteral("Ver 3.06"), this);
    rButtonO = new QRadioButton(QStringLiteral("Other"), this);
    edtOp = new OperatorEdit(this);
    Label5 = NewLabel(QStringLiteral("Operator"), 231, 37);
}

QLabel* TForm1::NewLabel(const QString& text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->move(left, top);
    ShowOnLabel(*label, text);
    return label;
}

void TForm1::ShowOnLabel(QLabel& label, const QString& text) {
    label.setText(text);
    label.adjustSize();  // labels size themselves to their text
}

void TForm1::PlaceComponents() {
    move(kWindowLeft, kWindowTop);
    resize(kClientWidth, kClientHeight);
    SetGeometry(*Button1, 9, 11, 75, 25);
    SetGeometry(*btnStart, 8, 134, 75, 25);
    SetGeometry(*cmboDateFmt, 92, 11, 85, 21);
    SetGeometry(*RButtonV36, 10, 49, 64, 17);
    SetGeometry(*rButtonO, 10, 71, 48, 17);
    SetGeometry(*edtOp, 232, 9, 112, 21);
}

void TForm1::SetTabOrder() {
    QWidget::setTabOrder(Button1, btnStart);
    QWidget::setTabOrder(btnStart, cmboDateFmt);
    QWidget::setTabOrder(cmboDateFmt, RButtonV36);
    QWidget::setTabOrder(RButtonV36, rButtonO);
    QWidget::setTabOrder(rButtonO, edtOp);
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
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // Its own text ("std::bad_alloc") tells the user nothing.
        dialogs_.ErrorBox(ApplicationTitle(), QStringLiteral("There is not enough memory to finish this step."));
    } catch (const std::exception& error) {
        dialogs_.ErrorBox(ApplicationTitle(), MessageWithFullStop(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        dialogs_.ErrorBox(ApplicationTitle(), QStringLiteral("An unknown error occurred."));
    }
}

QString TForm1::ApplicationTitle() const { return QGuiApplication::applicationDisplayName(); }

void TForm1::FormCreate() {
    StartDir = std::filesystem::current_path().string();
    core_ = std::make_unique<ConverterCore>(StartDir, *observer_);

    core_->LoadStates();
}

void TForm1::Button1Click() {
    const std::optional<QString> source = dialogs_.ChooseOpenFile(OpenDialog1);
    if (!source) return;
    OpenDialog1.fileName = *source;
    ShowOnLabel(*LabelSource, *source);
    SaveDialog1.initialFolder = QFileInfo(*source).absolutePath();

    if (const std::optional<QString> output = dialogs_.ChooseSaveFile(SaveDialog1)) {
        OutputChosen = true;
        OutputPath = *output;
        SaveDialog1.fileName = *output;
        ShowOnLabel(*LabelDest, *output);
    } else {
        OutputChosen = false;
    }
    UpdateStartEnabled();

    LookupOpen = OpenLookup();
    // When the application is ending, this message would close at once.
    if (!LookupOpen && !EndRequested) {
        dialogs_.PlainMessage(ApplicationTitle(),
                              QStringLiteral("Could not open lookup database.\r\nADIF number will be by-passed."));
    }
}

bool TForm1::OpenLookup() {
    const lookup::LookupOpenResult opened = core_->OpenLookup();
    if (opened.status == lookup::LookupStatus::OpenFailed) {
        dialogs_.Information(QStringLiteral("Error opening database.\r\n") +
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
    const FinalProgress showLastCount(*progress_);
    observer_->BeginRun();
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
