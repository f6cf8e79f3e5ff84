// ADIF's Band and Mode enumerations, transcribed here on their own so that
// what an ADIF value is comes from ADIF and not from the converter, and the
// Submode enumeration as the signing library's configuration lists it.

import { readFileSync } from "node:fs";

import { compareDecimals, isPlainDecimal } from "./decimal.mjs";

// ADIF 3.1.4 (https://adif.org/314/ADIF_314.htm), Band enumeration: band,
// lower and upper edge in MHz, both edges inside the band, copied as the
// table writes them. ADIF 3.1.5 and 3.1.6 list the same bands and edges.
export const ADIF_BANDS = [
    ["2190m", "0.1357", "0.1378"], ["630m", "0.472", "0.479"], ["560m", "0.501", "0.504"],
    ["160m", "1.8", "2.0"], ["80m", "3.5", "4.0"], ["60m", "5.06", "5.45"], ["40m", "7.0", "7.3"],
    ["30m", "10.1", "10.15"], ["20m", "14.0", "14.35"], ["17m", "18.068", "18.168"], ["15m", "21.0", "21.45"],
    ["12m", "24.890", "24.99"], ["10m", "28.0", "29.7"], ["8m", "40", "45"], ["6m", "50", "54"],
    ["5m", "54.000001", "69.9"], ["4m", "70", "71"], ["2m", "144", "148"], ["1.25m", "222", "225"],
    ["70cm", "420", "450"], ["33cm", "902", "928"], ["23cm", "1240", "1300"], ["13cm", "2300", "2450"],
    ["9cm", "3300", "3500"], ["6cm", "5650", "5925"], ["3cm", "10000", "10500"], ["1.25cm", "24000", "24250"],
    ["6mm", "47000", "47200"], ["4mm", "75500", "81000"], ["2.5mm", "119980", "123000"],
    ["2mm", "134000", "149000"], ["1mm", "241000", "250000"], ["submm", "300000", "7500000"],
].map(([name, lower, upper]) => ({ name, lower, upper }));

// The band whose name this is, letter case ignored (ADIF compares
// enumeration values so), or undefined.
export const bandByName = (name) => ADIF_BANDS.find((band) => band.name.toUpperCase() === name.toUpperCase());

// Whether the band's range, edges included, holds a plain decimal of MHz.
export const bandHolds = (band, mhz) =>
    isPlainDecimal(mhz) && compareDecimals(band.lower, mhz) <= 0 && compareDecimals(mhz, band.upper) <= 0;

// The bands whose range holds a frequency in MHz (none for no number).
export const bandsHolding = (mhz) => ADIF_BANDS.filter((band) => bandHolds(band, mhz));

// ADIF 3.1.6 (https://adif.org/316/ADIF_316.htm), Mode enumeration: the
// modes that a file may carry today, and the older values that the
// enumeration keeps for import only ("Deprecated": readers take them,
// writers should write the mode and submode they stand for instead).
export const ADIF_MODES = new Set([
    "AM", "ARDOP", "ATV", "CHIP", "CLO", "CONTESTI", "CW", "DIGITALVOICE", "DOMINO", "DYNAMIC", "FAX", "FM",
    "FSK", "FSK441", "FT8", "HELL", "ISCAT", "JT4", "JT44", "JT65", "JT6M", "JT9", "MFSK", "MSK144", "MT63",
    "MTONE", "OLIVIA", "OPERA", "PAC", "PAX", "PKT", "PSK", "PSK2K", "Q15", "QRA64", "ROS", "RTTY", "RTTYM",
    "SSB", "SSTV", "T10", "THOR", "THRB", "TOR", "V4", "VOI", "WINMOR", "WSPR",
]);
export const ADIF_IMPORT_ONLY_MODES = new Set([
    "AMTORFEC", "ASCI", "C4FM", "CHIP128", "CHIP64", "DOMINOF", "DSTAR", "FMHELL", "FSK31", "GTOR", "HELL80",
    "HFSK", "JT4A", "JT4B", "JT4C", "JT4D", "JT4E", "JT4F", "JT4G", "JT65A", "JT65B", "JT65C", "MFSK16",
    "MFSK8", "PAC2", "PAC3", "PAX2", "PCW", "PSK10", "PSK125", "PSK31", "PSK63", "PSK63F", "PSKAM10",
    "PSKAM31", "PSKAM50", "PSKFEC31", "PSKHELL", "QPSK125", "QPSK31", "QPSK63", "THRBX",
]);

// Where the signing library (Debian package trustedqsl) keeps its
// configuration; its <adifmode> elements pair each ADIF mode with the
// ADIF submodes that the library takes.
export const SIGNING_LIBRARY_CONFIG = "/usr/share/TrustedQSL/config.xml";

// Mode -> set of its submodes, from the configuration's text.
export function submodesOf(configText) {
    const submodes = new Map();
    for (const element of configText.matchAll(/<adifmode\b[^>]*>/g)) {
        const mode = /\badif-mode="([^"]*)"/.exec(element[0])?.[1];
        const submode = /\badif-submode="([^"]*)"/.exec(element[0])?.[1];
        if (mode === undefined || submode === undefined) continue;
        if (!submodes.has(mode)) submodes.set(mode, new Set());
        submodes.get(mode).add(submode);
    }
    return submodes;
}

export const loadSubmodes = (path = SIGNING_LIBRARY_CONFIG) => submodesOf(readFileSync(path, "utf8"));
