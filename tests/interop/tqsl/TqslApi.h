#pragma once

// The few entry points of the signing library libtqsllib.so (Debian package
// trustedqsl) that tqsl-adif-check calls. The package ships the library
// without its header, so they are declared here, as C functions, from the
// library's exported symbols and its published C interface. The names are
// the library's; the parameter names are ours.

extern "C" {

// Opaque handles that the library hands out and takes back.
using TqslConverter = void*;
using TqslLocation = void*;
using TqslCertificate = void*;

// Number of the library's last error, 0 for none. The library sets it but
// never clears it, and a null record from the converter means either the end
// of the file or an error: clear it before each call to tell them apart.
extern int tQSL_Error;

// Reads the configuration and makes the data folder (TQSLDIR). 0 on success.
int tqsl_init();

// A new, empty station location. 0 on success.
int tqsl_initStationLocationCapture(TqslLocation* location);

// Frees a station location. 0 on success.
int tqsl_endStationLocationCapture(TqslLocation* location);

// Opens an ADIF file for conversion into signed records with the given
// certificates (none here) for the given station location. 0 on success.
int tqsl_beginADIFConverter(TqslConverter* converter, const char* adifPath, TqslCertificate* certificates,
                            int certificateCount, TqslLocation location);

// The next output record; null at the end of the file or for a contact that
// cannot be signed (tQSL_Error says why).
const char* tqsl_getConverterGABBI(TqslConverter converter);

// The input line the converter last read, or the line of the field it
// faulted. 0 on success.
int tqsl_getConverterLine(TqslConverter converter, int* line);

// The fields of the contact the converter last read, one "NAME: value" line
// each; null on error.
const char* tqsl_getConverterRecordText(TqslConverter converter);

// The text of the last error; also resets tQSL_Error.
const char* tqsl_getErrorString();

// Closes the file and frees the converter. 0 on success.
int tqsl_endConverter(TqslConverter* converter);
}

// The error numbers the checker tells apart.
inline constexpr int kTqslNoError = 0;
inline constexpr int kTqslAdifError = 3;  // the file is not readable ADIF
inline constexpr int kTqslCertificateNotFound = 33;
