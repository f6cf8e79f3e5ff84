// Reads a fixed-record Kestrane log (.DAT) on its own, without the
// converter's code, and says which ADIF fields each record must become.
// The buffer is taken as Latin-1 so that one character stands for one byte.

import { adifDateOf, adifTime, callProblem, trimControl, withBlankedControlBytes } from "./text-log.mjs";
import { callWithDigitZeros, radioFields } from "./value-rules.mjs";

export const HEADER_SIZE = 261;
export const RECORD_SIZE = 256;

// The records after the header, a last one that the end of the file cuts
// short included.
export const fixedRecordCount = (size) => Math.max(0, Math.ceil((size - HEADER_SIZE) / RECORD_SIZE));

const CUT_SHORT = "Record cut short by the end of the file, written as far as it goes : record ";

// 1-based positions, as the record layout is described. A field that the
// end of a cut record reaches into holds what is there, one past it nothing.
const at = (record, first, width) => record.substr(first - 1, width);

// A text field: blanks and control bytes in front skipped, then the text up
// to a NUL byte (what follows is left over from an older record), without
// blanks and control bytes at its end.
const textAt = (record, first, width) =>
    trimControl(/^[\x00-\x20]*([^\x00]*)/.exec(at(record, first, width))[1]);

export function expectFixedLog(bytes, { operator, dxccOf }) {
    const text = bytes.toString("latin1");
    if (text.length < HEADER_SIZE) throw new Error(`sample .DAT is ${text.length} bytes: shorter than its header`);
    const records = [];
    const problems = [];
    for (let number = 1; number <= fixedRecordCount(text.length); ++number) {
        const record = text.substr(HEADER_SIZE + (number - 1) * RECORD_SIZE, RECORD_SIZE);
        // The date, then the time, then the call; a rejected record is never
        // looked up.
        const date = adifDateOf(at(record, 1, 2), at(record, 3, 2), at(record, 5, 2));
        const time = date === null ? null : adifTime(at(record, 8, 4));
        // The logging program wrote its log in the Windows code page alone.
        const call = callWithDigitZeros(textAt(record, 13, 11), true);
        if (time === null || call === "") {
            problems.push({ line: `Bad input record : record ${number}` });
            continue;
        }
        const dxcc = dxccOf(call);
        const problem = callProblem(call, dxcc);
        if (problem) problems.push(problem);
        const logged = { BAND: textAt(record, 33, 3), FREQ: textAt(record, 37, 6), MODE: textAt(record, 44, 3),
            TX_PWR: textAt(record, 48, 4) };
        const radio = radioFields(logged.BAND, logged.FREQ, logged.MODE, logged.TX_PWR, true);
        const fields = withBlankedControlBytes([
            ["station_callsign", operator],
            ["qso_date", date],
            ["time_on", time],
            ["call", call],
            ["DXCC", dxcc ?? ""],
            ["RST_RCVD", textAt(record, 25, 3)],
            ["RST_SENT", textAt(record, 29, 3)],
            ...radio.fields,
            ["NAME", textAt(record, 53, 20)],
            ["COMMENT", textAt(record, 68, 30)],
            ["QSL_SENT", textAt(record, 198, 1)],
            ["QSL_RCVD", textAt(record, 200, 1)],
        ]);
        fields.sourceCall = fields.find(([tag]) => tag === "call")[1];
        fields.asLogged = radio.asLogged;
        fields.logged = logged;
        records.push(fields);
        if (record.length < RECORD_SIZE) problems.push({ line: CUT_SHORT + number });
    }
    return { records, problems };
}
