#pragma once
// The system parameters as the parameters form edits them: which control
// writes which column of jxc_company, jxc_xtcs, jxc_poscs and jxc_email, the
// checks before a save, the save itself (each row updated in place in one
// transaction, so every column the form does not show keeps its value) and
// the restore of the default parameters.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

enum class ParamKind {
    Text,     // line edit: trimmed (company texts also through sqlSafeName and cut to maxLen)
    List,     // drop-down: the position of the item
    Check,    // check box: a Yes/No column
    IntCheck, // check box over an integer column: ticked only for "1"
    Int,      // whole number
    Decimal,  // number with 4 decimals
};

struct ParamControl {
    const char *table;   // "jxc_xtcs"
    const char *column;  // "cs_cgdj": also the control's object name
    const char *caption; // the form's words
    ParamKind kind;
    int page;                     // 0 公司信息, 1 系统参数, 2 POS参数, 3 the e-mail group
    std::vector<const char *> items = {}; // list items
    int maxLen = 0;               // texts: characters stored; numbers: the field's range
    int minValue = 0;
};
const std::vector<ParamControl> &paramControls();

// A number or list column of the form (List, Int, IntCheck, Decimal) as the
// program reads it when nothing is stored there (NULL, an empty text, a
// column an older book lacks, no row): the stored value that reads the
// same. The login state holds it, the upgrade stores it and the form shows
// it: the total decimals cs_jews 2, the display speed cs_cs004 9600 (1), any
// other 0. Invalid for the lists whose unstored reading is none of their
// items: cs_xsdj (neither level prices nor the customer's last price),
// cs_xsjgts (no balancing) and cs_dysx (no print order) stay unstored, the
// form shows no item chosen and its save keeps them so; invalid also for
// every other column (texts and flags).
QVariant parameterUnstored(const QString &column);

// A number or list of the parameters (table, column) and what the program
// reads in it when nothing is stored there.
struct UnstoredReading {
    const char *table;
    const char *column;
    QVariant value;
};
// Today's: every column of the form parameterUnstored gives a value.
std::vector<UnstoredReading> unstoredReadings();

// Adds every parameter column (jxc_company, jxc_xtcs, jxc_poscs, jxc_email)
// the book lacks, a flag holding its declared default, and stores in every
// column of `readings` that holds nothing its reading, so that no reading
// changes. Inside the caller's transaction. The upgrade steps pass the list
// each had; the save passes today's (a book stamped current may lack a
// column).
void addMissingParameterColumns(const std::vector<UnstoredReading> &readings);

// column -> value: text for Text, int for List/Int/IntCheck, bool for Check, double for Decimal
// (-1 for a list with nothing chosen).
using ParamValues = QHash<QString, QVariant>;

// The stored values of every control's column.
ParamValues readParams();
// The stamp of every column the form writes back (books/row_stamp.h), taken
// when the form shows the values.
QString paramsStamp();
// The first refusal of the checks, "" when the values may be saved.
QString paramsRefusal(const ParamValues &v);
// Applies the rules (clamps, switched-off values, the e-mail flags) and saves
// in one transaction. A value a flag governs (the tax rate by cs_hs, the
// lowest discount by cs_jhzk, the fixed rows by cs_cs015 and cs_cs019, the
// auxiliary unit stock by cs_fzdw) is cleared while its flag is off, but for
// a save that leaves both as the book holds them: an older book may hold a
// value under a flag never stored, which the program reads all the same.
// A flag nothing is stored in and left as it reads stays unstored
// (parameterFlagKeptUnstored). e_sqpwd: a non-empty value is stored as its hash, an
// empty one keeps the stored value. Then loadSysParams. Returns "" when
// saved; kRowChangedElsewhere, with nothing written, when `seen` (a stamp of
// paramsStamp, "" for none) no longer matches inside the write: another
// workstation saved parameters meanwhile, which this save would undo.
QString saveParams(ParamValues v, const QString &seen = {});
// Rebuilds jxc_xtcs and jxc_email with their defaults in one transaction and
// resets the upgrade stamp; then loadSysParams.
void restoreDefaultParams();

// The SMTP host a menu item writes.
struct SmtpHost {
    const char *item, *host;
};
const std::vector<SmtpHost> &smtpHosts();
