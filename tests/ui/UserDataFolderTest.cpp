// The per-user data folder as the window knows it: named as Qt names a
// program's data folder, and filled when the desktop menu starts the window.

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "ChildProcess.h"
#include "ScopedVariable.h"
#include "TempDir.h"
#include "UserDataFolder.h"

namespace kestrane::testing {
namespace {

namespace fs = std::filesystem;

// The names the window runs under: it sets none of its own, so Qt takes the
// program's file name and no organisation.
class WindowNames {
public:
    WindowNames()
        : application_(QCoreApplication::applicationName()), organization_(QCoreApplication::organizationName()) {
        QCoreApplication::setApplicationName(QFileInfo(KESTRANE_WINDOW_PATH).fileName());
        QCoreApplication::setOrganizationName({});
    }
    ~WindowNames() {
        QCoreApplication::setApplicationName(application_);
        QCoreApplication::setOrganizationName(organization_);
    }
    WindowNames(const WindowNames&) = delete;
    WindowNames& operator=(const WindowNames&) = delete;

private:
    QString application_;
    QString organization_;
};

struct NamingCase {
    const char* name;
    std::optional<std::string> home;
    std::optional<std::string> xdgDataHome;
};

const NamingCase kNamingCases[] = {
    {"HomeOnly", "/home/ham", std::nullopt},
    {"XdgDataHome", "/home/ham", "/data/ham"},
    {"EmptyXdgDataHome", "/home/ham", ""},
    {"XdgDataHomeWithoutHome", std::nullopt, "/data/ham"},
};

class FolderNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(FolderNaming, IsTheFolderQtGivesTheWindow) {
    const ScopedVariable home("HOME", GetParam().home);
    const ScopedVariable xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    const WindowNames names;
    const QString qtFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(UserDataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), qtFolder.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderNaming, ::testing::ValuesIn(kNamingCases),
                         [](const auto& info) { return std::string(info.param.name); });

bool Prepared(const std::string& folder) {
    return fs::exists(folder + "/lookup.mdb") && fs::exists(folder + "/States.txt");
}

// Started as the desktop menu starts it, with a fresh home folder and an
// empty current folder, the window fills its data folder from the installed
// data that the build mirrors beside its programs.
TEST(MenuStart, FillsTheUsersDataFolderFromTheInstalledData) {
    TempDir dir;
    fs::create_directory(dir.File("cwd"));
    const std::vector<std::string> argv = {"env", "-C", dir.File("cwd"), "-u", "XDG_DATA_HOME",
                                           "HOME=" + dir.File("home"), "QT_QPA_PLATFORM=offscreen",
                                           KESTRANE_WINDOW_PATH, "--user-data-folder"};
    ChildProcess window(argv, ChildStreams{}, kNoLimits);
    const std::string folder = dir.File("home/.local/share/kestrane2adif");
    // The window stays open: wait for its folder, then close it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!Prepared(folder) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    window.Signal(SIGTERM);
    window.Wait();

    ASSERT_TRUE(Prepared(folder));
    const std::string installed = KESTRANE_BUILD_SHARED_DATA_DIR;
    for (const char* name : {"/lookup.mdb", "/States.txt"}) {
        EXPECT_EQ(ReadBytes(folder + name), ReadBytes(installed + name)) << name;
    }
}

}  // namespace
}  // namespace kestrane::testing
