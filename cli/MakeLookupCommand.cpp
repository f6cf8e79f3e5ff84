#include "MakeLookupCommand.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "CountryFile.h"
#include "ExitCodes.h"
#include "JetWriter.h"
#include "LookupTables.h"

namespace kestrane::cli {

namespace {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path);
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
    try {
        const auto entities = countryfile::ParseCountryFile(ReadWholeFile(countryFile_));
        const countryfile::LookupTables tables = countryfile::BuildLookupTables(entities);
        for (const countryfile::PrefixConflict& conflict : tables.conflicts) ReportConflict(err, conflict);
        for (const countryfile::PrefixConflict& conflict : tables.exactConflicts) {
            ReportExactConflict(err, conflict);
        }
        jet::WriteJet4Database(outputPath_, {tables.aliases, tables.countries, tables.exactCalls});
        out << "make-lookup: wrote " << tables.countries.rows.size() << " entities, "
            << tables.aliases.rows.size() << " aliases and " << tables.exactCalls.rows.size()
            << " exact calls to " << outputPath_ << '\n';
        return kExitOk;
    } catch (const std::exception& error) {
        // A missing or unreadable file is a failed run, not a usage error.
        err << "make-lookup: " << countryFile_ << ": " << error.what() << '\n';
        return kExitError;
    }
}

}  // namespace kestrane::cli
