#pragma once
// The text layer of the PDFs the reports write. A PDF names each glyph it
// draws by a character (its ToUnicode map), which is what a reader searches
// and copies. Where the font draws several characters with one glyph (an
// ideograph and its radical form: 大 and ⼤, 角 and ⻆) the PDF writer names
// the glyph by the lowest of them, so 大写金额 would read back as ⼤写⾦额.
// The maps are put right by the characters the report printed.
#include <QSet>
#include <QString>
#include <QStringList>

// Gives every glyph of the PDF's ToUnicode maps that is named by a character
// the report did not print the printed character the fonts draw with the
// same glyph, when there is one. `printed` holds the characters of the
// report's texts; `families` the fonts it named (the report's Latin and
// Chinese faces are always looked at). The corrected maps are appended to
// the file as an update, the rest of the file is left as written. Returns
// false when the file could not be read or extended (it is then as it was);
// a file with nothing to put right, or not laid out with a cross-reference
// table as the PDF writer lays it out, is left untouched.
bool namePrintedCharacters(const QString &path, const QSet<char32_t> &printed, const QStringList &families);
