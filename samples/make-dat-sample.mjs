// Writes qso.dat, the sample fixed-record log, qso-awkward.dat, records as
// damaged or unusual logs hold them, qso-accents.dat, names beyond ASCII,
// and qso-legacy.dat, the bands, modes and power of older logs, next to this
// script.
// Usage: node samples/make-dat-sample.mjs
//
// The file is a 261-byte file header followed by 256-byte records. The
// converter reads the name as the 20 bytes from position 53 and the comment
// as the 30 bytes from position 68, so the two overlap at 68 to 72. Real
// logs have not settled where one ends and the other begins; the sample keeps
// names within 15 bytes and starts comments at position 73, so that both
// readings give clean values. Positions 98 to 197 hold an address that the
// converter never reads: it must not show up in the ADIF output.

import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const HEADER_SIZE = 261;
const RECORD_SIZE = 256;

// Positions are 1-based, as the record layout is usually described.
function put(record, position, text) {
    Buffer.from(text, "latin1").copy(record, position - 1);
}

function makeRecord(contact) {
    const record = Buffer.alloc(RECORD_SIZE, " ");
    put(record, 1, contact.date); // YYMMDD
    put(record, 8, contact.time);
    put(record, 13, contact.call.padEnd(11, contact.callPad ?? " "));
    put(record, 25, contact.rstRcvd);
    put(record, 29, contact.rstSent);
    put(record, 33, contact.band);
    put(record, 37, contact.freq);
    put(record, 44, contact.mode);
    put(record, 48, contact.power);
    put(record, 53, contact.name);
    put(record, 73, contact.comment ?? "");
    put(record, 98, contact.address ?? "");
    put(record, 198, contact.qslSent);
    put(record, 200, contact.qslRcvd);
    return record;
}

const contacts = [
    { date: "980704", time: "1800", call: "DL1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.012",
      mode: "CW", power: "100", name: "Hans", comment: "First DL", address: "Hauptstr 1, Berlin",
      qslSent: "Y", qslRcvd: "Y" },
    { date: "980704", time: "1815", call: "G4ABC", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.195",
      mode: "SSB", power: "100", name: "Peter", qslSent: "Y", qslRcvd: "N" },
    { date: "991231", time: "2359", call: "JA1ABC", rstRcvd: "599", rstSent: "599", band: "15M", freq: "21.025",
      mode: "CW", power: "100", name: "Taro", comment: "Last QSO of 1999", qslSent: "Y", qslRcvd: "Y" },
    { date: "000101", time: "0001", call: "VK2ABC", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.221",
      mode: "SSB", power: "400", name: "Bruce", comment: "Y2K party", qslSent: "N", qslRcvd: "N" },
    { date: "050312", time: "1604", call: "PY2ABC", rstRcvd: "599", rstSent: "599", band: "17M", freq: "18.080",
      mode: "RTY", power: "100", name: "Paulo", qslSent: "N", qslRcvd: "N" },
    // Calls padded with NUL bytes instead of blanks, as some records are.
    { date: "070615", time: "1432", call: "W1AW", callPad: "\0", rstRcvd: "599", rstSent: "579", band: "20M",
      freq: "14.025", mode: "CW", power: "100", name: "Hiram", comment: "Via bureau",
      address: "225 Main St, Newington CT", qslSent: "Y", qslRcvd: "N" },
    { date: "070616", time: "0230", call: "KL7AA", rstRcvd: "579", rstSent: "559", band: "20M", freq: "14.030",
      mode: "CW", power: "50", name: "Ed", qslSent: "N", qslRcvd: "N" },
    { date: "070616", time: "0305", call: "KH6BB", callPad: "\0", rstRcvd: "59", rstSent: "55", band: "15M",
      freq: "21.300", mode: "SSB", power: "100", name: "Kai", qslSent: "N", qslRcvd: "N" },
    { date: "230821", time: "0620", call: "DL2XYZ", rstRcvd: "59", rstSent: "59", band: "2M", freq: "144.30",
      mode: "SSB", power: "10", name: "J\xfcrgen", comment: "M\xfcnchen", qslSent: "N", qslRcvd: "N" },
    { date: "230822", time: "1700", call: "K1ABC/P", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.060",
      mode: "CW", power: "5", name: "Al", comment: "SOTA W1/HA-001", qslSent: "Y", qslRcvd: "N" },
    { date: "230822", time: "1715", call: "DL/K1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.060",
      mode: "CW", power: "5", name: "Al", qslSent: "Y", qslRcvd: "N" },
    { date: "230822", time: "1730", call: "F/G4ABC", rstRcvd: "59", rstSent: "59", band: "40M", freq: "7.150",
      mode: "SSB", power: "100", name: "Peter", qslSent: "N", qslRcvd: "N" },
    { date: "230824", time: "2100", call: "EA8/DL1ABC", rstRcvd: "59", rstSent: "59", band: "15M", freq: "21.270",
      mode: "SSB", power: "100", name: "Hans", comment: "Holiday op", qslSent: "N", qslRcvd: "N" },
    // A call whose sides cannot be told apart: written with an empty DXCC
    // field and reported in KSTR.ERR.
    { date: "230824", time: "2130", call: "AB1/CD2", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.040",
      mode: "CW", power: "100", name: "Ray", qslSent: "N", qslRcvd: "N" },
    // A blank signal report still gives its field, with length 0.
    { date: "230826", time: "1545", call: "4X1ABC", rstRcvd: "", rstSent: "599", band: "17M", freq: "18.075",
      mode: "PSK", power: "50", name: "Avi", qslSent: "Y", qslRcvd: "N" },
];

// Times that are unknown (NUL or blank bytes), short or marked as UTC, months
// and days padded with a blank, modes cut to three bytes, dates and times
// that cannot exist, calls left blank, text that ends at a NUL byte with the
// stale bytes of an older record behind it, and a decimal comma.
const awkwardContacts = [
    { date: "070615", time: "\0\0\0\0", call: "W1AW", rstRcvd: "599", rstSent: "579", band: "20M", freq: "14.025",
      mode: "CW", power: "100", name: "Hiram", comment: "Time bytes are NUL", qslSent: "N", qslRcvd: "N" },
    { date: "070615", time: "    ", call: "K5ABC", rstRcvd: "59", rstSent: "57", band: "20M", freq: "14.250",
      mode: "SSB", power: "100", name: "Joe", comment: "Time left blank", qslSent: "N", qslRcvd: "N" },
    { date: "070616", time: " 905", call: "KL7AA", rstRcvd: "579", rstSent: "559", band: "20M", freq: "14.030",
      mode: "CW", power: "50", name: "Ed", comment: "Three-digit time", qslSent: "N", qslRcvd: "N" },
    { date: "23 8 5", time: "1000", call: "DL1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.012",
      mode: "RTT", power: "100", name: "Hans", comment: "Blank-padded month, day", qslSent: "N", qslRcvd: "N" },
    { date: "231301", time: "1010", call: "G4ABC", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.195",
      mode: "SSB", power: "100", name: "Peter", comment: "Month 13", qslSent: "N", qslRcvd: "N" },
    { date: "230832", time: "1020", call: "F5XYZ", rstRcvd: "599", rstSent: "599", band: "40M", freq: "7.010",
      mode: "CW", power: "100", name: "Pierre", comment: "Day 32", qslSent: "N", qslRcvd: "N" },
    { date: "230826", time: "1030", call: "JA1ABC", rstRcvd: "595", rstSent: "595", band: "20M", freq: "14.230",
      mode: "sst", power: "100", name: "Taro", comment: "SSTV in lower case", qslSent: "N", qslRcvd: "N" },
    { date: "230826", time: "1040", call: "VK2ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.063",
      mode: "HEL", power: "50", name: "Bruce", comment: "Hellschreiber", qslSent: "N", qslRcvd: "N" },
    // "Ed" written over "Edmund": a NUL ends the name, the rest is stale.
    { date: "230827", time: "1100", call: "KL7AA", rstRcvd: "579", rstSent: "559", band: "20M", freq: "14.030",
      mode: "CW", power: "50", name: "Ed\0\0\0\0\0\0mund", comment: "Name ends at a NUL", qslSent: "N",
      qslRcvd: "N" },
    { date: "230827", time: "1115", call: "G4ABC\0XYZ/P", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.195",
      mode: "SSB", power: "100", name: "Peter", comment: "Call ends at a NUL", qslSent: "N", qslRcvd: "N" },
    { date: "230229", time: "1130", call: "DL1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.012",
      mode: "CW", power: "100", name: "Hans", comment: "29 February 2023", qslSent: "N", qslRcvd: "N" },
    { date: "040229", time: "1145", call: "JA1ABC", rstRcvd: "599", rstSent: "599", band: "15M", freq: "21.025",
      mode: "CW", power: "100", name: "Taro", comment: "Leap day 2004", qslSent: "N", qslRcvd: "N" },
    // Rejected for its time before its call is looked up.
    { date: "230827", time: "2400", call: "QZ9ZZ", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.230",
      mode: "SSB", power: "100", name: "Max", comment: "2400 and an unknown call", qslSent: "N", qslRcvd: "N" },
    { date: "230827", time: "905Z", call: "W1AW", rstRcvd: "599", rstSent: "579", band: "20M", freq: "14.025",
      mode: "CW", power: "100", name: "Hiram", comment: "Time marked UTC", qslSent: "N", qslRcvd: "N" },
    { date: "230827", time: "1200", call: "", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.200",
      mode: "SSB", power: "100", name: "", comment: "Call left blank", qslSent: "N", qslRcvd: "N" },
    { date: "230827", time: "1215", call: "", callPad: "\0", rstRcvd: "59", rstSent: "59", band: "20M",
      freq: "14.205", mode: "SSB", power: "100", name: "", comment: "Call bytes are NUL", qslSent: "N", qslRcvd: "N" },
    { date: "230827", time: "1230", call: "OK1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14,025",
      mode: "CW", power: "100", name: "Karel", comment: "Decimal comma", qslSent: "N", qslRcvd: "N" },
];

// Names and comments with the letters of western European languages, as
// the logging program wrote them: in the Windows code page 1252 (the
// strings here are written out byte for byte as Latin-1, so "\x80" is the
// euro sign of that code page). One name was saved as UTF-8 by some other
// tool; a .DAT log is read in code page 1252 all the same.
const accentedContacts = [
    { date: "210315", time: "0912", call: "DL3MUE", rstRcvd: "599", rstSent: "579", band: "20M", freq: "14.025",
      mode: "CW", power: "100", name: "J\xfcrgen M\xfcller", comment: "Gr\xfc\xdfe aus K\xf6ln", qslSent: "Y",
      qslRcvd: "N" },
    { date: "210316", time: "1005", call: "F5XYZ", rstRcvd: "59", rstSent: "57", band: "40M", freq: "7.150",
      mode: "SSB", power: "100", name: "J\xe9r\xf4me", comment: "Tr\xe8s bien, \xe0 bient\xf4t", qslSent: "N",
      qslRcvd: "N" },
    { date: "210317", time: "1130", call: "OZ1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.030",
      mode: "CW", power: "50", name: "S\xf8ren", comment: "\xc6r\xf8, QSL 2 \x80", qslSent: "Y", qslRcvd: "Y" },
    { date: "210318", time: "1245", call: "EA4ABC", rstRcvd: "59", rstSent: "59", band: "20M", freq: "14.210",
      mode: "SSB", power: "100", name: "I\xf1aki", comment: "\xa1Hola, C\xf3rdoba!", qslSent: "L", qslRcvd: "N" },
    { date: "210319", time: "1400", call: "G4ABC", rstRcvd: "599", rstSent: "579", band: "30M", freq: "10.120",
      mode: "CW", power: "100", name: "Zo\xc3\xab", comment: "Name saved as UTF-8", qslSent: "N", qslRcvd: "N" },
];

// Bands and modes cut to the field's width, power with its unit, a slashed
// zero in a call (byte D8 of code page 1252), a tab in a name, and a last
// record that the end of the file cuts short (a log copied off a failing
// disk): only its first 60 bytes are in the file.
const legacyContacts = [
    { date: "990501", time: "1900", call: "G4XYZ", rstRcvd: "59", rstSent: "59", band: "70C", freq: "432.200",
      mode: "SSB", power: "50W", name: "Peter", comment: "Band cut to 70C", qslSent: "N", qslRcvd: "N" },
    { date: "990502", time: "2100", call: "DL2ABC", rstRcvd: "599", rstSent: "599", band: "160", freq: "1.830",
      mode: "CW", power: "1KW", name: "Klaus", comment: "Band 160, power 1KW", qslSent: "N", qslRcvd: "N" },
    { date: "990503", time: "1000", call: "SM5ABC", rstRcvd: "59", rstSent: "59", band: "23C", freq: "1296.2",
      mode: "LSB", power: "10", name: "Lars", comment: "23 cm, lower sideband", qslSent: "N", qslRcvd: "N" },
    { date: "050601", time: "1200", call: "PA3ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.110",
      mode: "MT6", power: "100", name: "Jan", comment: "MT63 cut to MT6", qslSent: "N", qslRcvd: "N" },
    { date: "050601", time: "1230", call: "OZ\xd8AB", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.072",
      mode: "OLI", power: "50", name: "S\xf8ren", comment: "Olivia; slashed zero", qslSent: "N", qslRcvd: "N" },
    { date: "050602", time: "0800", call: "G4XYZ", rstRcvd: "599", rstSent: "599", band: "30M", freq: "10.142",
      mode: "DOM", power: "25", name: "Joe\tSmith", comment: "Domino; tab in the name", qslSent: "N",
      qslRcvd: "N" },
    { date: "050602", time: "0830", call: "DL1ABC", rstRcvd: "599", rstSent: "599", band: "20M", freq: "14.074",
      mode: "THR", power: "50", name: "Hans", comment: "Throb, cut short", qslSent: "N", qslRcvd: "N",
      keepBytes: 60 },
];

function writeLog(name, records) {
    const header = Buffer.alloc(HEADER_SIZE, 0);
    put(header, 1, "KESTRANE LOG SAMPLE");
    // A record with keepBytes is cut to that many bytes (only the last one
    // may be).
    const file = Buffer.concat([header, ...records.map((r) => makeRecord(r).subarray(0, r.keepBytes ?? RECORD_SIZE))]);
    const target = join(dirname(fileURLToPath(import.meta.url)), name);
    writeFileSync(target, file);
    console.log(`wrote ${records.length} records, ${file.length} bytes, to ${target}`);
}

writeLog("qso.dat", contacts);
writeLog("qso-awkward.dat", awkwardContacts);
writeLog("qso-accents.dat", accentedContacts);
writeLog("qso-legacy.dat", legacyContacts);
