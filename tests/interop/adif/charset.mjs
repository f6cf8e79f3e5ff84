// What --charset makes of one text value, worked out on its own, without
// the converter's code: UTF-8 through the JavaScript engine's own strict
// decoder, the folding to ASCII through Unicode's decompositions. Values
// are Latin-1 strings, one character per byte, as the checks hold the
// source and the output.

export const CHARSETS = ["as-is", "utf-8", "ascii"];

// Windows-1252 is Latin-1 but for the bytes 80 to 9F hex, which it gives
// these characters, as the code page's chart lists them; its five undefined
// bytes (81, 8D, 8F, 90, 9D) the converter writes as U+FFFD. (Node's own
// "windows-1252" decoder reads that row as Latin-1, so it cannot serve.)
const CP1252_ROW_80 =
    "\u20ac\ufffd\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\ufffd\u017d\ufffd" +
    "\ufffd\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\ufffd\u017e\u0178";
const strictUtf8 = new TextDecoder("utf-8", { fatal: true });

const decodeCp1252 = (bytes) => bytes.replace(/[\x80-\x9f]/g, (ch) => CP1252_ROW_80[ch.charCodeAt(0) - 0x80]);

// A value of a .TXT log, or of States.txt, is UTF-8 when it is valid UTF-8
// and holds a byte beyond ASCII; anything else, and every value of a .DAT
// log, is Windows-1252.
export function decodeValue(bytes, fixedRecord) {
    if (!fixedRecord && /[\x80-\xff]/.test(bytes)) {
        try {
            return strictUtf8.decode(Buffer.from(bytes, "latin1"));
        } catch {
            // not UTF-8: the Windows code page
        }
    }
    return decodeCp1252(bytes);
}

// Letters whose decomposition holds no ASCII letter.
const OWN_FOLDING = {
    "\u00c6": "AE", "\u00e6": "ae", "\u00d0": "D", "\u00f0": "d", "\u00d8": "O", "\u00f8": "o", "\u00de": "TH",
    "\u00fe": "th", "\u00df": "ss", "\u0110": "D", "\u0111": "d", "\u0126": "H", "\u0127": "h", "\u0131": "i",
    "\u0138": "k", "\u013f": "L", "\u0140": "l", "\u0141": "L", "\u0142": "l", "\u0149": "n", "\u014a": "N",
    "\u014b": "n", "\u0152": "OE", "\u0153": "oe", "\u0166": "T", "\u0167": "t", "\u00b5": "u", "\u0192": "f",
};

// The letters that are folded: those of Latin-1 and Latin Extended-A, and
// the other letters of Windows-1252.
const isFoldedLetter = (ch) =>
    /\p{L}/u.test(ch) && (/[\u00c0-\u017f]/.test(ch) || "\u00aa\u00ba\u00b5\u0192".includes(ch));

function foldCharacter(ch) {
    if (/[\x20-\x7e]/.test(ch)) return ch;
    if (/[\u0300-\u036f]/.test(ch)) return "";
    if (!isFoldedLetter(ch)) return "?";
    if (ch in OWN_FOLDING) return OWN_FOLDING[ch];
    const base = ch.normalize("NFKD").replace(/[\u0300-\u036f]/g, "");
    return /^[A-Za-z]+$/.test(base) ? base : "?";
}

const toLatin1Bytes = (text) => Buffer.from(text, "utf8").toString("latin1");

// The bytes (as a Latin-1 string) that a run with charset writes for a
// value whose bytes the source holds.
export function recodeValue(bytes, charset, fixedRecord) {
    if (charset === "as-is") return bytes;
    const text = decodeValue(bytes, fixedRecord);
    if (charset === "utf-8") return toLatin1Bytes(text);
    return [...text].map(foldCharacter).join("");
}

// The operator's call and the DXCC number do not come from the source.
const KEPT_TAGS = new Set(["station_callsign", "dxcc"]);

// An expected record ([tag, value] pairs) as a run with charset writes it.
export function recodeRecord(fields, charset, fixedRecord) {
    const recoded = fields.map(([tag, value]) =>
        [tag, KEPT_TAGS.has(tag.toLowerCase()) ? value : recodeValue(value, charset, fixedRecord)]);
    recoded.sourceCall = recodeValue(fields.sourceCall, charset, fixedRecord);
    recoded.asLogged = fields.asLogged;
    recoded.logged = fields.logged;
    return recoded;
}
