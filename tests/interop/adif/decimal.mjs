// Decimal numbers as the digits that a log or a table wrote them with, on
// their own: compared and shifted on their digits (BigInt), never through
// floating point, which holds neither 14.025 nor 54.000001 exactly.

// Digits, then optionally a point and digits: "14", "14.025", "0014.50".
export const isPlainDecimal = (text) => /^\d+(\.\d+)?$/.test(text);

function parts(decimal) {
    const [whole, fraction = ""] = decimal.split(".");
    return { whole, fraction };
}

// Negative, zero or positive as a is below, equal to or above b (both plain
// decimals).
export function compareDecimals(a, b) {
    const x = parts(a);
    const y = parts(b);
    const places = Math.max(x.fraction.length, y.fraction.length);
    const scaled = ({ whole, fraction }) => BigInt(whole + fraction.padEnd(places, "0"));
    const difference = scaled(x) - scaled(y);
    return difference < 0n ? -1 : difference > 0n ? 1 : 0;
}

// The plain decimal times ten to the power places, in its shortest form:
// no leading zeros but the one before a point, no trailing zeros after it,
// no point without a fraction ("14080", -3 -> "14.08"; "1.5", 3 -> "1500").
export function shiftDecimal(decimal, places) {
    const { whole, fraction } = parts(decimal);
    const digits = whole + fraction;
    let point = whole.length + places;
    let padded = digits;
    if (point < 0) {
        padded = "0".repeat(-point) + digits;
        point = 0;
    }
    padded = padded.padEnd(point, "0");
    const newWhole = padded.slice(0, point).replace(/^0+(?=\d)/, "") || "0";
    const newFraction = padded.slice(point).replace(/0+$/, "");
    return newFraction === "" ? newWhole : `${newWhole}.${newFraction}`;
}
