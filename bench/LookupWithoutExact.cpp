// Writes the lookup database that make-lookup wrote before table Exact
// existed: the same Alias and C_List, no Exact. The DXCC agreement
// measurement (dxcc_agreement.py) compares the resolver's answers on it
// with those on the full database.
//
//   lookup_without_exact COUNTRY_FILE OUT.mdb

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "CountryFile.h"
#include "JetWriter.h"
#include "LookupDatabaseContent.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lookup_without_exact COUNTRY_FILE OUT.mdb\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        namespace countryfile = kestrane::countryfile;
        const auto content = countryfile::BuildLookupDatabaseContent(countryfile::ParseCountryFile(text));
        kestrane::jet::WriteJet4Database(argv[2], {content.aliases, content.countries});
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "lookup_without_exact: " << error.what() << '\n';
        return 1;
    }
}
