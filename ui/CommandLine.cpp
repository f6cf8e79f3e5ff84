#include "CommandLine.h"

#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "Version.h"

namespace kestrane::ui {
namespace {

constexpr const char* kProgram = "kestrane2adif";
const QString kDescription = QStringLiteral("Kestrane to ADIF Converter, window");

// The same options in both parses. Returns --user-data-folder.
QCommandLineOption AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption userDataFolder(
        "user-data-folder", "Start in the per-user data folder (as the desktop menu entry does).");
    parser.addOption(userDataFolder);
    return userDataFolder;
}

// Heading and usage as the batch command prints them, then Qt's list of
// options.
QString HelpText(const QCommandLineParser& parser) {
    const QString qtText = parser.helpText();
    const qsizetype options = qtText.indexOf(QStringLiteral("Options:"));
    return kDescription + QStringLiteral("\nUsage: ") + kProgram + QStringLiteral(" [options]\n\n") +
           (options < 0 ? qtText : qtText.mid(options));
}

// A help or version that is lost (a full disk, a reader gone) must not end
// in success.
int Print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: cannot write to standard output\n", kProgram);
    return 1;
}

}  // namespace

std::optional<int> AnswerWithoutDisplay(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) arguments.append(QString::fromLocal8Bit(argv[index]));
    QCommandLineParser parser;
    AddOptions(parser);
    // Qt's own options (-platform, -reverse) are single-dash words, never
    // bundles of one-letter options: "-reverse" does not ask for -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt's own options are unknown here; Qt's parser reports real mistakes.
    parser.parse(arguments);
    if (parser.isSet(QStringLiteral("version"))) return Print(QStringLiteral("%1\n").arg(kVersion));
    if (parser.isSet(QStringLiteral("help"))) return Print(HelpText(parser));
    // The list of Qt's own options exists only once Qt's GUI layer has
    // started, which needs a platform: the minimal one needs no display.
    if (parser.isSet(QStringLiteral("help-all"))) qputenv("QT_QPA_PLATFORM", "minimal");
    return std::nullopt;
}

bool UserDataFolderAsked(const QApplication& application) {
    QApplication::setApplicationVersion(kVersion);
    QCommandLineParser parser;
    const QCommandLineOption userDataFolder = AddOptions(parser);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.process(application);
    return parser.isSet(userDataFolder);
}

}  // namespace kestrane::ui
