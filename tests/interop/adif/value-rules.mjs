// What an old log's band, frequency, mode, power, CQ zone and call become
// in today's ADIF, worked out here on their own, without the converter's
// code, from the README's description of the conversion and ADIF's own
// tables (adif-enumerations.mjs). Values are Latin-1 strings, one
// character per byte, already trimmed of the bytes 0 to 32 around them.

import { bandByName, bandsHolding } from "./adif-enumerations.mjs";
import { isPlainDecimal, shiftDecimal } from "./decimal.mjs";

const upperAscii = (text) => text.replace(/[a-z]/g, (letter) => letter.toUpperCase());

// A control byte (0-31, 127) inside a written value is one blank.
export const blankControlBytes = (value) => value.replace(/[\x00-\x1f\x7f]/g, " ");

// The ADIF band a logged band names: its ADIF name in any letter case, or
// that name without its final M: the digits of a metre band ("20",
// "160") or a centimetre band cut after its C ("70C", "23c").
export function bandNamedBy(logged) {
    const named = bandByName(logged);
    if (named) return named;
    const completed = bandByName(`${logged}M`);
    if (!completed) return undefined;
    const metreDigits = /^\d+$/.test(logged) && /^\d+m$/.test(completed.name);
    const centimetreCut = /c$/i.test(logged) && /cm$/.test(completed.name);
    return metreDigits || centimetreCut ? completed : undefined;
}

// The one band that holds a frequency in MHz, or undefined.
function onlyBandHolding(mhz) {
    const bands = bandsHolding(mhz);
    return bands.length === 1 ? bands[0] : undefined;
}

// A number of the log: digits, then a point or a comma and digits; the
// comma is written as a point. Undefined for anything else.
function numberOf(text) {
    const number = /^(\d+)(?:[.,](\d+))?$/.exec(text);
    if (!number) return undefined;
    return number[2] === undefined ? number[1] : `${number[1]}.${number[2]}`;
}

// A value without a digit has no number form at all ("QRP", "QRG?").
const holdsNoNumber = (text) => !/\d/.test(text);

// The FREQ value in MHz, and asLogged when it is the logged text for want
// of any number in it: a unit goes (kHz is divided by 1000); digits
// without a point are kHz when their thousandth lies in the logged band,
// or, when the log names no band, in exactly one band while they
// themselves lie in none. Any other text is written as logged.
export function adifFrequency(logged, loggedBand) {
    const unit = /^(.*?)[\x00-\x20]*(mhz|khz)$/i.exec(logged);
    const number = numberOf(unit ? unit[1] : logged);
    if (number === undefined) return { value: logged, asLogged: holdsNoNumber(logged) };
    if (unit) return { value: unit[2].toLowerCase() === "khz" ? shiftDecimal(number, -3) : number, asLogged: false };
    if (!/^\d+$/.test(logged)) return { value: number, asLogged: false };
    const thousandth = shiftDecimal(logged, -3);
    const band = bandNamedBy(loggedBand);
    const kilohertz = band ? bandsHolding(thousandth).includes(band)
        : onlyBandHolding(thousandth) !== undefined && bandsHolding(logged).length === 0;
    return { value: kilohertz ? thousandth : logged, asLogged: false };
}

// The BAND value, given the FREQ value in MHz that the record carries: the
// band the log names, else the one band its frequency lies in, else the
// band as logged (then marked asLogged).
export function adifBand(logged, mhz) {
    const band = bandNamedBy(logged) ?? onlyBandHolding(mhz);
    return band ? { value: upperAscii(band.name), asLogged: false } : { value: logged, asLogged: true };
}

// Modes as old logs write them, letter case ignored: the sidebands, own
// spellings and the cuts of the .DAT's three-byte mode field, which a .TXT
// that holds one gets completed too (none is a mode of its own).
const MODE_SPELLINGS = {
    USB: ["SSB", "USB"], LSB: ["SSB", "LSB"], BPSK31: ["PSK31"], "CW-R": ["CW"], RTTY45: ["RTTY"],
};
const THREE_BYTE_CUTS = {
    RTY: "RTTY", RTT: "RTTY", SST: "SSTV", HEL: "HELL", AMT: "AMTOR", MFS: "MFSK",
    MT6: "MT63", OLI: "OLIVIA", DOM: "DOMINO", THR: "THRB",
};

// { mode, submode }: submode is undefined when the record gets none. Any
// other mode is written in upper case as logged.
export function adifMode(logged) {
    const key = upperAscii(logged);
    const spelling = MODE_SPELLINGS[key];
    if (spelling) return { mode: spelling[0], submode: spelling[1] };
    if (key in THREE_BYTE_CUTS) return { mode: THREE_BYTE_CUTS[key], submode: undefined };
    return { mode: key, submode: undefined };
}

// TX_PWR in watts: a number with W (or nothing) after it is that number, with
// kW or K a thousand times it, blanks allowed before the unit and its case
// ignored. Anything else is the power as logged, marked asLogged when it
// holds no number at all ("QRP").
export function adifPower(logged) {
    const power = /^(\d+(?:[.,]\d+)?)[\x00-\x20]*(w|kw|k)?$/i.exec(logged);
    if (!power) return { value: logged, asLogged: holdsNoNumber(logged) };
    const watts = numberOf(power[1]);
    const kilowatts = power[2] !== undefined && power[2].toLowerCase() !== "w";
    return { value: kilowatts ? shiftDecimal(watts, 3) : watts, asLogged: false };
}

// A CQ zone is written only as a whole number.
export const adifCqZone = (logged) => (/^\d+$/.test(logged) ? logged : "");

// The call with each slashed O (Ø, ø) as the digit 0. A .TXT value that is
// valid UTF-8 with a character beyond ASCII holds them as UTF-8; any other
// value, and every .DAT value, as the Windows code page's bytes D8 and F8.
export function callWithDigitZeros(call, fixedRecord) {
    if (!/[\x80-\xff]/.test(call)) return call;
    if (!fixedRecord) {
        let text;
        try {
            text = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(Buffer.from(call, "latin1"));
        } catch {
            text = undefined;
        }
        if (text !== undefined) return Buffer.from(text.replace(/[\u00d8\u00f8]/g, "0"), "utf8").toString("latin1");
    }
    return call.replace(/[\xd8\xf8]/g, "0");
}

// No call sign holds anything but ASCII letters, digits and "/".
export const hasOnlyCallCharacters = (call) => /^[A-Za-z0-9/]*$/.test(call);
export const CALL_CHARACTERS_PROBLEM = "Call sign with characters no call sign has: ";

// The radio fields in output order as [tag, value] pairs, with the tags
// whose value is written as logged for want of an ADIF form.
export function radioFields(band, frequency, mode, power, fixedRecord) {
    const freq = adifFrequency(frequency, band);
    const adifBandValue = adifBand(band, freq.value);
    const modes = adifMode(mode);
    const watts = adifPower(power);
    const fields = [["BAND", adifBandValue.value], ["FREQ", freq.value], ["MODE", modes.mode]];
    if (modes.submode !== undefined) fields.push(["SUBMODE", modes.submode]);
    fields.push(["TX_PWR", watts.value]);
    const asLogged = new Set();
    if (adifBandValue.asLogged) asLogged.add("BAND");
    if (freq.asLogged) asLogged.add("FREQ");
    if (watts.asLogged) asLogged.add("TX_PWR");
    return { fields, asLogged };
}
