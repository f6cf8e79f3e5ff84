#include "Commands.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include <CLI/CLI.hpp>

#include "ConversionError.h"
#include "CountryFile.h"
#include "DataFolderFiles.h"
#include "EntityHistory.h"
#include "ExitCodes.h"
#include "JetWriter.h"
#include "LookupDatabaseContent.h"
#include "LookupSchema.h"
#include "PartialFileRemoval.h"
#include "SystemFile.h"

namespace kestrane::cli {

namespace {

// The country file holds a few hundred entities in some 100 KB; a bound
// keeps a device or an endless pipe given by mistake from eating memory.
constexpr std::size_t kMaxCountryFileBytes = std::size_t{16} << 20;

// kind is what the text is (a prefix, an exact call); outcome, what became
// of its rows.
void ReportConflict(std::ostream& err, std::string_view kind, const countryfile::PrefixConflict& conflict,
                    std::string_view outcome) {
    err << "make-lookup: " << kind << " \"" << conflict.prefixOrCall << "\" belongs to several DXCC entities:";
    for (const countryfile::PrefixOwner& owner : conflict.owners) {
        err << ' ' << owner.dxcc << " (" << owner.cid << ')';
    }
    err << "; " << outcome << '\n';
}

// The closing line goes to standard output; a write that is lost there
// throws an error that names standard output.
void ReportWritten(const countryfile::LookupDatabaseContent& content, const jet::Table& history,
                   const std::string& outputPath) {
    SystemFile out = SystemFile::StandardOutput();
    out.Write("make-lookup: wrote " + std::to_string(content.countries.rows.size()) + " entities, " +
              std::to_string(content.aliases.rows.size()) + " aliases, " +
              std::to_string(content.exactCalls.rows.size()) + " exact calls and " +
              std::to_string(history.rows.size()) + " rows of entity history to " + outputPath + '\n');
    out.Close();
}

// A database is a file of its own, never a stream, and never the country
// file it is built from.
int RefuseOutput(const std::string& countryFile, const std::string& outputPath, std::ostream& err) {
    if (outputPath == "-") {
        err << "make-lookup: -: a lookup database cannot go to standard output; name a file (./- for one named -)\n";
        return kExitUsage;
    }
    // Each failure names the file at fault: the country file or the output.
    if (IsSameFile(countryFile, outputPath)) {
        err << "make-lookup: " << outputPath << ": this is the country file itself; choose another output\n";
        return kExitError;
    }
    return kExitOk;
}

// The content of the country file's lookup database, its conflicts
// reported. Throws an error that names the country file when it cannot be
// read or is no country file.
countryfile::LookupDatabaseContent ReadContent(const std::string& countryFile, std::ostream& err) {
    countryfile::LookupDatabaseContent content;
    try {
        // Refuses a device or a folder with a message of its own; a pipe is read.
        std::string text = ReadWholeFile(SystemFile::OpenForReading(countryFile, SystemFile::ReadLock::None),
                                         kMaxCountryFileBytes, "it is larger than 16 MiB, far too large for a country file");
        content = countryfile::BuildLookupDatabaseContent(countryfile::ParseCountryFile(text));
    } catch (const ConversionError& error) {
        // Its message names the file already.
        throw std::runtime_error("cannot read the country file: " + std::string(error.what()));
    } catch (const std::exception& error) {
        throw std::runtime_error(countryFile + ": " + error.what());
    }
    const std::string leftOut = "left out of table " + std::string(lookup::schema::exact::kTable);
    for (const auto& conflict : content.conflicts) ReportConflict(err, "prefix", conflict, "kept one row for each");
    for (const auto& conflict : content.exactConflicts) ReportConflict(err, "exact call", conflict, leftOut);
    return content;
}

}  // namespace

MakeLookupCommand::MakeLookupCommand(CLI::App& app)
    : subcommand_(
          app.add_subcommand("make-lookup", "Build a lookup database from the country file (CSV or text form)")) {
    subcommand_->add_option("COUNTRY_FILE", countryFile_, "Country file in CSV or text form, e.g. cty.csv or cty.dat")
        ->required();
    subcommand_
        ->add_option("OUT", outputPath_,
                     "Lookup database to create or replace, e.g. " + std::string(datafolder::kLookupDatabase))
        ->required();
}

bool MakeLookupCommand::Chosen() const { return subcommand_->parsed(); }

int MakeLookupCommand::Run(std::ostream& err) const {
    if (const int refused = RefuseOutput(countryFile_, outputPath_, err); refused != kExitOk) return refused;
    const PartialFileRemoval removal;
    try {
        // Made before the country file is read: an output that cannot be
        // written fails at once, and a signal while a piped country file
        // trickles in still finds the file to remove.
        PendingFile output = removal.CreateArmed(outputPath_);
        const countryfile::LookupDatabaseContent content = ReadContent(countryFile_, err);
        const jet::Table history = history::EntityHistoryTable(history::BuiltInEntityHistory());
        jet::WriteJet4Database(output, {content.aliases, content.countries, content.exactCalls, history});
        ReportWritten(content, history, outputPath_);
        return kExitOk;
    } catch (const std::exception& error) {
        // Each message names the file at fault: the country file, the
        // output or standard output.
        err << "make-lookup: " << error.what() << '\n';
        return kExitError;
    }
}

}  // namespace kestrane::cli
