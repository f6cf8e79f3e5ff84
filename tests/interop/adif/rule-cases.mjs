// Two small logs that this check writes itself, beside the samples, for
// the cases of an old log's conventions that the samples leave out: a rule
// that no sample line puts to the test alone could go missing unnoticed
// (a band "20" always comes with a frequency in 20M there, so the band
// would be right from the frequency alone). check.mjs converts them like a
// sample and reads them with the same readers.

const HEADER_SIZE = 261;
const RECORD_SIZE = 256;

const COLUMN_NAMES = "Date,Time,Call,RST Rcvd,RST Sent,Band,Freq,Mode,Power,Name,QTH,Notes,Address 1,Address 2," +
    "QSL Sent,QSL Rcvd,CQ Zone,Country,Prefix";

// "Ver 3.06" lines, dates MMDDYY; \x1a is Ctrl-Z.
const TEXT_LINES = [
    COLUMN_NAMES,
    // A metre band without its M and no frequency to tell the band by; a
    // power in kW written K; a state key padded inside its quotes.
    '07/02/07,1000,W1AW,599,599,20,,CW,2K,Hiram,Newington,"Band 20, no frequency",,,N,N,5,"  Connecticut  ",W1',
    // A band in lower case without a frequency; a Ctrl-Z inside a value is
    // dropped.
    '07/02/07,1010,DL1ABC,599,599,40m,,CW,100,"Jo\x1ae",Berlin,"Band in lower case",,,N,N,14,,DL',
    // No band to ask: digits are kHz when only their thousandth is in a
    // band ...
    "07/02/07,1020,DL1ABC,599,599,,7012,CW,100,Hans,Berlin,No band,,,N,N,14,,DL",
    '07/02/07,1030,G4XYZ,599,599,WARC,18100,CW,100,Peter,Leeds,"Band WARC, kHz",,,N,N,14,,G',
    // ... and MHz when they lie in a band themselves (3500 MHz is 9 cm).
    '07/02/07,1040,JA1ABC,599,599,,3500,CW,100,Taro,Tokyo,"3500 is 9 cm",,,N,N,25,,JA',
    // A slashed small o in UTF-8; kHz on a band in lower case; a decimal
    // comma and a blank before kW.
    '07/02/07,1050,OZ\xc3\xb8AB,599,599,2m,144300,FM,"1,5 kW",Soren,Aero,"UTF-8 slashed o",,,N,N,14,,OZ',
    // A call with a dash that resolves to nothing: one problem line only.
    '07/02/07,1100,QZ-9ZZ,599,599,20M,14.030,CW,100,Nobody,Nowhere,"Dash, no entity",,,N,N,5,,QZ',
    // A three-byte cut of the .DAT's mode field, in lower case, in a .TXT.
    '07/02/07,1110,G4XYZ,599,599,30M,10.142,dom,25,Peter,Leeds,"Mode cut to dom",,,N,N,14,,G',
    // A line of nothing but control bytes and blanks.
    "\t\0 ",
    // A line that is no contact, then a Ctrl-Z with only blanks after it:
    // the data ends at the Ctrl-Z, so the problem line holds no blanks.
    "no contact\x1a   ",
];

// Positions are 1-based, as the record layout is described.
function record(fields) {
    const bytes = Buffer.alloc(RECORD_SIZE, " ");
    for (const [position, text] of fields) Buffer.from(text, "latin1").copy(bytes, position - 1);
    return bytes;
}

const FIXED_RECORDS = [
    // A metre band and a centimetre band cut short, without a frequency.
    record([[1, "990601"], [8, "1200"], [13, "DL2ABC"], [25, "599"], [29, "599"], [33, "160"], [44, "CW"],
        [48, "2K"], [53, "Klaus"], [73, "Band 160, no frequency"], [198, "N"], [200, "N"]]),
    record([[1, "990601"], [8, "1210"], [13, "SM5ABC"], [25, "59"], [29, "59"], [33, "23c"], [44, "lsb"],
        [48, "10 W"], [53, "Lars"], [73, "Band 23c, no frequency"], [198, "N"], [200, "N"]]),
    // Bytes that would be a slashed O in UTF-8: a .DAT log is always in the
    // Windows code page, which has no slashed O there.
    record([[1, "990601"], [8, "1220"], [13, "OZ\xc3\x98AB"], [25, "599"], [29, "599"], [33, "20M"],
        [37, "14.072"], [44, "oli"], [48, "50"], [53, "Soren"], [73, "UTF-8 bytes in a call"], [198, "N"],
        [200, "N"]]),
];

const fixedLog = Buffer.concat([Buffer.alloc(HEADER_SIZE, 0), ...FIXED_RECORDS]);

// The DXCC entities of their calls, as the calls are looked up (after the
// slashed zeros), checked with "kestrane2adif-cli lookup".
export const RULE_CASE_DXCC = { "QZ-9ZZ": null, "OZ\xc3\x98AB": "221" };

export const RULE_CASE_LOGS = [
    { source: "rule-cases.txt", dateOrder: "MMDDYY", layout: "ver306", adifVersion: "2.0",
        bytes: Buffer.from(`${TEXT_LINES.join("\r\n")}\r\n`, "latin1") },
    { source: "rule-cases.dat", adifVersion: "1.0", bytes: fixedLog },
];
