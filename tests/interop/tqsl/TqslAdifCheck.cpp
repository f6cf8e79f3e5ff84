// tqsl-adif-check: reads one ADIF file through the converter of the signing
// library libtqsllib (Debian package trustedqsl), the code that turns a
// logbook's ADIF export into signed records, and prints one line per
// contact:
//
//     NUMBER <TAB> CALL <TAB> OUTCOME
//
// NUMBER counts the contacts from 1 in file order, CALL is the CALL the
// library read (as it reports it: upper case, blanks trimmed), OUTCOME is
// "ok-cert" when the contact passed every content check and stopped only
// because no callsign certificate is installed, else the library's error
// text. Without a certificate nothing is signed, so no key is needed.
//
// Usage: TQSLDIR=FOLDER tqsl-adif-check FILE.adi
// TQSLDIR is required: the library keeps its data there, and a checker must
// never touch the data of a real signing setup in the home folder.
// Exit 0 when the whole file was read, 1 when the library failed, 2 usage.

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "TqslApi.h"

namespace {

constexpr int kExitRead = 0;
constexpr int kExitLibraryFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kCertificateOutcome = "ok-cert";
// How the record text names the CALL ("NAME: value" lines).
constexpr std::string_view kCallField = "CALL: ";

// The library marks an error whose text it builds from details (here: the
// station's call and entity) with this bit; the number below it is the same.
bool IsCertificateStop(int error) {
    constexpr int kDetailFlag = 0x1000;
    return (error & ~kDetailFlag) == kTqslCertificateNotFound;
}

// Errors that end one contact and leave the converter at the next one; with
// no certificate these are all the library can give for a contact (content
// checks, date, time, certificate). Any other error leaves the converter
// where it stands, so reading on would report the same contact again.
bool EndsOneContact(int error) {
    constexpr int kCustomError = 4;  // the content checks: call, band, mode, missing fields
    constexpr int kInvalidDate = 22;
    constexpr int kInvalidTime = 28;
    return error == kCustomError || error == kInvalidDate || error == kInvalidTime || IsCertificateStop(error);
}

// A tab or line break inside a value would break the one-line-per-contact
// output that the test reads.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& byte : line) {
        if (byte == '\t' || byte == '\n' || byte == '\r') byte = ' ';
    }
    return line;
}

bool StartsWithCallField(std::string_view line) {
    if (line.size() < kCallField.size()) return false;
    for (std::size_t i = 0; i < kCallField.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != kCallField[i]) return false;
    }
    return true;
}

// The value of the CALL line of the record text; empty when the contact has
// none.
std::string CallOf(const char* recordText) {
    std::string_view rest = recordText == nullptr ? std::string_view{} : std::string_view{recordText};
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (StartsWithCallField(line)) return OneLine(line.substr(kCallField.size()));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return {};
}

// A signed contact record; the converter's own header records (its
// identification) carry none.
bool IsContactRecord(std::string_view record) {
    return record.find("tCONTACT") != std::string_view::npos;
}

void PrintContact(int number, TqslConverter converter, std::string_view outcome) {
    std::cout << number << '\t' << CallOf(tqsl_getConverterRecordText(converter)) << '\t' << OneLine(outcome)
              << '\n';
}

int ReportLibraryFailure(std::string_view during, TqslConverter converter) {
    // Taken before any other library call, which may reset the error.
    const int error = tQSL_Error;
    const std::string text = tqsl_getErrorString();
    int line = 0;
    if (converter != nullptr) tqsl_getConverterLine(converter, &line);
    std::cerr << "tqsl-adif-check: " << during << ": error " << error << ": " << text;
    if (line > 0) std::cerr << " (input line " << line << ")";
    std::cerr << '\n';
    return kExitLibraryFailed;
}

// Every contact ends in exactly one answer of the converter: null with an
// error for a contact it stops (without a certificate, all of them), a
// record for a signed one. Counting those answers numbers the contacts in
// file order whichever check stops each; header records and the end of the
// file (null, no error) are no contact.
int ReadContacts(TqslConverter converter) {
    int number = 0;
    for (;;) {
        tQSL_Error = kTqslNoError;
        const char* record = tqsl_getConverterGABBI(converter);
        if (record != nullptr) {
            if (IsContactRecord(record)) PrintContact(++number, converter, "signed without a certificate");
            continue;
        }
        const int error = tQSL_Error;
        if (error == kTqslNoError) return kExitRead;
        if (!EndsOneContact(error)) return ReportLibraryFailure("reading a contact", converter);
        const std::string text = tqsl_getErrorString();
        PrintContact(++number, converter, IsCertificateStop(error) ? kCertificateOutcome : text);
    }
}

int ConvertAt(TqslLocation location, const char* path) {
    TqslConverter converter = nullptr;
    if (tqsl_beginADIFConverter(&converter, path, nullptr, 0, location) != 0) {
        return ReportLibraryFailure("opening the file", nullptr);
    }
    const int status = ReadContacts(converter);
    tqsl_endConverter(&converter);
    return status;
}

// An empty station location: the converter wants one, and without a
// certificate it never gets as far as comparing a contact with it.
int CheckFile(const char* path) {
    if (tqsl_init() != 0) return ReportLibraryFailure("starting the library", nullptr);
    TqslLocation location = nullptr;
    if (tqsl_initStationLocationCapture(&location) != 0) {
        return ReportLibraryFailure("making a station location", nullptr);
    }
    const int status = ConvertAt(location, path);
    tqsl_endStationLocationCapture(&location);
    return status;
}

}  // namespace

// Under AddressSanitizer (KESTRANE_SANITIZE) the leak check at exit would
// fail the checker over what OpenSSL, set up by the library, keeps until
// the process ends; leaks in the checker and in libtqsllib still count.
// Without the sanitizer nothing calls this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: TQSLDIR=FOLDER tqsl-adif-check FILE.adi\n";
        return kExitUsage;
    }
    const char* dataFolder = std::getenv("TQSLDIR");
    if (dataFolder == nullptr || *dataFolder == '\0') {
        std::cerr << "tqsl-adif-check: set TQSLDIR to a scratch folder; the library writes its data there\n";
        return kExitUsage;
    }
    return CheckFile(argv[1]);
}
