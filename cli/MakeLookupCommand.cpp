#include "MakeLookupCommand.h"

#include <ostream>
#include <stdexcept>
#include <vector>

#include <CLI/CLI.hpp>

#include "ConversionError.h"
#include "CountryFile.h"
#include "ExitCodes.h"
#include "JetWriter.h"
#include "LookupTables.h"
#include "SystemFile.h"

namespace kestrane::cli {

namespace {

// The country file holds a few hundred entities in some 100 KB; a bound
// keeps a device or an endless pipe given by mistake from eating memory.
constexpr std::size_t kMaxCountryFileBytes = std::size_t{16} << 20;

std::string ReadWholeFile(const std::string& path) {
    // Refuses a device or a folder with a message of its own; a pipe is read.
    SystemFile file = SystemFile::OpenForReading(path, SystemFile::ReadLock::None);
    std::string text;
    std::vector<char> block(64 * 1024);
    for (std::size_t got; (got = file.Read(block.data(), block.size())) > 0;) {
        if (text.size() + got > kMaxCountryFileBytes) {
            throw std::runtime_error("it is larger than 16 MiB, far too large for a country file");
        }
        text.append(block.data(), got);
    }
    return text;
}

void ReportConflict(std::ostream& err, const countryfile::PrefixConflict& conflict) {
    err << "make-lookup: prefix \"" << conflict.pfx << "\" belongs to several DXCC entities:";
    for (const countryfile::PrefixOwner& owner : conflict.owners) {
        err << ' ' << owner.dxcc << " (" << owner.cid << ')';
    }
    err << "; kept one row for each\n";
}

void ReportExactConflict(std::ostream& err, const countryfile::PrefixConflict& conflict) {
    err << "make-lookup: exact call \"" << conflict.pfx << "\" belongs to several DXCC entities:";
    for (const countryfile::PrefixOwner& owner : conflict.owners) {
        err << ' ' << owner.dxcc << " (" << owner.cid << ')';
    }
    err << "; left out of table Exact\n";
}

}  // namespace

MakeLookupCommand::MakeLookupCommand(CLI::App& app)
    : subcommand_(
          app.add_subcommand("make-lookup", "Build a lookup database from the country file (CSV or text form)")) {
    subcommand_->add_option("COUNTRY_FILE", countryFile_, "Country file in CSV or text form, e.g. cty.csv or cty.dat")
        ->required();
    subcommand_->add_option("OUT", outputPath_, "Lookup database to create or replace, e.g. lookup.mdb")
        ->required();
}

bool MakeLookupCommand::Chosen() const { return subcommand_->parsed(); }

int MakeLookupCommand::Run(std::ostream& out, std::ostream& err) const {
    // Each failure names the file at fault: the country file or the output.
    if (IsSameFile(countryFile_, outputPath_)) {
        err << "make-lookup: " << outputPath_ << ": this is the country file itself; choose another output\n";
        return kExitError;
    }
    countryfile::LookupTables tables;
    try {
        tables = countryfile::BuildLookupTables(countryfile::ParseCountryFile(ReadWholeFile(countryFile_)));
    } catch (const ConversionError& error) {
        // Its message names the file already.
        err << "make-lookup: cannot read the country file: " << error.what() << '\n';
        return kExitError;
    } catch (const std::exception& error) {
        err << "make-lookup: " << countryFile_ << ": " << error.what() << '\n';
        return kExitError;
    }
    for (const countryfile::PrefixConflict& conflict : tables.conflicts) ReportConflict(err, conflict);
    for (const countryfile::PrefixConflict& conflict : tables.exactConflicts) ReportExactConflict(err, conflict);
    try {
        jet::WriteJet4Database(outputPath_, {tables.aliases, tables.countries, tables.exactCalls});
    } catch (const std::exception& error) {
        // The writer's messages name the output.
        err << "make-lookup: " << error.what() << '\n';
        return kExitError;
    }
    out << "make-lookup: wrote " << tables.countries.rows.size() << " entities, " << tables.aliases.rows.size()
        << " aliases and " << tables.exactCalls.rows.size() << " exact calls to " << outputPath_ << '\n';
    return kExitOk;
}

}  // namespace kestrane::cli
