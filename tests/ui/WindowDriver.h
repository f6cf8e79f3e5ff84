#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "CurrentFolderScope.h"
#include "ScopedVariable.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "Unit1.h"

class QRadioButton;

namespace kestrane::testing {

enum class LookupDatabase { Available, AliasEmpty, Missing };

// Where the window is started.
enum class StartUp {
    // In a fresh folder that holds the lookup database, as from a shell in a
    // data folder.
    InDataFolder,
    // As the program starts it (EnterStartFolder, without
    // --user-data-folder) in an empty folder; the per-user data folder of
    // the driver's home folder holds the lookup database.
    InEmptyFolder,
};

// The main window started in a fresh start-up folder, shown headless, with
// its dialogs scripted, and the user's gestures as real mouse and key
// events. Logs and outputs go to the "logs" subfolder of the driver's
// folder. HOME is a fresh folder too, and XDG_DATA_HOME unset.
class WindowDriver {
public:
    explicit WindowDriver(LookupDatabase lookup = LookupDatabase::Available,
                          const std::optional<std::string>& statesText = std::nullopt,
                          StartUp startUp = StartUp::InDataFolder);
    ~WindowDriver();

    ui::TForm1& Window() { return *window_; }
    ScriptedDialogs& Dialogs() { return dialogs_; }
    // The folder that holds the lookup database and States.txt.
    std::string StartDir() const { return dataFolder_.string(); }
    std::string Home() const { return dir_.File("home"); }
    // The folder the window was started in, before it chose its start-up
    // folder.
    std::string LaunchFolder() const { return launchFolder_.string(); }
    QString LogFile(const std::string& name) const;

    // "Open log", confirming source and output.
    void ChooseFiles(const QString& source, const QString& output);
    void ChooseSourceCancelSave(const QString& source);
    void CancelOpen();
    void ClickOpenLog();
    // Picks an item of the date-order list with the keyboard.
    void SelectDateOrder(int index);
    // Gives the date-order box the focus and leaves it with Tab.
    void TabThroughDateBox();
    void Click(QRadioButton* button);
    void Type(const QString& text);
    void Backspace();
    void ClickStart();
    bool StartEnabled() const;
    // Source, output, date order (DDMMYY, as the test logs write dates),
    // layout and operator.
    void ChooseEverything(const QString& source, const QString& output, const QString& operatorText);

private:
    TempDir dir_;
    ScopedVariable home_;
    ScopedVariable xdgDataHome_;
    std::filesystem::path launchFolder_;
    std::filesystem::path dataFolder_;
    CurrentFolderScope startFolder_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<ui::TForm1> window_;
};

}  // namespace kestrane::testing
