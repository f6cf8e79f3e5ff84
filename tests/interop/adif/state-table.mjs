// Reads States.txt on its own: name=value lines, names matched without
// regard to letter case; of several equal names the first in the table's
// case-insensitive sorted order wins.

export function loadStateTable(text) {
    const nul = text.indexOf("\0");
    const lines = (nul === -1 ? text : text.slice(0, nul)).split(/\r\n|\r|\n/);
    const entries = lines
        .filter((line) => line.includes("="))
        .sort((a, b) => a.localeCompare(b, "en", { sensitivity: "accent" }))
        .map((line) => {
            const eq = line.indexOf("=");
            return { name: line.slice(0, eq).toUpperCase(), value: line.slice(eq + 1) };
        });
    return (key) => entries.find((entry) => entry.name === key.toUpperCase())?.value;
}
